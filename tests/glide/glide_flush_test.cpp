// The Glide flush on softglide's off-screen device: every frame is read back
// from the back buffer with grLfbReadRegion and checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "draw/render_list.h"
#include "glide/glide_flush.h"
#include "host/host.h"
#include "softglide/glide.h"
#include "tests/softglide/dither_reference.h"

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

struct Rgb8 {
    int r, g, b;
};

class GlideFlush : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        grGlideInit();
        GrHwConfiguration hw = {};
        ASSERT_TRUE(grSstQueryHardware(&hw));
        grSstSelect(0);
        ASSERT_TRUE(grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                                 GR_ORIGIN_UPPER_LEFT, 2, 0));
    }
    static void TearDownTestSuite() { grGlideShutdown(); }

    void SetUp() override {
        backend_use(&glide_backend);
        std::memset(&list, 0, sizeof list);
        list.triangle_capacity = 64;
        list.triangles = static_cast<ColoredTriangle*>(
            std::malloc(sizeof(ColoredTriangle) * list.triangle_capacity));
        list.image_capacity = 64;
        list.images = static_cast<TextImage*>(std::malloc(sizeof(TextImage) * list.image_capacity));
        backend_set_viewport(&list, SCREEN_W, SCREEN_H);
        clear(0, 0, 0);
    }
    void TearDown() override {
        for (int i = 0; i < list.image_count; ++i) std::free(list.images[i].pixels);
        std::free(list.triangles);
        std::free(list.images);
    }

    void clear(float r, float g, float b, float a = 1.0f) {
        list.clear_color[0] = r;
        list.clear_color[1] = g;
        list.clear_color[2] = b;
        list.clear_color[3] = a;
    }

    // Screen pixels of the viewport to normalized device coordinates.
    float ndc_x(double px) const { return static_cast<float>(2.0 * px / list.width - 1.0); }
    float ndc_y(double py) const { return static_cast<float>(1.0 - 2.0 * py / list.height); }

    // A triangle given in screen pixels of the viewport.
    void triangle_px(double x0, double y0, double x1, double y1, double x2, double y2,
                     float r = 1, float g = 1, float b = 1, float a = 1) {
        ASSERT_LT(list.triangle_count, list.triangle_capacity);
        list.triangles[list.triangle_count++] = {r,        g,        b,        a,        ndc_x(x0),
                                                 ndc_y(y0), ndc_x(x1), ndc_y(y1), ndc_x(x2), ndc_y(y2)};
    }

    // An image with its own malloc'ed texels, placed by its top-left pixel and size.
    void image_px(const std::vector<uint8_t>& texels, int width, int height, double x, double y,
                  double w, double h, float alpha = 1.0f) {
        ASSERT_LT(list.image_count, list.image_capacity);
        uint8_t* block = nullptr;
        if (!texels.empty()) {
            block = static_cast<uint8_t*>(std::malloc(texels.size()));
            std::memcpy(block, texels.data(), texels.size());
        }
        list.images[list.image_count++] = {alpha,
                                           block,
                                           width,
                                           height,
                                           ndc_x(x),
                                           ndc_y(y),
                                           static_cast<float>(2.0 * w / list.width),
                                           static_cast<float>(-2.0 * h / list.height)};
    }

    void flush() {
        backend_flush(&list);
        pixels.assign(SCREEN_W * SCREEN_H, 0);
        ASSERT_TRUE(grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, SCREEN_W, SCREEN_H, SCREEN_W * 2,
                                    pixels.data()));
    }

    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * SCREEN_W + x]; }
    Rgb8 rgb(int x, int y) const {
        const uint16_t p = at(x, y);
        const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        return {r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2};
    }
    bool lit(int x, int y) const { return at(x, y) != 0; }

    RenderList list;
    std::vector<uint16_t> pixels;
};

uint16_t pack565(int r, int g, int b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// Pixels the flush leaves in the device's dither of 4 x 4 (the game keeps it on).
bool every_pixel_is(const std::vector<uint16_t>& pixels, const Rgb8& c) {
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x)
            if (pixels[static_cast<size_t>(y) * SCREEN_W + x] != expect565_at(c.r, c.g, c.b, x, y)) return false;
    return true;
}

// An 8 x 8 block whose opaque white texels are those where mark(column, row).
template <typename F>
std::vector<uint8_t> pattern8(F mark) {
    std::vector<uint8_t> t(8 * 8 * 4, 0);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            if (mark(i, j)) std::memset(&t[(j * 8 + i) * 4], 255, 4);
    return t;
}

