// The built-in glyph pack (font.h: builtin_glyph_pack), packed at compile time
// from the text art of assets/glyphs/blocky.txt, so every build carries
// exactly the face drawn there.
#include <cstdint>

#include "draw/font.h"

namespace {

// blocky.txt as one raw string literal, written by assets/glyphs.cmake.
constexpr char ART[] =
#include "assets/glyphs/blocky_art.inc"
    ;

constexpr int PACK_BYTES = 2000;
constexpr int GLYPH_COUNT = 97;  // code 26, then 32..127
constexpr int GLYPH_SIZE = 8;    // pixels square
constexpr int RECORDS_AT = 60;
constexpr int PIXELS_AT = RECORDS_AT + 4 * GLYPH_COUNT;  // 448, 16 bytes per glyph

struct PackImage {
    uint8_t bytes[PACK_BYTES];
    int error_line;  // first line of the art that does not parse; 0 when all do
};

constexpr int coverage(char c) {
    switch (c) {
        case '.': return 0;
        case '-': return 1;
        case '+': return 2;
        case '#': return 3;
        default: return -1;
    }
}

// One line of the art: [begin, end) without its line feed or carriage return.
struct Line {
    int begin = 0;
    int end = 0;
    int number = 0;
};

struct LineReader {
    int pos = 0;
    int number = 0;

    // The next line that is neither blank nor a ';' comment; false at the end.
    constexpr bool next(Line& line) {
        const int size = static_cast<int>(sizeof ART) - 1;
        while (pos < size) {
            line.begin = pos;
            while (pos < size && ART[pos] != '\n') ++pos;
            line.end = pos;
            if (pos < size) ++pos;
            line.number = ++number;
            if (line.end > line.begin && ART[line.end - 1] == '\r') --line.end;
            if (line.end > line.begin && ART[line.begin] != ';') return true;
        }
        return false;
    }
};

constexpr bool starts_with(const Line& line, const char* word) {
    int i = 0;
    for (; word[i]; ++i)
        if (line.begin + i >= line.end || ART[line.begin + i] != word[i]) return false;
    return true;
}

// "code N name": the character code N, or -1 for any other line.
constexpr int code_of(const Line& line) {
    if (!starts_with(line, "code ")) return -1;
    int p = line.begin + 5;
    int code = 0;
    int digits = 0;
    for (; p < line.end && ART[p] >= '0' && ART[p] <= '9' && digits < 4; ++p, ++digits)
        code = code * 10 + (ART[p] - '0');
    if (digits == 0 || (p < line.end && ART[p] != ' ')) return -1;
    return code;
}

constexpr void put_u32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

constexpr PackImage pack_art() {
    PackImage image{};

    const char identity[] = "Kooll glyphs: Blocky 8x8\r\n";  // then zeroes up to 32
    for (int i = 0; identity[i]; ++i) image.bytes[i] = static_cast<uint8_t>(identity[i]);
    image.bytes[34] = 1;  // bytes 32..35: 0, 0, 1, 0
    image.bytes[36] = 1;  // one font

    uint8_t* entry = image.bytes + 40;
    entry[0] = 0;  // name at the start of the name area
    entry[2] = GLYPH_COUNT - 1;
    entry[3] = 84;
    put_u32(entry + 4, RECORDS_AT);
    const char name[] = "Blocky";  // name area at 52, padded with zeroes to 60
    for (int i = 0; name[i]; ++i) image.bytes[52 + i] = static_cast<uint8_t>(name[i]);

    LineReader reader;
    Line line;
    for (int g = 0; g < GLYPH_COUNT; ++g) {
        const int expected = g == 0 ? 26 : 31 + g;
        if (!reader.next(line) || code_of(line) != expected) {
            image.error_line = line.number ? line.number : 1;
            return image;
        }
        uint8_t* record = image.bytes + RECORDS_AT + 4 * g;
        record[0] = static_cast<uint8_t>(expected);
        record[1] = GLYPH_SIZE;
        record[2] = GLYPH_SIZE;
        record[3] = 0;

        // Four pixels to a byte, the first in the top two bits.
        uint8_t* pixels = image.bytes + PIXELS_AT + 16 * g;
        for (int row = 0; row < GLYPH_SIZE; ++row) {
            if (!reader.next(line) || line.end - line.begin != GLYPH_SIZE) {
                image.error_line = line.number;
                return image;
            }
            for (int col = 0; col < GLYPH_SIZE; ++col) {
                const int level = coverage(ART[line.begin + col]);
                if (level < 0) {
                    image.error_line = line.number;
                    return image;
                }
                const int p = row * GLYPH_SIZE + col;
                pixels[p / 4] = static_cast<uint8_t>(pixels[p / 4] | (level << (6 - 2 * (p % 4))));
            }
        }
    }
    if (reader.next(line)) image.error_line = line.number;  // nothing may follow code 127
    return image;
}

constexpr PackImage PACK = pack_art();
static_assert(PACK.error_line == 0,
              "assets/glyphs/blocky.txt: the line named in the note does not parse");

}  // namespace

// A C array cannot be initialised from another array, so the bytes are listed
// one by one: B2000 expands to PACK.bytes[0], ..., PACK.bytes[1999].
#define B1(i) PACK.bytes[i]
#define B4(i) B1(i), B1(i + 1), B1(i + 2), B1(i + 3)
#define B20(i) B4(i), B4(i + 4), B4(i + 8), B4(i + 12), B4(i + 16)
#define B100(i) B20(i), B20(i + 20), B20(i + 40), B20(i + 60), B20(i + 80)
#define B500(i) B100(i), B100(i + 100), B100(i + 200), B100(i + 300), B100(i + 400)
extern const uint8_t builtin_glyph_pack[PACK_BYTES] = {B500(0), B500(500), B500(1000), B500(1500)};
#undef B500
#undef B100
#undef B20
#undef B4
#undef B1
