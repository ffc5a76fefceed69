// Measuring and rasterizing texts with a built Font (font.h: font_measure,
// font_render_rgba, font_render_gray, font_free_pixels).
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// Walks the text and stores every glyph pixel through the palette, `bytes`
// per pixel; glyphs sit at the top of the block. `bytes` is known when
// compiled, so each pixel is one store rather than a loop of single bytes
// (the title rasterizes its six texts every frame).
template <int bytes>
void rasterize(const Font* font, const char* text, uint8_t* block, int width,
               const uint8_t (*palette)[4]) {
    int pen = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const int c = glyph_code(font, *p);
        if (c < 0) continue;
        const uint8_t* glyph = font->pixels + font->glyph_index[c];
        const int gw = font->widths[c];
        for (int row = 0; row < font->heights[c]; ++row) {
            uint8_t* out = block + (static_cast<size_t>(row) * width + pen) * bytes;
            for (int col = 0; col < gw; ++col, out += bytes)
                std::memcpy(out, palette[glyph[row * gw + col]], bytes);
        }
        pen += gw + font->spacings[c];
    }
}

constexpr uint8_t RGBA_PALETTE[4][4] = {
    {0, 0, 0, 0}, {255, 255, 255, 85}, {255, 255, 255, 170}, {255, 255, 255, 255}};
constexpr uint8_t GRAY_PALETTE[4][4] = {{0}, {85}, {170}, {255}};

}  // namespace

void font_measure(const Font* font, const char* text, int* width, int* height) {
    measure(font, text, width, height);
}

uint8_t* font_render_rgba(const Font* font, const char* text, int* width, int* height) {
    measure(font, text, width, height);
    const size_t bytes = static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4u;
    uint8_t* block = static_cast<uint8_t*>(draw_calloc(bytes ? bytes : 1, 1));
    rasterize<4>(font, text, block, *width, RGBA_PALETTE);
    return block;
}

uint8_t* font_render_gray(const Font* font, const char* text, int* width, int* height) {
    measure(font, text, width, height);
    if (*width == 0 || *height == 0) return nullptr;
    const size_t bytes = static_cast<size_t>(*width) * static_cast<size_t>(*height);
    uint8_t* block = static_cast<uint8_t*>(draw_calloc(bytes, 1));
    rasterize<1>(font, text, block, *width, GRAY_PALETTE);
    return block;
}

void font_free_pixels(const Font*, uint8_t* block) { std::free(block); }
