// The glyph pack reader and the text rasterizer: name search, the glyph index
// with its replacement glyph, case folding, unpacking, measuring, rendering,
// and packs that cannot be read whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "draw/font.h"
#include "tests/draw/pack_builder.h"

namespace {

// The rendered RGBA block of a text as rows of '.', '-', '+', '#' by alpha.
std::vector<std::string> render_art(const Font* font, const char* text) {
    int w = -1, h = -1;
    uint8_t* block = font_render_rgba(font, text, &w, &h);
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '?'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* t = block + (size_t(y) * w + x) * 4;
            const uint8_t a = t[3];
            rows[y][x] = a == 0 ? '.' : a == 85 ? '-' : a == 170 ? '+' : a == 255 ? '#' : '?';
            // Coverage lives in alpha only; every covered texel is white.
            const uint8_t ink = a ? 255 : 0;
            EXPECT_TRUE(t[0] == ink && t[1] == ink && t[2] == ink) << text;
        }
    font_free_pixels(font, block);
    return rows;
}

struct PackFont {
    std::vector<uint8_t> bytes;
    GlyphPack* view = nullptr;
    Font* font = nullptr;

    PackFont(const std::vector<TestFont>& fonts, const char* name, int fold) : bytes(build_pack(fonts)) {
        view = glyph_pack_open(bytes.data(), uint32_t(bytes.size()));
        if (view) font = font_load(view, name, fold);
    }
    ~PackFont() {
        font_destroy(font);
        glyph_pack_close(view);
    }
};

const TestGlyph BOX = {26, {"###", "#.#", "###"}, 1};

TEST(BuiltinFont, MeasuresEightByEightPerCharacter) {
    Font* font = font_load(nullptr, "", 1);
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* text;
        int width, height;
    };
    const Case cases[] = {{"", 0, 0}, {"A", 8, 8}, {"abc", 24, 8}, {" ", 8, 8},
                          {"\xc8", 8, 8}, {"\xff", 8, 8}, {"\x1a\x7f", 16, 8}, {"LIVES 8", 56, 8}};
    for (const Case& c : cases) {
        int w = -1, h = -1;
        font_measure(font, c.text, &w, &h);
        EXPECT_EQ(w, c.width) << c.text;
        EXPECT_EQ(h, c.height) << c.text;
    }
    font_destroy(font);
}

// Codes the font lacks draw the replacement glyph 26 and advance by its width.
TEST(BuiltinFont, MissingCharactersDrawTheReplacementGlyph) {
    Font* font = font_load(nullptr, nullptr, 1);
    const std::vector<std::string> box = render_art(font, "\x1a");
    for (const char* text : {"\xc8", "\xff", "\x01", "\x80"}) EXPECT_EQ(render_art(font, text), box);

    const std::vector<std::string> a = render_art(font, "A");
    const std::vector<std::string> mixed = render_art(font, "A\xc8" "A");
    ASSERT_EQ(mixed.size(), 8u);
    for (int y = 0; y < 8; ++y) EXPECT_EQ(mixed[y], a[y] + box[y] + a[y]) << y;
    font_destroy(font);
}