auto diagonal = [](int i, int j) { return i == j; };
auto anti_diagonal = [](int i, int j) { return i == 7 - j; };

TEST_F(GlideFlush, EmptyListClearsTheWholeBufferAndEmptiesTheList) {
    struct Case {
        float r, g, b, a;
        Rgb8 expected;
    };
    // Red must not come out blue: the clear colour is packed 0xAABBGGRR.
    // 0.5 is 127 (truncated), which dithers to a different green in 565 than
    // 128 at a quarter of the pixels.
    const Case cases[] = {
        {1, 1, 1, 1, {255, 255, 255}},
        {0, 0, 0, 1, {0, 0, 0}},
        {1, 0, 0, 1, {255, 0, 0}},
        {0, 0, 1, 0, {0, 0, 255}},
        // The low eight bits, unclamped, as the OpenGL flush takes them:
        // 306, -25 and 2,550,000,000 (beyond a 32-bit int).
        {1.2f, -0.1f, 1e7f, 1.0f, {50, 231, 128}},
        {1.0f, 0.5f, 0.2f, 1.0f, {255, 127, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b << "," << c.a);
        clear(c.r, c.g, c.b, c.a);
        flush();
        EXPECT_EQ(list.triangle_count, 0);
        EXPECT_EQ(list.image_count, 0);
        EXPECT_TRUE(every_pixel_is(pixels, c.expected));
    }
    EXPECT_EQ(list.width, SCREEN_W);
    EXPECT_EQ(list.clear_color[0], 1.0f);
    EXPECT_EQ(list.triangle_capacity, 64);
}

// Texture memory holds about 32 atlases: every frame must hand its own back.
TEST_F(GlideFlush, EveryFrameReusesTheTextureMemory) {
    for (int frame = 0; frame < 100; ++frame) {
        image_px(pattern8(diagonal), 8, 8, 0, 0, 8, 8);
        flush();
    }
    EXPECT_TRUE(lit(3, 3));
    EXPECT_FALSE(lit(3, 4));
}

TEST_F(GlideFlush, TriangleColourIsFlatAndTruncated) {
    clear(0, 0, 0);
    triangle_px(100, 100, 300, 100, 100, 300, 1.0f, 0.5f, 0.2f, 1.0f);
    flush();
    // A block of every dither phase, among them those where 127 and 128 differ.
    const int corners[][2] = {{101, 101}, {190, 105}, {101, 290}};
    for (const auto& c : corners)
        for (int y = c[1]; y < c[1] + 4; ++y)
            for (int x = c[0]; x < c[0] + 4; ++x) EXPECT_EQ(at(x, y), expect565_at(255, 127, 51, x, y)) << x << "," << y;
}

TEST_F(GlideFlush, TrianglesBlendOverEachOtherByAlpha) {
    clear(1, 1, 1);
    triangle_px(0, 0, 200, 0, 0, 200, 0, 0, 1, 1);     // opaque blue
    triangle_px(0, 0, 400, 0, 0, 400, 1, 0, 0, 0.5f);  // half red over it
    flush();
    const Rgb8 over_blue = rgb(20, 20);
    EXPECT_NEAR(over_blue.r, 127, 9);
    EXPECT_EQ(over_blue.g, 0);
    EXPECT_NEAR(over_blue.b, 128, 9);
    const Rgb8 over_white = rgb(250, 20);
    EXPECT_EQ(over_white.r, 255);
    EXPECT_NEAR(over_white.g, 128, 5);
    EXPECT_EQ(rgb(450, 20).g, 255);
}

// A small right triangle with its first vertex on the mapped point: that pixel
// is drawn, the ones left of and above it are not.
TEST_F(GlideFlush, MapsNormalizedPointsToViewportPixels) {
    struct Case {
        int width, height;
        float x, y;
        int px, py;
    };
    const Case cases[] = {
        {640, 480, 0.0f, 0.0f, 320, 240},
        {640, 480, -1.0f, 1.0f, 0, 0},
        {800, 600, 0.0f, 0.0f, 400, 300},
        {800, 600, -1.0f, 1.0f, 0, 0},
        {320, 240, 1.0f, -1.0f, 316, 236},  // (+1, -1) is the corner (W, H)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.x << "," << c.y);
        backend_set_viewport(&list, c.width, c.height);
        const float dx = 8.0f / c.width, dy = 8.0f / c.height;  // four pixels
        if (c.x == 1.0f)
            list.triangles[list.triangle_count++] = {1, 1, 1, 1, c.x, c.y, c.x - dx, c.y,
                                                     c.x, c.y + dy};
        else
            list.triangles[list.triangle_count++] = {1, 1, 1, 1, c.x, c.y, c.x + dx, c.y,
                                                     c.x, c.y - dy};
        flush();
        if (c.x == 1.0f) {
            EXPECT_TRUE(lit(c.px + 3, c.py + 3));
            EXPECT_FALSE(lit(c.px + 4, c.py + 3));
            EXPECT_FALSE(lit(c.px + 3, c.py + 4));
            continue;
        }
        EXPECT_TRUE(lit(c.px, c.py));
        EXPECT_TRUE(lit(c.px + 1, c.py + 1));
        if (c.px > 0) {
            EXPECT_FALSE(lit(c.px - 1, c.py));
        }
        if (c.py > 0) {
            EXPECT_FALSE(lit(c.px, c.py - 1));
        }
        EXPECT_FALSE(lit(c.px + 4, c.py));
    }
}

// A picture laid out for 800 x 600 keeps its upper-left part on the 640 x 480
// screen: the whole upper-left quadrant ends at pixel (400, 300).
TEST_F(GlideFlush, LargerViewportIsLaidOutFromTheUpperLeftCorner) {
    backend_set_viewport(&list, 800, 600);
    list.triangles[list.triangle_count++] = {1, 1, 1, 1, -1, 1, 0, 1, -1, 0};
    list.triangles[list.triangle_count++] = {1, 1, 1, 1, 0, 1, -1, 0, 0, 0};
    image_px(pattern8(diagonal), 8, 8, 600, 400, 80, 80);  // 600..680 of 800: cut by the screen
    flush();
    EXPECT_TRUE(lit(0, 0));
    EXPECT_TRUE(lit(399, 299));
    EXPECT_FALSE(lit(400, 299));
    EXPECT_FALSE(lit(399, 300));
    // Texel (0,0) of the image covers pixels 600..609 x 400..409; texel (3,3) 630..639.
    EXPECT_TRUE(lit(605, 405));
    EXPECT_TRUE(lit(635, 435));
    EXPECT_FALSE(lit(635, 405));
}

// Pixel centres sit at .5, so truncation to a sixteenth shows where a long
// edge passes within a sixteenth of a centre: from a vertex at 10.99 snapped
// to 10.9375 (not 11), and from -10.99 snapped to -10.9375 (not -11), the far
// vertex places the edge 0.03 beyond the tested centre on the drawn side.
TEST_F(GlideFlush, SnapsEveryVertexTowardZeroToASixteenth) {
    // Left edge from (10.99, 0.52) to (1744.13, 2000.52): at row 11 it passes
    // 20.47 when snapped toward zero, 20.53 when rounded, so pixel 20 is inside.
    triangle_px(10.99, 0.52, 1744.13, 2000.52, 1744.13, 0.52);
    // Right edge from (-10.99, 0.52) to (2074.07, 2000.52): at row 11 it passes
    // 0.53 when snapped toward zero, 0.47 when rounded, so pixel 0 is inside.
    triangle_px(-10.99, 0.52, 2074.07, 2000.52, -50.0, 2000.52, 1, 0, 0, 1);
    flush();
    EXPECT_EQ(at(20, 11), 0xFFFF);
    EXPECT_FALSE(lit(19, 11));
    EXPECT_EQ(at(0, 11), 0xF800);
    EXPECT_EQ(at(1, 11), 0x0000);
}

// Only the first vertex is tested, strictly, after snapping: -100.03 snaps to
// -100 and is skipped, -99.97 snaps to -99.9375 and is drawn.
TEST_F(GlideFlush, SkipsTrianglesWhoseFirstVertexIsFarOffTheViewport) {
    // The first vertex, and two on-screen vertices that with it cover pixel (320, 240).
    struct Case {
        double x0, y0, x1, y1, x2, y2;
        bool drawn;
    };
    const Case cases[] = {
        {-99.97, 240, 540, 40, 540, 440, true},  {-100.03, 240, 540, 40, 540, 440, false},
        {739.97, 240, 100, 40, 100, 440, true},  {740.03, 240, 100, 40, 100, 440, false},
        {320, -99.97, 40, 400, 600, 400, true},  {320, -100.03, 40, 400, 600, 400, false},
        {320, 579.97, 40, 80, 600, 80, true},    {320, 580.03, 40, 80, 600, 80, false},
        {-5000, -5000, 600, 100, 100, 600, false},
        // Only the first vertex counts: the same triangle from an on-screen vertex.
        {600, 100, -5000, -5000, 100, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x0 << "," << c.y0);
        triangle_px(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2);
        flush();
        EXPECT_EQ(lit(320, 240), c.drawn);
    }
}

TEST_F(GlideFlush, DrawsATriangleReachingFarBeyondTheScreen) {
    triangle_px(100, 100, 1100, 100, 100, 1100);
    flush();
    EXPECT_TRUE(lit(100, 100));
    EXPECT_TRUE(lit(639, 100));
    EXPECT_TRUE(lit(100, 479));
    EXPECT_TRUE(lit(639, 479));
    EXPECT_FALSE(lit(99, 300));
    EXPECT_FALSE(lit(300, 99));
}

TEST_F(GlideFlush, NonFiniteCoordinatesAreNeverDrawnAndDoNotStopTheFrame) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    list.triangles[list.triangle_count++] = {1, 1, 1, 1, nan, 0, 1, 1, -1, -1};
    list.triangles[list.triangle_count++] = {1, 1, 1, 1, 0, 0, inf, 0, 0, -inf};
    list.triangles[list.triangle_count++] = {1, 1, 1, 1, 0, 0, 3e38f, 0, 0, -3e38f};
    triangle_px(10, 10, 20, 10, 10, 20, 0, 1, 0, 1);
    flush();
    EXPECT_EQ(at(11, 11), pack565(0, 255, 0));
    EXPECT_FALSE(lit(330, 250));
}

