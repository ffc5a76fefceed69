// What colour a covered pixel gets: Gouraud colour and alpha, the combine and
// alpha-source presets, blending, and point sampling of ARGB 1555 textures.
#include <cmath>
#include <functional>

#include "tests/softglide/device_fixture.h"

namespace {

uint16_t argb1555(int a, int r5, int g5, int b5) {
    return static_cast<uint16_t>(a << 15 | r5 << 10 | g5 << 5 | b5);
}

// A colour of 0..255 channels, expected at some pixel.
struct Rgb8 {
    int r, g, b;
};

uint16_t expect565(const Rgb8& c, int x, int y) {
    return expect565_at(c.r, c.g, c.b, x, y);
}

// A 256 x 256 ARGB 1555 texture, as the Glide flush allocates its text atlas.
void use_texture(const std::function<uint16_t(int, int)>& texel,
                 GrTextureClampMode_t clamp = GR_TEXTURECLAMP_CLAMP) {
    guTexMemReset();
    const GrMipMapId_t id = guTexAllocateMemory(
        GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 256, 256, GR_TEXFMT_ARGB_1555, GR_MIPMAP_DISABLE,
        GR_LOD_256, GR_LOD_256, GR_ASPECT_1x1, clamp, clamp, GR_TEXTUREFILTER_POINT_SAMPLED,
        GR_TEXTUREFILTER_POINT_SAMPLED, 0.0f, FXFALSE);
    ASSERT_NE(id, GR_NULL_MIPMAP_HANDLE);
    std::vector<uint16_t> texels(256 * 256);
    for (int v = 0; v < 256; ++v)
        for (int u = 0; u < 256; ++u) texels[v * 256 + u] = texel(u, v);
    guTexDownloadMipMap(id, texels.data(), nullptr);
    guTexSource(id);
    guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
}

// An axis-aligned quad in two triangles; colour and alpha set on every corner.
void quad(float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1,
          float r = 255, float g = 255, float b = 255, float a = 255) {
    GrVertex v[4] = {textured(x0, y0, s0, t0), textured(x1, y0, s1, t0), textured(x1, y1, s1, t1),
                     textured(x0, y1, s0, t1)};
    for (GrVertex& c : v) c.r = r, c.g = g, c.b = b, c.a = a;
    draw(v[0], v[1], v[2]);
    draw(v[0], v[2], v[3]);
}

void source_over() {
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA,
                         GR_BLEND_ONE_MINUS_SRC_ALPHA);
}

using ShadingTest = SoftglideDevice;

// Red grows by one per pixel to the right, green by one per row downwards:
// the centre of pixel x carries x + 0.5, which truncates to x; dithered as the
// device starts.
TEST_F(ShadingTest, ColourAndAlphaAreInterpolatedAcrossTheTriangle) {
    const GrVertex a = vertex(0, 0, 0, 0, 0), b = vertex(256, 0, 256, 0, 0);
    const GrVertex c = vertex(256, 256, 256, 256, 0), d = vertex(0, 256, 0, 256, 0);
    draw(a, b, c);
    draw(a, c, d);
    // White whose alpha grows to the right, over black.
    source_over();
    const GrVertex e = vertex(300, 0, 255, 255, 255, 0), f = vertex(556, 0, 255, 255, 255, 256);
    const GrVertex g = vertex(556, 100, 255, 255, 255, 256), h = vertex(300, 100, 255, 255, 255, 0);
    draw(e, f, g);
    draw(e, g, h);
    const std::vector<uint16_t> pixels = read_buffer();
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(pixel_at(pixels, x, y), expect565({x, y, 0}, x, y)) << x << "," << y;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 256; ++x)
            ASSERT_EQ(pixel_at(pixels, 300 + x, y), expect565({x, x, x}, 300 + x, y)) << x << "," << y;
}

// Vertex colours outside 0..255, or not numbers at all, are pinned per pixel.
TEST_F(ShadingTest, IteratedValuesOutsideTheRangeAreClamped) {
    const float nan = std::nanf("");
    draw(vertex(0, 0, 400, -50, nan), vertex(50, 0, 400, -50, nan), vertex(0, 50, 400, -50, nan));
    EXPECT_EQ(pixel_at(read_buffer(), 5, 5), pack565(31, 0, 0));
}

// Without a texel fetch a triangle's texture coordinates are never read: not
// numbers, far off or with a different w at each corner, they change no pixel.
TEST_F(ShadingTest, UntexturedTrianglesIgnoreTheirTextureCoordinates) {
    const GrVertex a = vertex(10, 10, 0, 0, 0), b = vertex(200, 30, 250, 40, 90);
    const GrVertex c = vertex(60, 220, 30, 200, 255);
    draw(a, b, c);
    const std::vector<uint16_t> plain = read_buffer();
    grBufferClear(0xFF000000u, 0, 0xFFFF);
    const float nan = std::nanf("");
    GrVertex odd[3] = {a, b, c};
    const float coords[3][3] = {{nan, nan, nan}, {1e30f, -1e30f, 0.0f}, {3.0f, 4.0f, -2.0f}};
    for (int i = 0; i < 3; ++i)
        odd[i].tmuvtx[0] = {coords[i][0], coords[i][1], coords[i][2]};
    draw(odd[0], odd[1], odd[2]);
    EXPECT_EQ(read_buffer(), plain);
}

