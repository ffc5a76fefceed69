// The Glide back-end's side of the render-list contract (glide/glide_flush.h):
// one frame of the list drawn on the open Glide device.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "draw/colour_byte.h"
#include "draw/render_list.h"
#include "draw/text_atlas.h"
#include "glide/glide_fail.h"
#include "glide/glide_flush.h"
#include "softglide/glide.h"

namespace {

// All of a frame's texts go into one 256 x 256 ARGB 1555 texture.
constexpr int ATLAS_SIDE = 256;
constexpr size_t ATLAS_BYTES = ATLAS_SIDE * ATLAS_SIDE * 2;  // 131,072
// A triangle whose first vertex lies further off the viewport than this is skipped.
constexpr double OFF_SCREEN_MARGIN = 100.0;

// A double as a float; anything a float cannot hold becomes NaN, which fails the
// off-screen test and which the device rejects as a vertex.
float to_float(double value) {
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(value);
}

// Glide wants positions on a sixteenth of a pixel, truncated toward zero. The
// result never has a larger magnitude than v, so it is always a float again.
float snap(float v) {
    return static_cast<float>(std::trunc(16.0 * static_cast<double>(v)) * 0.0625);
}

float map_x(float x, int width) {
    return to_float((0.5 + 0.5 * static_cast<double>(x)) * width);
}

float map_y(float y, int height) {
    return to_float((0.5 - 0.5 * static_cast<double>(y)) * height);
}

// Texels with any coverage become fully opaque: the format has one alpha bit.
uint16_t to_argb1555(const uint8_t* texel) {
    return static_cast<uint16_t>((texel[3] != 0 ? 0x8000u : 0u) | ((texel[0] >> 3) << 10) |
                                 ((texel[1] >> 3) << 5) | (texel[2] >> 3));
}

void copy_into_atlas(uint16_t* atlas, const TextImage& image, int start) {
    if (image.pixels == nullptr) return;
    for (int j = 0; j < image.height; ++j) {
        const uint8_t* src = image.pixels + static_cast<size_t>(j) * image.width * 4;
        uint16_t* dst = atlas + static_cast<size_t>(start + j) * ATLAS_SIDE;
        for (int i = 0; i < image.width; ++i) dst[i] = to_argb1555(src + 4 * i);
    }
}

struct Corner {
    float x, y, s, t;
};

void set_text_vertex(GrVertex* v, const Corner& c, float alpha) {
    v->x = snap(c.x);
    v->y = snap(c.y);
    v->r = 255.0f;
    v->g = 255.0f;
    v->b = 255.0f;
    v->a = alpha;
    v->oow = 1.0f;
    v->tmuvtx[0].sow = c.s;
    v->tmuvtx[0].tow = c.t;
    v->tmuvtx[0].oow = 1.0f;
}

void draw_triangles(RenderList* list, GrVertex* v) {
    const int w = list->width;
    const int h = list->height;
    for (int n = 0; n < list->triangle_count; ++n) {
        const ColoredTriangle& t = list->triangles[n];
        v[0].x = snap(map_x(t.x0, w));
        v[0].y = snap(map_y(t.y0, h));
        // Only the first vertex is tested, before the rest is made; NaN fails
        // every comparison.
        const double x = v[0].x, y = v[0].y;
        if (!(x > -OFF_SCREEN_MARGIN && x < w + OFF_SCREEN_MARGIN && y > -OFF_SCREEN_MARGIN &&
              y < h + OFF_SCREEN_MARGIN))
            continue;
        v[1].x = snap(map_x(t.x1, w));
        v[1].y = snap(map_y(t.y1, h));
        v[2].x = snap(map_x(t.x2, w));
        v[2].y = snap(map_y(t.y2, h));
        const float r = colour_byte(t.red), g = colour_byte(t.green);
        const float b = colour_byte(t.blue), a = colour_byte(t.alpha);
        for (int k = 0; k < 3; ++k) {
            v[k].r = r;
            v[k].g = g;
            v[k].b = b;
            v[k].a = a;
        }
        grDrawTriangle(&v[0], &v[1], &v[2]);
    }
    list->triangle_count = 0;
}

// Packs every text into a fresh atlas, frees their pixel blocks and makes the
// atlas the current texture. Ends the program when there is no texture memory.
// Returns the staging block, which the caller frees once the frame is drawn.
uint16_t* load_atlas(RenderList* list) {
    uint16_t* atlas = static_cast<uint16_t*>(std::malloc(ATLAS_BYTES));
    if (atlas == nullptr) backend_glide_fail("could not alloc memory\n");
    std::memset(atlas, 0, ATLAS_BYTES);
    int32_t row = 0;
    for (int n = 0; n < list->image_count; ++n) {
        TextImage& image = list->images[n];
        const int32_t start = row;
        if (text_atlas_take(image, ATLAS_SIDE, &row)) copy_into_atlas(atlas, image, start);
        std::free(image.pixels);
        image.pixels = nullptr;
    }
    guTexMemReset();
    GrMipMapId_t id = guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, ATLAS_SIDE, ATLAS_SIDE,
                                          GR_TEXFMT_ARGB_1555, GR_MIPMAP_DISABLE, GR_LOD_256,
                                          GR_LOD_256, GR_ASPECT_1x1, GR_TEXTURECLAMP_CLAMP,
                                          GR_TEXTURECLAMP_CLAMP, GR_TEXTUREFILTER_POINT_SAMPLED,
                                          GR_TEXTUREFILTER_POINT_SAMPLED, 0.0f, FXFALSE);
    if (id == GR_NULL_MIPMAP_HANDLE) {
        std::free(atlas);
        backend_glide_fail("could not alloc memory\n");
    }
    guTexDownloadMipMap(id, atlas, nullptr);
    guTexSource(id);
    guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
    guColorCombineFunction(GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA);
    guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA);
    return atlas;
}

