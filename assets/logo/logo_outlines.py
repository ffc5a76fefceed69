#!/usr/bin/env python3
"""The outlines of the title logo's three letters, K, O and L, and the
generator that turns them into triangle meshes (assets/logo_meshes.cpp).

The letters are bold italic with softly rounded corners. Each is drawn in
screen proportions (height 1.2: on screen a mesh unit along y is 0.6 of one
along x), leaning right, then mapped to mesh units: y from -1 to 1, x centred
on 0 and scaled to the letter's fixed half-width.

Strokes are strips of quads between two rails; the rounded stroke ends are fans
around a point inside them. The triangles are listed from the bottom of the
letter to the top, because the title draws each triangle a little brighter
than the one before.

  logo_outlines.py OUT.cpp        write the meshes
  logo_outlines.py --check FILE   exit 1 unless FILE is what this would write
"""
import math
import sys

SLANT = 0.35       # x shift per unit of height, in screen proportions
SCREEN_Y = 0.6     # screen height of one mesh unit of y

# Fixed by the game: vertex count, triangle count and half-width per letter.
TARGETS = {
    "k": (65, 65, 0.513),
    "o": (50, 47, 0.664),
    "l": (67, 67, 0.660),
}


class Mesh:
    """Vertices and triangles; the triangles come in groups (a quad of a strip,
    a fan) that stay together when the letter's triangles are ordered."""

    def __init__(self):
        self.points = []
        self.groups = []

    @property
    def triangles(self):
        return [t for g in self.groups for t in g]

    def add(self, p):
        self.points.append(p)
        return len(self.points) - 1

    def triangle(self, a, b, c):
        self.groups.append([(a, b, c)])

    def strip(self, rail_a, rail_b):
        """Quads between two rails of equal length (lists of vertex indices)."""
        for i in range(len(rail_a) - 1):
            self.groups.append([(rail_a[i], rail_b[i], rail_a[i + 1]),
                                (rail_b[i], rail_b[i + 1], rail_a[i + 1])])

    def fan(self, centre, cycle):
        """A closed fan around one vertex inside the cycle."""
        self.groups.append([(centre, cycle[i], cycle[(i + 1) % len(cycle)]) for i in range(len(cycle))])


def arc(centre, radius, start_deg, end_deg, count):
    """count points from start to end angle, both ends included."""
    out = []
    for i in range(count):
        a = math.radians(start_deg + (end_deg - start_deg) * i / (count - 1))
        out.append((centre[0] + radius * math.cos(a), centre[1] + radius * math.sin(a)))
    return out


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1])


def unit(v):
    n = math.hypot(v[0], v[1])
    return (v[0] / n, v[1] / n)


def fillet(prev, corner, nxt, radius, count):
    """Rounds the corner between the edges prev->corner and corner->nxt:
    count points on the arc, from the tangent point on the first edge to the
    one on the second."""
    u = unit(sub(prev, corner))
    v = unit(sub(nxt, corner))
    half = math.acos(max(-1.0, min(1.0, u[0] * v[0] + u[1] * v[1]))) / 2
    d = radius / math.tan(half)
    t0 = (corner[0] + u[0] * d, corner[1] + u[1] * d)
    t1 = (corner[0] + v[0] * d, corner[1] + v[1] * d)
    bis = unit((u[0] + v[0], u[1] + v[1]))
    h = radius / math.sin(half)
    c = (corner[0] + bis[0] * h, corner[1] + bis[1] * h)
    a0 = math.atan2(t0[1] - c[1], t0[0] - c[0])
    a1 = math.atan2(t1[1] - c[1], t1[0] - c[0])
    # The short way round the fillet's centre.
    while a1 - a0 > math.pi:
        a1 -= 2 * math.pi
    while a0 - a1 > math.pi:
        a1 += 2 * math.pi
    return [(c[0] + radius * math.cos(a0 + (a1 - a0) * i / (count - 1)),
             c[1] + radius * math.sin(a0 + (a1 - a0) * i / (count - 1))) for i in range(count)]


def lerp(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)


def centroid(points):
    return (sum(p[0] for p in points) / len(points), sum(p[1] for p in points) / len(points))


