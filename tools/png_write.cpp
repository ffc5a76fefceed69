// The PNG writer (png_write.h): signature, IHDR, one IDAT holding the rows
// deflated by zlib, IEND; every chunk with its CRC-32.
#include "tools/png_write.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void put_u32_be(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value >> 24);
    at[1] = static_cast<uint8_t>(value >> 16);
    at[2] = static_cast<uint8_t>(value >> 8);
    at[3] = static_cast<uint8_t>(value);
}

// Writes a chunk (length, type, data, CRC) at `at`; returns the byte after it.
uint8_t* put_chunk(uint8_t* at, const char* type, const uint8_t* data, size_t size) {
    put_u32_be(at, static_cast<uint32_t>(size));
    std::memcpy(at + 4, type, 4);
    if (size) std::memmove(at + 8, data, size);
    put_u32_be(at + 8 + size, static_cast<uint32_t>(crc32(0, at + 4, static_cast<uInt>(size + 4))));
    return at + 12 + size;
}

constexpr uint64_t CHUNK_MAX = 0x7FFFFFFFu;  // a PNG chunk holds at most 2^31 - 1 bytes

}  // namespace

uint8_t* png_encode_rgba(const uint8_t* rgba, int width, int height, size_t* size) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    // Every row gets a filter byte (0: none) in front of its pixels.
    const uint64_t row = 1 + 4ull * static_cast<uint64_t>(width);
    const uint64_t raw = row * static_cast<uint64_t>(height);
    if (raw > CHUNK_MAX) return nullptr;
    // Room for the rows should deflate not shrink them (noise does not).
    const uLong bound = compressBound(static_cast<uLong>(raw));
    if (bound > CHUNK_MAX) return nullptr;

    uint8_t* rows = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(raw)));
    const size_t most = 8 + (12 + 13) + (12 + bound) + 12;
    uint8_t* file = static_cast<uint8_t*>(std::malloc(most));
    if (!rows || !file) {
        std::free(rows);
        std::free(file);
        return nullptr;
    }
    for (uint64_t y = 0; y < static_cast<uint64_t>(height); ++y) {
        rows[y * row] = 0;
        std::memcpy(rows + y * row + 1, rgba + y * (row - 1), static_cast<size_t>(row - 1));
    }

    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::memcpy(file, signature, 8);
    uint8_t header[13];
    put_u32_be(header, static_cast<uint32_t>(width));
    put_u32_be(header + 4, static_cast<uint32_t>(height));
    header[8] = 8;   // bits per channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering (every row uses "none")
    header[12] = 0;  // not interlaced
    uint8_t* at = put_chunk(file + 8, "IHDR", header, sizeof header);

    // The zlib stream (header, deflate, Adler-32) goes straight into the IDAT chunk's data area.
    uLongf packed = bound;
    const int deflated = compress2(at + 8, &packed, rows, static_cast<uLong>(raw), Z_BEST_COMPRESSION);
    std::free(rows);
    if (deflated != Z_OK) {
        std::free(file);
        return nullptr;
    }
    at = put_chunk(at, "IDAT", at + 8, static_cast<size_t>(packed));
    at = put_chunk(at, "IEND", nullptr, 0);
    *size = static_cast<size_t>(at - file);
    uint8_t* fitted = static_cast<uint8_t*>(std::realloc(file, *size));
    return fitted ? fitted : file;
}

bool png_write_rgba(const char* path, const uint8_t* rgba, int width, int height) {
    size_t size = 0;
    uint8_t* file = png_encode_rgba(rgba, width, height, &size);
    if (!file) return false;
    FILE* f = std::fopen(path, "wb");
    bool ok = f && std::fwrite(file, 1, size, f) == size;
    if (f && std::fclose(f) != 0) ok = false;
    std::free(file);
    return ok;
}
