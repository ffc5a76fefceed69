// The whole-span fillers against the pixel-by-pixel one: every triangle drawn
// once with one flat colour (which takes the span fillers) and once as a twin
// whose colour varies by less than one step (the same bytes at every pixel, but
// the per-pixel filler), over a noisy picture; both must leave the same pixels.
// Spans of every length around eight and sixteen pixels, starting and ending at
// odd columns and at both screen edges.
#include <string>

#include "tests/softglide/device_fixture.h"

namespace {

uint32_t next_random(uint32_t* seed) {
    *seed = *seed * 1103515245u + 12345u;
    return *seed >> 8;
}

// A 256 x 256 texture of the given texels, chosen for drawing.
GrMipMapId_t load_texture(GrTextureFormat_t format, const std::vector<uint16_t>& texels,
                          GrTextureClampMode_t clamp) {
    const GrMipMapId_t id = guTexAllocateMemory(
        GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 256, 256, format, GR_MIPMAP_DISABLE, GR_LOD_256, GR_LOD_256,
        GR_ASPECT_1x1, clamp, clamp, GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_POINT_SAMPLED, 0.0f, FXFALSE);
    EXPECT_NE(id, GR_NULL_MIPMAP_HANDLE);
    guTexDownloadMipMap(id, texels.data(), nullptr);
    return id;
}

struct Colour {
    float r, g, b, a;
};

// One quad of two triangles; twin adds less than one step to each channel, a
// different amount at each corner.
struct Quad {
    float x0, y0, x1, y1;
    float s0, t0, s1, t1;   // the texture coordinates of the corners' sides
    float shear;            // t grows by this much towards the right as well
};

void draw_quad(const Quad& q, const Colour& c, bool twin) {
    const float nudge[4] = {0.0f, 0.25f, 0.5f, 0.375f};
    GrVertex v[4] = {textured(q.x0, q.y0, q.s0, q.t0), textured(q.x1, q.y0, q.s1, q.t0 + q.shear),
                     textured(q.x1, q.y1, q.s1, q.t1 + q.shear), textured(q.x0, q.y1, q.s0, q.t1)};
    for (int i = 0; i < 4; ++i) {
        const float d = twin ? nudge[i] : 0.0f;
        v[i].r = c.r + d, v[i].g = c.g + d, v[i].b = c.b + d, v[i].a = c.a + d;
    }
    draw(v[0], v[1], v[2]);
    draw(v[0], v[2], v[3]);
}

// One row of pixels per quad: widths 1 to 24 at ten places each (rows 0 to 239),
// widths 25 to 48 at five (rows 240 to 359), then bigger quads and sheared ones.
std::vector<Quad> span_quads() {
    std::vector<Quad> quads;
    int row = 0;
    auto band = [&](int x, int width) {
        const float s0 = static_cast<float>((row * 37) % 200);
        const float scale = row % 3 == 0 ? 1.0f : (row % 3 == 1 ? 0.5f : 1.75f);
        const float t = static_cast<float>((row * 11) % 256) + 0.5f;
        quads.push_back({static_cast<float>(x), static_cast<float>(row), static_cast<float>(x + width),
                         static_cast<float>(row + 1), s0, t, s0 + scale * width, t, 0.0f});
        ++row;
    };
    for (int width = 1; width <= 24; ++width)
        for (int x : {0, 1, 3, 7, 9, 17, 322, 640 - width, 633, -3}) band(x, width);
    for (int width = 25; width <= 48; ++width)
        for (int x : {0, 5, 640 - width, 611, -7}) band(x, width);
    // Wide spans, texture coordinates beyond the texture, t changing along a row.
    quads.push_back({0.5f, 360.25f, 639.75f, 400.5f, -40, 10, 300, 60, 0});
    quads.push_back({-20, 401, 300, 440, 0, 0, 320, 40, 90});
    quads.push_back({300.3125f, 401, 660, 479.5f, 250, 200, 20, 120, -33});
    return quads;
}

// Random RGB 565 pixels everywhere, so that blending meets every kind of pixel.
void noisy_picture(GrMipMapId_t noise) {
    guTexSource(noise);
    guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
    guColorCombineFunction(GR_COLORCOMBINE_DECAL_TEXTURE);
    guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    draw_quad({0, 0, 640, 480, 0, 0, 640, 480, 0}, {255, 255, 255, 255}, false);
}

void expect_same_pixels(const std::vector<uint16_t>& flat, const std::vector<uint16_t>& twin) {
    int differing = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel_at(flat, x, y) != pixel_at(twin, x, y) && ++differing <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << pixel_at(flat, x, y) << " against "
                              << pixel_at(twin, x, y);
    EXPECT_EQ(differing, 0);
}

class SpanFillTest : public SoftglideDevice {
protected:
    void SetUp() override {
        SoftglideDevice::SetUp();
        uint32_t seed = 99;
        std::vector<uint16_t> noise(256 * 256), glyphs(256 * 256);
        for (uint16_t& t : noise) t = static_cast<uint16_t>(next_random(&seed));
        // Texels with and without the alpha bit, in runs as glyphs have them.
        for (size_t i = 0; i < glyphs.size(); ++i)
            glyphs[i] = static_cast<uint16_t>((next_random(&seed) & 0x7FFF) | ((i / 3 + i / 768) % 2 ? 0x8000 : 0));
        guTexMemReset();
        noise_ = load_texture(GR_TEXFMT_RGB_565, noise, GR_TEXTURECLAMP_WRAP);
        glyphs_clamped_ = load_texture(GR_TEXFMT_ARGB_1555, glyphs, GR_TEXTURECLAMP_CLAMP);
        glyphs_wrapped_ = load_texture(GR_TEXFMT_ARGB_1555, glyphs, GR_TEXTURECLAMP_WRAP);
    }

