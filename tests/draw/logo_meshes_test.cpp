// The logo's letter meshes: their fixed counts and extents, sound triangles,
// and the letters' shapes seen through points that must or must not be covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "draw/shapes.h"

namespace {

// Measures three letter meshes directly from their vertex and index arrays, with nothing drawn. A
// table holds the expected counts and half-width of each letter, and the first two tests loop over
// it. Both the overlap test and the shape test go through the point-in-triangle count, which rests
// on a signed-area helper. A changed mesh therefore needs its table row, and perhaps the probe
// points, changed with it.
struct Letter {
    const char* name;
    const Mesh2D* mesh;
    uint32_t vertices;
    uint32_t triangles;
    float half_width;
};

const Letter LETTERS[] = {{"K", &logo_mesh_k, 65, 65, 0.513f},
                          {"O", &logo_mesh_o, 50, 47, 0.664f},
                          {"L", &logo_mesh_l, 67, 67, 0.660f}};

// Gives twice the signed area of triangle abc, so the sign tells on which side of line ab point c
// lies. Only x and y are read, which lets callers pass a two-float point. Differences are taken in
// double to keep small areas accurate.
double cross(const float* a, const float* b, const float* c) {
    return (double(b[0]) - a[0]) * (double(c[1]) - a[1]) - (double(b[1]) - a[1]) * (double(c[0]) - a[0]);
}

// How many of the mesh's triangles contain the point.
int coverage(const Mesh2D& m, float x, float y) {
    const float p[2] = {x, y};
    int count = 0;
    for (uint32_t t = 0; t < m.triangle_count; ++t) {
        // Indices count vertices, and each vertex takes three floats: index 5 starts at float 15.
        const float* a = m.vertices + 3 * m.indices[3 * t];
        const float* b = m.vertices + 3 * m.indices[3 * t + 1];
        const float* c = m.vertices + 3 * m.indices[3 * t + 2];
        const double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
        // Either winding is accepted, since all three signs need only agree. Zero counts as
        // inside, so a point on an edge shared by two triangles is counted twice.
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) ++count;
    }
    return count;
}

TEST(LogoMeshes, CountsExtentsAndIndices) {
    for (const Letter& l : LETTERS) {
        const Mesh2D& m = *l.mesh;
        EXPECT_EQ(m.triangle_count, l.triangles) << l.name;
        uint32_t largest = 0;
        std::set<uint32_t> used;
        for (uint32_t i = 0; i < 3 * m.triangle_count; ++i) {
            largest = std::max(largest, m.indices[i]);
            used.insert(m.indices[i]);
        }
        // The vertex count is one more than the largest index; none is unused.
        EXPECT_EQ(largest + 1, l.vertices) << l.name;
        EXPECT_EQ(used.size(), l.vertices) << l.name;

        float lo_x = 1e9f, hi_x = -1e9f, lo_y = 1e9f, hi_y = -1e9f;
        // The bound comes from the table, not from the indices just scanned.
        for (uint32_t v = 0; v < l.vertices; ++v) {
            const float* p = m.vertices + 3 * v;
            lo_x = std::min(lo_x, p[0]);
            hi_x = std::max(hi_x, p[0]);
            lo_y = std::min(lo_y, p[1]);
            hi_y = std::max(hi_y, p[1]);
            EXPECT_EQ(p[2], 0.0f) << l.name << " vertex " << v;
        }
        // Two units high and centred on x = 0, filling the letter's width.
        EXPECT_EQ(lo_y, -1.0f) << l.name;
        EXPECT_EQ(hi_y, 1.0f) << l.name;
        // The limit is strict outward and loose inward: for K the right edge must lie between
        // about 0.51299 and 0.513.
        EXPECT_LE(hi_x, l.half_width) << l.name;
        EXPECT_GE(lo_x, -l.half_width) << l.name;
        EXPECT_NEAR(hi_x, l.half_width, 1e-5) << l.name;
        EXPECT_NEAR(lo_x, -l.half_width, 1e-5) << l.name;
    }
}

