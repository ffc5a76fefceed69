// The board's 640 x 480 RGB 565 picture stretched nearest-pixel into memory of
// 32-bit pixels: the SDL window surface, or the X11 presenter's shared images.
#pragma once

#include <stdint.h>

struct SDL_PixelFormat;

struct GrRect {
    int x, y, w, h;
};

// 32-bit pixels in `format`'s masks, `pitch` bytes a row.
struct GrStretchTarget {
    uint8_t* pixels;
    int pitch;
    int width, height;
    const SDL_PixelFormat* format;
};

// Where the picture goes in a target of width x height: all of it, or (when
// `keep_aspect`) the largest 4:3 rectangle in its middle, bars beside it.
GrRect gr_stretch_place(int width, int height, bool keep_aspect);
// The board's picture into `to`; false when the target's pixels are not 32-bit
// or `to` is wider than 8192.
bool gr_stretch(const GrStretchTarget& target, const GrRect& to, const uint16_t* pixels);
// Blackens everything of the target outside `to`.
void gr_stretch_bars(const GrStretchTarget& target, const GrRect& to);
// Forgets the tables made for a format and a width.
void gr_stretch_reset();
