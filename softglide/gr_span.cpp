// The pixel pipeline per row of a triangle: texel fetch, colour combine, alpha
// source and blending into the RGB 565 buffer (the fillers of gr_raster.h).
#include <string.h>

#include "softglide/gr_pixel.h"
#include "softglide/gr_raster.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

int blend_factor(GrAlphaBlendFnc_t f, int alpha) {
    switch (f) {
    case GR_BLEND_ZERO: return 0;
    case GR_BLEND_SRC_ALPHA: return alpha;
    case GR_BLEND_ONE_MINUS_SRC_ALPHA: return 255 - alpha;
    default: return 255;
    }
}

// One channel of source * fs + buffer * fd, rounded once where the sum allows.
int blend_channel(int s, int d, int fs, int fd) {
    const int x = s * fs + d * fd;
    if (x <= 65535) return gr_min255(gr_div255(x));
    return gr_min255(gr_div255(s * fs) + gr_div255(d * fd));
}

uint16_t blend_pixel(const Rgba& src, uint16_t dst, GrAlphaBlendFnc_t sf, GrAlphaBlendFnc_t df) {
    const int fs = blend_factor(sf, src.a);
    const int fd = blend_factor(df, src.a);
    if (fd == 0) return gr_pack565(gr_div255(src.r * fs), gr_div255(src.g * fs), gr_div255(src.b * fs));
    const int dr = gr_expand5(dst >> 11), dg = gr_expand6((dst >> 5) & 63), db = gr_expand5(dst & 31);
    return gr_pack565(blend_channel(src.r, dr, fs, fd), blend_channel(src.g, dg, fs, fd),
                      blend_channel(src.b, db, fs, fd));
}

