// The pixels a Glide board's dither should give, for tests that read pixels
// back from softglide (tests/softglide, tests/glide).
#pragma once

#include <stdint.h>

#include "softglide/glide.h"

// The 565 pixel that colour (r, g, b) of 0..255 channels becomes at screen
// pixel (x, y), worked out here on its own: truncated, or dithered by the
// Bayer matrix with a threshold in the middle of each of its steps.
inline uint16_t expect565_at(int r, int g, int b, int x, int y, GrDitherMode_t mode = GR_DITHER_4x4) {
    static const int bayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    static const int bayer2[2][2] = {{0, 2}, {3, 1}};
    if (mode == GR_DITHER_DISABLE) return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    const int t = mode == GR_DITHER_2x2 ? (2 * bayer2[y % 2][x % 2] + 1) * 255 / 8
                                        : (2 * bayer4[y % 4][x % 4] + 1) * 255 / 32;
    return static_cast<uint16_t>((r * 31 + t) / 255 << 11 | (g * 63 + t) / 255 << 5 | (b * 31 + t) / 255);
}
