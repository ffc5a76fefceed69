// Flat-colour span fillers (gr_span_flat.h): eight pixels at a time with SSE2,
// which both the 64-bit builds and the 32-bit DLL have, one at a time otherwise.
// A flat colour dithered repeats every four pixels of a row, so the opaque
// store keeps storing prepared pixels.
#include "softglide/gr_span_flat.h"

#include "softglide/gr_device.h"
#include "softglide/gr_pixel.h"
#include "softglide/gr_simd.h"

namespace {

inline uint16_t lut_pixel(const GrDither& d, const uint8_t* lut, unsigned p, int t) {
    return gr_pack565(d, lut[p >> 11], lut[32 + ((p >> 5) & 63)], lut[96 + (p & 31)], t);
}

#if defined(__SSE2__)

// Eight pixels a store rather than one at a time (BENCHMARKS.md).
// pixels holds the row's four pixels three times over, as GrDither's lanes.
void store_row(uint16_t* row, int x, int x1, const uint16_t* pixels) {
    if (x1 - x >= 8) {
        const __m128i value = gr_load8(pixels + (x & 3));
        for (; x + 8 <= x1; x += 8) gr_store8(row + x, value);
        // Storing the same pixel twice does no harm.
        if (x < x1) gr_store8(row + x1 - 8, gr_load8(pixels + (x1 & 3)));
        return;
    }
    const GrChunk c = gr_tail_chunk(x, x1);
    const __m128i value = gr_load8(pixels + (c.base & 3));
    gr_store8(row + c.base, gr_select8(c.in_span, value, gr_load8(row + c.base)));
}

struct OverTerms {
    __m128i r, g, b, fd;
    GrDither8 dither;
};

inline __m128i over8(const OverTerms& k, __m128i p, __m128i t) {
    __m128i r, g, b;
    gr_unpack565_8(p, &r, &g, &b);
    return gr_pack565_8(k.dither, gr_div255_rounded8(_mm_add_epi16(k.r, _mm_mullo_epi16(r, k.fd))),
                        gr_div255_rounded8(_mm_add_epi16(k.g, _mm_mullo_epi16(g, k.fd))),
                        gr_div255_rounded8(_mm_add_epi16(k.b, _mm_mullo_epi16(b, k.fd))), t);
}

void over_row(uint16_t* row, int x, int x1, const OverTerms& k, const GrDither& d, int y) {
    const __m128i t = gr_thresholds8(d, x, y);
    for (; x + 8 <= x1; x += 8) gr_store8(row + x, over8(k, gr_load8(row + x), t));
    if (x < x1) {
        const GrChunk c = gr_tail_chunk(x, x1);
        const __m128i old = gr_load8(row + c.base);
        gr_store8(row + c.base, gr_select8(c.in_span, over8(k, old, gr_thresholds8(d, c.base, y)), old));
    }
}

#endif  // __SSE2__

}  // namespace

void gr_fill_flat_store(const GrSpanFill* fill, uint16_t* buffer, int first, int count,
                        const GrSpan* spans) {
    uint16_t* row = buffer + first * GR_SCREEN_WIDTH;
    for (int i = 0; i < count; ++i, row += GR_SCREEN_WIDTH) {
        const uint16_t* pixels = fill->flat[(first + i) & 3];
#if defined(__SSE2__)
        if (spans[i].x0 < spans[i].x1) store_row(row, spans[i].x0, spans[i].x1, pixels);
#else
        for (int x = spans[i].x0; x < spans[i].x1; ++x) row[x] = pixels[x & 3];
#endif
    }
}

#if defined(__SSE2__)
// Eight pixels at a time rather than through the tables (BENCHMARKS.md).
void gr_fill_flat_over(const GrSpanFill* fill, uint16_t* buffer, int first, int count,
                       const GrSpan* spans) {
    uint16_t* row = buffer + first * GR_SCREEN_WIDTH;
    const OverTerms k = {_mm_set1_epi16(static_cast<short>(fill->over[0])),
                         _mm_set1_epi16(static_cast<short>(fill->over[1])),
                         _mm_set1_epi16(static_cast<short>(fill->over[2])),
                         _mm_set1_epi16(static_cast<short>(fill->over_fd)), gr_dither8(*fill->dither)};
    for (int i = 0; i < count; ++i, row += GR_SCREEN_WIDTH)
        if (spans[i].x0 < spans[i].x1) over_row(row, spans[i].x0, spans[i].x1, k, *fill->dither, first + i);
}
#endif

void gr_fill_flat_lut(const GrSpanFill* fill, uint16_t* buffer, int first, int count,
                      const GrSpan* spans) {
    const GrDither& d = *fill->dither;
    const uint8_t* lut = fill->lut;
    uint16_t* row = buffer + first * GR_SCREEN_WIDTH;
    for (int i = 0; i < count; ++i, row += GR_SCREEN_WIDTH) {
        const uint16_t* t = d.lanes[(first + i) & 3];
        for (int x = spans[i].x0; x < spans[i].x1; ++x) row[x] = lut_pixel(d, lut, row[x], t[x & 3]);
    }
}
