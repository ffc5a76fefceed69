// The vertices and atlas shared by the OpenGL 1.1 and WebGL flushes.
#include "gl/flush_pack.h"

#include <cstdlib>

#include "draw/colour_byte.h"
#include "draw/draw_alloc.h"
#include "draw/render_list.h"
#include "draw/text_atlas.h"

namespace {

// The smallest power of two at or above `value` (1 for anything below 1).
int32_t power_of_two_above(int32_t value) {
    // Doubling from 1 gives 64 for 64 and 128 for 65.
    int32_t side = 1;
    while (side < value) side *= 2;
    return side;
}

}  // namespace

int32_t backend_atlas_side(int32_t largest) {
    if (largest < 64) largest = 64;
    // Comparing with half of `largest` keeps the doubling from overflowing near the top of
    // int32_t. For 1000 the half is 500: 256 still doubles to 512, and 512 stops the loop.
    int32_t limit = 1;
    while (limit <= largest / 2) limit *= 2;
    return limit;
}

FlushTriangleVertex* backend_triangle_vertices(const RenderList* list, int32_t* count) {
    int32_t n = list->triangle_count > 0 ? list->triangle_count : 0;
    // The cast to size_t comes first, so the byte count is not multiplied out in 32 bits.
    FlushTriangleVertex* block = static_cast<FlushTriangleVertex*>(
        draw_malloc(static_cast<size_t>(n) * 3 * sizeof(FlushTriangleVertex)));
    FlushTriangleVertex* v = block;
    for (int32_t i = 0; i < n; ++i) {
        // All three corners get the same colour, so interpolation across the triangle leaves it
        // flat.
        const ColoredTriangle& t = list->triangles[i];
        uint8_t r = colour_byte(t.red), g = colour_byte(t.green),
                b = colour_byte(t.blue), a = colour_byte(t.alpha);
        *v++ = FlushTriangleVertex{{r, g, b, a}, t.x0, t.y0};
        *v++ = FlushTriangleVertex{{r, g, b, a}, t.x1, t.y1};
        *v++ = FlushTriangleVertex{{r, g, b, a}, t.x2, t.y2};
    }
    *count = 3 * n;
    return block;
}

// A dry run of the placement that backend_atlas_fill repeats. Both walk the images in list order
// from row 0 with the same limit; if either differed, texts would land outside the sides measured
// here.
FlushAtlas backend_atlas_measure(const RenderList* list, int32_t limit) {
    int32_t m = list->image_count > 0 ? list->image_count : 0;
    int32_t widest = 0, rows = 0;
    for (int32_t i = 0; i < m; ++i) {
        const TextImage& image = list->images[i];
        if (text_atlas_take(image, limit, &rows) && image.width > widest) widest = image.width;
    }
    // The last text's empty row may lie past the limit; nothing is written there.
    if (rows > limit) rows = limit;
    // Rounding up cannot push the height past a power-of-two limit, because rows was clamped
    // first. A widest text of 300 and 130 rows give 512 by 256.
    return {limit, power_of_two_above(widest), power_of_two_above(rows)};
}

FlushImageVertex* backend_atlas_fill(RenderList* list, const FlushAtlas& atlas,
                                     void (*upload)(int32_t row, const TextImage& image),
                                     int32_t* count) {
    int32_t m = list->image_count > 0 ? list->image_count : 0;
    // Six vertices for every queued image is an upper bound, as texts that are not placed write
    // none. The count is therefore taken from how far v has moved.
    FlushImageVertex* block = static_cast<FlushImageVertex*>(
        draw_malloc(static_cast<size_t>(m) * 6 * sizeof(FlushImageVertex)));
    FlushImageVertex* v = block;
    int32_t row = 0;
    for (int32_t i = 0; i < m; ++i) {
        TextImage& image = list->images[i];
        // Kept before text_atlas_take moves row on, since both the upload and the texture
        // coordinates need the text's own first row.
        int32_t start = row;
        bool placed = text_atlas_take(image, atlas.limit, &row);
        // An empty text has no texels to send.
        if (placed && image.width > 0 && image.height > 0 && image.pixels) upload(start, image);
        // The upload must be done with the pixels when it returns. Clearing the pointer afterwards
        // leaves no dangling address in the list.
        std::free(image.pixels);   // the list's copy; texts left out are freed all the same
        image.pixels = nullptr;
        if (!placed) continue;

        // The vertices are white, so where vertex and texel colours are multiplied only this alpha
        // changes the text.
        uint8_t a = colour_byte(image.alpha);
        const TextAtlasTexels texels = text_atlas_texels(image, start, TEXT_ATLAS_SPAN_OPENGL);
        // Texel edges become fractions of the atlas sides: a bottom edge at 64 in an atlas 256
        // high gives 0.25. Every text starts at column 0, so the left coordinate is a plain 0.
        float s1 = static_cast<float>(texels.right / atlas.width);
        float t0 = static_cast<float>(texels.top / atlas.height);
        float t1 = static_cast<float>(texels.bottom / atlas.height);
        float left = image.x, right = image.x + image.w;
        float top = image.y, bottom = image.y + image.h;
        // (top-left, top-right, bottom-left) and (top-right, bottom-left, bottom-right)
        *v++ = FlushImageVertex{{255, 255, 255, a}, left, top, 0.0f, t0};
        *v++ = FlushImageVertex{{255, 255, 255, a}, right, top, s1, t0};
        *v++ = FlushImageVertex{{255, 255, 255, a}, left, bottom, 0.0f, t1};
        *v++ = FlushImageVertex{{255, 255, 255, a}, right, top, s1, t0};
        *v++ = FlushImageVertex{{255, 255, 255, a}, left, bottom, 0.0f, t1};
        *v++ = FlushImageVertex{{255, 255, 255, a}, right, bottom, s1, t1};
    }
    *count = static_cast<int32_t>(v - block);
    return block;
}