void draw_texts(RenderList* list, GrVertex* v) {
    const double w = list->width;
    const double h = list->height;
    int32_t row = 0;
    for (int n = 0; n < list->image_count; ++n) {
        const TextImage& image = list->images[n];
        const int32_t start = row;
        if (!text_atlas_take(image, ATLAS_SIDE, &row)) continue;
        const float x = to_float((0.5 + 0.5 * static_cast<double>(image.x)) * w);
        const float wp = to_float(0.5 * static_cast<double>(image.w) * w);
        const float y = to_float((0.5 - 0.5 * static_cast<double>(image.y)) * h);
        const float hp = to_float(0.5 * static_cast<double>(image.h) * h);
        const float y1 = to_float(static_cast<double>(y) - hp);
        const float top = to_float(static_cast<double>(y1) + hp);
        const float right = to_float(static_cast<double>(x) + wp);
        const TextAtlasTexels texels = text_atlas_texels(image, start, TEXT_ATLAS_SPAN_GLIDE);
        const float s0 = 0.0f;
        const float s1 = static_cast<float>(texels.right);
        const float t0 = static_cast<float>(texels.top);
        const float t1 = static_cast<float>(texels.bottom);
        const float alpha = to_float(255.0 * static_cast<double>(image.alpha));
        const Corner c1 = {x, y1, s0, t1}, c2 = {right, y1, s1, t1};
        const Corner c3 = {x, top, s0, t0}, c4 = {right, top, s1, t0};
        set_text_vertex(&v[0], c1, alpha);
        set_text_vertex(&v[1], c2, alpha);
        set_text_vertex(&v[2], c3, alpha);
        grDrawTriangle(&v[0], &v[1], &v[2]);
        set_text_vertex(&v[0], c2, alpha);
        set_text_vertex(&v[1], c3, alpha);
        set_text_vertex(&v[2], c4, alpha);
        grDrawTriangle(&v[0], &v[1], &v[2]);
    }
    list->image_count = 0;
}

// Stores the size the picture is laid out for; the device keeps its 640 x 480.
void set_viewport(RenderList* list, int width, int height) {
    list->width = width;
    list->height = height;
}

// Clears, draws the triangles one by one and the texts from one per-frame
// 256 x 256 atlas, frees every queued pixel block and empties the list. Ends
// the program when texture memory is full.
void flush(RenderList* list) {
    const float* c = list->clear_color;
    const uint32_t r = colour_byte(c[0]), g = colour_byte(c[1]);
    const uint32_t b = colour_byte(c[2]), a = colour_byte(c[3]);
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_ZERO);
    grBufferClear(static_cast<GrColor_t>(a << 24 | b << 16 | g << 8 | r), 0, 0xFFFF);
    guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA,
                         GR_BLEND_ONE_MINUS_SRC_ALPHA);
    GrVertex v[3];
    std::memset(v, 0, sizeof v);
    draw_triangles(list, v);
    uint16_t* atlas = load_atlas(list);
    draw_texts(list, v);
    std::free(atlas);
}

}  // namespace

const Backend glide_backend = {"glide", set_viewport, flush};