    // Draws the quads over the noisy picture, flat or as twins, with the state
    // that set_state makes; returns the picture.
    template <typename State>
    std::vector<uint16_t> picture(const Colour& c, bool twin, State set_state) {
        noisy_picture(noise_);
        set_state();
        for (const Quad& q : span_quads()) draw_quad(q, c, twin);
        return read_buffer();
    }

    GrMipMapId_t noise_ = GR_NULL_MIPMAP_HANDLE;
    GrMipMapId_t glyphs_clamped_ = GR_NULL_MIPMAP_HANDLE, glyphs_wrapped_ = GR_NULL_MIPMAP_HANDLE;
};

// Each blend: stored, laid over by alpha, and other factor pairs, some of
// whose sums pass 255 * 255; under each dither mode.
TEST_F(SpanFillTest, FlatColoursFillSpansAsPixelByPixel) {
    struct Case {
        const char* name;
        GrAlphaBlendFnc_t src, dst;
        Colour colour;
    } cases[] = {
        {"replaced", GR_BLEND_ONE, GR_BLEND_ZERO, {200, 100, 50, 77}},
        {"over, opaque", GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, {200, 100, 50, 255}},
        {"over, half", GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, {200, 100, 50, 128}},
        {"over, white nearly clear", GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, {255, 255, 255, 1}},
        {"over, black", GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, {0, 0, 0, 200}},
        {"buffer times alpha", GR_BLEND_ZERO, GR_BLEND_SRC_ALPHA, {200, 100, 50, 128}},
        {"reversed over", GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA, {200, 100, 50, 60}},
        {"colour plus a little buffer", GR_BLEND_ONE, GR_BLEND_SRC_ALPHA, {200, 100, 50, 30}},
        {"white plus a little buffer", GR_BLEND_ONE, GR_BLEND_SRC_ALPHA, {255, 255, 255, 30}},
        {"added", GR_BLEND_ONE, GR_BLEND_ONE, {200, 100, 50, 255}},
        {"added by alpha", GR_BLEND_SRC_ALPHA, GR_BLEND_ONE, {255, 128, 40, 100}},
    };
    for (GrDitherMode_t mode : {GR_DITHER_4x4, GR_DITHER_2x2, GR_DITHER_DISABLE}) {
        grDitherMode(mode);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", dither mode " << mode);
            auto state = [&] {
                guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
                guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
                grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_ZERO);
                grAlphaBlendFunction(c.src, c.dst, c.src, c.dst);
            };
            expect_same_pixels(picture(c.colour, false, state), picture(c.colour, true, state));
        }
    }
}

// ARGB 1555 texels under one colour, laid over by alpha: every colour combine,
// the texel's alpha alone or times the iterated one, opaque, faint and
// invisible, with clamped and wrapped coordinates.
TEST_F(SpanFillTest, TextTexelsFillSpansAsPixelByPixel) {
    const GrColorCombineFnc_t combines[] = {
        GR_COLORCOMBINE_ZERO, GR_COLORCOMBINE_ITRGB, GR_COLORCOMBINE_DECAL_TEXTURE,
        GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB, GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA};
    const GrAlphaSource_t sources[] = {GR_ALPHASOURCE_TEXTURE_ALPHA, GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA,
                                       GR_ALPHASOURCE_ITERATED_ALPHA};
    const Colour colours[] = {{255, 255, 255, 255}, {255, 255, 255, 127.5f}, {100, 150, 200, 200},
                              {100, 150, 200, 0}};
    for (GrColorCombineFnc_t combine : combines)
        for (GrAlphaSource_t source : sources)
            for (const Colour& colour : colours)
                for (GrMipMapId_t glyphs : {glyphs_clamped_, glyphs_wrapped_}) {
                    SCOPED_TRACE(::testing::Message() << "combine " << combine << ", alpha source " << source
                                                      << ", colour " << colour.r << " alpha " << colour.a
                                                      << (glyphs == glyphs_clamped_ ? ", clamped" : ", wrapped"));
                    auto state = [&] {
                        guTexSource(glyphs);
                        guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
                        guColorCombineFunction(combine);
                        guAlphaSource(source);
                        grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA,
                                             GR_BLEND_ONE_MINUS_SRC_ALPHA);
                    };
                    expect_same_pixels(picture(colour, false, state), picture(colour, true, state));
                    if (HasFailure()) return;
                }
}

}  // namespace
