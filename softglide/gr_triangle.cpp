// grDrawTriangle (softglide/glide.h): vertex checks, clipping of far vertices,
// sub-pixel set-up and the covered span of every row, handed to gr_span.cpp.
#include <math.h>

#include "softglide/gr_device.h"
#include "softglide/gr_raster.h"

namespace {

// Positions within this many pixels of the origin are set up directly, in
// 1/16-pixel fixed point whose edge products fit 64 bits with room to spare;
// triangles reaching further are first clipped to this square.
constexpr double GUARD = 32768.0;
// Colours and texture coordinates beyond this are a caller's fault; pinned so
// that the planes stay finite.
constexpr double ATTR_LIMIT = 1.0e7;

enum { ATTR_R, ATTR_G, ATTR_B, ATTR_A, ATTR_S, ATTR_T, ATTR_Q, ATTR_COUNT };

struct Vertex {
    double x, y;
    double attr[ATTR_COUNT];
};

double pinned(double v) {
    if (v >= -ATTR_LIMIT && v <= ATTR_LIMIT) return v;
    return v > 0.0 ? ATTR_LIMIT : (v < 0.0 ? -ATTR_LIMIT : 0.0);
}

bool inside_guard(const Vertex& v) {
    return v.x >= -GUARD && v.x <= GUARD && v.y >= -GUARD && v.y <= GUARD;
}

// --- clipping of far vertices -------------------------------------------------

// A triangle clipped by the four sides of the guard square has at most 7
// corners; the room to spare takes corners that rounding might add.
constexpr int MAX_CORNERS = 16;

double coord(const Vertex& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The larger of a point's two distances from the origin along the axes.
double reach(const Vertex& v) {
    return fmax(fabs(v.x), fabs(v.y));
}

// The point where edge p-q meets the line coord(axis) == bound, interpolated
// from the end nearer the origin: from a far end (beyond 1e30, say) the other
// coordinate would be lost to cancellation and the cut would land on rows the
// edge never crosses. The choice depends only on the two ends, in one fixed
// order on a tie, so two triangles sharing the edge get the same point.
Vertex cut(const Vertex& p, const Vertex& q, int axis, double bound) {
    const double rp = reach(p), rq = reach(q);
    const bool swap = rq < rp || (rq == rp && (q.x < p.x || (q.x == p.x && q.y < p.y)));
    const Vertex& a = swap ? q : p;
    const Vertex& b = swap ? p : q;
    const double f = (bound - coord(a, axis)) / (coord(b, axis) - coord(a, axis));
    Vertex out;
    out.x = a.x + f * (b.x - a.x);
    out.y = a.y + f * (b.y - a.y);
    if (axis == 0) out.x = bound; else out.y = bound;
    for (int i = 0; i < ATTR_COUNT; ++i) out.attr[i] = a.attr[i] + f * (b.attr[i] - a.attr[i]);
    return out;
}

// Keeps the part of the polygon on one side of a line (Sutherland-Hodgman).
int clip_side(const Vertex* in, int n, Vertex* out, int axis, double bound, bool keep_above) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& p = in[i];
        const Vertex& q = in[(i + 1) % n];
        const bool p_in = keep_above ? coord(p, axis) >= bound : coord(p, axis) <= bound;
        const bool q_in = keep_above ? coord(q, axis) >= bound : coord(q, axis) <= bound;
        if (p_in && m < MAX_CORNERS) out[m++] = p;
        if (p_in != q_in && m < MAX_CORNERS) out[m++] = cut(p, q, axis, bound);
    }
    return m;
}

int clip_to_guard(Vertex* poly, int n) {
    Vertex tmp[MAX_CORNERS];
    n = clip_side(poly, n, tmp, 0, -GUARD, true);
    n = clip_side(tmp, n, poly, 0, GUARD, false);
    n = clip_side(poly, n, tmp, 1, -GUARD, true);
    n = clip_side(tmp, n, poly, 1, GUARD, false);
    return n;
}

// --- set-up and rows ----------------------------------------------------------

// An edge that bounds the covered span on one side, walked down the rows. Its
// edge function along a row is E(x) = value - 16*dy*x (value at pixel x = 0,
// with the fill-rule bias) and the inner side is E >= 0: x <= value / (16*dy)
// for dy > 0, x >= that for dy < 0. floor(value / (16*|dy|)) is kept as
// quotient and remainder and stepped exactly, without a division per row.
// Within the guard square the divisor is below 2^25, so the remainders fit 32 bits.
struct Walk {
    int64_t quotient, step_quotient;
    int32_t remainder, step_remainder, divisor;
};

