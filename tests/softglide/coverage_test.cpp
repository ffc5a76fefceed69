// Which pixels a triangle covers: known shapes, the fill rule on shared edges,
// tilings without gaps or overlaps, and vertices far off screen or not finite.
#include <cmath>
#include <limits>
#include <numbers>

#include "tests/softglide/device_fixture.h"

namespace {

// Checks which pixels a triangle fills by drawing into the 640 by 480 buffer, reading it back and
// treating each non-zero pixel as covered. The expected result comes from hand-counted shapes,
// from an independent edge-function test in whole numbers, or from blending, where a pixel drawn
// twice shows a different value from one drawn once. Buffers are cleared between cases, because
// leftovers would count as coverage. Coordinates are mostly kept on a 1/16 pixel grid, which
// floats hold exactly at these sizes.
struct Point {
    float x, y;
};

// The number of covered pixels together with the smallest box around them; two shapes with the
// same count but in different places still differ.
struct Coverage {
    int count;
    int left, top, right, bottom;  // inclusive; meaningless when count is 0
};

Coverage covered(const std::vector<uint16_t>& pixels) {
    // The box starts inside out, with left and top past the last pixel and right and bottom before
    // the first, so the first covered pixel sets all four sides.
    Coverage c = {0, 640, 480, -1, -1};
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (pixel_at(pixels, x, y) != 0) {
                ++c.count;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
    return c;
}

using CoverageTest = SoftglideDevice;

// Pixel (x, y) is covered when its centre (x + 0.5, y + 0.5) is inside, or on
// a top or left edge.
TEST_F(CoverageTest, KnownTrianglesCoverExactlyTheirPixels) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The first case shows how the counts arise: pixel (x, y) lies inside while x + y + 1 is below
    // 10, so the rows hold 9, 8, down to 1 pixels, 45 in all. Centres exactly on the slanted edge
    // are left out there, as it is a right edge. In the case with right and bottom edges through
    // centres the slanted edge is a left one, so its 3 centres count among the 6.
    struct Case {
        const char* name;
        Point v[3];
        Coverage expect;
    } cases[] = {
        {"corners on pixel corners", {{0, 0}, {10, 0}, {0, 10}}, {45, 0, 0, 8, 8}},
        {"the same, other winding", {{0, 0}, {0, 10}, {10, 0}}, {45, 0, 0, 8, 8}},
        {"top and left edges through centres", {{0.5f, 0.5f}, {4.5f, 0.5f}, {0.5f, 4.5f}}, {10, 0, 0, 3, 3}},
        {"right and bottom edges through centres", {{4.5f, 0.5f}, {4.5f, 4.5f}, {0.5f, 4.5f}}, {6, 1, 1, 3, 3}},
        {"top-left corner on a centre", {{5.5f, 5.5f}, {6.5f, 5.5f}, {5.5f, 6.5f}}, {1, 5, 5, 5, 5}},
        {"sliver over a column of centres", {{2.4375f, 0}, {2.5625f, 0}, {2.5f, 20}}, {20, 2, 0, 2, 19}},
        {"sliver between centres", {{2.625f, 0}, {2.75f, 0}, {2.6875f, 20}}, {0, 0, 0, 0, 0}},
        {"sliver along a row of centres", {{0, 2.4375f}, {100, 2.5f}, {0, 2.5625f}}, {100, 0, 2, 99, 2}},
        {"screen and beyond", {{-10, -10}, {2000, -10}, {-10, 2000}}, {640 * 480, 0, 0, 639, 479}},
        {"bottom-right corner", {{630, 470}, {650, 470}, {630, 490}}, {100, 630, 470, 639, 479}},
        {"beside the screen", {{700, 10}, {800, 10}, {700, 100}}, {0, 0, 0, 0, 0}},
        {"above the screen", {{10, -50}, {300, -50}, {10, -0.5f}}, {0, 0, 0, 0, 0}},
        {"collinear", {{0, 0}, {10, 10}, {20, 20}}, {0, 0, 0, 0, 0}},
        {"one point", {{5, 5}, {5, 5}, {5, 5}}, {0, 0, 0, 0, 0}},
        {"thousands of pixels off screen", {{-5000, 100}, {5000, 100}, {0, 10100}}, {380 * 640, 0, 100, 639, 479}},
        {"one vertex a billion pixels away", {{100, 100}, {100, 300}, {1e9f, 200}}, {200 * 540, 100, 100, 639, 299}},
        {"vertices at 1e30", {{-1e30f, -1e30f}, {1e30f, -1e30f}, {0, 1e30f}}, {640 * 480, 0, 0, 639, 479}},
        {"an infinite vertex", {{0, 0}, {inf, 0}, {0, 100}}, {0, 0, 0, 0, 0}},
        {"a NaN vertex", {{0, 0}, {100, 0}, {0, nan}}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grBufferClear(0, 0, 0);
        draw(vertex(c.v[0].x, c.v[0].y), vertex(c.v[1].x, c.v[1].y), vertex(c.v[2].x, c.v[2].y));
        const Coverage got = covered(read_buffer());
        EXPECT_EQ(got.count, c.expect.count);
        // An empty result has no box, so only its count is compared.
        if (c.expect.count > 0) {
            EXPECT_EQ(got.left, c.expect.left);
            EXPECT_EQ(got.top, c.expect.top);
            EXPECT_EQ(got.right, c.expect.right);
            EXPECT_EQ(got.bottom, c.expect.bottom);
        }
    }
}

// Whether the centre of pixel (px, py) is covered, from the three edge functions
// at 1/16 pixel: inside, or on a top or left edge.
bool centre_covered(const int64_t X[3], const int64_t Y[3], int px, int py) {
    int64_t x[3] = {X[0], X[1], X[2]}, y[3] = {Y[0], Y[1], Y[2]};
    // Brings both windings to the same turning direction, so that inside means a value of zero or
    // more for all three edges and the top-left rule below holds.
    if ((x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]) < 0) {
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
    }
    // Pixel centres in sixteenths: pixel 9 has its centre at 152, which is 9.5 pixels.
    const int64_t cx = 16 * px + 8, cy = 16 * py + 8;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = x[j] - x[i], dy = y[j] - y[i];
        const int64_t e = dx * (cy - y[i]) - dy * (cx - x[i]);
        // With this winding and y pointing down, left edges run upwards and top edges run to the
        // right. For the corners (0,0), (160,0), (0,160), the centre of pixel (9,0) gives exactly
        // 0 on the slanted edge, which runs downwards, so it is not covered. A triangle without
        // area never covers anything: its edges cannot all be top or left ones.
        const bool top_left = dy < 0 || (dy == 0 && dx > 0);
        if (e < 0 || (e == 0 && !top_left)) return false;
    }
    return true;
}