// Texels of alpha 85, 170 and 255 all become opaque in the atlas, so at image
// alpha 0.5 they all lay the same half white over the triangle below.
TEST_F(GlideFlush, HalfAlphaTextDrawsEveryCoveredTexelAlike) {
    triangle_px(0, 0, 400, 0, 0, 400, 1, 0, 0, 1);
    const std::vector<uint8_t> texels = {255, 255, 255, 0,   255, 255, 255, 85,
                                         255, 255, 255, 170, 255, 255, 255, 255};
    image_px(texels, 4, 1, 64, 64, 32, 8, 0.5f);
    flush();
    EXPECT_EQ(at(68, 68), 0xF800);  // transparent texel: the triangle shows
    const uint16_t full = at(92, 68);
    EXPECT_EQ(at(76, 68), full);
    EXPECT_EQ(at(84, 68), full);
    const Rgb8 c = rgb(92, 68);
    EXPECT_EQ(c.r, 255);
    EXPECT_NEAR(c.g, 128, 6);
    EXPECT_NEAR(c.b, 128, 9);
}

// Texts lie over every triangle, whatever the order they were queued in.
TEST_F(GlideFlush, TextIsDrawnOverAllTriangles) {
    image_px(pattern8([](int, int) { return true; }), 8, 8, 100, 100, 32, 32);
    triangle_px(0, 0, 640, 0, 0, 480, 0, 0, 1, 1);
    flush();
    EXPECT_EQ(at(110, 110), 0xFFFF);
    EXPECT_EQ(at(90, 90), 0x001F);
    EXPECT_EQ(list.triangle_count, 0);
    EXPECT_EQ(list.image_count, 0);
    EXPECT_EQ(list.images[0].pixels, nullptr);  // freed by the flush
}

