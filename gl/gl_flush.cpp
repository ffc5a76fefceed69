// The OpenGL 1.1 flush of one frame's render list (the backend_ contract of
// host/host.h): client-side arrays, one draw call for the triangles, one for
// the texts from a per-frame atlas. The same file builds for Linux and Windows.
#include "gl/gl_flush.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "draw/draw_alloc.h"
#include "draw/render_list.h"
#include "gl/flush_pack.h"

// Not in the Windows OpenGL 1.1 header; the value is fixed by OpenGL 1.2.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

void (*backend_gl_atlas_hook)() = nullptr;

namespace {

struct TriangleVertex {   // 12 bytes
    uint8_t rgba[4];
    float x, y;
};

struct ImageVertex {      // 20 bytes
    uint8_t rgba[4];
    float x, y;
    float s, t;
};

static_assert(sizeof(TriangleVertex) == 12 && offsetof(TriangleVertex, x) == 4);
static_assert(sizeof(ImageVertex) == 20 && offsetof(ImageVertex, x) == 4 &&
              offsetof(ImageVertex, s) == 12);

// The largest power of two the implementation takes as a texture side.
int32_t atlas_limit() {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return backend_atlas_side(largest);
}

void draw_triangles(RenderList* list) {
    int32_t n = list->triangle_count > 0 ? list->triangle_count : 0;
    TriangleVertex* block =
        static_cast<TriangleVertex*>(draw_malloc(static_cast<size_t>(n) * 3 * sizeof(TriangleVertex)));
    TriangleVertex* v = block;
    for (int32_t i = 0; i < n; ++i) {
        const ColoredTriangle& t = list->triangles[i];
        uint8_t r = backend_colour_byte(t.red), g = backend_colour_byte(t.green), b = backend_colour_byte(t.blue),
                a = backend_colour_byte(t.alpha);
        *v++ = TriangleVertex{{r, g, b, a}, t.x0, t.y0};
        *v++ = TriangleVertex{{r, g, b, a}, t.x1, t.y1};
        *v++ = TriangleVertex{{r, g, b, a}, t.x2, t.y2};
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(TriangleVertex), &block->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(TriangleVertex), block->rgba);
    glDrawArrays(GL_TRIANGLES, 0, 3 * n);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    std::free(block);
    list->triangle_count = 0;
}

void draw_images(RenderList* list) {
    int32_t m = list->image_count > 0 ? list->image_count : 0;
    int32_t limit = atlas_limit();

    int32_t widest = 0, rows = 0;
    for (int32_t i = 0; i < m; ++i) {
        const TextImage& image = list->images[i];
        if (backend_atlas_take(image, limit, &rows) && image.width > widest) widest = image.width;
    }
    int32_t atlas_w = backend_power_of_two_above(widest);
    int32_t atlas_h = backend_power_of_two_above(rows);

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, atlas_w, atlas_h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    ImageVertex* block =
        static_cast<ImageVertex*>(draw_malloc(static_cast<size_t>(m) * 6 * sizeof(ImageVertex)));
    ImageVertex* v = block;
    int32_t row = 0;
    for (int32_t i = 0; i < m; ++i) {
        TextImage& image = list->images[i];
        int32_t start = row;
        bool placed = backend_atlas_take(image, limit, &row);
        // An empty text has no texels to send.
        if (placed && image.width > 0 && image.height > 0 && image.pixels) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, start, image.width, image.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, image.pixels);
        }
        std::free(image.pixels);   // the list's copy; texts left out are freed all the same
        image.pixels = nullptr;
        if (!placed) continue;

        uint8_t a = backend_colour_byte(image.alpha);
        float s1 = static_cast<float>(static_cast<double>(image.width) / atlas_w);
        float t0 = static_cast<float>(static_cast<double>(start) / atlas_h);
        float t1 = static_cast<float>(static_cast<double>(start + image.height) / atlas_h);
        float left = image.x, right = image.x + image.w;
        float top = image.y, bottom = image.y + image.h;
        // (top-left, top-right, bottom-left) and (top-right, bottom-left, bottom-right)
        *v++ = ImageVertex{{255, 255, 255, a}, left, top, 0.0f, t0};
        *v++ = ImageVertex{{255, 255, 255, a}, right, top, s1, t0};
        *v++ = ImageVertex{{255, 255, 255, a}, left, bottom, 0.0f, t1};
        *v++ = ImageVertex{{255, 255, 255, a}, right, top, s1, t0};
        *v++ = ImageVertex{{255, 255, 255, a}, left, bottom, 0.0f, t1};
        *v++ = ImageVertex{{255, 255, 255, a}, right, bottom, s1, t1};
    }
    if (backend_gl_atlas_hook) backend_gl_atlas_hook();

    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ImageVertex), block->rgba);
    glVertexPointer(2, GL_FLOAT, sizeof(ImageVertex), &block->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(ImageVertex), &block->s);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v - block));
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);

    std::free(block);
    glDeleteTextures(1, &texture);
    list->image_count = 0;
}

}  // namespace

void backend_gl_set_viewport(RenderList* list, int width, int height) {
    glViewport(0, 0, width, height);
    list->width = width;
    list->height = height;
}

void backend_gl_flush(RenderList* list) {
    glClearColor(list->clear_color[0], list->clear_color[1], list->clear_color[2],
                 list->clear_color[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    draw_triangles(list);
    draw_images(list);
}

const Backend gl_backend = {"native-gl", backend_gl_set_viewport, backend_gl_flush};
