// The PNG writer, checked by taking its files apart and inflating them with
// zlib: chunk order and CRCs, the header, every pixel back as written, and
// that the pixels were deflated.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/png_write.h"

namespace {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

struct Decoded {
    std::vector<std::string> chunks;
    uint32_t width = 0, height = 0;
    uint8_t depth = 0, colour = 0, compression = 0, filter = 0, interlace = 0;
    std::vector<uint8_t> raw;  // inflated image data, filter bytes included
};

// A strict reader: every CRC must match and zlib must accept the stream,
// which checks the Adler-32 too.
Decoded decode(const uint8_t* file, size_t size) {
    Decoded d;
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_GE(size, 8u);
    EXPECT_EQ(std::memcmp(file, signature, 8), 0);
    std::vector<uint8_t> idat;
    size_t pos = 8;
    while (pos + 12 <= size) {
        const uint32_t length = be32(file + pos);
        if (pos + 12 + length > size) {
            ADD_FAILURE() << "chunk runs past the file";
            break;
        }
        const std::string type(reinterpret_cast<const char*>(file + pos + 4), 4);
        const uint8_t* data = file + pos + 8;
        const uint32_t crc = uint32_t(crc32(0, file + pos + 4, length + 4));
        EXPECT_EQ(be32(data + length), crc) << type;
        d.chunks.push_back(type);
        if (type == "IHDR") {
            EXPECT_EQ(length, 13u);
            d.width = be32(data);
            d.height = be32(data + 4);
            d.depth = data[8];
            d.colour = data[9];
            d.compression = data[10];
            d.filter = data[11];
            d.interlace = data[12];
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + length);
        }
        pos += 12 + length;
    }
    EXPECT_EQ(pos, size) << "bytes after the last chunk";
    uLongf raw_size = uLongf(d.height) * (1 + 4 * uLongf(d.width));
    d.raw.resize(raw_size);
    EXPECT_EQ(uncompress(d.raw.data(), &raw_size, idat.data(), uLong(idat.size())), Z_OK);
    EXPECT_EQ(raw_size, d.raw.size());
    return d;
}

std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 31 + i / 7);
    return rgba;
}

// Bytes that deflate cannot shrink, so the stream is at its largest.
std::vector<uint8_t> noise(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    uint32_t state = 12345;
    for (uint8_t& byte : rgba) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return rgba;
}

// Like a shot of the game: black, with a disc of colour that changes along x.
std::vector<uint8_t> board(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            const int dx = x - width / 2, dy = y - height / 2;
            const bool inside = dx * dx + dy * dy < height * height / 10;
            p[0] = inside ? 200 : 0;
            p[1] = inside ? uint8_t(x) : 0;
            p[2] = inside ? 40 : 0;
            p[3] = 255;
        }
    return rgba;
}

// A tiny image, one row, larger ones, noise that deflate must store, and a
// picture of flat colour, which must come out a small part of its raw rows.
TEST(PngWrite, FilesDecodeToThePixelsWritten) {
    struct Case {
        int w, h;
        std::vector<uint8_t> (*pixels)(int, int);
        size_t most_bytes;  // 0: any size
    };
    const Case cases[] = {{1, 1, pattern, 0},     {3, 2, pattern, 0},   {17, 1, pattern, 0},
                          {200, 120, pattern, 0}, {129, 127, pattern, 0}, {1, 1, noise, 0},
                          {300, 200, noise, 0},   {640, 480, board, 480 * (1 + 4 * 640) / 50}};
    for (const Case& c : cases) {
        const int w = c.w, h = c.h;
        const std::vector<uint8_t> rgba = c.pixels(w, h);
        size_t size = 0;
        uint8_t* file = png_encode_rgba(rgba.data(), w, h, &size);
        ASSERT_NE(file, nullptr);
        const Decoded d = decode(file, size);
        std::free(file);
        if (c.most_bytes) {
            EXPECT_LE(size, c.most_bytes) << w << "x" << h;
        }

        EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
        EXPECT_EQ(d.width, uint32_t(w));
        EXPECT_EQ(d.height, uint32_t(h));
        EXPECT_EQ(d.depth, 8);
        EXPECT_EQ(d.colour, 6);  // RGBA
        EXPECT_EQ(d.compression, 0);
        EXPECT_EQ(d.filter, 0);
        EXPECT_EQ(d.interlace, 0);
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = d.raw.data() + size_t(y) * (1 + 4 * w);
            ASSERT_EQ(row[0], 0) << "filter of row " << y;
            ASSERT_EQ(std::memcmp(row + 1, rgba.data() + size_t(y) * w * 4, size_t(w) * 4), 0)
                << w << "x" << h << " row " << y;
        }
    }
}

TEST(PngWrite, WritesTheSameBytesToAFile) {
    const std::vector<uint8_t> rgba = pattern(40, 30);
    const std::string path = ::testing::TempDir() + "kooll_png_write_test.png";
    ASSERT_TRUE(png_write_rgba(path.c_str(), rgba.data(), 40, 30));
    size_t size = 0;
    uint8_t* expected = png_encode_rgba(rgba.data(), 40, 30, &size);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> written(size + 1);
    EXPECT_EQ(std::fread(written.data(), 1, written.size(), f), size);
    std::fclose(f);
    EXPECT_EQ(std::memcmp(written.data(), expected, size), 0);
    std::free(expected);
    std::remove(path.c_str());
}

TEST(PngWrite, RefusesEmptyImagesAndUnwritablePaths) {
    const std::vector<uint8_t> rgba = pattern(2, 2);
    size_t size = 123;
    EXPECT_EQ(png_encode_rgba(rgba.data(), 0, 2, &size), nullptr);
    EXPECT_EQ(png_encode_rgba(rgba.data(), 2, -1, &size), nullptr);
    EXPECT_EQ(png_encode_rgba(nullptr, 2, 2, &size), nullptr);
    // More than one chunk can hold: refused before anything is allocated.
    EXPECT_EQ(png_encode_rgba(rgba.data(), 30000, 30000, &size), nullptr);
    EXPECT_FALSE(png_write_rgba("/nonexistent-dir/x.png", rgba.data(), 2, 2));
    EXPECT_FALSE(png_write_rgba((::testing::TempDir() + "empty.png").c_str(), rgba.data(), 0, 0));
}

}  // namespace