// floor(a / b) for b > 0, through a double division rather than a 64-bit
// integer one, several times slower. Within the guard square |a| < 2^42 and
// b < 2^26: both are exact doubles, the quotient converts safely and is off by
// at most one, which the remainder puts right.
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = static_cast<int64_t>(static_cast<double>(a) / static_cast<double>(b));
    int64_t r = a - q * b;
    while (r < 0) --q, r += b;
    while (r >= b) ++q, r -= b;
    return q;
}

Walk walk_start(int64_t value, int64_t step, int64_t divisor) {
    Walk w;
    w.divisor = static_cast<int32_t>(divisor);
    w.quotient = floor_div(value, divisor);
    w.remainder = static_cast<int32_t>(value - w.quotient * divisor);
    w.step_quotient = floor_div(step, divisor);
    w.step_remainder = static_cast<int32_t>(step - w.step_quotient * divisor);
    return w;
}

// Without a branch: the carry follows the edge's slope, which no predictor can.
inline void walk_next(Walk* w) {
    w->remainder += w->step_remainder - w->divisor;  // within -divisor..divisor-1
    const int32_t no_carry = w->remainder >> 31;     // all ones below 0
    w->remainder += w->divisor & no_carry;
    w->quotient += w->step_quotient + 1 + no_carry;
}

// The covered span of each row lies between the nearest left and right bounds
// (within columns left..right), all walked in one loop so that their carries
// overlap. Kept within left..right+1, a span is empty exactly when it was
// before, and its ends fit 16 bits.
template <int LEFTS, int RIGHTS>
void walk_rows(int count, int left, int right, const Walk* left_bounds, const Walk* right_bounds,
               GrSpan* spans) {
    // Named copies, not arrays, so that they stay in registers.
    Walk l0 = left_bounds[0], l1 = left_bounds[LEFTS - 1];
    Walk r0 = right_bounds[0], r1 = right_bounds[RIGHTS - 1];
    for (int n = 0; n < count; ++n) {
        int64_t lo = -l0.quotient > left ? -l0.quotient : left;
        int64_t hi = r0.quotient < right ? r0.quotient : right;
        walk_next(&l0);
        walk_next(&r0);
        if (LEFTS == 2) {
            lo = -l1.quotient > lo ? -l1.quotient : lo;
            walk_next(&l1);
        }
        if (RIGHTS == 2) {
            hi = r1.quotient < hi ? r1.quotient : hi;
            walk_next(&r1);
        }
        spans[n].x0 = static_cast<int16_t>(lo > right ? right + 1 : lo);
        spans[n].x1 = static_cast<int16_t>(hi < left ? left : hi + 1);
    }
}

// floor(16 * v + 0.5) without a library call; within the guard square the
// value is far inside the range of int64_t.
int64_t to_fixed(double v) {
    const double t = v * 16.0 + 0.5;
    const int64_t i = static_cast<int64_t>(t);
    return i - (static_cast<double>(i) > t);
}

GrPlane plane(const double f[3], const double x[3], const double y[3], double det) {
    // One value at all three corners (the game's flat colours): its zero
    // slopes make the sums below come to that value exactly.
    if (f[0] == f[1] && f[0] == f[2]) return GrPlane{f[0], 0.0, 0.0};
    const double d1 = f[1] - f[0], d2 = f[2] - f[0];
    GrPlane p;
    // A zero, of either sign, stays that zero divided by the positive det: the
    // flat colours need no division.
    const double nx = d1 * (y[2] - y[0]) - d2 * (y[1] - y[0]);
    const double ny = d2 * (x[1] - x[0]) - d1 * (x[2] - x[0]);
    p.dx = nx == 0.0 ? nx : nx / det;
    p.dy = ny == 0.0 ? ny : ny / det;
    p.c = f[0] + p.dx * (0.5 - x[0]) + p.dy * (0.5 - y[0]);
    return p;
}

