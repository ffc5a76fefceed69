// The stretch of the board's picture onto 32-bit window memory. Full 5- and
// 6-bit channels come out as 255 (top bits repeated, as the device reads
// them back), and each window pixel shows board pixel (x * 640 / w, y * 480 / h).
#include "softglide/present_stretch.h"

#include <SDL.h>
#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "softglide/gr_device.h"

namespace {

// One table entry per 565 pixel for any 32-bit layout: a single load a pixel,
// and 256 KiB stays in cache.
struct Stretch {
    uint32_t format;  // the surface format the table was made for, 0 for none yet
    uint32_t pixel[65536];
    int width;        // the stretch the columns and runs were made for
    int columns[8192];
    // Widening up to 4 times: how many window columns each board column
    // covers, and one row made here (4 pixels to spare) before it is copied.
    uint8_t runs[GR_SCREEN_WIDTH];
    uint32_t row[4 * GR_SCREEN_WIDTH + 4];
    uint32_t board_row[GR_SCREEN_WIDTH];
};
Stretch stretch;

// One channel of `bits` bits, widened to 8, in the surface's place for that channel.
uint32_t channel(int value, int bits, uint32_t mask, int shift, int loss) {
    const int v8 = bits == 5 ? (value << 3 | value >> 2) : (value << 2 | value >> 4);
    return ((static_cast<uint32_t>(v8) >> loss) << shift) & mask;
}

void make_table(const SDL_PixelFormat* f) {
    uint32_t red[32], green[64], blue[32];
    for (int v = 0; v < 32; ++v) {
        red[v] = channel(v, 5, f->Rmask, f->Rshift, f->Rloss) | f->Amask;
        blue[v] = channel(v, 5, f->Bmask, f->Bshift, f->Bloss);
    }
    for (int v = 0; v < 64; ++v) green[v] = channel(v, 6, f->Gmask, f->Gshift, f->Gloss);
    for (unsigned p = 0; p < 65536; ++p)
        stretch.pixel[p] = red[p >> 11] | green[(p >> 5) & 63] | blue[p & 31];
    stretch.format = f->format;
}

// Red, green and blue in the low three bytes (X11's and SDL's usual 32-bit
// layout), converted eight pixels at a time; alpha, if any, is the top byte.
bool layout_888(const SDL_PixelFormat* f) {
    return f->Rmask == 0xFF0000u && f->Gmask == 0xFF00u && f->Bmask == 0xFFu &&
           (f->Amask == 0 || f->Amask == 0xFF000000u);
}

// A whole board row in the 888 layout: the same pixels as the table, with no
// load a pixel.
void convert_row(const uint16_t* src, uint32_t* dst, uint32_t alpha, bool to_window) {
#if defined(__SSE2__)
    const __m128i f8 = _mm_set1_epi16(0xF8), fc = _mm_set1_epi16(0xFC);
    const __m128i three = _mm_set1_epi16(3), seven = _mm_set1_epi16(7);
    const __m128i top = _mm_set1_epi16(static_cast<short>(alpha >> 16));
    // Into the window streamed where aligned, as put_row does.
    const bool aligned = to_window && (reinterpret_cast<uintptr_t>(dst) & 15) == 0;
    for (int x = 0; x < GR_SCREEN_WIDTH; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), f8), _mm_srli_epi16(p, 13));
        const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), fc),
                                       _mm_and_si128(_mm_srli_epi16(p, 9), three));
        const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), f8),
                                       _mm_and_si128(_mm_srli_epi16(p, 2), seven));
        const __m128i low = _mm_or_si128(_mm_slli_epi16(g, 8), b);  // green, blue
        const __m128i high = _mm_or_si128(r, top);                   // alpha, red
        if (aligned) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x), _mm_unpacklo_epi16(low, high));
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_unpackhi_epi16(low, high));
        } else {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_unpacklo_epi16(low, high));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), _mm_unpackhi_epi16(low, high));
        }
    }
#else
    const uint32_t* table = stretch.pixel;
    (void)alpha;
    (void)to_window;
    for (int x = 0; x < GR_SCREEN_WIDTH; ++x) dst[x] = table[src[x]];
#endif
}