// Random triangles, from a few pixels to tens of thousands of pixels across
// (edge products near 2^40), cover exactly the pixels the edge functions say.
TEST_F(CoverageTest, RandomTrianglesCoverWhatTheEdgeFunctionsSay) {
    // A fixed seed with a simple generator of its own gives the same triangles on every run and
    // platform, so a failure can be repeated.
    uint32_t seed = 2024;
    auto coordinate = [&seed](int64_t reach, int64_t centre) {
        seed = seed * 1103515245u + 12345u;
        // Spreads the value evenly on both sides of the centre, ends included: a reach of 4 gives
        // a remainder from 0 to 128 and so -64 to +64 sixteenths.
        const int64_t sixteenths = static_cast<int64_t>(seed >> 4) % (2 * 16 * reach + 1) - 16 * reach;
        return centre * 16 + sixteenths;
    };
    const int64_t reaches[] = {4, 40, 400, 4000, 32000};
    for (int n = 0; n < 40; ++n) {
        const int64_t reach = reaches[n % 5];
        int64_t X[3], Y[3];
        for (int i = 0; i < 3; ++i) X[i] = coordinate(reach, 320), Y[i] = coordinate(reach, 240);
        SCOPED_TRACE(::testing::Message() << "triangle " << n << ": (" << X[0] << "," << Y[0] << ") (" << X[1]
                                          << "," << Y[1] << ") (" << X[2] << "," << Y[2] << ") sixteenths");
        grBufferClear(0, 0, 0);
        // Dividing by 16 loses nothing here: even the widest reach stays near 517000 sixteenths,
        // well within the 24 bits a float holds. The drawn triangle is therefore exactly the one
        // tested.
        draw(vertex(X[0] / 16.0f, Y[0] / 16.0f), vertex(X[1] / 16.0f, Y[1] / 16.0f),
             vertex(X[2] / 16.0f, Y[2] / 16.0f));
        const std::vector<uint16_t> pixels = read_buffer();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                ASSERT_EQ(pixel_at(pixels, x, y) != 0, centre_covered(X, Y, x, y)) << x << "," << y;
    }
}

