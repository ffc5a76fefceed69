// The OpenGL flush on a real OpenGL implementation (Mesa's OSMesa): pixels read
// back, the atlas as the texture object holds it, freed blocks, state left.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "draw/render_list.h"
#include "gl/gl_flush.h"
#include "gl/offscreen_gl.h"
#include "host/host.h"

// The test links with --wrap=free: every free of our code passes here, so a
// test can see which pixel blocks a flush released.
extern "C" void __real_free(void* block);

namespace {

struct FreeLog {
    bool on;
    int count;
    void* blocks[8192];
};
FreeLog free_log;

}  // namespace

extern "C" void __wrap_free(void* block) {
    if (free_log.on && block && free_log.count < 8192) free_log.blocks[free_log.count++] = block;
    __real_free(block);
}

namespace {

bool was_freed(const void* block) {
    for (int i = 0; i < free_log.count; ++i)
        if (free_log.blocks[i] == block) return true;
    return false;
}

// What the atlas hook saw: the bound texture's size and texels.
struct AtlasSeen {
    int calls;
    GLint bound;
    GLint width;
    GLint height;
    std::vector<uint8_t> texels;
};
AtlasSeen atlas;

void look_at_atlas() {
    atlas.calls += 1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &atlas.bound);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &atlas.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &atlas.height);
    atlas.texels.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.texels.data());
}

struct Rgba {
    int r, g, b, a;
};

// A texel pattern that tells images, columns and rows apart.
std::vector<uint8_t> pattern(int width, int height, int id) {
    std::vector<uint8_t> texels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* t = &texels[(static_cast<size_t>(y) * width + x) * 4];
            t[0] = static_cast<uint8_t>(x * 2 + 1);
            t[1] = static_cast<uint8_t>(y * 20 + 7);
            t[2] = static_cast<uint8_t>(id * 60);
            t[3] = 255;
        }
    return texels;
}

class GlFlush : public ::testing::Test {
protected:
    int width = 0, height = 0;
    RenderList* list = nullptr;
    std::vector<uint8_t> frame;

    void open(int w, int h) {
        width = w;
        height = h;
        ASSERT_TRUE(offscreen_gl_open(w, h));
        backend_use(&gl_backend);
        list = render_list_create(w, h);
    }
    void TearDown() override {
        backend_gl_atlas_hook = nullptr;
        free_log.on = false;
        render_list_destroy(list);
        offscreen_gl_close();
    }

    float ndc_x(double px) const { return static_cast<float>(-1.0 + 2.0 * px / width); }
    float ndc_y(double py) const { return static_cast<float>(1.0 - 2.0 * py / height); }

    // Two triangles over the pixel rectangle [x0, x1) x [y0, y1), y from the top.
    void rect(float r, float g, float b, float a, int x0, int y0, int x1, int y1) {
        render_list_triangle(list, r, g, b, a, ndc_x(x0), ndc_y(y0), ndc_x(x1), ndc_y(y0), ndc_x(x0),
                             ndc_y(y1));
        render_list_triangle(list, r, g, b, a, ndc_x(x1), ndc_y(y0), ndc_x(x0), ndc_y(y1), ndc_x(x1),
                             ndc_y(y1));
    }
    // An image whose texels land one to one on pixels from (x, y) down and right.
    void image(const std::vector<uint8_t>& texels, int w, int h, float alpha, int x, int y) {
        render_list_image(list, alpha, texels.empty() ? nullptr : texels.data(), w, h, ndc_x(x),
                          ndc_y(y), ndc_x(x + w) - ndc_x(x), ndc_y(y + h) - ndc_y(y));
    }

