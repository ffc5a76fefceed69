// The hit warp's wobble to the last bit: whichever way render_list_warp works
// its sines out, every x must be x + 0.03 sin(f y) with the library's sine,
// the product and the sum each rounded to double, then to single precision.
// Every walk the processor runs is held to it, not only the widest.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "draw/render_list.h"
#include "draw/render_list_warp_wide.h"

namespace {

const double FREQUENCY[3] = {3.3, 4.4, 5.5};

double library_shift(float y, double frequency) {
    volatile double shift = 0.03 * std::sin(frequency * y);   // rounded here, not fused
    return shift;
}

float expected(float x, float y, double frequency) {
    return static_cast<float>(x + library_shift(y, frequency));
}

bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field of a warped triangle against what it was: the grey, the alpha
// and the y kept, each x wobbled; NaN where the library gives NaN.
int count_wrong(const ColoredTriangle& b, const ColoredTriangle& t) {
    const float grey = (b.red + b.green + b.blue) * 0.33333334f;
    int wrong = !(same_bits(t.red, grey) && same_bits(t.green, grey) && same_bits(t.blue, grey) &&
                  same_bits(t.alpha, b.alpha));
    wrong += !(same_bits(t.y0, b.y0) && same_bits(t.y1, b.y1) && same_bits(t.y2, b.y2));
    const float want[3] = {expected(b.x0, b.y0, FREQUENCY[0]), expected(b.x1, b.y1, FREQUENCY[1]),
                           expected(b.x2, b.y2, FREQUENCY[2])};
    const float got[3] = {t.x0, t.x1, t.x2};
    for (int k = 0; k < 3; ++k)
        wrong += std::isnan(want[k]) ? !std::isnan(got[k]) : !same_bits(got[k], want[k]);
    return wrong;
}

// Warps the first `count` triangles with the walk of the given width and
// counts the fields that differ, and any change to the triangles after them.
int warp_and_count_wrong(const std::vector<ColoredTriangle>& triangles, size_t count, int width) {
    std::vector<ColoredTriangle> warped = triangles;
    render_list_warp_walk(warped.data(), static_cast<int32_t>(count), width);
    int wrong = 0;
    for (size_t i = 0; i < count; ++i) wrong += count_wrong(triangles[i], warped[i]);
    for (size_t i = count; i < triangles.size(); ++i)
        wrong += std::memcmp(&warped[i], &triangles[i], sizeof(ColoredTriangle)) != 0;
    return wrong;
}

// The same through the render list, the way the game warps a frame.
int warp_list_and_count_wrong(const std::vector<ColoredTriangle>& triangles) {
    std::vector<ColoredTriangle> warped = triangles;
    RenderList list = {};
    list.triangles = warped.data();
    list.triangle_capacity = list.triangle_count = static_cast<int32_t>(warped.size());
    render_list_warp(&list);
    int wrong = 0;
    for (size_t i = 0; i < triangles.size(); ++i) wrong += count_wrong(triangles[i], warped[i]);
    return wrong;
}

ColoredTriangle at(float x0, float y0, float x1, float y1, float x2, float y2) {
    return ColoredTriangle{0.9f, 0.3f, 0.0f, 0.8f, x0, y0, x1, y1, x2, y2};
}

// Frame-like triangles: on screen, just off it, the board far out at the
// start of a run, and tiny x, where single precision is finest.
std::vector<ColoredTriangle> frame_like(int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> near(-1.5f, 1.5f), far(-25.0f, 25.0f), tiny(-1e-6f, 1e-6f),
        colour(0.0f, 1.0f);
    std::vector<ColoredTriangle> triangles;
    for (int i = 0; i < count; ++i) {
        auto& d = i % 3 == 0 ? near : (i % 3 == 1 ? far : tiny);
        ColoredTriangle t = at(d(random), near(random), d(random), far(random), d(random), near(random));
        t.red = colour(random);
        t.green = colour(random);
        t.blue = colour(random);
        t.alpha = colour(random);
        triangles.push_back(t);
    }
    return triangles;
}

// x for which x + the library's shift lies `off` from halfway between two
// singles: the last bit of the result hangs on the sine's last bits.
float near_tie(float y, double frequency, double off) {
    const double shift = library_shift(y, frequency);
    const float rounded = static_cast<float>(shift);
    const double half = (static_cast<double>(std::nextafter(rounded, INFINITY)) - rounded) / 2;
    return static_cast<float>(rounded + half - shift + off);
}

#define SKIP_WITHOUT_DOUBLE_ROUNDING()                                              \
    if (FLT_EVAL_METHOD != 0) GTEST_SKIP() << "float arithmetic here is wider than its types"

// The x87 unit of 32-bit builds keeps more than double precision between
// steps, so its wobble is not a sequence of double roundings to compare with.
TEST(WarpExact, EveryCoordinateOfManyFramesIsTheLibrarysSine) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    // 100,003 triangles: a multiple of no step, so every tail is taken.
    const std::vector<ColoredTriangle> triangles = frame_like(100003, 2021);
    EXPECT_EQ(warp_list_and_count_wrong(triangles), 0);
    for (int width = 0; width <= render_list_warp_widest(); ++width)
        EXPECT_EQ(warp_and_count_wrong(triangles, triangles.size(), width), 0) << "width " << width;
}