// Drawing never reaches past the back buffer: the front buffer, which lies
// right beside it, keeps its picture whichever of the two is the back one.
TEST_F(CoverageTest, HugeTrianglesNeverWriteOutsideTheBackBuffer) {
    // Close to the largest float, so the distance between -big and big no longer fits and becomes
    // infinite in float arithmetic.
    const float big = 3e38f;
    const Point far[][3] = {
        {{-big, -big}, {big, -big}, {0, big}},
        {{-1e6f, 240}, {1e6f, 239}, {320, 1e6f}},
        {{-32769, -32769}, {99999, -32769}, {-32769, 99999}},
        {{639.99f, 479.99f}, {1e7f, 479.99f}, {639.99f, 1e7f}},
    };
    // Each round swaps the buffers once, so both take a turn as the one drawn into while the other
    // is checked.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        grBufferClear(0xFF00FF00u, 0, 0);  // green, then swapped to the front
        grBufferSwap(0);
        for (const auto& t : far) draw(vertex(t[0].x, t[0].y), vertex(t[1].x, t[1].y), vertex(t[2].x, t[2].y));
        const std::vector<uint16_t> front = read_buffer(GR_BUFFER_FRONTBUFFER);
        for (uint16_t p : front) ASSERT_EQ(p, pack565(0, 63, 0));
    }
}

// A corner tens of decimal orders beyond the guard band (the fuzzer's case,
// about 6.5e32) is clipped away without taking the near corners' places with
// it: the triangle changes no pixel outside its corners' bounds, whichever way
// the far corner lies, and a band that reaches the screen starts along the
// near corners' edge.
TEST_F(CoverageTest, CornerFarBeyondTheGuardBandKeepsTheNearCornersPlaces) {
    const float far = 6.5e32f;
    const Point a = {300, 200}, b = {340, 200};
    const struct {
        Point c;
        bool band;  // whether the band reaches the screen below or above a-b
    } cases[] = {
        {{-far, far}, true}, {{-far, -far}, true}, {{far, far}, true}, {{far, -far}, true},
        {{320, far}, true}, {{320, -far}, true},
        // Slivers along the row of a and b, too thin to cover a pixel centre.
        {{-far, 0.5f}, false}, {{-far, 479.5f}, false}, {{far, 0.5f}, false},
    };
    for (const auto& k : cases) {
        const Point& c = k.c;
        SCOPED_TRACE(::testing::Message() << "far corner " << c.x << "," << c.y);
        grBufferClear(0, 0, 0);
        draw(vertex(a.x, a.y), vertex(b.x, b.y), vertex(c.x, c.y));
        const std::vector<uint16_t> pixels = read_buffer();
        // The corners' bounds, one pixel wider on each side.
        const double x0 = std::floor(std::fmin(a.x, c.x)) - 1, x1 = std::ceil(std::fmax(b.x, c.x)) + 1;
        const double y0 = std::floor(std::fmin(a.y, c.y)) - 1, y1 = std::ceil(std::fmax(a.y, c.y)) + 1;
        int drawn = 0, stray = 0, stray_x = 0, stray_y = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                if (pixel_at(pixels, x, y) == 0) continue;
                ++drawn;
                if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
                if (stray++ == 0) stray_x = x, stray_y = y;
            }
        EXPECT_EQ(stray, 0) << "the first at " << stray_x << "," << stray_y;
        if (k.band) {
            EXPECT_NE(pixel_at(pixels, 320, c.y > a.y ? 201 : 198), 0);
            EXPECT_GT(drawn, 30 * 30);
        }
    }
}

