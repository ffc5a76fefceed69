// The embedded two-bit bitmap font: the glyph pack reader and the text rasterizer.
#pragma once

#include <cstdint>

// A view of a glyph pack's bytes; the pack itself is not copied.
struct GlyphPack {
    const uint8_t* start;    // first byte of the pack
    const uint8_t* entries;  // first font entry (offset 40)
    const uint8_t* names;    // name area (offset 40 + 12 * font count)
    uint32_t length;         // bytes in the pack
};

// A font unpacked to one byte (0..3) per pixel, indexed by character code.
struct Font {
    char* name;                  // owned copy
    uint8_t* pixels;             // owned: every glyph's pixels in record order
    int32_t glyph_index[256];    // offset of the glyph's first pixel, or -1
    uint8_t widths[256];
    uint8_t heights[256];
    uint8_t spacings[256];
};

// The built-in pack: exactly 2000 bytes, one font "Blocky".
extern const uint8_t builtin_glyph_pack[2000];

// Opens a view of a pack; null bytes open the built-in pack. Returns null when
// the pack cannot be read whole within its length. Release with glyph_pack_close.
GlyphPack* glyph_pack_open(const uint8_t* bytes, uint32_t length);
void glyph_pack_close(GlyphPack* view);

// Builds the first font whose name contains `name` (null: the empty name, so the
// first font). A null view searches the built-in pack. Null when none matches.
Font* font_load(const GlyphPack* view, const char* name, int fold_case);

// Size in pixels of the text as it will be rasterized.
void font_measure(const Font* font, const char* text, int* width, int* height);

// RGBA block of width x height texels, white with the glyph coverage as alpha.
// Never null; an empty text gives an empty block (width and height 0).
uint8_t* font_render_rgba(const Font* font, const char* text, int* width, int* height);

// One byte per pixel (0, 85, 170, 255); null when the text measures 0 either way.
uint8_t* font_render_gray(const Font* font, const char* text, int* width, int* height);

// Releases a block returned by either render operation (null is fine).
void font_free_pixels(const Font* font, uint8_t* block);

void font_destroy(Font* font);
