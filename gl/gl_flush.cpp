// The OpenGL 1.1 flush of one frame's render list (the backend_ contract of
// host/host.h): client-side arrays, one draw call for the triangles, one for
// the texts from a per-frame atlas. The same file builds for Linux and Windows.
#include "gl/gl_flush.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "draw/render_list.h"
#include "gl/flush_pack.h"

// Not in the Windows OpenGL 1.1 header; the value is fixed by OpenGL 1.2.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

void (*backend_gl_atlas_hook)() = nullptr;

namespace {

// The largest power of two the implementation takes as a texture side.
int32_t atlas_limit() {
    // A failed query leaves this 0, which backend_atlas_side raises to 64.
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return backend_atlas_side(largest);
}

void draw_triangles(RenderList* list) {
    int32_t count = 0;
    FlushTriangleVertex* block = backend_triangle_vertices(list, &count);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // Both pointers aim into the first vertex, and the stride of a whole struct steps over the
    // other member.
    glVertexPointer(2, GL_FLOAT, sizeof(FlushTriangleVertex), &block->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(FlushTriangleVertex), block->rgba);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    // Client-side arrays are read during glDrawArrays, so the block can go as soon as the call
    // returns.
    std::free(block);
    // Emptied here so the next frame's triangles do not pile up on this frame's.
    list->triangle_count = 0;
}

void upload_text(int32_t row, const TextImage& image) {
    // Writes to whichever texture is bound, so draw_images binds the atlas before filling it. Rows
    // of four-byte texels meet the default unpack alignment of 4 without padding.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.pixels);
}

void draw_images(RenderList* list) {
    const FlushAtlas atlas = backend_atlas_measure(list, atlas_limit());
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // A null pointer reserves storage without defining its contents; only the rectangles uploaded
    // later hold known texels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas.width, atlas.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete and not applied. Nearest sampling also keeps neighbouring texts from blending
    // into each other.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    int32_t count = 0;
    FlushImageVertex* block = backend_atlas_fill(list, atlas, upload_text, &count);
    if (backend_gl_atlas_hook) backend_gl_atlas_hook();

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Texturing is on for this draw call only; left on, it would also affect the next frame's
    // triangles.
    glEnable(GL_TEXTURE_2D);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(FlushImageVertex), block->rgba);
    glVertexPointer(2, GL_FLOAT, sizeof(FlushImageVertex), &block->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(FlushImageVertex), &block->s);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    std::free(block);
    glDeleteTextures(1, &texture);
    // backend_atlas_fill has already freed the pixels of every image, so dropping the count leaks
    // nothing.
    list->image_count = 0;
}

void set_viewport(RenderList* list, int width, int height) {
    glViewport(0, 0, width, height);
    list->width = width;
    list->height = height;
}

// The order sets the picture: the clear wipes the old frame, then texts blend over the triangles.
// Both draws rely on the blend state set here for their alpha.
void flush(RenderList* list) {
    glClearColor(list->clear_color[0], list->clear_color[1], list->clear_color[2],
                 list->clear_color[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_triangles(list);
    draw_images(list);
}

}  // namespace

// The functions above are local to this file and are reached through this table. The extern
// declaration in the header gives the const object external linkage.
const Backend gl_backend = {"native-gl", set_viewport, flush};