// Two half-transparent triangles that share an edge blend once along it.
TEST_F(CoverageTest, SharedEdgeIsBlendedOnce) {
    // Mixes the new colour with what is already there, so a second layer on the same pixel changes
    // its value.
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA,
                         GR_BLEND_ONE_MINUS_SRC_ALPHA);
    const struct {
        const char* name;
        Point a, b, c, d;  // a square's corners, split along a-c
    } squares[] = {
        {"corners on pixel corners", {10, 10}, {30, 10}, {30, 30}, {10, 30}},
        {"corners on pixel centres", {40.5f, 10.5f}, {60.5f, 10.5f}, {60.5f, 30.5f}, {40.5f, 30.5f}},
        {"sub-pixel corners", {70.3125f, 10.8125f}, {90.0625f, 10.1875f}, {90.4375f, 30.9375f}, {70.5625f, 30.0625f}},
    };
    for (const auto& q : squares) {
        SCOPED_TRACE(q.name);
        grBufferClear(0, 0, 0);
        draw(vertex(q.a.x, q.a.y, 255, 255, 255, 128), vertex(q.b.x, q.b.y, 255, 255, 255, 128),
             vertex(q.c.x, q.c.y, 255, 255, 255, 128));
        // Runs through the shared edge from a to c, while the first triangle ran from c to a. The
        // edge rule must give each centre on it to exactly one of the two.
        draw(vertex(q.c.x, q.c.y, 255, 255, 255, 128), vertex(q.d.x, q.d.y, 255, 255, 255, 128),
             vertex(q.a.x, q.a.y, 255, 255, 255, 128));
        const std::vector<uint16_t> pixels = read_buffer();
        // 255 * 128 / 255 once; twice would give 192.
        int drawn = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint16_t p = pixel_at(pixels, x, y);
                if (p == 0) continue;
                ++drawn;
                // White at alpha 128 over black gives 128. The position is passed along because
                // the expected 565 value depends on it.
                ASSERT_EQ(p, expect565_at(128, 128, 128, x, y)) << x << "," << y;
            }
        // The squares are about 20 pixels wide, so this only makes sure that something of the
        // right size was drawn; skipped black pixels would otherwise hide a missing half.
        EXPECT_GT(drawn, 19 * 19);
    }
}