// One converted row widened into stretch.row: each pixel is stored four times
// and the next starts where its run ends, so no count is branched on.
void widen_row(const uint32_t* src) {
    const uint8_t* runs = stretch.runs;
    uint32_t* dst = stretch.row;
    for (int x = 0; x < GR_SCREEN_WIDTH; ++x) {
        const uint32_t v = src[x];
        dst[0] = v;
        dst[1] = v;
        dst[2] = v;
        dst[3] = v;
        dst += runs[x];
    }
}

// A row into the window's memory. Streamed past the cache where SSE2 has it:
// the window's megabytes are only read again by the X server, and plain
// stores first read each line in.
void put_row(uint32_t* dst, const uint32_t* src, int count) {
#if defined(__SSE2__)
    while (count > 0 && (reinterpret_cast<uintptr_t>(dst) & 15) != 0) {
        *dst++ = *src++;
        --count;
    }
    for (; count >= 4; count -= 4, dst += 4, src += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    while (count-- > 0) *dst++ = *src++;
#else
    memcpy(dst, src, static_cast<size_t>(count) * 4);
#endif
}

uint32_t* row_at(const GrStretchTarget& t, int y, int x) {
    return reinterpret_cast<uint32_t*>(t.pixels + static_cast<ptrdiff_t>(y) * t.pitch) + x;
}

}  // namespace

bool gr_stretch(const GrStretchTarget& target, const GrRect& to, const uint16_t* pixels) {
    const SDL_PixelFormat* f = target.format;
    if (f->BytesPerPixel != 4 || to.w > 8192) return false;
    if (to.w <= 0 || to.h <= 0) return true;
    if (stretch.format != f->format) make_table(f);
    if (stretch.width != to.w) {
        for (int x = 0; x < to.w; ++x)
            stretch.columns[x] = static_cast<int>(static_cast<int64_t>(x) * GR_SCREEN_WIDTH / to.w);
        for (int x = 0; x < GR_SCREEN_WIDTH; ++x) stretch.runs[x] = 0;
        for (int x = 0; x < to.w; ++x) stretch.runs[stretch.columns[x]] += 1;
        stretch.width = to.w;
    }
    const bool whole_rows = layout_888(f) && to.w >= GR_SCREEN_WIDTH;
    const bool widen = to.w > GR_SCREEN_WIDTH && to.w <= 4 * GR_SCREEN_WIDTH;
    const uint32_t* table = stretch.pixel;
    const int* columns = stretch.columns;
    const uint32_t* previous = nullptr;
    int previous_sy = -1;
    for (int y = 0; y < to.h; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * GR_SCREEN_HEIGHT / to.h);
        uint32_t* dst = row_at(target, to.y + y, to.x);
        if (sy == previous_sy) {
            put_row(dst, previous, to.w);
            continue;
        }
        const uint16_t* src = pixels + sy * GR_SCREEN_WIDTH;
        if (widen) {
            if (whole_rows) {
                convert_row(src, stretch.board_row, f->Amask, false);
            } else {
                for (int x = 0; x < GR_SCREEN_WIDTH; ++x) stretch.board_row[x] = table[src[x]];
            }
            widen_row(stretch.board_row);
            put_row(dst, stretch.row, to.w);
            previous = stretch.row;
        } else if (to.w == GR_SCREEN_WIDTH) {
            if (whole_rows) {
                convert_row(src, dst, f->Amask, true);
            } else {
                for (int x = 0; x < GR_SCREEN_WIDTH; ++x) dst[x] = table[src[x]];
            }
            previous = dst;
        } else {
            for (int x = 0; x < to.w; ++x) dst[x] = table[src[columns[x]]];
            previous = dst;
        }
        previous_sy = sy;
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
    return true;
}

void gr_stretch_bars(const GrStretchTarget& target, const GrRect& to) {
    const GrRect bars[4] = {
        {0, 0, target.width, to.y},
        {0, to.y + to.h, target.width, target.height - to.y - to.h},
        {0, to.y, to.x, to.h},
        {to.x + to.w, to.y, target.width - to.x - to.w, to.h},
    };
    for (const GrRect& bar : bars) {
        if (bar.w <= 0 || bar.h <= 0) continue;
        for (int y = bar.y; y < bar.y + bar.h; ++y)
            memset(row_at(target, y, bar.x), 0, static_cast<size_t>(bar.w) * 4);
    }
}

void gr_stretch_reset() {
    stretch.format = 0;
    stretch.width = 0;
}