TEST(WarpExact, EveryCountAroundStepsAndBatchesLeavesTheRestAlone) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    const std::vector<ColoredTriangle> triangles = frame_like(3 * WARP_BATCH, 7);
    const int counts[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, WARP_BATCH - 1, WARP_BATCH, WARP_BATCH + 1,
                          2 * WARP_BATCH + 5};
    for (int width = 0; width <= render_list_warp_widest(); ++width)
        for (int count : counts)
            EXPECT_EQ(warp_and_count_wrong(triangles, static_cast<size_t>(count), width), 0)
                << "width " << width << ", " << count << " triangles";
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
        at(inf, 0.5f, -inf, 0.25f, nan, 0.125f),
        // Near the half and quarter turns, where the series' rest changes side.
        at(0.5f, 0.47599f, 0.5f, 0.35699f, 0.5f, 0.28560f),
        at(0.5f, 0.95198f, 0.5f, 0.71399f, 0.5f, -0.57119f),
        at(0.5f, 14893.f, 0.5f, 14894.f, 0.5f, 11915.f),   // just within the near range
        at(0.5f, 19860.f, 0.5f, 14895.f, 0.5f, 11916.f),   // and just beyond it
    };
    for (int width = 0; width <= render_list_warp_widest(); ++width)
        EXPECT_EQ(warp_and_count_wrong(triangles, triangles.size(), width), 0) << "width " << width;
}

TEST(WarpExact, NearTiesAndFallbacksMixedWithinOneStep) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    // Results from on a tie to well clear of it, next to far and NaN lanes and
    // plain ones, in every slot and every lane of the steps.
    const double offs[] = {0.0, 1e-17, -1e-17, 1e-16, -1e-16, 2e-15, -2e-15, 5e-15, -5e-15, 1e-14, -1e-14, 1e-13};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> near(-1.5f, 1.5f);
    std::vector<ColoredTriangle> triangles;
    for (int i = 0; i < 600; ++i) {
        float x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            const int kind = (i + 5 * k) % 7;
            y[k] = near(random);
            x[k] = kind < 4 ? near_tie(y[k], FREQUENCY[k], offs[(i + k) % 12]) : near(random);
            if (kind == 5) y[k] = 3e5f;
            if (kind == 6 && i % 2) y[k] = std::numeric_limits<float>::quiet_NaN();
        }
        triangles.push_back(at(x[0], y[0], x[1], y[1], x[2], y[2]));
    }
    for (int width = 0; width <= render_list_warp_widest(); ++width)
        EXPECT_EQ(warp_and_count_wrong(triangles, triangles.size(), width), 0) << "width " << width;
}

}  // namespace
