// Hand-made glyph packs for the font tests: glyphs drawn as rows of '.', '-',
// '+', '#' (coverage 0..3), packed in the pack format with two bits a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TestGlyph {
    uint8_t code;
    std::vector<std::string> rows;  // all of one width
    uint8_t spacing = 0;
};

struct TestFont {
    std::string name;
    std::vector<TestGlyph> glyphs;
};

inline int test_coverage(char c) { return c == '#' ? 3 : c == '+' ? 2 : c == '-' ? 1 : 0; }

// Header, font entries, name area, then each font's records and pixel data.
inline std::vector<uint8_t> build_pack(const std::vector<TestFont>& fonts) {
    const size_t entries = 40;
    const size_t names = entries + 12 * fonts.size();
    std::vector<uint8_t> pack(names, 0);
    pack[36] = uint8_t(fonts.size());
    pack[37] = uint8_t(fonts.size() >> 8);
    std::vector<size_t> name_offsets;
    for (const TestFont& f : fonts) {
        name_offsets.push_back(pack.size() - names);
        pack.insert(pack.end(), f.name.begin(), f.name.end());
        pack.push_back(0);
    }
    for (size_t i = 0; i < fonts.size(); ++i) {
        const TestFont& f = fonts[i];
        uint8_t* entry = &pack[entries + 12 * i];
        entry[0] = uint8_t(name_offsets[i]);
        entry[1] = uint8_t(name_offsets[i] >> 8);
        entry[2] = uint8_t(f.glyphs.size() - 1);
        const uint32_t records = uint32_t(pack.size());
        for (int k = 0; k < 4; ++k) entry[4 + k] = uint8_t(records >> (8 * k));
        for (const TestGlyph& g : f.glyphs)
            pack.insert(pack.end(), {g.code, uint8_t(g.rows.empty() ? 0 : g.rows[0].size()),
                                     uint8_t(g.rows.size()), g.spacing});
        for (const TestGlyph& g : f.glyphs) {
            std::string all;
            for (const std::string& row : g.rows) all += row;
            for (size_t p = 0; p < all.size(); p += 4) {
                uint8_t byte = 0;
                for (size_t q = 0; q < 4; ++q)
                    byte |= uint8_t((p + q < all.size() ? test_coverage(all[p + q]) : 0) << (6 - 2 * q));
                pack.push_back(byte);
            }
        }
    }
    return pack;
}
