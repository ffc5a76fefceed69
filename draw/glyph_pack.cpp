// The glyph pack view (font.h: glyph_pack_open, glyph_pack_close) and the
// checked reading of its font entries (glyph_pack_entry.h). Every offset and
// size is measured against the pack's length before it is followed.
#include <cstdlib>

#include "draw/draw_alloc.h"
#include "draw/font.h"
#include "draw/glyph_pack_entry.h"

namespace {

constexpr uint32_t HEADER_BYTES = 40;
constexpr uint32_t ENTRY_BYTES = 12;
constexpr uint32_t RECORD_BYTES = 4;

uint32_t read_u16(const uint8_t* p) { return p[0] | (p[1] << 8); }

uint32_t read_u32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

int glyph_pack_font_count(const GlyphPack* view) {
    if (!view || view->length < HEADER_BYTES) return 0;
    const uint32_t count = read_u16(view->start + 36);
    if (HEADER_BYTES + static_cast<uint64_t>(ENTRY_BYTES) * count > view->length) return 0;
    return static_cast<int>(count);
}

bool glyph_pack_font(const GlyphPack* view, int index, GlyphPackFont* out) {
    if (index < 0 || index >= glyph_pack_font_count(view)) return false;
    const uint8_t* end = view->start + view->length;
    const uint8_t* entry = view->entries + ENTRY_BYTES * static_cast<uint32_t>(index);

    // The name must start inside the pack and end with its zero inside it too.
    const uint32_t names_offset = static_cast<uint32_t>(view->names - view->start);
    const uint64_t name_offset = static_cast<uint64_t>(names_offset) + read_u16(entry);
    if (name_offset >= view->length) return false;
    const uint8_t* name = view->start + name_offset;
    const uint8_t* zero = name;
    while (zero < end && *zero != 0) ++zero;
    if (zero == end) return false;

    const int glyph_count = entry[2] + 1;
    const uint64_t records = read_u32(entry + 4);
    const uint64_t pixels = records + static_cast<uint64_t>(RECORD_BYTES) * glyph_count;
    if (pixels > view->length) return false;

    // Each glyph takes ceil(w * h / 4) bytes and starts on a fresh byte.
    uint64_t pixel_bytes = 0;
    for (int g = 0; g < glyph_count; ++g) {
        const uint8_t* record = view->start + records + RECORD_BYTES * static_cast<uint32_t>(g);
        pixel_bytes += (static_cast<uint32_t>(record[1]) * record[2] + 3) / 4;
    }
    if (pixels + pixel_bytes > view->length) return false;

    out->name = reinterpret_cast<const char*>(name);
    out->records = view->start + records;
    out->pixels = view->start + pixels;
    out->glyph_count = glyph_count;
    out->pixel_bytes = static_cast<uint32_t>(pixel_bytes);
    return true;
}

GlyphPack* glyph_pack_open(const uint8_t* bytes, uint32_t length) {
    if (!bytes) {
        bytes = builtin_glyph_pack;
        length = sizeof builtin_glyph_pack;
    }
    if (length < HEADER_BYTES) return nullptr;
    const uint32_t count = read_u16(bytes + 36);
    if (HEADER_BYTES + static_cast<uint64_t>(ENTRY_BYTES) * count > length) return nullptr;
    const GlyphPack probe{bytes, bytes + HEADER_BYTES, bytes + HEADER_BYTES + ENTRY_BYTES * count,
                          length};
    // A pack is usable only when every font in it can be read whole.
    for (uint32_t i = 0; i < count; ++i) {
        GlyphPackFont font;
        if (!glyph_pack_font(&probe, static_cast<int>(i), &font)) return nullptr;
    }
    GlyphPack* view = static_cast<GlyphPack*>(draw_malloc(sizeof(GlyphPack)));
    *view = probe;
    return view;
}

void glyph_pack_close(GlyphPack* view) { std::free(view); }