// Images are stacked in the atlas with one empty row after each (an empty
// image still takes its row). Each image is drawn 64 x 64 pixels, so texel
// (i, j) fills the 8 x 8 pixel cell (i, j); a wrong row shows a shifted pattern.
TEST_F(GlideFlush, StacksImagesInTheAtlasWithOneEmptyRowAfterEach) {
    for (bool empty_between : {false, true}) {
        SCOPED_TRACE(empty_between ? "with an empty image between" : "two images");
        image_px(pattern8(diagonal), 8, 8, 40, 40, 64, 64);  // rows 0..7
        if (empty_between) image_px({}, 0, 0, 300, 300, 0, 0);
        image_px(pattern8(anti_diagonal), 8, 8, 200, 40, 64, 64);  // rows 9..16 (or 10..17)
        flush();
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                const int dx = 8 * i + 4, dy = 8 * j + 4;
                EXPECT_EQ(lit(40 + dx, 40 + dy), diagonal(i, j)) << "first " << i << "," << j;
                EXPECT_EQ(lit(200 + dx, 40 + dy), anti_diagonal(i, j))
                    << "second " << i << "," << j;
            }
        // The top and bottom pixel rows of each cell still sample the cell's texel row.
        EXPECT_TRUE(lit(200 + 60, 40 + 0));
        EXPECT_TRUE(lit(200 + 4, 40 + 63));
        EXPECT_TRUE(lit(40 + 60, 40 + 63));
        EXPECT_FALSE(lit(300, 300));
    }
}

