// The hit warp's wobble to the last bit: whichever way render_list_warp works
// its sines out, every x must be x + 0.03 sin(f y) with the library's sine,
// the product and the sum each rounded to double, then to single precision.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "draw/render_list.h"

namespace {

float expected(float x, float y, double frequency) {
    volatile double shift = 0.03 * std::sin(frequency * y);   // rounded here, not fused
    return static_cast<float>(x + shift);
}

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Warps the triangles in a list of their own and counts the x that differ.
int warp_and_count_misses(std::vector<ColoredTriangle> triangles) {
    const std::vector<ColoredTriangle> before = triangles;
    RenderList list = {};
    list.triangles = triangles.data();
    list.triangle_capacity = list.triangle_count = static_cast<int32_t>(triangles.size());
    render_list_warp(&list);
    int misses = 0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        const ColoredTriangle& b = before[i];
        const ColoredTriangle& t = triangles[i];
        misses += !same_bits(t.x0, expected(b.x0, b.y0, 3.3));
        misses += !same_bits(t.x1, expected(b.x1, b.y1, 4.4));
        misses += !same_bits(t.x2, expected(b.x2, b.y2, 5.5));
        misses += !(same_bits(t.y0, b.y0) && same_bits(t.y1, b.y1) && same_bits(t.y2, b.y2));
    }
    return misses;
}

ColoredTriangle at(float x0, float y0, float x1, float y1, float x2, float y2) {
    return ColoredTriangle{0.5f, 0.5f, 0.5f, 1.0f, x0, y0, x1, y1, x2, y2};
}

// The x87 unit of 32-bit builds keeps more than double precision between
// steps, so its wobble is not a sequence of double roundings to compare with.
#define SKIP_WITHOUT_DOUBLE_ROUNDING()                                              \
    if (FLT_EVAL_METHOD != 0) GTEST_SKIP() << "float arithmetic here is wider than its types"

TEST(WarpExact, EveryCoordinateOfManyFramesIsTheLibrarysSine) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    // Positions as the game's frames hold them: on screen, just off it, and
    // the board far out at the start of a run; also tiny x, where single
    // precision is finest.
    std::mt19937 random(2021);
    std::uniform_real_distribution<float> near(-1.5f, 1.5f), far(-25.0f, 25.0f), tiny(-1e-6f, 1e-6f);
    std::vector<ColoredTriangle> triangles;
    for (int i = 0; i < 100000; ++i) {
        auto& d = i % 3 == 0 ? near : (i % 3 == 1 ? far : tiny);
        triangles.push_back(at(d(random), near(random), d(random), far(random), d(random), near(random)));
    }
    // 100,000 triangles are a multiple of neither three nor four: every tail is taken.
    EXPECT_EQ(warp_and_count_misses(triangles), 0);
}

TEST(WarpExact, ZerosSignsAndArgumentsTheSeriesLeavesAlone) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const std::vector<ColoredTriangle> triangles = {
        at(0.0f, 0.0f, -0.0f, -0.0f, 0.0f, -0.0f),   // sin 0 and sin -0 keep x
        at(-0.0f, 0.0f, 0.0f, -0.0f, -0.0f, 0.0f),
        at(0.25f, 1e6f, -0.5f, -1e9f, 0.75f, big),   // far beyond the series' range
        at(0.1f, inf, 0.2f, -inf, 0.3f, nan),        // the library's NaN
        at(1e30f, 0.5f, -1e30f, 0.5f, 0.0f, 0.952f),
        // Near the quarter turns, where the series changes from sine to cosine.
        at(0.5f, 0.47599f, 0.5f, 0.35699f, 0.5f, 0.28560f),
        at(0.5f, 0.95198f, 0.5f, 0.71399f, 0.5f, -0.57119f),
    };
    std::vector<ColoredTriangle> warped = triangles;
    RenderList list = {};
    list.triangles = warped.data();
    list.triangle_capacity = list.triangle_count = static_cast<int32_t>(warped.size());
    render_list_warp(&list);
    for (size_t i = 0; i < triangles.size(); ++i) {
        const ColoredTriangle& b = triangles[i];
        const ColoredTriangle& t = warped[i];
        const float want[3] = {expected(b.x0, b.y0, 3.3), expected(b.x1, b.y1, 4.4), expected(b.x2, b.y2, 5.5)};
        const float got[3] = {t.x0, t.x1, t.x2};
        for (int k = 0; k < 3; ++k) {
            if (std::isnan(want[k]))
                EXPECT_TRUE(std::isnan(got[k])) << "triangle " << i << " slot " << k;
            else
                EXPECT_TRUE(same_bits(got[k], want[k])) << "triangle " << i << " slot " << k << ": " << got[k]
                                                         << " for " << want[k];
        }
    }
}

}  // namespace
