// The glyph sheet's drawing surface: an RGBA picture with rectangles, font
// glyphs blown up by whole pixels, and render-list triangles in a panel.
#pragma once

#include <cstdint>

struct Font;
struct RenderList;

struct Canvas {
    int width;
    int height;
    uint8_t* rgba;  // width x height texels, rows top to bottom
};

Canvas canvas_create(int width, int height, uint8_t grey);
void canvas_destroy(Canvas* canvas);
void canvas_fill(Canvas* canvas, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);

// One glyph's 8 x 8 (or whatever size) pixels at `scale` screen pixels each,
// coverage blended in white over what is there.
void canvas_glyph(Canvas* canvas, const Font* font, int code, int x, int y, int scale);

// A text in the font at whole-pixel scale; returns the pen position after it.
int canvas_text(Canvas* canvas, const Font* font, const char* text, int x, int y, int scale);

// The list's triangles, alpha blended in queue order, with the list's
// normalized coordinates spanning the panel at (x, y, w, h); wire draws edges too.
void canvas_triangles(Canvas* canvas, const RenderList* list, int x, int y, int w, int h,
                      bool wire);
