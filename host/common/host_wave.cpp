// The RIFF WAVE reader of host_wave.h.
#include "host/common/host_wave.h"

#include <cstring>

namespace {

// Walks the chunks of a sound image in memory and returns a pointer into it, so the image must
// outlive the samples. The two readers build little-endian values byte by byte, which works at any
// alignment.
uint32_t read_u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t read_u32(const uint8_t* p) { return read_u16(p) | read_u16(p + 2) << 16; }

}  // namespace

bool host_wave_samples(const uint8_t* image, uint32_t size, const uint8_t** data, uint32_t* bytes) {
    if (!image || size < 12 || memcmp(image, "RIFF", 4) != 0 || memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    // The RIFF length leaves out its own 8-byte header; 64 bits keep the sum from wrapping.
    uint64_t limit = uint64_t(read_u32(image + 4)) + 8;
    if (limit > size) limit = size;
    bool format_ok = false;
    uint64_t at = 12;
    while (at + 8 <= limit) {
        const uint8_t* chunk = image + at;
        uint64_t length = read_u32(chunk + 4);
        if (at + 8 + length > limit) return false;
        if (memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) return false;
            format_ok = read_u16(chunk + 8) == 1 && read_u16(chunk + 10) == 1 &&
                        read_u32(chunk + 12) == HOST_WAVE_RATE && read_u16(chunk + 22) == 8;
            if (!format_ok) return false;
        } else if (memcmp(chunk, "data", 4) == 0) {
            // The format chunk must come before the samples.
            if (!format_ok) return false;
            *data = chunk + 8;
            *bytes = uint32_t(length);
            return true;
        }
        // Chunks are padded to even length: 5 data bytes advance by 14.
        at += 8 + length + (length & 1);
    }
    return false;
}
