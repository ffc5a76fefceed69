// The PNG writer (png_write.h): signature, IHDR, one IDAT holding a zlib stream
// of stored blocks with its Adler-32, IEND; every chunk with its CRC-32.
#include "tools/png_write.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

uint32_t crc_table[256];

void crc_init() {
    if (crc_table[1]) return;
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crc_table[n] = c;
    }
}

uint32_t crc_update(uint32_t crc, const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; ++i) crc = crc_table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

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
    const uint32_t crc = crc_update(0xFFFFFFFFu, at + 4, size + 4) ^ 0xFFFFFFFFu;
    put_u32_be(at + 8 + size, crc);
    return at + 12 + size;
}

constexpr size_t STORED_MAX = 65535;  // bytes in one stored deflate block

}  // namespace

uint8_t* png_encode_rgba(const uint8_t* rgba, int width, int height, size_t* size) {
    if (!rgba || width <= 0 || height <= 0) return nullptr;
    // Every row gets a filter byte (0: none) in front of its pixels.
    const uint64_t row = 1 + 4ull * static_cast<uint64_t>(width);
    const uint64_t raw = row * static_cast<uint64_t>(height);
    const uint64_t blocks = raw / STORED_MAX + 1;
    const uint64_t zlib = 2 + raw + 5 * blocks + 4;
    if (zlib > 0x7FFFFFFFu) return nullptr;  // a PNG chunk holds at most 2^31 - 1 bytes

    const size_t total = 8 + (12 + 13) + (12 + zlib) + 12;
    uint8_t* file = static_cast<uint8_t*>(std::malloc(total));
    if (!file) return nullptr;
    crc_init();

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

    // The zlib stream is written straight into the IDAT chunk's data area.
    uint8_t* data = at + 8;
    uint8_t* out = data;
    *out++ = 0x78;  // deflate, 32 KiB window
    *out++ = 0x01;  // no preset dictionary, lowest level; (0x78 << 8 | 0x01) % 31 == 0
    uint32_t adler_a = 1, adler_b = 0;
    uint64_t left = raw;
    uint64_t pos = 0;  // position in the raw (filtered) image
    while (true) {
        const size_t chunk = left < STORED_MAX ? static_cast<size_t>(left) : STORED_MAX;
        left -= chunk;
        *out++ = left == 0 ? 1 : 0;  // BFINAL on the last block, BTYPE 00 (stored)
        out[0] = static_cast<uint8_t>(chunk);
        out[1] = static_cast<uint8_t>(chunk >> 8);
        out[2] = static_cast<uint8_t>(~chunk);
        out[3] = static_cast<uint8_t>(~chunk >> 8);
        out += 4;
        for (size_t i = 0; i < chunk; ++i, ++pos) {
            const uint64_t x = pos % row;
            const uint8_t byte = x == 0 ? 0 : rgba[(pos / row) * (row - 1) + (x - 1)];
            *out++ = byte;
            adler_a = (adler_a + byte) % 65521u;
            adler_b = (adler_b + adler_a) % 65521u;
        }
        if (left == 0) break;
    }
    put_u32_be(out, (adler_b << 16) | adler_a);
    out += 4;
    at = put_chunk(at, "IDAT", data, static_cast<size_t>(out - data));
    at = put_chunk(at, "IEND", nullptr, 0);
    *size = static_cast<size_t>(at - file);
    return file;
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
