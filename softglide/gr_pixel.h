// Pixel arithmetic shared by the clear, the span fillers and the texel fetch:
// RGB 565 packing (dithered or truncated) and unpacking and the 0..255 products.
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

// How 0..255 channels become 5 and 6 bits at a screen pixel: channel c with
// the pixel's threshold t gives ((c * scale + t) * mul) >> 23. Dithered, that
// is (c * 31 + t) / 255 and (c * 63 + t) / 255 (0x8081 / 2^23 divides by 255
// exactly for sums up to 65535), with t from 7 to 247 so that 0 and 255 stay
// exact; with scales 32 and 64, mul 0x8000 and t = 0 it is the truncation
// c >> 3 and c >> 2. One formula for every mode, so that the SSE2 spans need
// no second path.
struct GrDither {
    uint16_t scale5, scale6, mul;
    // The threshold of pixel (x, y) is lanes[y & 3][x & 3]; each row holds its
    // four repeated three times, so that eight lanes from column x & 3 on are
    // the thresholds of eight pixels from x on.
    uint16_t lanes[4][12];
};

inline int gr_dither5(const GrDither& d, int c, int t) {
    return static_cast<int>(static_cast<unsigned>(c * d.scale5 + t) * d.mul >> 23);
}
inline int gr_dither6(const GrDither& d, int c, int t) {
    return static_cast<int>(static_cast<unsigned>(c * d.scale6 + t) * d.mul >> 23);
}

// The 565 pixel of a colour at a pixel whose threshold is t.
inline uint16_t gr_pack565(const GrDither& d, int r, int g, int b, int t) {
    return static_cast<uint16_t>(gr_dither5(d, r, t) << 11 | gr_dither6(d, g, t) << 5 | gr_dither5(d, b, t));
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
