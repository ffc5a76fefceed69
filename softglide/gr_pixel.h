// Pixel arithmetic shared by the clear, the span fillers and the texel fetch:
// RGB 565 packing and unpacking and the 0..255 products.
#pragma once

#include <stdint.h>

// Channels of 5 and 6 bits widened to 8 with their top bits repeated, so that
// full intensity stays 255.
inline constexpr uint8_t gr_expand5(int v) {
    return static_cast<uint8_t>(v << 3 | v >> 2);
}
inline constexpr uint8_t gr_expand6(int v) {
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

inline uint16_t gr_pack565(int r, int g, int b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

// x / 255 rounded to nearest, exact for 0 <= x <= 65535.
inline int gr_div255(int x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline int gr_min255(int x) {
    return x < 255 ? x : 255;
}

// A 0..255 byte of an iterated value; NaN and anything below 0 give 0.
inline int gr_byte(double v) {
    return v > 0.0 ? (v < 255.0 ? static_cast<int>(v) : 255) : 0;
}
