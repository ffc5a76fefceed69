// How colours become RGB 565 under each dither mode: clears, flat, blended,
// Gouraud-shaded and textured triangles, read back whole and held against the
// pixel each mode should give (expect565_at in the fixture).
#include "tests/softglide/device_fixture.h"

namespace {

struct Rgb8 {
    int r, g, b;
};

constexpr Rgb8 BACKGROUND = {90, 140, 201};

inline int widen5(int v) {
    return v << 3 | v >> 2;
}
inline int widen6(int v) {
    return v << 2 | v >> 4;
}

// x / 255 rounded to the nearest integer.
inline int div255(int x) {
    return (2 * x + 255) / 510;
}

uint16_t expect(const Rgb8& c, int x, int y, GrDitherMode_t mode) {
    return expect565_at(c.r, c.g, c.b, x, y, mode);
}

// The background as cleared, widened back to 0..255.
Rgb8 background_at(int x, int y, GrDitherMode_t mode) {
    const Rgb565 p = split565(expect(BACKGROUND, x, y, mode));
    return {widen5(p.r), widen6(p.g), widen5(p.b)};
}

// Source over the background by alpha a.
Rgb8 over(const Rgb8& s, int a, const Rgb8& d) {
    return {div255(s.r * a + d.r * (255 - a)), div255(s.g * a + d.g * (255 - a)),
            div255(s.b * a + d.b * (255 - a))};
}

// Axis-aligned quads with whole-pixel corners cover x0..x1-1, y0..y1-1. Odd
// columns at both ends, so that every span has ragged eight-pixel ends.
constexpr int X0 = 5, Y0 = 3, X1 = 611, Y1 = 466;

bool inside(int x, int y, int x1 = X1, int y1 = Y1) {
    return x >= X0 && x < x1 && y >= Y0 && y < y1;
}

// The quad's texture coordinates run 0..x1 - X0 and 0..y1 - Y0: one texel a pixel.
void quad(const Rgb8& c, float alpha, float x1 = X1, float y1 = Y1) {
    const float s1 = x1 - X0, t1 = y1 - Y0;
    GrVertex v[4] = {textured(X0, Y0, 0, 0), textured(x1, Y0, s1, 0), textured(x1, y1, s1, t1),
                     textured(X0, y1, 0, t1)};
    for (GrVertex& p : v) p.r = static_cast<float>(c.r), p.g = static_cast<float>(c.g),
                          p.b = static_cast<float>(c.b), p.a = alpha;
    draw(v[0], v[1], v[2]);
    draw(v[0], v[2], v[3]);
}

void clear_background() {
    grBufferClear(static_cast<GrColor_t>(0xFF000000u | BACKGROUND.b << 16 | BACKGROUND.g << 8 | BACKGROUND.r), 0, 0);
}

void blend(GrAlphaBlendFnc_t src, GrAlphaBlendFnc_t dst) {
    grAlphaBlendFunction(src, dst, src, dst);
}

// Texel of the text case at (u, v): runs of texels with and without the alpha
// bit, as glyphs have, in colours that change from texel to texel.
uint16_t glyph_texel(int u, int v) {
    const int a = (u / 3 + v / 2) % 3 != 0;
    return static_cast<uint16_t>(a << 15 | ((u * 7 + v) & 31) << 10 | ((u + v * 3) & 31) << 5 | ((u ^ v) & 31));
}

void load_glyphs() {
    guTexMemReset();
    const GrMipMapId_t id = guTexAllocateMemory(
        GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 256, 256, GR_TEXFMT_ARGB_1555, GR_MIPMAP_DISABLE, GR_LOD_256,
        GR_LOD_256, GR_ASPECT_1x1, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP, GR_TEXTUREFILTER_POINT_SAMPLED,
        GR_TEXTUREFILTER_POINT_SAMPLED, 0.0f, FXFALSE);
    ASSERT_NE(id, GR_NULL_MIPMAP_HANDLE);
    std::vector<uint16_t> texels(256 * 256);
    for (int v = 0; v < 256; ++v)
        for (int u = 0; u < 256; ++u) texels[v * 256 + u] = glyph_texel(u, v);
    guTexDownloadMipMap(id, texels.data(), nullptr);
    guTexSource(id);
    guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
}

constexpr Rgb8 FLAT = {200, 100, 37};
constexpr Rgb8 TEXT = {200, 120, 60};
constexpr int TEXT_ALPHA = 160;
// Within one copy of the texture, as the game's text is, then wrapped.
constexpr int TEXT_X1 = X0 + 250, WRAPPED_X1 = X1, TEXT_Y1 = Y0 + 200;

void text(int x1) {
    clear_background();
    load_glyphs();
    guColorCombineFunction(GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB);
    guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA);
    blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA);
    quad(TEXT, TEXT_ALPHA, static_cast<float>(x1), TEXT_Y1);
}

uint16_t expected_text(int x, int y, GrDitherMode_t mode, int x1) {
    if (!inside(x, y, x1, TEXT_Y1)) return expect(BACKGROUND, x, y, mode);
    const uint16_t w = glyph_texel((x - X0) & 255, (y - Y0) & 255);
    if (!(w & 0x8000)) return expect(BACKGROUND, x, y, mode);
    const Rgb8 t = {div255(widen5((w >> 10) & 31) * TEXT.r), div255(widen5((w >> 5) & 31) * TEXT.g),
                    div255(widen5(w & 31) * TEXT.b)};
    return expect(over(t, TEXT_ALPHA, background_at(x, y, mode)), x, y, mode);
}

