// The built-in glyph pack: its layout byte by byte, and that every glyph in
// the build is the one drawn in assets/glyphs/blocky.txt. The art is read
// here with a reader of its own, independent of the compile-time packer.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "draw/font.h"

namespace {

const char ART[] =
#include "assets/glyphs/blocky_art.inc"
    ;

// Code -> 64 coverage values, from the "code N name" blocks of the art.
std::map<int, std::vector<int>> read_art() {
    std::map<int, std::vector<int>> glyphs;
    std::istringstream in(ART);
    std::string line;
    int code = -1;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind("code ", 0) == 0) {
            code = std::stoi(line.substr(5));
            glyphs[code];
            continue;
        }
        for (char c : line) glyphs[code].push_back(std::string(".-+#").find(c));
    }
    return glyphs;
}

TEST(BuiltinPack, HeaderEntryAndNameAreaAreLaidOutAsTheFormatSays) {
    const uint8_t* p = builtin_glyph_pack;
    // One line of identifying text ended by CR LF NUL, zeroes up to 32.
    const char* text = reinterpret_cast<const char*>(p);
    const size_t line = std::strlen(text);
    ASSERT_GE(line, 3u);
    ASSERT_LT(line, 32u);
    EXPECT_EQ(std::string(text + line - 2), "\r\n");
    EXPECT_EQ(std::string(text, line - 2).find_first_of("\r\n"), std::string::npos);
    for (size_t i = line; i < 32; ++i) EXPECT_EQ(p[i], 0) << i;

    const uint8_t fixed[8] = {0, 0, 1, 0, 1, 0, 0, 0};  // bytes 32..39: version, one font
    EXPECT_EQ(std::memcmp(p + 32, fixed, 8), 0);
    const uint8_t entry[12] = {0, 0, 96, 84, 60, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(p + 40, entry, 12), 0);
    EXPECT_EQ(std::memcmp(p + 52, "Blocky\0\0", 8), 0);

    // Code 26 first, then 32..127, each 8 x 8 with spacing 0.
    for (int g = 0; g < 97; ++g) {
        const uint8_t* record = p + 60 + 4 * g;
        EXPECT_EQ(record[0], g == 0 ? 26 : 31 + g) << g;
        EXPECT_EQ(record[1], 8);
        EXPECT_EQ(record[2], 8);
        EXPECT_EQ(record[3], 0);
    }
    EXPECT_EQ(60 + 4 * 97 + 16 * 97, 2000);
}

TEST(BuiltinPack, EveryGlyphIsTheOneDrawnInTheArt) {
    const std::map<int, std::vector<int>> art = read_art();
    ASSERT_EQ(art.size(), 97u);
    Font* font = font_load(nullptr, "", 0);
    ASSERT_NE(font, nullptr);
    for (const auto& [code, pixels] : art) {
        ASSERT_EQ(pixels.size(), 64u) << code;
        ASSERT_GE(font->glyph_index[code], 0) << code;
        for (int i = 0; i < 64; ++i)
            EXPECT_EQ(font->pixels[font->glyph_index[code] + i], pixels[i])
                << "code " << code << " row " << i / 8 << " column " << i % 8;
    }
    // And the packed bytes themselves, two bits a pixel from the top bits.
    for (const auto& [code, pixels] : art) {
        const uint8_t* packed = builtin_glyph_pack + 448 + 16 * (code == 26 ? 0 : code - 31);
        for (int i = 0; i < 64; ++i) EXPECT_EQ((packed[i / 4] >> (6 - 2 * (i % 4))) & 3, pixels[i]);
    }
    font_destroy(font);
}

// The face's own rules: every character is a different picture, only the
// space is empty, and column 7 stays clear so neighbours never touch (the
// underscore joins up on purpose, and code 127 is a shaded block).
TEST(BuiltinPack, GlyphsAreDistinctAndKeepTheirGap) {
    Font* font = font_load(nullptr, "", 0);
    std::set<std::vector<uint8_t>> seen;
    for (int code = 26; code < 128; ++code) {
        if (font->glyph_index[code] < 0) continue;
        const uint8_t* px = font->pixels + font->glyph_index[code];
        std::vector<uint8_t> glyph(px, px + 64);
        EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " repeats another glyph";
        int ink = 0;
        for (uint8_t v : glyph) ink += v;
        if (code == ' ') {
            EXPECT_EQ(ink, 0);
        } else {
            EXPECT_GT(ink, 0) << "code " << code;
        }
        if (code == '_' || code == 127) continue;
        for (int row = 0; row < 8; ++row) EXPECT_EQ(glyph[row * 8 + 7], 0) << "code " << code;
    }
    EXPECT_EQ(seen.size(), 97u);
    font_destroy(font);
}

}  // namespace
