// Shared by the fuzz targets: reading typed fields off the front of one input,
// and the failure that libFuzzer records as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Fields are taken from the front; past the end every field reads as zero.
struct FuzzInput {
    const uint8_t* data;
    size_t size;

    uint8_t u8() {
        if (size == 0) return 0;
        uint8_t v = *data++;
        --size;
        return v;
    }

    uint32_t u32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(u8()) << (8 * i);
        return v;
    }

    int32_t i32() { return static_cast<int32_t>(u32()); }

    float f32() {
        uint32_t bits = u32();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Up to `most` bytes as a zero-terminated text in `out` (most + 1 bytes).
    // Stops at a zero byte, which is consumed.
    void text(char* out, size_t most) {
        size_t n = 0;
        while (n < most && size > 0) {
            uint8_t c = u8();
            if (c == 0) break;
            out[n++] = static_cast<char>(c);
        }
        out[n] = '\0';
    }
};

// A broken promise of the code under test: say which, then crash for libFuzzer.
[[noreturn]] inline void fuzz_fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline void fuzz_check(bool ok, const char* what) {
    if (!ok) fuzz_fail(what);
}