// The texel span is scaled by 255/256 from the image's first texel: drawn 32
// times enlarged, the last texel column starts one pixel late, and the second
// image (atlas rows 9..16) draws its first row along its top edge and never
// reaches the empty row after its last.
TEST_F(GlideFlush, ScalesTheTexelSpanBy255Over256) {
    image_px(pattern8([](int i, int) { return i == 7; }), 8, 8, 0, 0, 256, 64);
    image_px(pattern8([](int, int) { return true; }), 8, 8, 300, 100, 8, 256);
    flush();
    EXPECT_FALSE(lit(224, 30));
    EXPECT_TRUE(lit(225, 30));
    EXPECT_TRUE(lit(255, 30));
    EXPECT_FALSE(lit(304, 99));
    EXPECT_TRUE(lit(304, 100));
    EXPECT_TRUE(lit(304, 355));
    EXPECT_FALSE(lit(304, 356));
}

// Six identical 8 x 8 images stacked down the atlas (rows 0, 9, ... 45), each
// drawn 16 x 40 pixels: texel row j is lit in columns 0..j, so the lit width
// of a pixel row tells which texel row it drew. Every image draws all eight
// rows, in order, in the same pixel rows as the first.
TEST_F(GlideFlush, EveryStackedImageDrawsAllItsRows) {
    const auto staircase = [](int i, int j) { return i <= j; };
    for (int n = 0; n < 6; ++n) image_px(pattern8(staircase), 8, 8, 20 + 40 * n, 100, 16, 40);
    flush();
    std::vector<int> first;
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(testing::Message() << "image " << n << " at atlas row " << 9 * n);
        std::vector<int> drawn;
        for (int y = 100; y < 140; ++y) {
            int width = 0;
            while (width < 16 && lit(20 + 40 * n + width, y)) ++width;
            drawn.push_back(width / 2 - 1);
        }
        EXPECT_FALSE(lit(20 + 40 * n, 99));
        EXPECT_FALSE(lit(20 + 40 * n, 140));
        EXPECT_EQ(drawn.front(), 0);
        EXPECT_EQ(drawn.back(), 7);
        for (size_t k = 1; k < drawn.size(); ++k)
            EXPECT_TRUE(drawn[k] == drawn[k - 1] || drawn[k] == drawn[k - 1] + 1) << "pixel row " << k;
        if (n == 0) first = drawn;
        EXPECT_EQ(drawn, first);
    }
}

// Texts that do not fit the 256 x 256 atlas are left out whole; the ones that
// fit keep their places.
TEST_F(GlideFlush, LeavesOutTextsThatDoNotFitTheAtlas) {
    const std::vector<uint8_t> wide(257 * 8 * 4, 255);
    image_px(pattern8(diagonal), 8, 8, 40, 40, 64, 64);
    image_px(wide, 257, 8, 0, 300, 640, 20);
    image_px(pattern8(anti_diagonal), 8, 8, 200, 40, 64, 64);
    flush();
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(lit(40 + 8 * k + 4, 40 + 8 * k + 4));
        EXPECT_FALSE(lit(40 + 8 * k + 4, 40 + 8 * ((k + 1) % 8) + 4));
        EXPECT_TRUE(lit(200 + 8 * (7 - k) + 4, 40 + 8 * k + 4));
    }
    EXPECT_FALSE(lit(320, 310));

    // 28 texts of 8 rows take rows 0..250; the 29th would need 252..259.
    const std::vector<uint8_t> bar(8 * 4, 255);
    for (int n = 0; n < 29; ++n) image_px(bar, 1, 8, 10 + 20 * n, 200, 10, 40);
    // A short one still fits below them, in rows 252..255.
    image_px(std::vector<uint8_t>(4 * 4, 255), 1, 4, 10, 300, 10, 40);
    // And one as tall as the atlas fits nowhere after them.
    image_px(std::vector<uint8_t>(256 * 4, 255), 1, 256, 100, 300, 10, 40);
    flush();
    EXPECT_TRUE(lit(15, 220));
    EXPECT_TRUE(lit(10 + 20 * 27 + 5, 220));
    EXPECT_FALSE(lit(10 + 20 * 28 + 5, 220));
    EXPECT_TRUE(lit(15, 320));
    EXPECT_FALSE(lit(105, 320));
}

}  // namespace
