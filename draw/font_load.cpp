// Building a Font from a glyph pack (font.h: font_load, font_destroy): the
// name search, the per-code index, case folding and unpacking to one byte per pixel.
#include <cstdlib>
#include <cstring>

#include "draw/draw_alloc.h"
#include "draw/font.h"
#include "draw/glyph_pack_entry.h"

namespace {

// Where one case of a letter has no glyph, it borrows the other case's.
// It takes the four tables, not the Font: handed the record, GCC 12 at -O1 and
// above dropped both folding passes from the optimised font_load.
void fold_letters(int32_t* index, uint8_t* widths, uint8_t* heights, uint8_t* spacings,
                  int missing_first, int present_first) {
    for (int k = 0; k < 26; ++k) {
        const int to = missing_first + k;
        const int from = present_first + k;
        if (index[to] == -1 && index[from] != -1) {
            index[to] = index[from];
            widths[to] = widths[from];
            heights[to] = heights[from];
            spacings[to] = spacings[from];
        }
    }
}

Font* font_build(const GlyphPackFont& entry, int fold_case) {
    Font* font = static_cast<Font*>(draw_calloc(1, sizeof(Font)));
    const size_t name_bytes = std::strlen(entry.name) + 1;
    font->name = static_cast<char*>(draw_malloc(name_bytes));
    std::memcpy(font->name, entry.name, name_bytes);

    for (int32_t& index : font->glyph_index) index = -1;
    // A code that occurs twice keeps its later record; both glyphs' pixels stay.
    int32_t offset = 0;
    for (int g = 0; g < entry.glyph_count; ++g) {
        const uint8_t* record = entry.records + 4 * g;
        const uint8_t code = record[0];
        font->glyph_index[code] = offset;
        font->widths[code] = record[1];
        font->heights[code] = record[2];
        font->spacings[code] = record[3];
        offset += record[1] * record[2];
    }

    if (fold_case) {
        fold_letters(font->glyph_index, font->widths, font->heights, font->spacings, 'A', 'a');
        fold_letters(font->glyph_index, font->widths, font->heights, font->spacings, 'a', 'A');
    }

    // Two bits per pixel, first pixel in the top bits; rows run on without
    // padding and every glyph starts on a fresh byte.
    font->pixels = static_cast<uint8_t*>(draw_malloc(static_cast<size_t>(offset)));
    const uint8_t* packed = entry.pixels;
    uint8_t* out = font->pixels;
    for (int g = 0; g < entry.glyph_count; ++g) {
        const uint8_t* record = entry.records + 4 * g;
        const int count = record[1] * record[2];
        for (int p = 0; p < count; ++p) *out++ = (packed[p >> 2] >> (6 - 2 * (p & 3))) & 3;
        packed += (count + 3) / 4;
    }
    return font;
}

}  // namespace

Font* font_load(const GlyphPack* view, const char* name, int fold_case) {
    GlyphPack* own_view = nullptr;
    if (!view) view = own_view = glyph_pack_open(nullptr, 0);
    if (!name) name = "";

    Font* font = nullptr;
    const int count = glyph_pack_font_count(view);
    for (int i = 0; i < count && !font; ++i) {
        GlyphPackFont entry;
        if (glyph_pack_font(view, i, &entry) && std::strstr(entry.name, name))
            font = font_build(entry, fold_case);
    }
    glyph_pack_close(own_view);
    return font;
}

void font_destroy(Font* font) {
    if (!font) return;
    std::free(font->name);
    std::free(font->pixels);
    std::free(font);
}
