// An off-screen softglide device opened the way koollglide opens it, and small
// helpers to draw and to read its pixels back through grLfbReadRegion.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <vector>

#include "softglide/glide.h"
#include "tests/softglide/dither_reference.h"
#include "tests/softglide/test_vertex.h"

struct Rgb565 {
    int r, g, b;  // 5, 6 and 5 bits
};

// Swaps need not wait for the 60 Hz tick in tests.
inline void skip_vsync() {
#if defined(_WIN32)
    _putenv("SOFTGLIDE_NO_VSYNC=1");
#else
    setenv("SOFTGLIDE_NO_VSYNC", "1", 1);
#endif
}

inline Rgb565 split565(uint16_t p) {
    return {p >> 11, (p >> 5) & 63, p & 31};
}

inline uint16_t pack565(int r5, int g6, int b5) {
    return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5);
}

inline GrVertex textured(float x, float y, float s, float t, float oow = 1.0f) {
    GrVertex v = vertex(x, y);
    v.oow = oow;
    v.tmuvtx[0].sow = s * oow;
    v.tmuvtx[0].tow = t * oow;
    v.tmuvtx[0].oow = oow;
    return v;
}

inline void draw(const GrVertex& a, const GrVertex& b, const GrVertex& c) {
    grDrawTriangle(&a, &b, &c);
}

// The whole of one colour buffer, row by row.
inline std::vector<uint16_t> read_buffer(GrBuffer_t buffer = GR_BUFFER_BACKBUFFER) {
    std::vector<uint16_t> pixels(640 * 480);
    EXPECT_TRUE(grLfbReadRegion(buffer, 0, 0, 640, 480, 640 * 2, pixels.data()));
    return pixels;
}

inline uint16_t pixel_at(const std::vector<uint16_t>& pixels, int x, int y) {
    return pixels[static_cast<size_t>(y) * 640 + x];
}

class SoftglideDevice : public ::testing::Test {
protected:
    void SetUp() override {
        skip_vsync();
        grGlideInit();
        GrHwConfiguration hw;
        ASSERT_TRUE(grSstQueryHardware(&hw));
        grSstSelect(0);
        ASSERT_TRUE(grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                                 GR_ORIGIN_UPPER_LEFT, 2, 0));
        guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
        guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
        grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_ZERO);
        grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
        grBufferClear(0xFF000000u, 0, 0xFFFF);
    }
    void TearDown() override { grGlideShutdown(); }
};
