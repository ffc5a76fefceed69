// One cell of the circular board as a curved band of two triangles
// (shapes.h: draw_ring_segment), placed by the board's rotation and fly-in.
#include <cmath>
#include <cstdint>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game_state.h"

void draw_ring_segment(RenderList* list, int lane, int column, float red, float green, float blue,
                       int widen, float alpha, float zoom, float rim) {
    // The band is kept round by H / W; a window without area has no picture.
    if (game.width <= 0 || game.height <= 0) return;

    // 30 degrees per column; 64-bit so that any column the marker passes fits.
    const int64_t d0 = static_cast<int64_t>(column) * 360 / 12;
    const int64_t d1 = (static_cast<int64_t>(column) + 1) * 360 / 12;
    // pi is 3.1415 here, as in the rules that count the columns.
    const double to_radians = static_cast<double>(0.0055555557f) * 3.1415;
    double a0 = d0 * to_radians - game.distance;
    double a1 = d1 * to_radians - game.distance;

    // Fly-in: at the start of a run the board lies far out and turned.
    const double u = 1.0 - ease_curve(static_cast<float>((1.0 - 0.3 * (zoom - 1.0)) * game.intro));
    a0 += 2.0 * u;
    a1 += 2.0 * u;

    const double thickness = 0.1 * zoom;
    const double centre = (2 - lane) * 0.25 + 0.2;
    double inner = centre - thickness * 0.5;
    double outer = centre + thickness * 0.5;
    if (rim != 1.0f) {
        outer = centre - thickness * 0.5;
        inner = centre - 0.65 * thickness * rim;
    }
    inner += 12.0 * u;
    outer += 12.0 * u;
    if (widen) {
        inner -= 0.03;
        outer += 0.03;
    }
    if (inner < 0.0) inner = 0.0;
    if (outer < 0.0) outer = 0.0;
    if (inner == 0.0 && outer == 0.0) return;
    inner *= 1.8;
    outer *= 1.8;

    // Angle 0 points up and angles turn clockwise; the centre sits 0.3 up.
    const double aspect = static_cast<double>(game.height) / game.width;
    auto px = [aspect](double r, double a) { return static_cast<float>(r * std::sin(a) * aspect); };
    auto py = [](double r, double a) { return static_cast<float>(r * std::cos(a) + 0.3); };
    const float i0x = px(inner, a0), i0y = py(inner, a0);
    const float i1x = px(inner, a1), i1y = py(inner, a1);
    const float o0x = px(outer, a0), o0y = py(outer, a0);
    const float o1x = px(outer, a1), o1y = py(outer, a1);
    render_list_triangle(list, red, green, blue, alpha, i0x, i0y, i1x, i1y, o0x, o0y);
    render_list_triangle(list, red, green, blue, alpha, i1x, i1y, o0x, o0y, o1x, o1y);
}