def rounded_end(mesh, left, corner_l, corner_r, right, radius, count_l, count_r, middle=False):
    """The end of a stroke between its rails' last points `left` and `right`:
    the straight end corner_l..corner_r with both corners rounded, as a fan
    around its middle. `left` and `right` must lie on the edges into the
    corners. Returns the rung (left, right) as vertex indices."""
    arc_l = fillet(left, corner_l, corner_r, radius, count_l + 1)
    arc_r = fillet(corner_l, corner_r, right, radius, count_r + 1)
    # The rung sits at the first tangent points, the fan covers the rest.
    rung_l = arc_l[0]
    rung_r = arc_r[-1]
    cap = arc_l[1:] + ([lerp(arc_l[-1], arc_r[0], 0.5)] if middle else []) + arc_r[:-1]
    i_l = mesh.add(rung_l)
    i_r = mesh.add(rung_r)
    ring = [i_l] + [mesh.add(p) for p in cap] + [i_r]
    centre = mesh.add(centroid([rung_l, rung_r] + cap))
    mesh.fan(centre, ring)
    return i_l, i_r


def slanted(x, y):
    """A point given upright, leaning right by SLANT per unit of height."""
    return (x + SLANT * y, y)


# --- K ---------------------------------------------------------------------

def letter_k():
    m = Mesh()
    b = 0.54            # half-width of the box the slanted letter fills (before the fit)
    stem = 0.23         # stem width
    top, bottom = 0.6, -0.6
    r = 0.05            # corner radius

    # The stem leans with the slant; its lower left corner is the box's left.
    x0 = -b - SLANT * bottom
    x1 = x0 + stem
    s_bl, s_br, s_tl, s_tr = (slanted(x0, bottom), slanted(x1, bottom),
                              slanted(x0, top), slanted(x1, top))

    # The arm ends level with the top at the box's right; the leg ends on the
    # baseline at the box's right, reaching further out than the slant alone.
    a_l, a_r = (b - 0.25, top), (b, top)
    b_l, b_r = (b - 0.34, bottom), (b, bottom)
    j1 = slanted(x1, 0.10)   # arm's upper edge meets the stem
    j2 = slanted(x1, -0.22)  # leg's lower edge meets the stem

    def meet(p, d, q, e):
        den = d[0] * e[1] - d[1] * e[0]
        t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / den
        return (p[0] + d[0] * t, p[1] + d[1] * t)

    crotch = meet(a_r, sub(a_l, j1), b_r, sub(b_l, j2))

    # Stem: rungs from the bottom end to the top end, meeting the chevron's
    # corners, so that no edge has a vertex halfway along.
    bottom_r, bottom_l = rounded_end(m, lerp(s_br, s_tr, 0.3), s_br, s_bl, lerp(s_bl, s_tl, 0.3), r, 5, 5)
    rails = [(bottom_l, bottom_r)]
    for y in (j2[1], j1[1], 0.35):
        rails.append((m.add(slanted(x0, y)), m.add(slanted(x1, y))))
    top_l, top_r = rounded_end(m, lerp(s_bl, s_tl, 0.7), s_tl, s_tr, lerp(s_br, s_tr, 0.7), r, 5, 5)
    rails.append((top_l, top_r))
    m.strip([a for a, _ in rails], [c for _, c in rails])

    # Chevron: leg end, leg, the junction, arm, arm end.
    leg_l, leg_r = rounded_end(m, j2, b_l, b_r, crotch, r, 6, 4)
    arm_l, arm_r = rounded_end(m, crotch, a_r, a_l, j1, r, 4, 6)
    i_j1 = m.add(j1)
    i_j2 = m.add(j2)
    i_c = m.add(crotch)
    mid_leg = (m.add(lerp(j2, b_l, 0.5)), m.add(lerp(crotch, b_r, 0.5)))
    mid_arm = (m.add(lerp(j1, a_l, 0.5)), m.add(lerp(crotch, a_r, 0.5)))
    m.strip([leg_l, mid_leg[0], i_j2], [leg_r, mid_leg[1], i_c])
    m.triangle(i_j2, i_c, i_j1)
    m.strip([i_j1, mid_arm[0], arm_r], [i_c, mid_arm[1], arm_l])
    return m