// Texel T = (165, 82, 41) everywhere, alpha bit set on the right half only.
TEST_F(ShadingTest, CombineAndAlphaModesMixTexelAndIteratedColour) {
    use_texture([](int u, int) { return argb1555(u >= 128, 20, 10, 5); });
    struct Case {
        const char* name;
        GrColorCombineFnc_t colour;
        GrAlphaSource_t alpha;
        GrTextureCombineFnc_t texture;
        bool blend;
        float r, g, b, a;          // iterated
        Rgb8 left, right;          // expected on black, texel alpha 0 and 1
    } cases[] = {
        {"iterated colour ignores the texel", GR_COLORCOMBINE_ITRGB, GR_ALPHASOURCE_ITERATED_ALPHA,
         GR_TEXTURECOMBINE_DECAL, false, 100, 150, 200, 255, {100, 150, 200}, {100, 150, 200}},
        {"texel times white", GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA, GR_ALPHASOURCE_ITERATED_ALPHA,
         GR_TEXTURECOMBINE_DECAL, false, 255, 255, 255, 0, {165, 82, 41}, {165, 82, 41}},
        {"texel times grey plus alpha", GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA,
         GR_ALPHASOURCE_ITERATED_ALPHA, GR_TEXTURECOMBINE_DECAL, false, 128, 128, 128, 40,
         {123, 81, 61}, {123, 81, 61}},
        {"adding alpha 255 saturates to white", GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA,
         GR_ALPHASOURCE_ITERATED_ALPHA, GR_TEXTURECOMBINE_DECAL, false, 255, 255, 255, 255,
         {255, 255, 255}, {255, 255, 255}},
        {"texture unit handing on zero", GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA,
         GR_ALPHASOURCE_ITERATED_ALPHA, GR_TEXTURECOMBINE_ZERO, false, 255, 255, 255, 40,
         {40, 40, 40}, {40, 40, 40}},
        {"iterated alpha blends", GR_COLORCOMBINE_ITRGB, GR_ALPHASOURCE_ITERATED_ALPHA,
         GR_TEXTURECOMBINE_DECAL, true, 255, 255, 255, 96, {96, 96, 96}, {96, 96, 96}},
        {"texel alpha times iterated alpha", GR_COLORCOMBINE_ITRGB,
         GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA, GR_TEXTURECOMBINE_DECAL, true, 255, 255, 255, 96,
         {0, 0, 0}, {96, 96, 96}},
        {"the game's text: opaque texels at half alpha", GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA,
         GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA, GR_TEXTURECOMBINE_DECAL, true, 255, 255, 255,
         127.5f, {0, 0, 0}, {127, 104, 84}},  // (255, 209, 168) at alpha 127
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guColorCombineFunction(c.colour);
        guAlphaSource(c.alpha);
        grTexCombineFunction(GR_TMU0, c.texture);
        if (c.blend)
            source_over();
        else
            grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
        grBufferClear(0, 0, 0);
        quad(0, 0, 256, 16, 0, 0, 256, 256, c.r, c.g, c.b, c.a);
        const std::vector<uint16_t> pixels = read_buffer();
        EXPECT_EQ(pixel_at(pixels, 10, 8), expect565(c.left, 10, 8));
        EXPECT_EQ(pixel_at(pixels, 200, 8), expect565(c.right, 200, 8));
    }
}

// Texels carry their own coordinates (u in red and green, v in blue, or the
// other way round), so each pixel shows which texel it sampled.
TEST_F(ShadingTest, PointSamplingFloorsAndClampsOrWraps) {
    grDitherMode(GR_DITHER_DISABLE);  // the texels' bits must arrive as they are
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    auto coded = [](int a, int b) { return argb1555(1, a >> 3, a & 7, b >> 3); };
    auto decode = [](uint16_t p, int* a, int* b_high) {
        const Rgb565 c = split565(p);
        *a = c.r << 3 | (c.g >> 1);
        *b_high = c.b;
    };
    struct Case {
        const char* name;
        GrTextureClampMode_t clamp;
        float x1, y1, s0, t0, s1, t1;  // quad from (0, 0)
        std::function<int(int)> u_of_x, v_of_y;
    } cases[] = {
        {"one texel per pixel", GR_TEXTURECLAMP_CLAMP, 256, 256, 0, 0, 256, 256,
         [](int x) { return x; }, [](int y) { return y; }},
        {"magnified twice", GR_TEXTURECLAMP_CLAMP, 512, 480, 0, 0, 256, 240,
         [](int x) { return x / 2; }, [](int y) { return y / 2; }},
        {"clamped beyond both ends", GR_TEXTURECLAMP_CLAMP, 384, 384, -64, -64, 320, 320,
         [](int x) { return std::clamp(x - 64, 0, 255); }, [](int y) { return std::clamp(y - 64, 0, 255); }},
        {"wrapped beyond both ends", GR_TEXTURECLAMP_WRAP, 384, 384, -64, -64, 320, 320,
         [](int x) { return (x - 64) & 255; }, [](int y) { return (y - 64) & 255; }},
    };
    for (const Case& c : cases) {
        for (int transposed = 0; transposed < 2; ++transposed) {
            SCOPED_TRACE(::testing::Message() << c.name << (transposed ? ", v coded" : ", u coded"));
            use_texture([&](int u, int v) { return transposed ? coded(v, u) : coded(u, v); }, c.clamp);
            grBufferClear(0, 0, 0);
            quad(0, 0, c.x1, c.y1, c.s0, c.t0, c.s1, c.t1);
            const std::vector<uint16_t> pixels = read_buffer();
            for (int y = 0; y < static_cast<int>(c.y1); ++y)
                for (int x = 0; x < static_cast<int>(c.x1); ++x) {
                    int exact, high;
                    decode(pixel_at(pixels, x, y), &exact, &high);
                    const int u = c.u_of_x(x), v = c.v_of_y(y);
                    ASSERT_EQ(exact, transposed ? v : u) << x << "," << y;
                    ASSERT_EQ(high, (transposed ? u : v) >> 3) << x << "," << y;
                }
        }
    }
}

