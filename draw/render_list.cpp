// The render list's records (render_list.h): creation with the built-in font,
// destruction, the clear colour and the two append operations.
#include "draw/render_list.h"

#include <cstdlib>
#include <cstring>

#include "draw/draw_alloc.h"
#include "draw/font.h"
#include "host/host.h"

RenderList* render_list_create(int width, int height) {
    RenderList* list = static_cast<RenderList*>(draw_calloc(1, sizeof(RenderList)));
    backend_set_viewport(list, width, height);
    list->font = font_load(nullptr, "", 1);
    if (!list->font) draw_fatal("the built-in font cannot be read");
    return list;
}

void render_list_destroy(RenderList* list) {
    if (!list) return;
    font_destroy(list->font);
    std::free(list->triangles);
    for (int32_t i = 0; i < list->image_count; ++i) std::free(list->images[i].pixels);
    std::free(list->images);
    std::free(list);
}

void render_list_set_clear(RenderList* list, float red, float green, float blue, float alpha) {
    list->clear_color[0] = red;
    list->clear_color[1] = green;
    list->clear_color[2] = blue;
    list->clear_color[3] = alpha;
}

void render_list_triangle(RenderList* list, float red, float green, float blue, float alpha,
                          float x0, float y0, float x1, float y1, float x2, float y2) {
    // Grow by exactly one record: the capacity ends up at the largest frame
    // seen so far, and steady frames reallocate nothing.
    if (list->triangle_count + 1 > list->triangle_capacity) {
        list->triangle_capacity += 1;
        list->triangles = static_cast<ColoredTriangle*>(draw_realloc(
            list->triangles, sizeof(ColoredTriangle) * static_cast<size_t>(list->triangle_capacity)));
    }
    list->triangles[list->triangle_count++] =
        ColoredTriangle{red, green, blue, alpha, x0, y0, x1, y1, x2, y2};
}

void render_list_image(RenderList* list, float alpha, const uint8_t* pixels, int width, int height,
                       float x, float y, float w, float h) {
    if (list->image_count + 1 > list->image_capacity) {
        list->image_capacity += 1;
        list->images = static_cast<TextImage*>(draw_realloc(
            list->images, sizeof(TextImage) * static_cast<size_t>(list->image_capacity)));
    }
    // A negative size has no texels; keep the record well formed for the flush.
    if (width < 0 || height < 0) width = height = 0;
    size_t bytes = static_cast<size_t>(width) * 4u * static_cast<size_t>(height);
    uint8_t* copy = nullptr;
    if (bytes != 0) {
        copy = static_cast<uint8_t*>(draw_malloc(bytes));
        std::memcpy(copy, pixels, bytes);
    }
    list->images[list->image_count++] = TextImage{alpha, copy, width, height, x, y, w, h};
}
