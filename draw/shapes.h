// Shape helpers: the game's colours, the board's fly-in curve, ring segments of
// the board and the logo meshes, all turned into render-list triangles.
// draw_ring_segment and draw_mesh read the window size, the frame time, the
// board rotation and the intro blend from the game's state record.
#pragma once

#include <cstdint>

struct RenderList;

// A 2D triangle mesh; the vertex count is one more than the largest index.
struct Mesh2D {
    const float* vertices;     // x, y, z per vertex; z is 0 and ignored
    const uint32_t* indices;   // three per triangle
    uint32_t triangle_count;
};

struct Rgb {
    float red, green, blue;
};

// The three letters of the title logo.
extern const Mesh2D logo_mesh_k;
extern const Mesh2D logo_mesh_o;
extern const Mesh2D logo_mesh_l;

// Hue 1 is a full turn.
Rgb hsv_to_rgb(float hue, float saturation, float value);

// 0 at 0, 1 at 1 with zero slope, a slight overshoot between.
double ease_curve(float x);

// One cell of the board (or the marker) as a curved band of two triangles.
void draw_ring_segment(RenderList* list, int lane, int column, float red, float green, float blue,
                       int widen, float alpha, float zoom, float rim);

// One triangle per mesh triangle, brightening along the triangle order.
void draw_mesh(RenderList* list, float red, float green, float blue, float alpha, float x, float y,
               float scale, const Mesh2D* mesh);
