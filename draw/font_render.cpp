// Measuring and rasterizing texts with a built Font (font.h: font_measure,
// font_render_rgba, font_render_gray, font_free_pixels).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "draw/draw_alloc.h"
#include "draw/font.h"

namespace {

constexpr int REPLACEMENT = 26;

// The glyph a character is drawn with: its own, else the replacement glyph,
// else none (-1: the character is skipped without advancing).
int glyph_code(const Font* font, unsigned char c) {
    if (font->glyph_index[c] != -1) return c;
    if (font->glyph_index[REPLACEMENT] != -1) return REPLACEMENT;
    return -1;
}

// Widths add up per character, so a long enough text could pass any int; a
// text wider than this cannot be shown and ends the program instead.
constexpr int64_t MAX_TEXT_PIXELS = 1 << 24;

void measure(const Font* font, const char* text, int* width, int* height) {
    int64_t w = 0;
    int h = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const int c = glyph_code(font, *p);
        if (c < 0) continue;
        if (font->heights[c] > h) h = font->heights[c];
        w += font->widths[c] + font->spacings[c];
        if (w > MAX_TEXT_PIXELS) draw_fatal("text too wide to rasterize");
    }
    *width = static_cast<int>(w);
    *height = h;
}

constexpr uint8_t RGBA_PALETTE[4][4] = {
    {0, 0, 0, 0}, {255, 255, 255, 85}, {255, 255, 255, 170}, {255, 255, 255, 255}};
constexpr uint8_t GRAY_PALETTE[4] = {0, 85, 170, 255};

// Walks the text and hands every glyph row to `put_row` with the place of its
// first texel, BYTES per texel; glyphs sit at the top of the block.
template <int BYTES, typename PutRow>
void rasterize(const Font* font, const char* text, uint8_t* block, int width, PutRow put_row) {
    int pen = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const int c = glyph_code(font, *p);
        if (c < 0) continue;
        const uint8_t* glyph = font->pixels + font->glyph_index[c];
        const int gw = font->widths[c];
        for (int row = 0; row < font->heights[c]; ++row)
            put_row(glyph + row * gw, gw, block + (static_cast<size_t>(row) * width + pen) * BYTES);
        pen += gw + font->spacings[c];
    }
}

// Eight pixels of a glyph row at once where SSE2 is there (every x86-64): the
// alpha is the value times 85 and the colour is white wherever the value is not
// 0, exactly the palette above.
#ifdef __SSE2__
void put_eight(const uint8_t* in, uint8_t* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i value = _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in)), _mm_set1_epi8(3));
    const __m128i alpha = _mm_mullo_epi16(_mm_unpacklo_epi8(value, zero), _mm_set1_epi16(85));
    const __m128i white = _mm_set1_epi32(0x00FFFFFF);
    const __m128i low = _mm_unpacklo_epi16(alpha, zero), high = _mm_unpackhi_epi16(alpha, zero);
    const __m128i low_texels = _mm_or_si128(_mm_slli_epi32(low, 24), _mm_and_si128(_mm_cmpgt_epi32(low, zero), white));
    const __m128i high_texels =
        _mm_or_si128(_mm_slli_epi32(high, 24), _mm_and_si128(_mm_cmpgt_epi32(high, zero), white));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), low_texels);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), high_texels);
}
constexpr int EIGHT_AT_ONCE = 1;
#else
void put_eight(const uint8_t*, uint8_t*) {}
constexpr int EIGHT_AT_ONCE = 0;
#endif

// One glyph row as RGBA texels, eight pixels to a step where it can.
void put_rgba_row(const uint8_t* in, int count, uint8_t* out) {
    int col = 0;
    if (EIGHT_AT_ONCE)
        for (; col + 8 <= count; col += 8, out += 32) put_eight(in + col, out);
    for (; col < count; ++col, out += 4) std::memcpy(out, RGBA_PALETTE[in[col] & 3], 4);
}

void put_gray_row(const uint8_t* in, int count, uint8_t* out) {
    for (int col = 0; col < count; ++col) out[col] = GRAY_PALETTE[in[col] & 3];
}

}  // namespace

void font_measure(const Font* font, const char* text, int* width, int* height) {
    measure(font, text, width, height);
}

uint8_t* font_render_rgba(const Font* font, const char* text, int* width, int* height) {
    measure(font, text, width, height);
    const size_t bytes = static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4u;
    uint8_t* block = static_cast<uint8_t*>(draw_calloc(bytes ? bytes : 1, 1));
    rasterize<4>(font, text, block, *width,
                 [](const uint8_t* in, int n, uint8_t* out) { put_rgba_row(in, n, out); });
    return block;
}

uint8_t* font_render_gray(const Font* font, const char* text, int* width, int* height) {
    measure(font, text, width, height);
    if (*width == 0 || *height == 0) return nullptr;
    const size_t bytes = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    uint8_t* block = static_cast<uint8_t*>(draw_calloc(bytes, 1));
    rasterize<1>(font, text, block, *width,
                 [](const uint8_t* in, int n, uint8_t* out) { put_gray_row(in, n, out); });
    return block;
}

void font_free_pixels(const Font*, uint8_t* block) { std::free(block); }
