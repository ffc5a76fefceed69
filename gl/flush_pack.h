// What both OpenGL-family flushes (OpenGL 1.1 and WebGL) compute alike, so
// their pictures agree: the vertices of the render list's triangles and texts
// and the size of the per-frame text atlas (its layout is draw/text_atlas.h's,
// the colour bytes draw/colour_byte.h's).
#pragma once

#include <cstddef>
#include <cstdint>

struct RenderList;
struct TextImage;

// The vertices both flushes send: a colour of four bytes, then the position
// (and the atlas texel of a text's corner).
struct FlushTriangleVertex {   // 12 bytes
    uint8_t rgba[4];
    float x, y;
};

struct FlushImageVertex {      // 20 bytes
    uint8_t rgba[4];
    float x, y;
    float s, t;
};

static_assert(sizeof(FlushTriangleVertex) == 12 && offsetof(FlushTriangleVertex, x) == 4);
static_assert(sizeof(FlushImageVertex) == 20 && offsetof(FlushImageVertex, x) == 4 &&
              offsetof(FlushImageVertex, s) == 12);

// The largest power of two at or below `largest`, never below 64 (every
// OpenGL 1.1 and WebGL takes 64 as a texture side).
int32_t backend_atlas_side(int32_t largest);

// The list's triangles as three vertices each, in a block of the draw
// allocator (the caller frees it); *count is the vertex count.
FlushTriangleVertex* backend_triangle_vertices(const RenderList* list, int32_t* count);

// The frame's atlas: the widest placed text and the rows of all of them, each
// side a power of two, in an atlas of side at most `limit`.
struct FlushAtlas {
    int32_t limit;
    int32_t width;
    int32_t height;
};
FlushAtlas backend_atlas_measure(const RenderList* list, int32_t limit);

// Lays every placed text into the bound atlas through `upload` (its first
// atlas row and the image; only texts with texels), frees every queued pixel
// block, and writes two triangles a placed text into a block of the draw
// allocator (the caller frees it); *count is the vertex count.
FlushImageVertex* backend_atlas_fill(RenderList* list, const FlushAtlas& atlas,
                                     void (*upload)(int32_t row, const TextImage& image),
                                     int32_t* count);