struct Case {
    const char* name;
    bool extremes;  // only channels of 0 and 255, which no mode changes
    void (*draw)();
    uint16_t (*expected)(int x, int y, GrDitherMode_t mode);
};

const Case CASES[] = {
    {"a clear", false,
     [] { clear_background(); },
     [](int x, int y, GrDitherMode_t mode) { return expect(BACKGROUND, x, y, mode); }},
    {"full and empty channels stay exact", true,
     [] {
         grBufferClear(0xFFFF00FFu, 0, 0);
         quad({0, 255, 0}, 255);
     },
     [](int x, int y, GrDitherMode_t) -> uint16_t { return inside(x, y) ? 0x07E0 : 0xF81F; }},
    {"a flat opaque quad", false,
     [] {
         clear_background();
         quad(FLAT, 255);
     },
     [](int x, int y, GrDitherMode_t mode) { return inside(x, y) ? expect(FLAT, x, y, mode) : expect(BACKGROUND, x, y, mode); }},
    {"a flat quad laid over by alpha", false,
     [] {
         clear_background();
         blend(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA);
         quad(FLAT, 77);
     },
     [](int x, int y, GrDitherMode_t mode) {
         const Rgb8 d = background_at(x, y, mode);
         return expect(inside(x, y) ? over(FLAT, 77, d) : BACKGROUND, x, y, mode);
     }},
    {"a flat quad added to the buffer", false,
     [] {
         clear_background();
         blend(GR_BLEND_ONE, GR_BLEND_ONE);
         quad(FLAT, 255);
     },
     [](int x, int y, GrDitherMode_t mode) {
         const Rgb8 d = background_at(x, y, mode);
         const Rgb8 sum = {std::min(255, FLAT.r + d.r), std::min(255, FLAT.g + d.g), std::min(255, FLAT.b + d.b)};
         return expect(inside(x, y) ? sum : BACKGROUND, x, y, mode);
     }},
    {"a Gouraud-shaded quad", false,
     [] {
         // Red is x and green y at each pixel's centre, as in ShadingTest.
         const GrVertex a = vertex(0, 0, 0, 0, 90), b = vertex(256, 0, 256, 0, 90);
         const GrVertex c = vertex(256, 256, 256, 256, 90), d = vertex(0, 256, 0, 256, 90);
         draw(a, b, c);
         draw(a, c, d);
     },
     [](int x, int y, GrDitherMode_t mode) {
         return x < 256 && y < 256 ? expect({x, y, 90}, x, y, mode) : uint16_t{0};
     }},
    {"text: coloured texels laid over by alpha", false, [] { text(TEXT_X1); },
     [](int x, int y, GrDitherMode_t mode) { return expected_text(x, y, mode, TEXT_X1); }},
    {"text wrapping around its texture", false, [] { text(WRAPPED_X1); },
     [](int x, int y, GrDitherMode_t mode) { return expected_text(x, y, mode, WRAPPED_X1); }},
};

using DitherTest = SoftglideDevice;

TEST_F(DitherTest, EveryModeGivesItsPixelsEverywhere) {
    const GrDitherMode_t modes[] = {GR_DITHER_4x4, GR_DITHER_2x2, GR_DITHER_DISABLE};
    for (const Case& c : CASES) {
        for (GrDitherMode_t mode : modes) {
            SCOPED_TRACE(::testing::Message() << c.name << ", dither mode " << mode);
            guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
            guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
            grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_ZERO);
            blend(GR_BLEND_ONE, GR_BLEND_ZERO);
            grDitherMode(mode);
            grBufferClear(0, 0, 0);
            c.draw();
            const std::vector<uint16_t> pixels = read_buffer();
            int differing = 0, unlike_truncation = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) {
                    const uint16_t want = c.expected(x, y, mode);
                    if (want != c.expected(x, y, GR_DITHER_DISABLE)) ++unlike_truncation;
                    if (pixel_at(pixels, x, y) != want && ++differing <= 5)
                        ADD_FAILURE() << "pixel " << x << "," << y << ": " << pixel_at(pixels, x, y)
                                      << ", expected " << want;
                }
            EXPECT_EQ(differing, 0);
            // Dithered, a case must look unlike truncation, or it shows nothing.
            if (mode != GR_DITHER_DISABLE && !c.extremes) {
                EXPECT_GT(unlike_truncation, 640 * 480 / 50);
            }
        }
    }
}

// A board starts dithering 4 x 4 on every open, and keeps its mode when given
// one it does not have.
TEST(DitherModes, FourByFourOnEveryOpenAndUnknownModesIgnored) {
    skip_vsync();
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE(open);
        grGlideInit();
        ASSERT_TRUE(grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                                 GR_ORIGIN_UPPER_LEFT, 2, 0));
        clear_background();
        std::vector<uint16_t> pixels = read_buffer();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(pixel_at(pixels, x, y), expect(BACKGROUND, x, y, GR_DITHER_4x4)) << x << "," << y;
        grDitherMode(GR_DITHER_2x2);
        grDitherMode(3);
        grDitherMode(-1);
        clear_background();
        pixels = read_buffer();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                ASSERT_EQ(pixel_at(pixels, x, y), expect(BACKGROUND, x, y, GR_DITHER_2x2)) << x << "," << y;
        grDitherMode(GR_DITHER_DISABLE);
        grGlideShutdown();
    }
}

}  // namespace
