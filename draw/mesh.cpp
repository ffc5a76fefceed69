// A logo letter drawn as render-list triangles (shapes.h: draw_mesh), with a
// brightness that pulses over time and rises along the triangle order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game_state.h"

namespace {

// Letters this size or smaller take the quick way below; anything larger is
// drawn triangle by triangle.
constexpr uint32_t MAX_QUICK_TRIANGLES = 128;

// The brightening along a letter: each triangle's colour is the last one times
// the pulse, capped at 1, so it is a chain that cannot be cut short. The title
// draws every letter's glow and the letter itself from the same colour in the
// same frame, and the shadows all from black, so the chains that were worked
// out are kept, keyed by the exact bits of what they start from.
struct ColourRun {
    uint32_t start[3];
    uint64_t pulse;
    uint32_t length;
    float colour[MAX_QUICK_TRIANGLES][3];
};

constexpr int COLOUR_RUNS = 8;

struct ColourRuns {
    ColourRun run[COLOUR_RUNS];
    int next;   // the one to write over next
} colour_runs;

uint32_t bits_of(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

const ColourRun* colour_run(float red, float green, float blue, double pulse, uint32_t length) {
    uint64_t pulse_bits;
    std::memcpy(&pulse_bits, &pulse, sizeof pulse_bits);
    const uint32_t start[3] = {bits_of(red), bits_of(green), bits_of(blue)};
    for (const ColourRun& r : colour_runs.run) {
        if (r.length >= length && r.pulse == pulse_bits && r.start[0] == start[0] && r.start[1] == start[1] &&
            r.start[2] == start[2])
            return &r;
    }
    ColourRun& r = colour_runs.run[colour_runs.next];
    colour_runs.next = (colour_runs.next + 1) % COLOUR_RUNS;
    for (uint32_t t = 0; t < length; ++t) {
        red = static_cast<float>(std::min(1.0, red * pulse));
        green = static_cast<float>(std::min(1.0, green * pulse));
        blue = static_cast<float>(std::min(1.0, blue * pulse));
        r.colour[t][0] = red;
        r.colour[t][1] = green;
        r.colour[t][2] = blue;
    }
    std::memcpy(r.start, start, sizeof start);
    r.pulse = pulse_bits;
    r.length = length;
    return &r;
}

// The pulse is the same for every letter of a frame: worked out once a tick.
struct PulseAt {
    bool known;
    int32_t now;
    double pulse;
} pulse_last;

double pulse_at(int32_t now) {
    if (!pulse_last.known || pulse_last.now != now) {
        pulse_last.pulse = 1.012 + 0.005 * std::sin(0.001 * now);
        pulse_last.now = now;
        pulse_last.known = true;
    }
    return pulse_last.pulse;
}

// Where a mesh vertex lands: (x + vx sx, y + vy sy), each rounded to single
// precision.
struct Placement {
    double x, y, sx, sy;
};

#if defined(__SSE2_MATH__) && (defined(__GNUC__) || defined(__clang__))
// Where doubles are done in SSE registers both coordinates go as one pair,
// which rounds exactly as the two apart.
typedef double DoublePair __attribute__((vector_size(16)));
typedef float FloatPair __attribute__((vector_size(8)));

inline void place(const Placement& p, const float* vertex, float* out) {
    const DoublePair origin = {p.x, p.y}, scale = {p.sx, p.sy};
    const DoublePair v = {vertex[0], vertex[1]};
    const FloatPair at = __builtin_convertvector(origin + v * scale, FloatPair);
    std::memcpy(out, &at, sizeof at);
}
#else
inline void place(const Placement& p, const float* vertex, float* out) {
    out[0] = static_cast<float>(p.x + vertex[0] * p.sx);
    out[1] = static_cast<float>(p.y + vertex[1] * p.sy);
}
#endif

// One more than the largest of the letter's indices, or 0 when one is beyond
// what the quick way keeps room for. Four at a time where vectors are plain.
constexpr uint32_t MAX_QUICK_VERTICES = 3 * MAX_QUICK_TRIANGLES;

uint32_t quick_vertex_count(const uint32_t* index, uint32_t corners) {
    uint32_t largest = 0;
    uint32_t i = 0;
#if defined(__GNUC__) || defined(__clang__)
    typedef uint32_t Four __attribute__((vector_size(16)));
    Four wide = {0, 0, 0, 0};
    for (; i + 4 <= corners; i += 4) {
        Four v;
        std::memcpy(&v, index + i, sizeof v);
        wide = v > wide ? v : wide;
    }
    for (int k = 0; k < 4; ++k) largest = std::max(largest, static_cast<uint32_t>(wide[k]));
#endif
    for (; i < corners; ++i) largest = std::max(largest, index[i]);
    return largest < MAX_QUICK_VERTICES ? largest + 1 : 0;
}

inline void place_corners(const Placement& p, const Mesh2D* mesh, int t, ColoredTriangle* out) {
    const uint32_t* index = mesh->indices + 3 * static_cast<size_t>(t);
    place(p, mesh->vertices + 3 * static_cast<size_t>(index[0]), &out->x0);
    place(p, mesh->vertices + 3 * static_cast<size_t>(index[1]), &out->x1);
    place(p, mesh->vertices + 3 * static_cast<size_t>(index[2]), &out->x2);
}

}  // namespace

void draw_mesh(RenderList* list, float red, float green, float blue, float alpha, float x, float y,
               float scale, const Mesh2D* mesh) {
    // The vertical scale follows W / H; a window without area has no picture.
    if (game.width <= 0 || game.height <= 0) return;

    const Placement at = {x, y, scale, static_cast<double>(game.width) / game.height * scale * 0.6};
    const double pulse = pulse_at(game.now);
    // A letter is a few dozen triangles: room for all of them at once, then
    // each written in place.
    const int count = mesh->triangle_count > INT32_MAX ? INT32_MAX : static_cast<int>(mesh->triangle_count);
    ColoredTriangle* out = render_list_add_triangles(list, count);

    const uint32_t vertices =
        mesh->triangle_count <= MAX_QUICK_TRIANGLES ? quick_vertex_count(mesh->indices, 3 * mesh->triangle_count) : 0;
    if (vertices != 0) {
        // Each vertex is a corner of several triangles: placed once.
        float spot[MAX_QUICK_VERTICES][2];
        for (uint32_t v = 0; v < vertices; ++v) place(at, mesh->vertices + 3 * static_cast<size_t>(v), spot[v]);
        const ColourRun* run = colour_run(red, green, blue, pulse, mesh->triangle_count);
        for (int t = 0; t < count; ++t, ++out) {
            const uint32_t* index = mesh->indices + 3 * static_cast<size_t>(t);
            out->red = run->colour[t][0];
            out->green = run->colour[t][1];
            out->blue = run->colour[t][2];
            out->alpha = alpha;
            std::memcpy(&out->x0, spot[index[0]], sizeof spot[0]);
            std::memcpy(&out->x1, spot[index[1]], sizeof spot[0]);
            std::memcpy(&out->x2, spot[index[2]], sizeof spot[0]);
        }
        return;
    }
    for (int t = 0; t < count; ++t, ++out) {
        // The capped colour carries over, so triangle k is pulse^k brighter.
        red = static_cast<float>(std::min(1.0, red * pulse));
        green = static_cast<float>(std::min(1.0, green * pulse));
        blue = static_cast<float>(std::min(1.0, blue * pulse));
        out->red = red;
        out->green = green;
        out->blue = blue;
        out->alpha = alpha;
        place_corners(at, mesh, t, out);
    }
}