# --- O ---------------------------------------------------------------------

def letter_o():
    m = Mesh()
    hw, hh = 0.5, 0.6       # outer half-width (upright) and half-height
    side, bar = 0.24, 0.2   # stroke widths: the sides and the top and bottom
    ro = 0.15               # outer corner radius
    ri = 0.05               # inner corner radius
    n = 5                   # points per corner

    def corners(half_w, half_h):
        return (slanted(-half_w, -half_h), slanted(half_w, -half_h),
                slanted(half_w, half_h), slanted(-half_w, half_h))

    obl, obr, otr, otl = corners(hw, hh)
    ibl, ibr, itr, itl = corners(hw - side, hh - bar)

    def half(upper):
        # Rails from the left seam over one corner pair to the right seam.
        if upper:
            o_rail = [(-hw, 0.0)] + fillet(obl, otl, otr, ro, n) + fillet(otl, otr, obr, ro, n) + [(hw, 0.0)]
            i_rail = ([(-hw + side, 0.0)] + fillet(ibl, itl, itr, ri, n) +
                      fillet(itl, itr, ibr, ri, n) + [(hw - side, 0.0)])
        else:
            o_rail = [(-hw, 0.0)] + fillet(otl, obl, obr, ro, n) + fillet(obl, obr, otr, ro, n) + [(hw, 0.0)]
            i_rail = ([(-hw + side, 0.0)] + fillet(itl, ibl, ibr, ri, n) +
                      fillet(ibl, ibr, itr, ri, n) + [(hw - side, 0.0)])
        o = [m.add(p) for p in o_rail]
        i = [m.add(p) for p in i_rail]
        if not upper:
            m.strip(o, i)
            return
        # The flat top is a fan, so that the letter's highest point is a vertex.
        k = n  # the quad between the two corners
        m.strip(o[:k + 1], i[:k + 1])
        m.strip(o[k + 1:], i[k + 1:])
        apex = m.add(lerp(o_rail[k], o_rail[k + 1], 0.5))
        centre = m.add(lerp(lerp(o_rail[k], o_rail[k + 1], 0.5), lerp(i_rail[k], i_rail[k + 1], 0.5), 0.5))
        m.fan(centre, [o[k], apex, o[k + 1], i[k + 1], i[k]])

    half(False)
    half(True)
    return m


# --- L ---------------------------------------------------------------------

def letter_l():
    m = Mesh()
    hw = 0.66           # half-width, upright
    stem = 0.25
    foot = 0.21
    top, bottom = 0.6, -0.6
    r = 0.05
    ro, ri = 0.15, 0.05  # the outer and the inner corner of the bend
    k = 11               # rungs round the bend
    x0, x1 = -hw, -hw + stem

    s_tl, s_tr = slanted(x0, top), slanted(x1, top)
    bend_o = slanted(x0, bottom)             # outer corner
    bend_i = slanted(x1, bottom + foot)      # inner corner
    f_br, f_tr = slanted(hw, bottom), slanted(hw, bottom + foot)

    top_l, top_r = rounded_end(m, slanted(x0, 0.0), s_tl, s_tr, slanted(x1, 0.0), r, 6, 6, middle=True)
    rails = [(top_l, top_r)]
    for y in (0.35, 0.1, -0.15):
        rails.append((m.add(slanted(x0, y)), m.add(slanted(x1, y))))
    outer = fillet(s_tl, bend_o, f_br, ro, k)
    inner = fillet(s_tr, bend_i, f_tr, ri, k)
    for p, q in zip(outer, inner):
        rails.append((m.add(p), m.add(q)))
    for x in (-0.1, 0.1, 0.3, 0.5):
        rails.append((m.add(slanted(x, bottom)), m.add(slanted(x, bottom + foot))))
    end_l, end_r = rounded_end(m, slanted(0.0, bottom), f_br, f_tr, slanted(0.0, bottom + foot), r, 6, 6)
    rails.append((end_l, end_r))
    m.strip([a for a, _ in rails], [c for _, c in rails])
    return m


# --- Placement, checks and output ------------------------------------------