// The other 16-bit formats widen their channels like the frame buffer does, and
// a texel times a colour that varies over the triangle follows both.
TEST_F(ShadingTest, OtherTexelFormatsAndShadedTexels) {
    struct Case {
        const char* name;
        GrTextureFormat_t format;
        uint16_t texel;
        GrColorCombineFnc_t combine;
        float left_red, right_red;  // iterated red at x = 0 and x = 256
        Rgb8 at_left, at_right;     // pixels 0 and 255 of the row
    } cases[] = {
        {"RGB 565 as it is", GR_TEXFMT_RGB_565, pack565(20, 40, 10), GR_COLORCOMBINE_DECAL_TEXTURE, 255, 255,
         {165, 162, 82}, {165, 162, 82}},  // widened as the buffer's channels are
        {"ARGB 4444 as it is", GR_TEXFMT_ARGB_4444, 0xF8C4, GR_COLORCOMBINE_DECAL_TEXTURE, 255, 255,
         {0x88, 0xCC, 0x44}, {0x88, 0xCC, 0x44}},
        {"white texel times a red ramp", GR_TEXFMT_ARGB_1555, 0xFFFF, GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB, 0, 256,
         {0, 255, 255}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guTexMemReset();
        const GrMipMapId_t id = guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 256, 256, c.format,
                                                    GR_MIPMAP_DISABLE, GR_LOD_256, GR_LOD_256, GR_ASPECT_1x1,
                                                    GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP, 0, 0, 0.0f, FXFALSE);
        ASSERT_NE(id, GR_NULL_MIPMAP_HANDLE);
        const std::vector<uint16_t> texels(256 * 256, c.texel);
        guTexDownloadMipMap(id, texels.data(), nullptr);
        guTexSource(id);
        guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
        guColorCombineFunction(c.combine);
        grBufferClear(0, 0, 0);
        GrVertex v[4] = {textured(0, 0, 0, 0), textured(256, 0, 256, 0), textured(256, 8, 256, 256),
                         textured(0, 8, 0, 256)};
        v[0].r = v[3].r = c.left_red;
        v[1].r = v[2].r = c.right_red;
        draw(v[0], v[1], v[2]);
        draw(v[0], v[2], v[3]);
        const std::vector<uint16_t> pixels = read_buffer();
        EXPECT_EQ(pixel_at(pixels, 0, 4), expect565(c.at_left, 0, 4));
        EXPECT_EQ(pixel_at(pixels, 255, 4), expect565(c.at_right, 255, 4));
    }
}

// Where 1/w differs between the corners, s/w and 1/w are interpolated and divided per pixel.
TEST_F(ShadingTest, TextureCoordinatesFollowPerspective) {
    grDitherMode(GR_DITHER_DISABLE);  // the texels' bits must arrive as they are
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    use_texture([](int u, int) { return argb1555(1, u >> 3, u & 7, 0); });
    // Left edge: s = 0, w = 1; right edge: s = 256, w = 4.
    GrVertex a = textured(0, 0, 0, 0, 1.0f), b = textured(256, 0, 256, 0, 0.25f);
    GrVertex c = textured(256, 64, 256, 256, 0.25f), d = textured(0, 64, 0, 256, 1.0f);
    draw(a, b, c);
    draw(a, c, d);
    const std::vector<uint16_t> pixels = read_buffer();
    int checked = 0;
    for (int x = 0; x < 256; ++x) {
        const double f = (x + 0.5) / 256.0;
        const double s = 64.0 * f / (1.0 - 0.75 * f);
        if (s - std::floor(s) < 0.05 || s - std::floor(s) > 0.95) continue;  // too near a texel edge
        const Rgb565 p = split565(pixel_at(pixels, x, 30));
        ASSERT_EQ(p.r << 3 | (p.g >> 1), static_cast<int>(s)) << x;
        ++checked;
    }
    EXPECT_GT(checked, 200);
}

}  // namespace