TEST(BuiltinFont, EmptyTextGivesAnEmptyBlockOrNone) {
    Font* font = font_load(nullptr, "", 1);
    int w = -1, h = -1;
    uint8_t* rgba = font_render_rgba(font, "", &w, &h);
    EXPECT_NE(rgba, nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    font_free_pixels(font, rgba);
    w = h = -1;
    EXPECT_EQ(font_render_gray(font, "", &w, &h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    font_destroy(font);
}

TEST(FontLoad, FindsTheFirstFontWhoseNameContainsTheAskedOne) {
    struct Case {
        const char* asked;
        const char* found;  // null: none
    };
    const Case builtin[] = {{"", "Blocky"}, {nullptr, "Blocky"}, {"Blocky", "Blocky"}, {"ock", "Blocky"},
                            {"y", "Blocky"}, {"blocky", nullptr}, {"Blockyy", nullptr}, {"Kooll", nullptr}};
    for (const Case& c : builtin) {
        Font* font = font_load(nullptr, c.asked, 1);
        if (c.found) {
            ASSERT_NE(font, nullptr) << c.asked;
            EXPECT_STREQ(font->name, c.found);
        } else {
            EXPECT_EQ(font, nullptr) << c.asked;
        }
        font_destroy(font);
    }

    // Entries are searched in order; the walk stops at the first match.
    const std::vector<TestFont> fonts = {{"Alpha", {{'a', {"#"}}}},
                                         {"Beta", {{'b', {"##"}}}},
                                         {"Alphabet", {{'c', {"###"}}}}};
    const Case packed[] = {{"Alpha", "Alpha"}, {"bet", "Alphabet"}, {"eta", "Beta"},
                           {"", "Alpha"}, {"phab", "Alphabet"}, {"Gamma", nullptr}};
    for (const Case& c : packed) {
        PackFont p(fonts, c.asked, 0);
        ASSERT_NE(p.view, nullptr);
        if (c.found) {
            ASSERT_NE(p.font, nullptr) << c.asked;
            EXPECT_STREQ(p.font->name, c.found);
        } else {
            EXPECT_EQ(p.font, nullptr) << c.asked;
        }
    }
}

// Rows run on without padding and every glyph starts on a fresh byte: a 3 x 3
// glyph uses 18 bits of 3 bytes, and the next glyph starts at the 4th byte.
TEST(FontUnpack, GlyphsStartOnAFreshByteAndRowsAreNotPadded) {
    const std::vector<std::string> a = {"#+-", ".#+", "-.#"};
    const std::vector<std::string> b = {"+#", "#-"};
    std::vector<uint8_t> bytes = build_pack({{"T", {{'a', a, 0}, {'b', b, 0}}}});
    ASSERT_EQ(bytes.size(), 40u + 12 + 2 + 8 + 3 + 1);
    PackFont p({{"T", {{'a', a, 0}, {'b', b, 0}}}}, "", 0);
    ASSERT_NE(p.font, nullptr);
    EXPECT_EQ(p.font->glyph_index['a'], 0);
    EXPECT_EQ(p.font->glyph_index['b'], 9);
    EXPECT_EQ(render_art(p.font, "a"), a);
    EXPECT_EQ(render_art(p.font, "b"), (std::vector<std::string>{"+#", "#-"}));
}

TEST(FontRender, PalettesMapTheFourCoverageLevels) {
    PackFont p({{"T", {{'p', {".-+#"}}}}}, "T", 0);
    ASSERT_NE(p.font, nullptr);
    int w = 0, h = 0;
    uint8_t* rgba = font_render_rgba(p.font, "p", &w, &h);
    ASSERT_EQ(w, 4);
    ASSERT_EQ(h, 1);
    const uint8_t expected_rgba[16] = {0, 0, 0, 0, 255, 255, 255, 85, 255, 255, 255, 170, 255, 255, 255, 255};
    EXPECT_EQ(std::memcmp(rgba, expected_rgba, 16), 0);
    font_free_pixels(p.font, rgba);
    uint8_t* gray = font_render_gray(p.font, "pp", &w, &h);
    ASSERT_EQ(w, 8);
    const uint8_t expected_gray[8] = {0, 85, 170, 255, 0, 85, 170, 255};
    EXPECT_EQ(std::memcmp(gray, expected_gray, 8), 0);
    font_free_pixels(p.font, gray);
}

// Glyphs are aligned at the top; spacing is blank and counts for the last one too.
TEST(FontRender, MixedHeightsAlignAtTheTopWithSpacingAfterEachGlyph) {
    PackFont p({{"T", {{'t', {"##", "##", "##", "##"}, 1}, {'s', {"++", "++"}, 2}}}}, "", 0);
    ASSERT_NE(p.font, nullptr);
    int w = 0, h = 0;
    font_measure(p.font, "ts", &w, &h);
    EXPECT_EQ(w, 7);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(render_art(p.font, "st"),
              (std::vector<std::string>{"++..##.", "++..##.", "....##.", "....##."}));
    uint8_t* gray = font_render_gray(p.font, "st", &w, &h);
    EXPECT_EQ(gray[2 * 7 + 0], 0);  // below the short glyph
    EXPECT_EQ(gray[3 * 7 + 5], 255);
    font_free_pixels(p.font, gray);
}

TEST(FontRender, WithoutGlyph26AMissingCharacterAddsNothing) {
    PackFont p({{"T", {{'A', {"#", "#"}, 1}}}}, "", 1);
    ASSERT_NE(p.font, nullptr);
    int w = -1, h = -1;
    font_measure(p.font, "\xc8", &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(font_render_gray(p.font, "\xc8z", &w, &h), nullptr);
    EXPECT_EQ(render_art(p.font, "A\xc8" "A"), (std::vector<std::string>{"#.#.", "#.#."}));
}

// Folding fills one case from the other, capitals first, only where a case
// has no glyph; with it off the missing letters draw glyph 26.
TEST(FontLoad, CaseFoldingBorrowsTheOtherCaseOnlyWhenAsked) {
    const TestGlyph A = {'A', {"#."}}, B = {'B', {".#"}}, C = {'C', {"++"}};
    const TestGlyph a = {'a', {"-."}}, b = {'b', {".-"}};
    struct Case {
        std::vector<TestGlyph> glyphs;
        int fold;
        const char* text;
        std::vector<std::string> art;
    };
    const std::vector<std::string> boxes = {"###.###.###.", "#.#.#.#.#.#.", "###.###.###."};
    const Case cases[] = {
        {{BOX, A, B, C}, 1, "abc", {"#..#++"}},          // capitals only: small letters borrow
        {{BOX, A, B, C}, 0, "abc", boxes},               // no folding: replacement glyphs
        {{BOX, a, b}, 1, "AB", {"-..-"}},                // small letters only: capitals borrow
        {{BOX, A, a}, 1, "Aa", {"#.-."}},                // both cases present: unchanged
        {{BOX, A, B, C}, 1, "ABC", {"#..#++"}},
        {{BOX, a, B}, 1, "AbBa", {"-..#.#-."}},
    };
    for (const Case& c : cases) {
        PackFont p({{"T", c.glyphs}}, "", c.fold);
        ASSERT_NE(p.font, nullptr);
        EXPECT_EQ(render_art(p.font, c.text), c.art) << c.text << " fold " << c.fold;
    }
    PackFont p({{"T", {BOX, A, B, C}}}, "", 1);
    EXPECT_EQ(p.font->glyph_index['a'], p.font->glyph_index['A']);
    EXPECT_EQ(p.font->glyph_index['d'], -1);
    EXPECT_EQ(p.font->glyph_index['['], -1);  // '[' and '{' take no part
}

TEST(FontLoad, ALaterRecordForTheSameCodeWins) {
    PackFont p({{"T", {{'x', {"##"}}, {'y', {"--"}}, {'x', {"+."}}}}}, "", 0);
    ASSERT_NE(p.font, nullptr);
    EXPECT_EQ(p.font->glyph_index['x'], 4);  // after both earlier glyphs' pixels
    EXPECT_EQ(render_art(p.font, "xy"), (std::vector<std::string>{"+.--"}));
}

// The reader must never read outside the pack: a pack it cannot read whole
// gives no view at all.
TEST(GlyphPackOpen, RejectsPacksThatDoNotHoldWhatTheyPointAt) {
    std::vector<uint8_t> pack(builtin_glyph_pack, builtin_glyph_pack + 2000);

    GlyphPack* whole = glyph_pack_open(pack.data(), 2000);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->start, pack.data());
    EXPECT_EQ(whole->entries, pack.data() + 40);
    EXPECT_EQ(whole->names, pack.data() + 52);
    EXPECT_EQ(whole->length, 2000u);
    glyph_pack_close(whole);
    GlyphPack* builtin = glyph_pack_open(nullptr, 0);
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->start, builtin_glyph_pack);
    EXPECT_EQ(builtin->length, 2000u);
    glyph_pack_close(builtin);

    // Truncated anywhere: header, entry, name, records, pixels, last byte.
    for (uint32_t length : {0u, 1u, 39u, 40u, 51u, 55u, 59u, 100u, 447u, 448u, 1000u, 1999u}) {
        GlyphPack* view = glyph_pack_open(pack.data(), length);
        EXPECT_EQ(view, nullptr) << length;
        glyph_pack_close(view);
    }

    struct Damage {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const Damage damages[] = {
        {"font count beyond the entries", 36, {200, 0}},
        {"name past the end", 40, {0xF0, 0xFF}},
        {"records past the end", 44, {0xD0, 0x07, 0, 0}},
        {"records offset wrapping round", 44, {0xF0, 0xFF, 0xFF, 0xFF}},
        {"a glyph larger than the data", 60 + 4 * 96 + 1, {255, 255}},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bad = pack;
        std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + long(d.at));
        GlyphPack* view = glyph_pack_open(bad.data(), uint32_t(bad.size()));
        EXPECT_EQ(view, nullptr) << d.what;
        glyph_pack_close(view);
    }
}

TEST(GlyphPackOpen, RejectsMoreGlyphsThanRecordsAndUnterminatedNames) {
    std::vector<uint8_t> pack = build_pack({{"Tiny", {{'a', {"##"}}, {'b', {"#"}}}}});
    GlyphPack* good = glyph_pack_open(pack.data(), uint32_t(pack.size()));
    ASSERT_NE(good, nullptr);
    glyph_pack_close(good);

    // The count byte says 200 glyphs; only two records are there.
    std::vector<uint8_t> more = pack;
    more[42] = 199;
    EXPECT_EQ(glyph_pack_open(more.data(), uint32_t(more.size())), nullptr);

    // A name that runs to the end of the pack without its zero.
    std::vector<uint8_t> name = build_pack({{"Tiny", {{'a', {"##"}}}}});
    name.resize(52 + 4);
    name[44] = 0;  // records at 0, inside what is left
    EXPECT_EQ(glyph_pack_open(name.data(), uint32_t(name.size())), nullptr);

    // A font whose records fit but whose pixel data is one byte short.
    EXPECT_EQ(glyph_pack_open(pack.data(), uint32_t(pack.size() - 1)), nullptr);

    // No fonts at all is a readable pack in which nothing is found.
    std::vector<uint8_t> empty(40, 0);
    GlyphPack* none = glyph_pack_open(empty.data(), 40);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(font_load(none, "", 1), nullptr);
    glyph_pack_close(none);
}

}  // namespace