// Texel index along one side: floor, then clamped or wrapped (sides are powers of two).
// NaN, infinities and far-away coordinates are pinned before the conversion.
int texel_index(double u, int size, bool clamp) {
    constexpr double LIMIT = 1073741824.0;
    if (!(u > -LIMIT)) u = -LIMIT;
    if (u > LIMIT) u = LIMIT;
    int i = static_cast<int>(u);
    if (i > u) --i;
    if (clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
    return i & (size - 1);
}

Rgba texel_at(const GrTexelSource& tex, double s, double t) {
    const int x = texel_index(s * tex.scale, tex.width, tex.clamp_s);
    const int y = texel_index(t * tex.scale, tex.height, tex.clamp_t);
    uint16_t v;
    memcpy(&v, tex.texels + 2 * (static_cast<size_t>(y) * tex.width + x), 2);
    switch (tex.format) {
    case GR_TEXFMT_ARGB_1555:
        return {gr_expand5((v >> 10) & 31), gr_expand5((v >> 5) & 31), gr_expand5(v & 31),
                (v & 0x8000) ? 255 : 0};
    case GR_TEXFMT_ARGB_4444:
        return {((v >> 8) & 15) * 17, ((v >> 4) & 15) * 17, (v & 15) * 17, (v >> 12) * 17};
    default:
        return {gr_expand5(v >> 11), gr_expand6((v >> 5) & 63), gr_expand5(v & 31), 255};
    }
}

// The colour combine preset and the alpha source: It iterated, T the texel.
Rgba combine(const GrShade& shade, const Rgba& it, const Rgba& t) {
    Rgba out;
    switch (shade.color_combine) {
    case GR_COLORCOMBINE_ZERO: out.r = out.g = out.b = 0; break;
    case GR_COLORCOMBINE_DECAL_TEXTURE: out.r = t.r, out.g = t.g, out.b = t.b; break;
    case GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB:
        out.r = gr_div255(t.r * it.r), out.g = gr_div255(t.g * it.g), out.b = gr_div255(t.b * it.b);
        break;
    case GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA:
        out.r = gr_min255(gr_div255(t.r * it.r) + it.a);
        out.g = gr_min255(gr_div255(t.g * it.g) + it.a);
        out.b = gr_min255(gr_div255(t.b * it.b) + it.a);
        break;
    default: out.r = it.r, out.g = it.g, out.b = it.b; break;
    }
    switch (shade.alpha_source) {
    case GR_ALPHASOURCE_TEXTURE_ALPHA: out.a = t.a; break;
    case GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA: out.a = gr_div255(t.a * it.a); break;
    default: out.a = it.a; break;
    }
    return out;
}

double at(const GrPlane& p, int x, int y) {
    return p.c + p.dx * x + p.dy * y;
}

void fill_value(const GrSpanFill* self, uint16_t* row, int, int x0, int x1) {
    const uint16_t value = self->value;
    for (int x = x0; x < x1; ++x) row[x] = value;
}

// A flat colour over the buffer: each output channel depends on that channel
// of the buffer alone, so three small tables do the blending.
void fill_lut(const GrSpanFill* self, uint16_t* row, int, int x0, int x1) {
    const uint16_t* lut = self->lut;
    for (int x = x0; x < x1; ++x) {
        const unsigned p = row[x];
        row[x] = static_cast<uint16_t>(lut[p >> 11] | lut[32 + ((p >> 5) & 63)] | lut[96 + (p & 31)]);
    }
}

void fill_general(const GrSpanFill* self, uint16_t* row, int y, int x0, int x1) {
    const GrShade& shade = *self->shade;
    const GrSpanPlanes& p = *self->planes;
    double r = at(p.r, x0, y), g = at(p.g, x0, y), b = at(p.b, x0, y), a = at(p.a, x0, y);
    double s = at(p.s, x0, y), t = at(p.t, x0, y), q = at(p.q, x0, y);
    const Rgba zero = {0, 0, 0, 0};
    for (int x = x0; x < x1; ++x) {
        const Rgba it = {gr_byte(r), gr_byte(g), gr_byte(b), gr_byte(a)};
        Rgba texel = zero;
        if (shade.fetch) {
            double ss = s, tt = t;
            if (shade.perspective) {
                // Behind the eye or at infinity there is no meaningful texel.
                if (q > 1e-30) {
                    ss = s / q;
                    tt = t / q;
                } else {
                    ss = tt = 0.0;
                }
            }
            texel = texel_at(shade.texture, ss, tt);
        }
        row[x] = blend_pixel(combine(shade, it, texel), row[x], shade.blend_src, shade.blend_dst);
        r += p.r.dx, g += p.g.dx, b += p.b.dx, a += p.a.dx;
        s += p.s.dx, t += p.t.dx, q += p.q.dx;
    }
}

// The last flat blend tables, kept while triangles of one colour follow each other.
struct LutCache {
    bool valid;
    Rgba src;
    int fs, fd;
    uint16_t lut[128];
};
LutCache lut_cache;

const uint16_t* flat_lut(const Rgba& src, int fs, int fd) {
    LutCache& c = lut_cache;
    if (c.valid && c.src.r == src.r && c.src.g == src.g && c.src.b == src.b && c.fs == fs &&
        c.fd == fd)
        return c.lut;
    for (int v = 0; v < 32; ++v) {
        c.lut[v] = static_cast<uint16_t>((blend_channel(src.r, gr_expand5(v), fs, fd) >> 3) << 11);
        c.lut[96 + v] = static_cast<uint16_t>(blend_channel(src.b, gr_expand5(v), fs, fd) >> 3);
    }
    for (int v = 0; v < 64; ++v)
        c.lut[32 + v] = static_cast<uint16_t>((blend_channel(src.g, gr_expand6(v), fs, fd) >> 2) << 5);
    c.valid = true;
    c.src = src;
    c.fs = fs;
    c.fd = fd;
    return c.lut;
}

bool constant(const GrPlane& p) {
    return p.dx == 0.0 && p.dy == 0.0;
}

}  // namespace

bool gr_span_prepare(GrSpanFill* fill, const GrShade* shade, const GrSpanPlanes* planes) {
    fill->shade = shade;
    fill->planes = planes;
    fill->fill = fill_general;
    const bool flat = !shade->fetch && constant(planes->r) && constant(planes->g) &&
                      constant(planes->b) && constant(planes->a);
    if (!flat) return true;
    const Rgba it = {gr_byte(planes->r.c), gr_byte(planes->g.c), gr_byte(planes->b.c),
                     gr_byte(planes->a.c)};
    const Rgba src = combine(*shade, it, Rgba{0, 0, 0, 0});
    const int fs = blend_factor(shade->blend_src, src.a);
    const int fd = blend_factor(shade->blend_dst, src.a);
    if (fs == 0 && fd == 255) return false;
    if (fd == 0) {
        fill->value = gr_pack565(gr_div255(src.r * fs), gr_div255(src.g * fs), gr_div255(src.b * fs));
        fill->fill = fill_value;
    } else {
        fill->lut = flat_lut(src, fs, fd);
        fill->fill = fill_lut;
    }
    return true;
}
