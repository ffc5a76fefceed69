// The board's 640 x 480 RGB 565 picture stretched nearest-pixel into memory of
// 32-bit pixels: the SDL window surface, or the X11 presenter's shared images.
#pragma once

#include <stdint.h>

#include "softglide/present_place.h"

struct SDL_PixelFormat;

// 32-bit pixels in `format`'s masks, `pitch` bytes a row.
struct GrStretchTarget {
    uint8_t* pixels;
    int pitch;
    int width, height;
    const SDL_PixelFormat* format;
};

// The board's picture into `to`; false when the target's pixels are not 32-bit
// or `to` is wider than 8192.
bool gr_stretch(const GrStretchTarget& target, const GrRect& to, const uint16_t* pixels);
// Blackens everything of the target outside `to`.
void gr_stretch_bars(const GrStretchTarget& target, const GrRect& to);
// Forgets the tables made for a format and a width.
void gr_stretch_reset();
