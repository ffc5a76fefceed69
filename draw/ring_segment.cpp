// One cell of the circular board as a curved band of two triangles
// (shapes.h: draw_ring_segment), placed by the board's rotation and fly-in.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game_state.h"

namespace {

struct Turn {
    double sin, cos;
};

// The board's cells share their column edges: both bands of a cell and all
// three rings of a column sit on the same two angles, and every edge is the
// next column's first. The sine and cosine of each angle are kept here, keyed
// by the angle's exact bits, so a frame works out about a dozen of them instead
// of hundreds, and the values are the very ones the library returns.
constexpr int TURN_SLOTS = 64;

struct TurnCache {
    uint64_t key[TURN_SLOTS];
    Turn value[TURN_SLOTS];
    bool used[TURN_SLOTS];
};

TurnCache turn_cache;

Turn turn_of(double angle) {
    uint64_t bits;
    std::memcpy(&bits, &angle, sizeof bits);
    const uint64_t mixed = bits * 0x9E3779B97F4A7C15u;
    const int slot = static_cast<int>(mixed >> 58);   // top six bits: 0..63
    if (turn_cache.used[slot] && turn_cache.key[slot] == bits) return turn_cache.value[slot];
    const Turn t = {std::sin(angle), std::cos(angle)};
    turn_cache.key[slot] = bits;
    turn_cache.value[slot] = t;
    turn_cache.used[slot] = true;
    return t;
}

// How far out the fly-in holds the board; every segment of a frame asks with
// the same zoom and intro blend, so the last answer is kept.
struct FlyIn {
    bool known;
    float zoom, intro;
    double u;
};

FlyIn fly_in_last;

double fly_in(float zoom, float intro) {
    FlyIn& f = fly_in_last;
    // Compared by bits, so that any input, NaN too, gets its own answer.
    if (!f.known || std::memcmp(&f.zoom, &zoom, sizeof zoom) != 0 ||
        std::memcmp(&f.intro, &intro, sizeof intro) != 0) {
        f.u = 1.0 - ease_curve(static_cast<float>((1.0 - 0.3 * (zoom - 1.0)) * intro));
        f.zoom = zoom;
        f.intro = intro;
        f.known = true;
    }
    return f.u;
}

}  // namespace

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
    const double u = fly_in(zoom, game.intro);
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
    const Turn t0 = turn_of(a0);
    const Turn t1 = turn_of(a1);
    auto px = [aspect](double r, const Turn& t) { return static_cast<float>(r * t.sin * aspect); };
    auto py = [](double r, const Turn& t) { return static_cast<float>(r * t.cos + 0.3); };
    const float i0x = px(inner, t0), i0y = py(inner, t0);
    const float i1x = px(inner, t1), i1y = py(inner, t1);
    const float o0x = px(outer, t0), o0y = py(outer, t0);
    const float o1x = px(outer, t1), o1y = py(outer, t1);
    ColoredTriangle* out = render_list_add_triangles(list, 2);
    out[0] = ColoredTriangle{red, green, blue, alpha, i0x, i0y, i1x, i1y, o0x, o0y};
    out[1] = ColoredTriangle{red, green, blue, alpha, i1x, i1y, o0x, o0y, o1x, o1y};
}
