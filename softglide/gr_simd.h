// Eight RGB 565 pixels at a time in SSE2 lanes of 16 bits, for the span fillers
// (gr_span.cpp, gr_span_flat.cpp): the same arithmetic as gr_pixel.h, exact
// while every sum stays below 2^16.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#include <stdint.h>

#include "softglide/gr_device.h"
#include "softglide/gr_pixel.h"

inline __m128i gr_load8(const uint16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void gr_store8(uint16_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Eight pixels that end inside the row: from x on, or the row's last eight when
// x is among them; in_span marks those of x..x1-1.
struct GrChunk {
    int base;
    __m128i in_span;
};

inline GrChunk gr_tail_chunk(int x, int x1) {
    const int base = x < GR_SCREEN_WIDTH - 8 ? x : GR_SCREEN_WIDTH - 8;
    const __m128i lane = _mm_add_epi16(_mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7),
                                       _mm_set1_epi16(static_cast<short>(base)));
    const __m128i from = _mm_cmpgt_epi16(lane, _mm_set1_epi16(static_cast<short>(x - 1)));
    const __m128i to = _mm_cmplt_epi16(lane, _mm_set1_epi16(static_cast<short>(x1)));
    return {base, _mm_and_si128(from, to)};
}

// pixels where the mask is set, old elsewhere.
inline __m128i gr_select8(__m128i mask, __m128i pixels, __m128i old) {
    return _mm_or_si128(_mm_and_si128(mask, pixels), _mm_andnot_si128(mask, old));
}

// gr_expand5 and gr_expand6 of each lane.
inline __m128i gr_expand5_8(__m128i v) {
    return _mm_or_si128(_mm_slli_epi16(v, 3), _mm_srli_epi16(v, 2));
}
inline __m128i gr_expand6_8(__m128i v) {
    return _mm_or_si128(_mm_slli_epi16(v, 2), _mm_srli_epi16(v, 4));
}

// The buffer's channels widened to 0..255.
inline void gr_unpack565_8(__m128i p, __m128i* r, __m128i* g, __m128i* b) {
    *r = gr_expand5_8(_mm_srli_epi16(p, 11));
    *g = gr_expand6_8(_mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16(63)));
    *b = gr_expand5_8(_mm_and_si128(p, _mm_set1_epi16(31)));
}

// gr_div255 of eight sums that already hold the 128.
inline __m128i gr_div255_rounded8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// gr_pack565 of eight pixels, with the dither's constants in every lane.
struct GrDither8 {
    __m128i scale5, scale6, mul;
};

inline GrDither8 gr_dither8(const GrDither& d) {
    return {_mm_set1_epi16(static_cast<short>(d.scale5)), _mm_set1_epi16(static_cast<short>(d.scale6)),
            _mm_set1_epi16(static_cast<short>(d.mul))};
}

// The thresholds of the eight pixels from x on in row y.
inline __m128i gr_thresholds8(const GrDither& d, int x, int y) {
    return gr_load8(&d.lanes[y & 3][x & 3]);
}

// ((c * scale + t) * mul) >> 23 of each lane; every product fits 32 bits and
// the sum 16, so the high half of the product shifted by 7 is the whole.
inline __m128i gr_dither_channel8(__m128i c, __m128i scale, __m128i mul, __m128i t) {
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(c, scale), t), mul), 7);
}

inline __m128i gr_pack565_8(const GrDither8& k, __m128i r, __m128i g, __m128i b, __m128i t) {
    r = _mm_slli_epi16(gr_dither_channel8(r, k.scale5, k.mul, t), 11);
    g = _mm_slli_epi16(gr_dither_channel8(g, k.scale6, k.mul, t), 5);
    return _mm_or_si128(_mm_or_si128(r, g), gr_dither_channel8(b, k.scale5, k.mul, t));
}

#endif  // __SSE2__
