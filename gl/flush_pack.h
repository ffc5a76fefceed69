// What both OpenGL-family flushes (OpenGL 1.1 and WebGL) compute alike, so
// their pictures agree: the colour bytes of the render list's floats and the
// rows of the per-frame text atlas.
#pragma once

#include <cstdint>

struct TextImage;

// The low 8 bits of the truncated 255 x c. Exact for every finite input, also
// far outside 0..1 and below 0; NaN and infinities give 0.
uint8_t backend_colour_byte(float c);

// Whether the image gets a place in an atlas of side `limit` below `rows` used
// rows; if so, counts its rows and spacer. Both atlas passes ask in the same
// order, so they agree on which texts are left out.
bool backend_atlas_take(const TextImage& image, int32_t limit, int32_t* rows);

// The smallest power of two at or above `value` (1 for anything below 1).
int32_t backend_power_of_two_above(int32_t value);

// The largest power of two at or below `largest`, never below 64 (every
// OpenGL 1.1 and WebGL takes 64 as a texture side).
int32_t backend_atlas_side(int32_t largest);
