// The shape helpers: colours, the fly-in curve, ring segments of the board
// and meshes, read back from the render list they append to.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game_state.h"
#include "host/headless/record.h"

namespace {

TEST(HsvToRgb, SectorsAndGreys) {
    struct Case {
        float h, s, v;
        Rgb rgb;
    };
    const Case cases[] = {
        {0.3f, 0.0f, 0.7f, {0.7f, 0.7f, 0.7f}},   // no saturation: grey at any hue
        {0.9f, -0.0f, 0.2f, {0.2f, 0.2f, 0.2f}},
        {0.0f, 0.6f, 0.8f, {0.8f, 0.32f, 0.32f}},  // hue 0 and 1 are both red
        {1.0f, 0.6f, 0.8f, {0.8f, 0.32f, 0.32f}},
        {0.5f, 1.0f, 1.0f, {0.0f, 1.0f, 1.0f}},
        {0.25f, 1.0f, 1.0f, {0.5f, 1.0f, 0.0f}},   // sector 1
        {0.4f, 1.0f, 1.0f, {0.0f, 1.0f, 0.4f}},    // sector 2
        {0.75f, 1.0f, 1.0f, {0.5f, 0.0f, 1.0f}},   // sector 4
        {0.9f, 1.0f, 1.0f, {1.0f, 0.0f, 0.6f}},    // sector 5
        {0.1f, 0.5f, 1.0f, {1.0f, 0.8f, 0.5f}},    // sector 0
        {2.25f, 1.0f, 1.0f, {0.5f, 1.0f, 0.0f}},   // beyond one turn: the sector wraps
        {1e10f, 1.0f, 1.0f, {1.0f, 0.0f, 0.0f}},   // far beyond: still a colour
        // A board turned backwards hands in negative hues: the sector keeps the
        // remainder's sign, so these fall to the first sector's layout.
        {-0.25f, 1.0f, 1.0f, {1.0f, -0.5f, 0.0f}},
        {-1.75f, 1.0f, 0.5f, {0.5f, -0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        const Rgb rgb = hsv_to_rgb(c.h, c.s, c.v);
        EXPECT_NEAR(rgb.red, c.rgb.red, 1e-5) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(rgb.green, c.rgb.green, 1e-5) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(rgb.blue, c.rgb.blue, 1e-5) << c.h << " " << c.s << " " << c.v;
    }
    // A hue that is not a number takes the first sector: red is the value.
    EXPECT_EQ(hsv_to_rgb(NAN, 0.5f, 0.6f).red, 0.6f);
    EXPECT_EQ(hsv_to_rgb(INFINITY, 0.5f, 0.6f).red, 0.6f);
}

TEST(EaseCurve, EndsExactlyAndOvershootsBetween) {
    EXPECT_EQ(ease_curve(0.0f), 0.0);
    EXPECT_EQ(ease_curve(1.0f), 1.0);
    const double samples[][2] = {{0.25, 0.6484}, {0.5, 0.9375}, {7.0 / 9, 1.0082}, {1.15, 1.0163}};
    for (const auto& s : samples) EXPECT_NEAR(ease_curve(float(s[0])), s[1], 1e-4) << s[0];
    EXPECT_LT(ease_curve(0.7f), ease_curve(float(7.0 / 9)));
    EXPECT_LT(ease_curve(0.85f), ease_curve(float(7.0 / 9)));
}

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_reset(RECORD_NONE, 0);
        saved = game;
        game.width = 960;
        game.height = 540;
        game.intro = 1.0f;
        game.distance = 0.0f;
        game.now = 0;
        list = render_list_create(960, 540);
    }
    void TearDown() override {
        render_list_destroy(list);
        game = saved;
    }

    struct Polar {
        double r, a;
    };
    // Back from the list's coordinates to the board: radius and clockwise angle.
    Polar polar(float x, float y) const {
        const double bx = x * double(game.width) / game.height;
        const double by = y - 0.3;
        return {std::hypot(bx, by), std::atan2(bx, by)};
    }

    GameState saved;
    RenderList* list = nullptr;
};

// Intro 1 and zoom 1: no fly-in; lane 0 spans 0.65..0.75 before the factor 1.8.
TEST_F(ShapeTest, RingSegmentAtRestIsTheCellBand) {
    draw_ring_segment(list, 0, 0, 0.1f, 0.2f, 0.3f, 0, 0.4f, 1.0f, 1.0f);
    ASSERT_EQ(list->triangle_count, 2);
    const ColoredTriangle& t0 = list->triangles[0];
    const ColoredTriangle& t1 = list->triangles[1];
    EXPECT_EQ(t0.red, 0.1f);
    EXPECT_EQ(t0.green, 0.2f);
    EXPECT_EQ(t0.blue, 0.3f);
    EXPECT_EQ(t0.alpha, 0.4f);
    EXPECT_EQ(t1.alpha, 0.4f);

    const double a1 = 30 * double(0.0055555557f) * 3.1415;
    // (i0, i1, o0) then (i1, o0, o1).
    const Polar i0 = polar(t0.x0, t0.y0), i1 = polar(t0.x1, t0.y1), o0 = polar(t0.x2, t0.y2);
    const Polar o1 = polar(t1.x2, t1.y2);
    EXPECT_NEAR(i0.r, 1.17, 1e-6);
    EXPECT_NEAR(i1.r, 1.17, 1e-6);
    EXPECT_NEAR(o0.r, 1.35, 1e-6);
    EXPECT_NEAR(o1.r, 1.35, 1e-6);
    EXPECT_NEAR(i0.a, 0, 1e-6);
    EXPECT_NEAR(o0.a, 0, 1e-6);
    EXPECT_NEAR(i1.a, a1, 1e-6);
    EXPECT_NEAR(o1.a, a1, 1e-6);
    EXPECT_EQ(t1.x0, t0.x1);
    EXPECT_EQ(t1.y1, t0.y2);
    // Angle 0 points straight up from the board's centre 0.3 above the middle.
    EXPECT_NEAR(t0.x0, 0, 1e-7);
    EXPECT_NEAR(t0.y0, 1.47, 1e-6);
}

TEST_F(ShapeTest, RingSegmentRadiiByLaneRimZoomAndWidening) {
    struct Case {
        int lane, column, widen;
        float zoom, rim, distance;
        double inner, outer, start;  // radii after the factor 1.8, first angle
    };
    const double col = 30 * double(0.0055555557f) * 3.1415;
    const Case cases[] = {
        {1, 0, 0, 1, 1, 0, 0.40 * 1.8, 0.50 * 1.8, 0},
        {2, 3, 0, 1, 1, 0, 0.15 * 1.8, 0.25 * 1.8, 3 * col},
        {0, 1, 1, 1, 1, 0, 0.62 * 1.8, 0.78 * 1.8, col},              // widened by 0.03 each way
        {1, 0, 0, 1, 1.2f, 0, (0.45 - 0.078) * 1.8, (0.45 - 0.05) * 1.8, 0},  // the rim
        // Zoom 2 thickens the band; at intro 1 the fly-in then sits at
        // ease(0.7) = 1.0045: radii 12 x 0.0045 and angles 2 x 0.0045 back.
        {0, 0, 0, 2, 1, 0, (0.60 - 0.054) * 1.8, (0.80 - 0.054) * 1.8, -0.009},
        {1, 0, 0, 2, 1.2f, 0, (0.45 - 0.156 - 0.054) * 1.8, (0.45 - 0.1 - 0.054) * 1.8, -0.009},
        {0, 2, 0, 1, 1, 0.5f, 1.17, 1.35, 2 * col - 0.5},             // the board has turned
        {0, 14, 0, 1, 1, 0, 1.17, 1.35, 14 * col},                    // c + 12 is c again
    };
    for (const Case& c : cases) {
        list->triangle_count = 0;
        game.distance = c.distance;
        draw_ring_segment(list, c.lane, c.column, 1, 1, 1, c.widen, 1, c.zoom, c.rim);
        ASSERT_EQ(list->triangle_count, 2) << c.lane << " " << c.column;
        const ColoredTriangle& t = list->triangles[0];
        const Polar i0 = polar(t.x0, t.y0), o0 = polar(t.x2, t.y2);
        EXPECT_NEAR(i0.r, c.inner, 1e-5) << c.lane << " " << c.column << " " << c.rim;
        EXPECT_NEAR(o0.r, c.outer, 1e-5) << c.lane << " " << c.column << " " << c.rim;
        EXPECT_NEAR(std::remainder(i0.a - c.start, 2 * 3.14159265358979), 0, 1e-5) << c.column;
    }
    // Column 14 lies where column 2 does, to within pi being taken as 3.1415.
    list->triangle_count = 0;
    draw_ring_segment(list, 0, 2, 1, 1, 1, 0, 1, 1, 1);
    draw_ring_segment(list, 0, 14, 1, 1, 1, 0, 1, 1, 1);
    EXPECT_NEAR(list->triangles[0].x0, list->triangles[2].x0, 1e-3);
    EXPECT_NEAR(list->triangles[0].y0, list->triangles[2].y0, 1e-3);
}

TEST_F(ShapeTest, RingSegmentFliesInFromFarOutsideAtIntroZero) {
    game.intro = 0.0f;
    for (int lane = 0; lane < 3; ++lane)
        for (int column = 0; column < 12; ++column)
            draw_ring_segment(list, lane, column, 1, 1, 1, 1, 1, 1.0f, 1.2f);
    ASSERT_EQ(list->triangle_count, 72);
    for (int i = 0; i < list->triangle_count; ++i) {
        const ColoredTriangle& t = list->triangles[i];
        for (const Polar p : {polar(t.x0, t.y0), polar(t.x1, t.y1), polar(t.x2, t.y2)})
            EXPECT_GT(p.r, 21.0) << i;
    }
    // Halfway the board is on its way: between rest and far out.
    list->triangle_count = 0;
    game.intro = 0.5f;
    draw_ring_segment(list, 0, 0, 1, 1, 1, 0, 1, 1, 1);
    const double r = polar(list->triangles[0].x0, list->triangles[0].y0).r;
    EXPECT_NEAR(r, (0.65 + 12 * (1 - 0.9375)) * 1.8, 1e-5);
}

// Zoom 0.5 at intro 1 overshoots the fly-in, ease(1.15) = 1.0163125, which
// pulls every radius in by 12 x 0.0163125 = 0.19575.
TEST_F(ShapeTest, RingSegmentClampsToAWedgeOrDrawsNothing) {
    // Lane 2 widened: the inner radius 0.175 - 0.19575 - 0.03 clamps to the centre.
    draw_ring_segment(list, 2, 0, 1, 1, 1, 1, 1, 0.5f, 1.0f);
    ASSERT_EQ(list->triangle_count, 2);
    const ColoredTriangle& t = list->triangles[0];
    EXPECT_EQ(t.x0, 0.0f);
    EXPECT_FLOAT_EQ(t.y0, 0.3f);
    EXPECT_EQ(t.x1, 0.0f);
    EXPECT_FLOAT_EQ(t.y1, 0.3f);  // the first triangle has no area
    EXPECT_NEAR(polar(t.x2, t.y2).r, (0.225 - 0.19575 + 0.03) * 1.8, 1e-5);

    // A rim whose radii both fall below 0 has no band at all.
    list->triangle_count = 0;
    draw_ring_segment(list, 2, 0, 1, 1, 1, 0, 1, 0.5f, 1.2f);
    EXPECT_EQ(list->triangle_count, 0);
}

// A minimised window: H / W and W / H have no value, so nothing is queued.
TEST_F(ShapeTest, NothingIsQueuedForAWindowWithoutArea) {
    const float vertices[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t indices[] = {0, 1, 2};
    const Mesh2D mesh = {vertices, indices, 1};
    const int sizes[][2] = {{0, 0}, {960, 0}, {0, 540}};
    for (const auto& size : sizes) {
        game.width = size[0];
        game.height = size[1];
        draw_ring_segment(list, 1, 3, 1, 1, 1, 0, 1, 1, 1);
        draw_mesh(list, 1, 1, 1, 1, 0, 0, 0.3f, &mesh);
        EXPECT_EQ(list->triangle_count, 0) << size[0] << "x" << size[1];
    }
}

TEST_F(ShapeTest, RingSegmentTakesAnyColumnTheMarkerPasses) {
    draw_ring_segment(list, 1, INT_MAX - 1, 1, 1, 1, 0, 1, 1, 1);
    ASSERT_EQ(list->triangle_count, 2);
    for (float v : {list->triangles[0].x0, list->triangles[0].y0, list->triangles[1].x2,
                    list->triangles[1].y2})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(polar(list->triangles[0].x0, list->triangles[0].y0).r, 0.4 * 1.8, 1e-4);
}

// 70 triangles in a row, so the brightening along the order can be followed.
struct StripMesh {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
    Mesh2D mesh;
    StripMesh() {
        for (int i = 0; i < 72; ++i) vertices.insert(vertices.end(), {float(i % 2), float(i / 2) - 18, 0});
        for (uint32_t t = 0; t < 70; ++t) indices.insert(indices.end(), {t, t + 1, t + 2});
        mesh = {vertices.data(), indices.data(), 70};
    }
};

TEST_F(ShapeTest, MeshColourRisesAlongTheTrianglesAndCapsAtOne) {
    StripMesh strip;
    draw_mesh(list, 0.5f, 0.25f, 0.0f, 0.6f, 0, 0, 0.3f, &strip.mesh);
    ASSERT_EQ(list->triangle_count, 70);
    const ColoredTriangle* t = list->triangles;
    EXPECT_NEAR(t[0].red, 0.5 * 1.012, 1e-6);      // pulse 1.012 at time 0
    EXPECT_NEAR(t[57].red, 0.9987, 1e-4);          // the 58th
    EXPECT_EQ(t[58].red, 1.0f);                    // the 59th and every later one
    EXPECT_EQ(t[69].red, 1.0f);
    EXPECT_NEAR(t[69].green, 0.25 * std::pow(1.012, 70), 1e-4);
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(t[i].blue, 0.0f);
        EXPECT_EQ(t[i].alpha, 0.6f);
        if (i) {
            EXPECT_GE(t[i].green, t[i - 1].green);
        }
    }

    // The pulse swings with the frame time: 1.017 at a quarter turn of the sine.
    list->triangle_count = 0;
    game.now = 1571;
    draw_mesh(list, 0.5f, 0.5f, 0.5f, 1, 0, 0, 0.3f, &strip.mesh);
    EXPECT_NEAR(list->triangles[0].red, 0.5 * 1.017, 1e-5);

    list->triangle_count = 0;
    draw_mesh(list, 0, 0, 0, 1, 0, 0, 0.3f, &strip.mesh);
    for (int i = 0; i < list->triangle_count; ++i) EXPECT_EQ(list->triangles[i].red, 0.0f);
}

// A letter 2 units high at scale 0.3 on 960 x 540 stands 0.64 high: 172.8 pixels.
TEST_F(ShapeTest, MeshScalesWithTheWindowWidth) {
    const float vertices[] = {-0.5f, -1, 0, 0.5f, -1, 0, 0, 1, 7};
    const uint32_t indices[] = {0, 1, 2};
    const Mesh2D mesh = {vertices, indices, 1};
    struct Case {
        int width, height;
        float x, y, scale;
    };
    const Case cases[] = {{960, 540, 0, 0, 0.3f}, {960, 540, -0.35f, 0.2f, 0.3f}, {1280, 1024, 0.1f, -0.5f, 0.39f}};
    for (const Case& c : cases) {
        list->triangle_count = 0;
        game.width = c.width;
        game.height = c.height;
        draw_mesh(list, 1, 1, 1, 1, c.x, c.y, c.scale, &mesh);
        const ColoredTriangle& t = list->triangles[0];
        const double sy = double(c.width) / c.height * c.scale * 0.6;
        EXPECT_NEAR(t.x0, c.x - 0.5 * c.scale, 1e-6);
        EXPECT_NEAR(t.x1, c.x + 0.5 * c.scale, 1e-6);
        EXPECT_NEAR(t.x2, c.x, 1e-6);
        EXPECT_NEAR(t.y0, c.y - sy, 1e-6);
        EXPECT_NEAR(t.y2, c.y + sy, 1e-6);  // z is ignored
        // On screen a mesh unit along y is 0.6 of one along x, whatever the window.
        EXPECT_NEAR((t.y2 - t.y0) * c.height / ((t.x1 - t.x0) * c.width), 2 * 0.6, 1e-5);
    }
    game.width = 960;
    game.height = 540;
    list->triangle_count = 0;
    draw_mesh(list, 1, 1, 1, 1, 0, 0, 0.3f, &mesh);
    EXPECT_NEAR((list->triangles[0].y2 - list->triangles[0].y0) * 540 / 2, 172.8, 1e-3);
}

}  // namespace