    // Flushes with the free log on; the frame is read back afterwards.
    void flush() {
        free_log = FreeLog{};
        free_log.on = true;
        backend_flush(list);
        free_log.on = false;
        frame.assign(static_cast<size_t>(width) * height * 4, 0);
        offscreen_gl_read(frame.data());
    }
    Rgba pixel(int x, int y) const {
        const uint8_t* p = &frame[(static_cast<size_t>(y) * width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
};

// A negative alpha in `want` is not compared: blending weighs the frame's alpha
// by the source alpha too, and the game never reads it.
void expect_near(Rgba got, Rgba want, int slack, const char* where) {
    EXPECT_NEAR(got.r, want.r, slack) << where;
    EXPECT_NEAR(got.g, want.g, slack) << where;
    EXPECT_NEAR(got.b, want.b, slack) << where;
    if (want.a >= 0) {
        EXPECT_NEAR(got.a, want.a, slack) << where;
    }
}

// Blending on with the source-alpha function, texturing and client arrays off,
// no texture bound and no error raised.
void expect_state_left() {
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    GLint src = 0, dst = 0, bound = -1;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlFlush, EmptyListClearsAndUsesAOneTexelAtlas) {
    open(16, 8);
    render_list_set_clear(list, 0.2f, 0.4f, 0.6f, 1.0f);
    backend_gl_atlas_hook = look_at_atlas;
    flush();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) expect_near(pixel(x, y), {51, 102, 153, 255}, 0, "cleared");
    EXPECT_EQ(list->triangle_count, 0);
    EXPECT_EQ(list->image_count, 0);
    EXPECT_EQ(atlas.calls, 1);
    EXPECT_NE(atlas.bound, 0);
    EXPECT_EQ(atlas.width, 1);
    EXPECT_EQ(atlas.height, 1);
    expect_state_left();
}

// Truncation, not rounding, and the low 8 bits for colours outside 0..1.
TEST_F(GlFlush, ColourBytesAreTruncatedLowBits) {
    struct Case {
        float c;
        int byte;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{1.0f, 255}, {0.5f, 127},  {0.2f, 51},    {0.999f, 254}, {0.0f, 0},
                          {1.5f, 126}, {4.0f, 252},  {-0.5f, 129},  {-0.001f, 0},  {1e30f, 0},
                          {1.2f, 50},  {-0.1f, 231}, {1e7f, 128},   {-1e7f, 128},
                          {inf, 0},    {-inf, 0},    {std::nanf(""), 0}};
    const int n = sizeof cases / sizeof cases[0];
    open(4 * n, 4);
    for (int i = 0; i < n; ++i) rect(cases[i].c, 0.5f, 0.2f, 1.0f, 4 * i, 0, 4 * i + 4, 4);
    flush();
    for (int i = 0; i < n; ++i) {
        Rgba p = pixel(4 * i + 2, 2);
        EXPECT_EQ(p.r, cases[i].byte) << "colour " << cases[i].c;
        EXPECT_EQ(p.g, 127);
        EXPECT_EQ(p.b, 51);
        EXPECT_EQ(p.a, 255);
    }
    expect_state_left();
}

TEST_F(GlFlush, TrianglesBlendInQueueOrderOverTheClear) {
    open(32, 16);
    render_list_set_clear(list, 0.0f, 0.0f, 1.0f, 1.0f);
    rect(1.0f, 0.0f, 0.0f, 0.5f, 0, 0, 24, 16);    // red, half over the blue
    rect(0.0f, 1.0f, 0.0f, 0.5f, 8, 0, 32, 16);    // green over both
    flush();
    // a = 127/255: source x a + destination x (1 - a), within a step of rounding.
    const double a = 127.0 / 255.0;
    int red = static_cast<int>(std::lround(255 * a));
    int blue = static_cast<int>(std::lround(255 * (1 - a)));
    expect_near(pixel(4, 8), {red, 0, blue, -1}, 1, "red over blue");
    expect_near(pixel(28, 8), {0, red, blue, -1}, 1, "green over blue");
    Rgba both = pixel(16, 8);
    expect_near(both, {static_cast<int>(std::lround(red * (1 - a))), red,
                       static_cast<int>(std::lround(blue * (1 - a))), -1},
                2, "green over red over blue");
    expect_state_left();
}

TEST_F(GlFlush, ViewportCoversWhatTheListSays) {
    open(32, 16);
    backend_set_viewport(list, 16, 16);
    EXPECT_EQ(list->width, 16);
    EXPECT_EQ(list->height, 16);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 16);
    EXPECT_EQ(viewport[3], 16);
    render_list_triangle(list, 1, 1, 1, 1, -1, -1, 3, -1, -1, 3);   // the whole viewport
    flush();
    expect_near(pixel(15, 8), {255, 255, 255, 255}, 0, "inside the viewport");
    expect_near(pixel(16, 8), {0, 0, 0, 0}, 0, "outside the viewport");
}

// Images are drawn after every triangle even when queued first, through their
// texels' alpha times the image's alpha.
TEST_F(GlFlush, ImagesLieOverTrianglesWithTheirAlpha) {
    open(16, 8);
    std::vector<uint8_t> texels(4 * 2 * 4);
    const uint8_t row0[] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255, 0, 128};
    for (int i = 0; i < 16; ++i) texels[i] = texels[16 + i] = row0[i];
    image(texels, 4, 2, 1.0f, 2, 2);
    image(texels, 4, 2, 0.5f, 8, 2);
    rect(1.0f, 0.0f, 0.0f, 1.0f, 0, 0, 16, 8);
    flush();
    expect_near(pixel(0, 0), {255, 0, 0, 255}, 0, "triangle alone");
    expect_near(pixel(2, 2), {0, 255, 0, 255}, 0, "opaque texel");
    expect_near(pixel(4, 3), {255, 0, 0, 255}, 0, "clear texel");
    expect_near(pixel(5, 3), {127, 128, 0, -1}, 2, "half texel");
    expect_near(pixel(8, 2), {128, 127, 0, -1}, 2, "image alpha 0.5");
    expect_near(pixel(11, 2), {191, 64, 0, -1}, 3, "both halves");
    expect_state_left();
}

