// Bounds-checked reading of one font entry of a glyph pack, shared by the pack
// view (glyph_pack_open) and the font builder (font_load). Internal to draw/.
#pragma once

#include <cstdint>

struct GlyphPack;

// One font entry with every pointer checked to lie inside the pack.
struct GlyphPackFont {
    const char* name;        // zero-terminated within the pack
    const uint8_t* records;  // glyph_count records of 4 bytes
    const uint8_t* pixels;   // packed 2-bit pixel data right after the records
    int glyph_count;         // 1..256
    uint32_t pixel_bytes;    // packed bytes of all glyphs, within the pack
};

// Number of font entries, 0 when the header does not fit the pack.
int glyph_pack_font_count(const GlyphPack* view);

// False when entry `index` or anything it points at lies outside the pack.
bool glyph_pack_font(const GlyphPack* view, int index, GlyphPackFont* out);