def place(mesh, half_width):
    """Map to mesh units, centre on x = 0 and fit the half-width."""
    pts = [(x, y / SCREEN_Y) for x, y in mesh.points]
    lo = min(p[0] for p in pts)
    hi = max(p[0] for p in pts)
    scale = half_width / ((hi - lo) / 2)
    mid = (hi + lo) / 2
    return [((x - mid) * scale, y) for x, y in pts], scale


def area(a, b, c):
    return ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2


def covered(points, triangles, p):
    count = 0
    for t in triangles:
        a, b, c = (points[i] for i in t)
        d1, d2, d3 = area(a, b, p), area(b, c, p), area(c, a, p)
        if (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0):
            count += 1
    return count


def check(name, points, triangles):
    vertices, tris, half_width = TARGETS[name]
    assert len(points) == vertices, (name, len(points), vertices)
    assert len(triangles) == tris, (name, len(triangles), tris)
    used = {i for t in triangles for i in t}
    assert used == set(range(vertices)), (name, "unused vertices", set(range(vertices)) - used)
    for t in triangles:
        assert abs(area(*(points[i] for i in t))) > 1e-4, (name, "thin triangle", t)
    # No two triangles overlap: away from the edges every point is covered at most once.
    for j in range(1, 80):
        for i in range(1, 60):
            p = (-half_width + 2 * half_width * i / 60 + 1e-7, -1 + 2 * j / 80 + 1e-7)
            assert covered(points, triangles, p) <= 1, (name, "overlap at", p)


def ordered(points, groups):
    """Groups from the bottom of the letter to the top by their centres, with
    the vertices renumbered in the order the triangles first use them."""
    def key(group):
        corners = [points[i] for t in group for i in t]
        return (round(sum(p[1] for p in corners) / len(corners), 9),
                round(sum(p[0] for p in corners) / len(corners), 9))
    tris = [t for g in sorted(groups, key=key) for t in g]
    order = {}
    for t in tris:
        for i in t:
            order.setdefault(i, len(order))
    new_points = [None] * len(points)
    for old, new in order.items():
        new_points[new] = points[old]
    return new_points, [tuple(order[i] for i in t) for t in tris]


def number(v):
    s = "%.6f" % v
    return "0.000000" if s == "-0.000000" else s


def source():
    out = ["// The title logo's letters K, O and L (shapes.h: logo_mesh_k, logo_mesh_o,",
           "// logo_mesh_l). Written by assets/logo/logo_outlines.py from its outlines; edit",
           "// the outlines and run it again rather than changing the numbers here.",
           "#include \"draw/shapes.h\"", ""]
    for name, build in (("k", letter_k), ("o", letter_o), ("l", letter_l)):
        mesh = build()
        points, _ = place(mesh, TARGETS[name][2])
        points, triangles = ordered(points, mesh.groups)
        check(name, points, triangles)
        out.append("namespace {")
        out.append("")
        out.append("const float %s_vertices[] = {" % name)
        for x, y in points:
            out.append("    %s, %s, 0.0f," % (number(x) + "f", number(y) + "f"))
        out.append("};")
        out.append("")
        out.append("const uint32_t %s_indices[] = {" % name)
        for t in triangles:
            out.append("    %d, %d, %d," % t)
        out.append("};")
        out.append("")
        out.append("}  // namespace")
        out.append("")
        out.append("extern const Mesh2D logo_mesh_%s = {%s_vertices, %s_indices, %d};" %
                   (name, name, name, len(triangles)))
        out.append("")
    return "\n".join(out)


def main(argv):
    text = source()
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2]) as f:
            if f.read() != text:
                print("%s does not match its outlines; run %s %s" % (argv[2], argv[0], argv[2]))
                return 1
        return 0
    if len(argv) == 2:
        with open(argv[1], "w") as f:
            f.write(text)
        for name, build in (("k", letter_k), ("o", letter_o), ("l", letter_l)):
            mesh = build()
            _, scale = place(mesh, TARGETS[name][2])
            print("%s: %d vertices, %d triangles, x scaled by %.3f" %
                  (name, len(mesh.points), len(mesh.triangles), scale))
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