TEST_F(GlFlush, TextOfTheFontShowsWhiteOverTheBoard) {
    open(240, 135);
    rect(0.8f, 0.0f, 0.0f, 1.0f, 0, 0, 240, 135);
    render_list_text(list, "KOOLL", 4.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f);
    flush();
    int white = 0, red = 0, other = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Rgba p = pixel(x, y);
            if (p.r == 255 && p.g == 255 && p.b == 255) white += 1;
            else if (p.r == 204 && p.g == 0 && p.b == 0) red += 1;
            else other += 1;   // partly covered glyph pixels
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(red, white);
    EXPECT_EQ(white + red + other, width * height);
    // Centred: the border rows keep the triangle's colour.
    expect_near(pixel(0, 0), {204, 0, 0, 255}, 0, "corner");
    expect_near(pixel(239, 134), {204, 0, 0, 255}, 0, "corner");
    expect_state_left();
}

// Sizes and rows of the atlas, read from the bound texture; each image also
// drawn back one texel to one pixel.
TEST_F(GlFlush, AtlasStacksImagesWithSpacerRows) {
    struct Size {
        int w, h;
    };
    struct Case {
        const char* what;
        std::vector<Size> images;
        int atlas_w, atlas_h;
        std::vector<int> rows;   // first atlas row of each image
    };
    const Case cases[] = {
        {"100 and 40 wide", {{100, 8}, {40, 8}}, 128, 32, {0, 9}},
        {"64 wide", {{64, 3}, {10, 2}}, 64, 8, {0, 4}},
        {"empty text first", {{0, 0}, {10, 3}}, 16, 8, {0, 1}},
        {"one texel", {{1, 1}}, 1, 2, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(128, 64);
        std::vector<std::vector<uint8_t>> texels;
        int y = 0;
        for (size_t i = 0; i < c.images.size(); ++i) {
            texels.push_back(pattern(c.images[i].w, c.images[i].h, static_cast<int>(i) + 1));
            image(texels.back(), c.images[i].w, c.images[i].h, 1.0f, 0, y);
            y += c.images[i].h + 2;
        }
        atlas = AtlasSeen{};
        backend_gl_atlas_hook = look_at_atlas;
        flush();
        ASSERT_EQ(atlas.calls, 1);
        EXPECT_EQ(atlas.width, c.atlas_w);
        EXPECT_EQ(atlas.height, c.atlas_h);
        y = 0;
        for (size_t i = 0; i < c.images.size(); ++i) {
            const Size s = c.images[i];
            for (int row = 0; row < s.h; ++row)
                for (int col = 0; col < s.w; ++col) {
                    const uint8_t* want = &texels[i][(static_cast<size_t>(row) * s.w + col) * 4];
                    const uint8_t* got =
                        &atlas.texels[(static_cast<size_t>(c.rows[i] + row) * atlas.width + col) * 4];
                    ASSERT_TRUE(want[0] == got[0] && want[1] == got[1] && want[2] == got[2])
                        << "image " << i << " atlas texel " << col << "," << c.rows[i] + row;
                    Rgba p = pixel(col, y + row);
                    ASSERT_TRUE(p.r == want[0] && p.g == want[1] && p.b == want[2])
                        << "image " << i << " drawn at " << col << "," << y + row;
                }
            y += s.h + 2;
        }
        expect_state_left();
        backend_gl_atlas_hook = nullptr;
        render_list_destroy(list);
        list = nullptr;
    }
}

// The flush frees every queued block (texts it left out too); arrays, their
// capacities, the clear colour and the font stay.
TEST_F(GlFlush, FreesEveryPixelBlockAndKeepsTheArrays) {
    open(32, 32);
    render_list_set_clear(list, 0.1f, 0.2f, 0.3f, 1.0f);
    rect(1, 1, 1, 1, 0, 0, 4, 4);
    std::vector<uint8_t> texels = pattern(3, 2, 1);
    image(texels, 3, 2, 1.0f, 0, 0);
    render_list_text(list, "", 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    render_list_text(list, "12", 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_EQ(list->image_count, 3);
    std::vector<void*> queued;
    for (int i = 0; i < list->image_count; ++i)
        if (list->images[i].pixels) queued.push_back(list->images[i].pixels);
    ASSERT_EQ(queued.size(), 2u);
    ColoredTriangle* triangles = list->triangles;
    TextImage* images = list->images;
    Font* font = list->font;
    flush();
    for (void* block : queued) EXPECT_TRUE(was_freed(block));
    EXPECT_FALSE(was_freed(triangles));
    EXPECT_FALSE(was_freed(images));
    EXPECT_EQ(list->triangles, triangles);
    EXPECT_EQ(list->images, images);
    EXPECT_EQ(list->triangle_capacity, 2);
    EXPECT_EQ(list->image_capacity, 3);
    EXPECT_EQ(list->triangle_count, 0);
    EXPECT_EQ(list->image_count, 0);
    EXPECT_EQ(list->font, font);
    EXPECT_EQ(list->clear_color[2], 0.3f);
    expect_state_left();
}

// More or wider text than the largest texture: the texts that fit are drawn,
// the others are left out and freed, and OpenGL raises no error.
TEST_F(GlFlush, TextsBeyondTheLargestTextureAreLeftOut) {
    open(32, 16);
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GE(largest, 64);
    int limit = 1;
    while (limit <= largest / 2) limit *= 2;

    std::vector<uint8_t> wide(static_cast<size_t>(limit + 1) * 4, 200);
    std::vector<uint8_t> green(4 * 4 * 4), blue(4 * 4 * 4);
    for (size_t i = 0; i < green.size(); i += 4) {
        green[i + 1] = 255, green[i + 3] = 255;
        blue[i + 2] = 255, blue[i + 3] = 255;
    }
    std::vector<uint8_t> tall(static_cast<size_t>(limit / 2) * 4, 255);
    image(wide, limit + 1, 1, 1.0f, 0, 0);       // wider than any texture
    image(green, 4, 4, 1.0f, 4, 4);
    image(tall, 1, limit / 2, 1.0f, 12, 0);      // fits: half the rows
    image(tall, 1, limit / 2, 1.0f, 14, 0);      // no longer fits beside the first
    image(blue, 4, 4, 1.0f, 20, 4);              // still fits
    image(tall, 1, limit / 2 - 11, 1.0f, 16, 0); // ends on the last row, its empty row past it
    std::vector<void*> queued;
    for (int i = 0; i < list->image_count; ++i) queued.push_back(list->images[i].pixels);
    atlas = AtlasSeen{};
    backend_gl_atlas_hook = look_at_atlas;
    flush();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(atlas.width, 4);
    EXPECT_EQ(atlas.height, limit);
    expect_near(pixel(5, 5), {0, 255, 0, 255}, 0, "green text");
    expect_near(pixel(21, 5), {0, 0, 255, 255}, 0, "blue text");
    expect_near(pixel(12, 10), {255, 255, 255, 255}, 0, "the tall text that fits");
    expect_near(pixel(16, 10), {255, 255, 255, 255}, 0, "the text down to the last row");
    expect_near(pixel(14, 10), {0, 0, 0, 0}, 0, "the tall text left out");
    expect_near(pixel(1, 0), {0, 0, 0, 0}, 0, "the wide text left out");
    for (void* block : queued) EXPECT_TRUE(was_freed(block));
    EXPECT_EQ(list->image_count, 0);
    expect_state_left();
}

}  // namespace