void raster(const Vertex* v0, const Vertex* v1, const Vertex* v2, const GrShade& shade) {
    int64_t X[3] = {to_fixed(v0->x), to_fixed(v1->x), to_fixed(v2->x)};
    int64_t Y[3] = {to_fixed(v0->y), to_fixed(v1->y), to_fixed(v2->y)};
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return;
    // One winding for the edge functions: inside is where all three are positive.
    if (area < 0) {
        const Vertex* t = v1; v1 = v2; v2 = t;
        int64_t tx = X[1]; X[1] = X[2]; X[2] = tx;
        int64_t ty = Y[1]; Y[1] = Y[2]; Y[2] = ty;
        area = -area;
    }

    // Pixels whose centres (16 * p + 8) lie within the bounding box, on screen.
    int64_t min_x = X[0], max_x = X[0], min_y = Y[0], max_y = Y[0];
    for (int i = 1; i < 3; ++i) {
        min_x = X[i] < min_x ? X[i] : min_x;
        max_x = X[i] > max_x ? X[i] : max_x;
        min_y = Y[i] < min_y ? Y[i] : min_y;
        max_y = Y[i] > max_y ? Y[i] : max_y;
    }
    const int64_t px0 = (min_x - 8 + 15) >> 4, px1 = (max_x - 8) >> 4;
    const int64_t py0 = (min_y - 8 + 15) >> 4, py1 = (max_y - 8) >> 4;
    const int left = px0 < 0 ? 0 : static_cast<int>(px0);
    const int right = px1 >= GR_SCREEN_WIDTH ? GR_SCREEN_WIDTH - 1 : static_cast<int>(px1);
    const int top = py0 < 0 ? 0 : static_cast<int>(py0);
    const int bottom = py1 >= GR_SCREEN_HEIGHT ? GR_SCREEN_HEIGHT - 1 : static_cast<int>(py1);
    if (left > right || top > bottom) return;

    const Vertex* v[3] = {v0, v1, v2};
    const double xs[3] = {X[0] / 16.0, X[1] / 16.0, X[2] / 16.0};
    const double ys[3] = {Y[0] / 16.0, Y[1] / 16.0, Y[2] / 16.0};
    const double det = static_cast<double>(area) / 256.0;
    GrPlane* planes[ATTR_COUNT];
    GrSpanPlanes p;
    planes[ATTR_R] = &p.r, planes[ATTR_G] = &p.g, planes[ATTR_B] = &p.b, planes[ATTR_A] = &p.a;
    planes[ATTR_S] = &p.s, planes[ATTR_T] = &p.t, planes[ATTR_Q] = &p.q;
    for (int i = 0; i < ATTR_COUNT; ++i) {
        // Without a texel fetch nothing reads the texture coordinates.
        if (i >= ATTR_S && !shade.fetch) {
            *planes[i] = GrPlane{0.0, 0.0, 0.0};
            continue;
        }
        const double f[3] = {v[0]->attr[i], v[1]->attr[i], v[2]->attr[i]};
        *planes[i] = plane(f, xs, ys, det);
    }
    GrSpanFill fill;
    if (!gr_span_prepare(&fill, &shade, &p)) return;

    // Edge a->b: E(p) = dx * (p.y - a.y) - dy * (p.x - a.x), positive inside.
    // A centre exactly on an edge belongs to the triangle only for top and left
    // edges, so a pixel on an edge shared by two triangles is drawn once.
    // Sloped edges bound the span on the left (dy < 0) or right (dy > 0); a
    // horizontal one only limits the rows.
    Walk lefts[2], rights[2];
    int left_count = 0, right_count = 0;
    int first = top, last = bottom;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
        const bool top_left = dy < 0 || (dy == 0 && dx > 0);
        const int64_t value =
            dx * (16 * static_cast<int64_t>(top) + 8 - Y[i]) - dy * (8 - X[i]) - (top_left ? 0 : 1);
        const int64_t step = 16 * dx;  // per row
        if (dy > 0) {
            rights[right_count++] = walk_start(value, step, 16 * dy);
        } else if (dy < 0) {
            lefts[left_count++] = walk_start(value, step, -16 * dy);
        } else if (value < 0) {
            // Inside only from the row n where value + step * n >= 0 on.
            if (step <= 0) return;
            const int64_t n = floor_div(-value + step - 1, step);
            if (n > bottom - top) return;
            first = top + static_cast<int>(n);
        } else if (step < 0) {
            // Inside up to the last row n where value + step * n >= 0.
            const int64_t n = floor_div(value, -step);
            if (n < bottom - top) last = top + static_cast<int>(n);
        }
    }
    for (int y = top; y < first; ++y) {
        for (int i = 0; i < left_count; ++i) walk_next(&lefts[i]);
        for (int i = 0; i < right_count; ++i) walk_next(&rights[i]);
    }
    GrSpan spans[GR_SCREEN_HEIGHT];
    const int count = last - first + 1;
    if (left_count == 2)
        walk_rows<2, 1>(count, left, right, lefts, rights, spans);
    else if (right_count == 2)
        walk_rows<1, 2>(count, left, right, lefts, rights, spans);
    else
        walk_rows<1, 1>(count, left, right, lefts, rights, spans);
    fill.fill(&fill, gr_device.buffer[gr_device.back], first, count, spans);
}