// Each pixel is covered exactly once by a mesh of jittered triangles of both
// windings: adding 1 per triangle leaves 1 everywhere, no 0 (gap) or 2 (overlap).
TEST_F(CoverageTest, JitteredMeshHasNoGapsOrOverlaps) {
    // Plain adding: each triangle raises the pixels it covers by its own colour, so the final
    // value counts the layers.
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE);
    constexpr int COLS = 21, ROWS = 16;
    Point grid[ROWS + 1][COLS + 1];
    uint32_t seed = 12345;
    auto jitter = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        // The remainder runs from 0 to 320, which gives 0 to 20 pixels before 10 is taken off.
        return static_cast<float>((seed >> 16) % 321) / 16.0f - 10.0f;  // -10 .. +10 in 1/16 steps
    };
    for (int j = 0; j <= ROWS; ++j)
        for (int i = 0; i <= COLS; ++i) {
            // Points on the rim stay put, so the mesh keeps reaching past all four sides of the
            // screen.
            const bool edge = i == 0 || j == 0 || i == COLS || j == ROWS;
            // Cells are 32 pixels wide (672 / 21), and the mesh runs from -16 to 656 across and
            // from -16 to 496 down, so every screen pixel lies within it.
            grid[j][i].x = -16.0f + i * (672.0f / COLS) + (edge ? 0 : jitter());
            grid[j][i].y = -16.0f + j * (512.0f / ROWS) + (edge ? 0 : jitter());
        }
    // 8, 4, 8 is one step of the 5-, 6- and 5-bit channels: 565 value (1, 1, 1).
    const float one = 8;
    for (int j = 0; j < ROWS; ++j)
        for (int i = 0; i < COLS; ++i) {
            const Point& a = grid[j][i];
            const Point& b = grid[j][i + 1];
            const Point& c = grid[j + 1][i + 1];
            const Point& d = grid[j + 1][i];
            auto v = [one](const Point& p) { return vertex(p.x, p.y, one, 4, one, 255); };
            // The diagonal changes direction from cell to cell like a chessboard, so shared edges
            // of both slants are tested.
            if ((i + j) % 2 == 0) {
                draw(v(a), v(b), v(c));
                draw(v(a), v(d), v(c));  // the other winding
            } else {
                draw(v(a), v(b), v(d));
                draw(v(b), v(c), v(d));
            }
        }
    // A fan of thin slivers around one centre.
    const float cx = 320.3f, cy = 240.7f;
    constexpr int SPOKES = 720;
    // Moves the finished mesh to the front buffer, so the fan can be drawn in the back buffer and
    // both be read at the end.
    grBufferSwap(0);
    grBufferClear(0, 0, 0);
    for (int k = 0; k < SPOKES; ++k) {
        const double a0 = 2 * std::numbers::pi * k / SPOKES,
                     a1 = 2 * std::numbers::pi * (k + 1) / SPOKES;
        // Outer points are rounded down to 1/16 pixel. One sliver's second point is computed like
        // the next one's first, so neighbours share exactly the same edge, and the last sliver
        // closes the circle at the first.
        const float x0 = static_cast<float>(std::floor((cx + 200 * std::cos(a0)) * 16) / 16);
        const float y0 = static_cast<float>(std::floor((cy + 200 * std::sin(a0)) * 16) / 16);
        const float x1 = static_cast<float>(std::floor((cx + 200 * std::cos(a1)) * 16) / 16);
        const float y1 = static_cast<float>(std::floor((cy + 200 * std::sin(a1)) * 16) / 16);
        draw(vertex(cx, cy, one, 4, one), vertex(x0, y0, one, 4, one), vertex(x1, y1, one, 4, one));
    }
    const std::vector<uint16_t> mesh = read_buffer(GR_BUFFER_FRONTBUFFER);
    const std::vector<uint16_t> fan = read_buffer(GR_BUFFER_BACKBUFFER);
    const uint16_t single = pack565(1, 1, 1);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(pixel_at(mesh, x, y), single) << "mesh at " << x << "," << y;
            const uint16_t p = pixel_at(fan, x, y);
            // An overlap would show as 2 or more steps, so this holds for every pixel, near the
            // rim as well.
            ASSERT_TRUE(p == 0 || p == single) << "fan overlap at " << x << "," << y;
            const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Rounding and the straight outer edges move the rim by far less than a pixel. A
            // margin of 1 on either side of radius 200 therefore leaves only pixels that are
            // surely inside or surely outside.
            if (r < 199) {
                ASSERT_EQ(p, single) << "fan gap at " << x << "," << y;
            }
            if (r > 201) {
                ASSERT_EQ(p, 0) << "fan outside at " << x << "," << y;
            }
        }
}

}  // namespace