TEST(LogoMeshes, TrianglesHaveAreaAndNeverOverlap) {
    for (const Letter& l : LETTERS) {
        const Mesh2D& m = *l.mesh;
        double total = 0;
        for (uint32_t t = 0; t < m.triangle_count; ++t) {
            // The absolute value makes the area independent of winding; halving turns the cross
            // product into an area.
            const double area = std::fabs(cross(m.vertices + 3 * m.indices[3 * t],
                                                m.vertices + 3 * m.indices[3 * t + 1],
                                                m.vertices + 3 * m.indices[3 * t + 2])) / 2;
            EXPECT_GT(area, 1e-4) << l.name << " triangle " << t;
            total += area;
        }
        // Overlaps would show as double blending when the title fades: away
        // from the edges every point is covered at most once.
        int covered = 0;
        for (int j = 0; j < 200; ++j)
            for (int i = 0; i < 150; ++i) {
                // Samples sit at cell centres, nudged by a tiny uneven offset to keep them off
                // edges, where a shared edge would count twice and look like an overlap.
                const float x = -l.half_width + 2 * l.half_width * (i + 0.5f) / 150 + 1.3e-6f;
                const float y = -1 + 2 * (j + 0.5f) / 200 + 0.7e-6f;
                const int n = coverage(m, x, y);
                EXPECT_LE(n, 1) << l.name << " at " << x << ", " << y;
                // Adds the count rather than one per point, so an overlap would raise this sum and
                // the total area alike; the check above is what exposes it.
                covered += n;
            }
        // And the sampled area agrees with the triangles' area.
        const double sampled = covered * (2.0 * l.half_width * 2.0) / (150 * 200);
        EXPECT_NEAR(sampled, total, 0.02 * total) << l.name;
    }
}

// Points in letter coordinates (x within the half-width, y from -1 to 1).
TEST(LogoMeshes, LettersCoverTheirStrokesAndLeaveTheirCounters) {
    struct Probe {
        const Mesh2D* mesh;
        const char* where;
        float x, y;
        bool covered;
    };
    const Probe probes[] = {
        {&logo_mesh_k, "stem, low", -0.36f, -0.8f, true},
        {&logo_mesh_k, "stem, high", -0.02f, 0.8f, true},
        {&logo_mesh_k, "arm near its end", 0.36f, 0.85f, true},
        {&logo_mesh_k, "leg near its end", 0.33f, -0.85f, true},
        {&logo_mesh_k, "junction", -0.12f, -0.1f, true},
        {&logo_mesh_k, "between stem and arm", 0.15f, 0.75f, false},
        {&logo_mesh_k, "between arm and leg", 0.4f, 0.0f, false},
        {&logo_mesh_k, "left of the stem's top", -0.45f, 0.9f, false},
        {&logo_mesh_o, "centre", 0.0f, 0.0f, false},
        {&logo_mesh_o, "counter, high", 0.1f, 0.5f, false},
        {&logo_mesh_o, "counter, low", -0.1f, -0.5f, false},
        {&logo_mesh_o, "left side", -0.4f, 0.0f, true},
        {&logo_mesh_o, "right side", 0.4f, 0.0f, true},
        {&logo_mesh_o, "right of the leaning side", 0.55f, 0.0f, false},
        {&logo_mesh_o, "top", 0.15f, 0.9f, true},
        {&logo_mesh_o, "bottom", -0.15f, -0.9f, true},
        {&logo_mesh_o, "outside a rounded corner", 0.62f, 0.98f, false},
        {&logo_mesh_l, "stem, high", -0.1f, 0.8f, true},
        {&logo_mesh_l, "stem, low", -0.45f, -0.4f, true},
        {&logo_mesh_l, "foot", 0.2f, -0.85f, true},
        {&logo_mesh_l, "foot's end", 0.5f, -0.85f, true},
        {&logo_mesh_l, "above the foot", 0.2f, 0.0f, false},
        {&logo_mesh_l, "upper right", 0.5f, 0.8f, false},
    };
    // Tests for more than zero, not exactly one, because a probe may fall on an edge shared by two
    // triangles.
    for (const Probe& p : probes)
        EXPECT_EQ(coverage(*p.mesh, p.x, p.y) > 0, p.covered) << p.where << " (" << p.x << ", " << p.y << ")";
}

}  // namespace
