// What both Linux presenter tests draw and expect: shaded frames covering the
// board, the window sizes and where the picture must land in each, and every
// window pixel against the front buffer stretched nearest-pixel.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include "softglide/glide.h"
#include "tests/softglide/test_vertex.h"

// Shaded triangles covering the board, in colours that turn with `n`, so that
// a frame left over from before shows.
inline void draw_shaded_frame(int n) {
    grBufferClear(0xFF203040u + static_cast<unsigned>(n) * 0x10u, 0, 0xFFFF);
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    GrVertex v[4];
    const float corners[4][2] = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
    const float colours[4][3] = {{255, 0, 30}, {0, 255, 90}, {40, 10, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        const float* c = colours[(i + n) % 4];
        v[i] = vertex(corners[i][0], corners[i][1], c[0], c[1], c[2]);
    }
    grDrawTriangle(&v[0], &v[1], &v[2]);
    grDrawTriangle(&v[0], &v[2], &v[3]);
    grBufferSwap(1);
}

// The picture keeps its 4:3 in every window, black bars beside it.
struct PresentCase {
    int width, height;
    int x, y, w, h;  // where the picture must be
};

inline constexpr PresentCase present_cases[] = {
    {640, 480, 0, 0, 640, 480},    {1920, 1080, 240, 0, 1440, 1080}, {800, 900, 0, 150, 800, 600},
    {800, 600, 0, 0, 800, 600},    {1280, 720, 160, 0, 960, 720},    {333, 217, 22, 0, 289, 217},
};

// Every pixel of a width x height window, read by shown(x, y, &r, &g, &b),
// against the front buffer stretched to (x0, y0, w, h), black around it.
template <typename Shown>
void expect_picture(int width, int height, int x0, int y0, int w, int h, Shown shown) {
    static uint16_t board[640 * 480];
    ASSERT_TRUE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 640, 480, 640 * 2, board));
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int r = 0, g = 0, b = 0;
            shown(x, y, &r, &g, &b);
            int er = 0, eg = 0, eb = 0;
            if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) {
                const unsigned p = board[(y - y0) * 480 / h * 640 + (x - x0) * 640 / w];
                er = (p >> 11) << 3 | (p >> 11) >> 2;
                eg = ((p >> 5) & 63) << 2 | ((p >> 5) & 63) >> 4;
                eb = (p & 31) << 3 | (p & 31) >> 2;
            }
            if ((r != er || g != eg || b != eb) && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << r << " " << g << " " << b << " against "
                              << er << " " << eg << " " << eb;
        }
    EXPECT_EQ(wrong, 0);
}
