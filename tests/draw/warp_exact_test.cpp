// The hit warp's wobble to the last bit: every x must be x + 0.03 sin(f y)
// with the library's sine, the product and the sum each rounded to double,
// then to single precision. Float arithmetic moves many coordinates; a sine a
// few units in its last place off moves those near single-precision ties.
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

// Warps a list holding all the triangles of which the first `count` are
// queued, the way the game warps a frame, and counts the fields that differ
// and any change to the triangles beyond the queued ones.
int warp_and_count_wrong(const std::vector<ColoredTriangle>& triangles, size_t count) {
    std::vector<ColoredTriangle> warped = triangles;
    RenderList list = {};
    list.triangles = warped.data();
    list.triangle_capacity = static_cast<int32_t>(warped.size());
    list.triangle_count = static_cast<int32_t>(count);
    render_list_warp(&list);
    int wrong = 0;
    for (size_t i = 0; i < count; ++i) wrong += count_wrong(triangles[i], warped[i]);
    for (size_t i = count; i < triangles.size(); ++i)
        wrong += std::memcmp(&warped[i], &triangles[i], sizeof(ColoredTriangle)) != 0;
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
    const std::vector<ColoredTriangle> triangles = frame_like(100000, 2021);
    EXPECT_EQ(warp_and_count_wrong(triangles, triangles.size()), 0);
}

TEST(WarpExact, OnlyTheQueuedTrianglesAreWarped) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    const std::vector<ColoredTriangle> triangles = frame_like(40, 7);
    for (int count : {0, 1, 2, 39})
        EXPECT_EQ(warp_and_count_wrong(triangles, static_cast<size_t>(count)), 0) << count << " triangles";
}

TEST(WarpExact, ZerosSignsAndFarOrMissingArguments) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const std::vector<ColoredTriangle> triangles = {
        at(0.0f, 0.0f, -0.0f, -0.0f, 0.0f, -0.0f),   // sin 0 and sin -0 keep x
        at(-0.0f, 0.0f, 0.0f, -0.0f, -0.0f, 0.0f),
        at(0.25f, 1e6f, -0.5f, -1e9f, 0.75f, big),   // far out, where the sine reduces hard
        at(0.1f, inf, 0.2f, -inf, 0.3f, nan),        // the library's NaN
        at(1e30f, 0.5f, -1e30f, 0.5f, 0.0f, 0.952f),
        at(inf, 0.5f, -inf, 0.25f, nan, 0.125f),
        // Near the half and quarter turns.
        at(0.5f, 0.47599f, 0.5f, 0.35699f, 0.5f, 0.28560f),
        at(0.5f, 0.95198f, 0.5f, 0.71399f, 0.5f, -0.57119f),
        at(0.5f, 14893.f, 0.5f, 14894.f, 0.5f, 11915.f),
    };
    EXPECT_EQ(warp_and_count_wrong(triangles, triangles.size()), 0);
}

TEST(WarpExact, ResultsNearSinglePrecisionTiesInEverySlot) {
    SKIP_WITHOUT_DOUBLE_ROUNDING();
    // From on a tie to well clear of it: there the last bit of each x hangs
    // on the sine's last bits, which random frames almost never show.
    const double offs[] = {0.0, 1e-17, -1e-17, 1e-16, -1e-16, 2e-15, -2e-15, 5e-15, -5e-15, 1e-14, -1e-14, 1e-13};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> near(-1.5f, 1.5f);
    std::vector<ColoredTriangle> triangles;
    for (int i = 0; i < 600; ++i) {
        float x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            y[k] = near(random);
            x[k] = near_tie(y[k], FREQUENCY[k], offs[(i + k) % 12]);
        }
        triangles.push_back(at(x[0], y[0], x[1], y[1], x[2], y[2]));
    }
    EXPECT_EQ(warp_and_count_wrong(triangles, triangles.size()), 0);
}

}  // namespace
