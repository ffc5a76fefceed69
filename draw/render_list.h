// The back-end-neutral record of one frame's drawing: coloured triangles and
// text images in normalized device coordinates, consumed by backend_flush.
#pragma once

#include <cstdint>

struct Font;

struct ColoredTriangle {
    float red, green, blue, alpha;
    float x0, y0, x1, y1, x2, y2;
};

// A block of width x height RGBA texels, rows top to bottom, placed with its
// top-left corner at (x, y); w > 0 and h < 0 in normalized device units.
struct TextImage {
    float alpha;
    uint8_t* pixels;   // owned; null for a 0 x 0 image
    int32_t width;
    int32_t height;
    float x;
    float y;
    float w;
    float h;
};

struct RenderList {
    int32_t width;              // viewport size; written only by backend_set_viewport
    int32_t height;
    ColoredTriangle* triangles; // owned
    int32_t triangle_capacity;
    int32_t triangle_count;
    float clear_color[4];
    TextImage* images;          // owned, with every queued pixel block
    int32_t image_capacity;
    int32_t image_count;
    Font* font;                 // owned
};

// Allocates a zeroed list, sets its viewport and loads the built-in font.
RenderList* render_list_create(int width, int height);

// Frees the font, both arrays and the pixel block of every image still queued.
void render_list_destroy(RenderList* list);

// The colour the back-end clears the next frame with; stays until set again.
void render_list_set_clear(RenderList* list, float red, float green, float blue, float alpha);

// Appends one triangle exactly as given (colours are not clamped).
void render_list_triangle(RenderList* list, float red, float green, float blue, float alpha,
                          float x0, float y0, float x1, float y1, float x2, float y2);

// Appends one image with its own copy of the caller's width x height RGBA block.
void render_list_image(RenderList* list, float alpha, const uint8_t* pixels, int width, int height,
                       float x, float y, float w, float h);

// Rasterizes a text with the list's font and queues it, scaled with the window:
// anchors 0..1 place it against the left/top .. right/bottom edge, offsets move
// it by multiples of its scaled height; alpha is clamped to 0..1.
void render_list_text(RenderList* list, const char* text, float size, float alpha,
                      float anchor_x, float anchor_y, float offset_x, float offset_y);

// The hit picture: every queued triangle turns grey and its vertices wobble.
void render_list_warp(RenderList* list);