bool needs_texel(const GrDevice& d) {
    const bool colour = d.color_combine != GR_COLORCOMBINE_ZERO && d.color_combine != GR_COLORCOMBINE_ITRGB;
    const bool alpha = d.alpha_source != GR_ALPHASOURCE_ITERATED_ALPHA;
    return (colour || alpha) && d.texture_combine == GR_TEXTURECOMBINE_DECAL && d.texture_source >= 0;
}

GrShade current_shade() {
    const GrDevice& d = gr_device;
    GrShade shade = {};
    shade.color_combine = d.color_combine;
    shade.alpha_source = d.alpha_source;
    shade.blend_src = d.blend_src;
    shade.blend_dst = d.blend_dst;
    shade.fetch = needs_texel(d);
    if (shade.fetch) {
        const GrTexture& t = d.textures[d.texture_source];
        GrTexelSource& s = shade.texture;
        s.texels = d.texture_memory + t.offset;
        s.width = t.width;
        s.height = t.height;
        s.format = t.format;
        s.clamp_s = t.clamp_s;
        s.clamp_t = t.clamp_t;
        s.scale = (t.width > t.height ? t.width : t.height) / 256.0;
    }
    return shade;
}

// Reads a vertex's position and colour; false when its position is not a
// finite number.
bool read_vertex(const GrVertex* in, Vertex* out) {
    out->x = in->x;
    out->y = in->y;
    if (!isfinite(out->x) || !isfinite(out->y)) return false;
    out->attr[ATTR_R] = pinned(in->r);
    out->attr[ATTR_G] = pinned(in->g);
    out->attr[ATTR_B] = pinned(in->b);
    out->attr[ATTR_A] = pinned(in->a);
    return true;
}

// The texture coordinates, which only a triangle that fetches texels reads;
// the plain triangles, with the flat planes above, are set up without them.
void read_texture(const GrVertex* in, Vertex* out) {
    out->attr[ATTR_S] = pinned(in->tmuvtx[0].sow);
    out->attr[ATTR_T] = pinned(in->tmuvtx[0].tow);
    out->attr[ATTR_Q] = pinned(in->tmuvtx[0].oow);
}

}  // namespace

void FX_CALL grDrawTriangle(const GrVertex* a, const GrVertex* b, const GrVertex* c) {
    if (!gr_device.open || a == nullptr || b == nullptr || c == nullptr) return;
    Vertex poly[MAX_CORNERS];
    if (!read_vertex(a, &poly[0]) || !read_vertex(b, &poly[1]) || !read_vertex(c, &poly[2])) return;

    GrShade shade = current_shade();
    if (shade.fetch) {
        read_texture(a, &poly[0]);
        read_texture(b, &poly[1]);
        read_texture(c, &poly[2]);
        // The same w at all three corners needs no division per pixel.
        const double q = poly[0].attr[ATTR_Q];
        shade.perspective = !(q == poly[1].attr[ATTR_Q] && q == poly[2].attr[ATTR_Q]);
        if (!shade.perspective) {
            for (int i = 0; i < 3; ++i) {
                if (q != 0.0) {
                    poly[i].attr[ATTR_S] = pinned(poly[i].attr[ATTR_S] / q);
                    poly[i].attr[ATTR_T] = pinned(poly[i].attr[ATTR_T] / q);
                }
                poly[i].attr[ATTR_Q] = 1.0;
            }
        }
    } else {
        // Defined for the clipping, which carries them along unread.
        for (int i = 0; i < 3; ++i) {
            poly[i].attr[ATTR_S] = 0.0;
            poly[i].attr[ATTR_T] = 0.0;
            poly[i].attr[ATTR_Q] = 1.0;
        }
    }

    if (inside_guard(poly[0]) && inside_guard(poly[1]) && inside_guard(poly[2])) {
        raster(&poly[0], &poly[1], &poly[2], shade);
        return;
    }
    const int n = clip_to_guard(poly, 3);
    for (int i = 1; i + 1 < n; ++i) raster(&poly[0], &poly[i], &poly[i + 1], shade);
}
