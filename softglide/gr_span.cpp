// The pixel pipeline per row of a triangle: texel fetch, colour combine, alpha
// source, blending and the dither into the RGB 565 buffer (the fillers of gr_raster.h).
#include <string.h>

#include "softglide/gr_device.h"
#include "softglide/gr_pixel.h"
#include "softglide/gr_raster.h"
#include "softglide/gr_simd.h"
#include "softglide/gr_span_flat.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

GrMix mix_of(const GrShade& shade) {
    GrMix m = {};
    switch (shade.color_combine) {
    case GR_COLORCOMBINE_ZERO: m.colour_zero = true; break;
    case GR_COLORCOMBINE_DECAL_TEXTURE: m.colour_texel = true; break;
    case GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB: m.colour_texel = m.colour_iterated = true; break;
    case GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA:
        m.colour_texel = m.colour_iterated = m.add_alpha = true;
        break;
    default: m.colour_iterated = true; break;  // GR_COLORCOMBINE_ITRGB
    }
    switch (shade.alpha_source) {
    case GR_ALPHASOURCE_TEXTURE_ALPHA: m.alpha_texel = true; break;
    case GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA: m.alpha_texel = m.alpha_iterated = true; break;
    default: m.alpha_iterated = true; break;  // GR_ALPHASOURCE_ITERATED_ALPHA
    }
    return m;
}

inline int mix_channel(const GrMix& m, int texel, int iterated, int alpha) {
    const int c = gr_div255((m.colour_texel ? texel : 255) * (m.colour_iterated ? iterated : 255));
    return m.colour_zero ? 0 : gr_min255(c + (m.add_alpha ? alpha : 0));
}

inline Rgba mix(const GrMix& m, const Rgba& it, const Rgba& t) {
    return {mix_channel(m, t.r, it.r, it.a), mix_channel(m, t.g, it.g, it.a),
            mix_channel(m, t.b, it.b, it.a),
            gr_div255((m.alpha_texel ? t.a : 255) * (m.alpha_iterated ? it.a : 255))};
}

int blend_factor(GrAlphaBlendFnc_t f, int alpha) {
    switch (f) {
    case GR_BLEND_ZERO: return 0;
    case GR_BLEND_SRC_ALPHA: return alpha;
    case GR_BLEND_ONE_MINUS_SRC_ALPHA: return 255 - alpha;
    default: return 255;
    }
}

// One channel of source * fs + buffer * fd, rounded once where the sum allows.
inline int blend_channel(int s, int d, int fs, int fd) {
    const int x = s * fs + d * fd;
    if (x <= 65535) return gr_min255(gr_div255(x));
    return gr_min255(gr_div255(s * fs) + gr_div255(d * fd));
}

// How a pixel meets the buffer: stored as it is, laid over it by its alpha
// (the game's blend), or any other pair of factors.
enum Blend { BLEND_REPLACE, BLEND_OVER, BLEND_OTHER };

Blend blend_of(const GrShade& shade) {
    if (shade.blend_src == GR_BLEND_ONE && shade.blend_dst == GR_BLEND_ZERO) return BLEND_REPLACE;
    if (shade.blend_src == GR_BLEND_SRC_ALPHA && shade.blend_dst == GR_BLEND_ONE_MINUS_SRC_ALPHA)
        return BLEND_OVER;
    return BLEND_OTHER;
}

// t is the pixel's dither threshold.
template <int BLEND>
inline uint16_t blend_pixel(const Rgba& src, uint16_t dst, const GrShade& shade, const GrDither& d, int t) {
    if (BLEND == BLEND_REPLACE) return gr_pack565(d, src.r, src.g, src.b, t);
    const int fs = BLEND == BLEND_OVER ? src.a : blend_factor(shade.blend_src, src.a);
    const int fd = BLEND == BLEND_OVER ? 255 - src.a : blend_factor(shade.blend_dst, src.a);
    if (fd == 0)
        return gr_pack565(d, gr_div255(src.r * fs), gr_div255(src.g * fs), gr_div255(src.b * fs), t);
    const int dr = gr_expand5(dst >> 11), dg = gr_expand6((dst >> 5) & 63), db = gr_expand5(dst & 31);
    return gr_pack565(d, blend_channel(src.r, dr, fs, fd), blend_channel(src.g, dg, fs, fd),
                      blend_channel(src.b, db, fs, fd), t);
}

// Texel index along one side: floor, then clamped or wrapped (sides are powers of two).
// NaN, infinities and far-away coordinates are pinned before the conversion.
inline int texel_index(double u, int size, bool clamp) {
    constexpr double LIMIT = 1073741824.0;
    if (!(u > -LIMIT)) u = -LIMIT;
    if (u > LIMIT) u = LIMIT;
    int i = static_cast<int>(u);
    if (i > u) --i;
    if (clamp) return i < 0 ? 0 : (i >= size ? size - 1 : i);
    return i & (size - 1);
}

inline Rgba decode(const GrTexelSource& tex, int x, int y) {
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

inline Rgba texel_at(const GrTexelSource& tex, double s, double t) {
    return decode(tex, texel_index(s * tex.scale, tex.width, tex.clamp_s),
                  texel_index(t * tex.scale, tex.height, tex.clamp_t));
}

// Affine texture coordinates across a span, in texels with 16 fraction bits.
// Usable when the coordinate stays within +-2^30 texels at both ends of the
// span (always, for coordinates the triangle set-up has pinned).
struct TexelStep {
    int64_t at, step;
};

bool texel_step(double start, double step, int count, double scale, TexelStep* out) {
    constexpr double LIMIT = 1073741824.0;
    const double u0 = start * scale, du = step * scale, u1 = u0 + du * count;
    if (!(u0 > -LIMIT && u0 < LIMIT && u1 > -LIMIT && u1 < LIMIT)) return false;
    out->at = static_cast<int64_t>(u0 * 65536.0);
    out->step = static_cast<int64_t>(du * 65536.0);
    return true;
}

// Both ends of a span of n pixels within 0..size-1, so every texel between is
// too: clamping or wrapping would change none.
bool within(const TexelStep& u, int n, int size) {
    const int64_t first = u.at >> 16, last = (u.at + (n - 1) * u.step) >> 16;
    return first >= 0 && first < size && last >= 0 && last < size;
}

inline int texel_fixed(int64_t u, int size, bool clamp) {
    const int64_t i = u >> 16;  // floor
    if (clamp) return i < 0 ? 0 : (i >= size ? size - 1 : static_cast<int>(i));
    return static_cast<int>(i & (size - 1));
}

double at(const GrPlane& p, int x, int y) {
    return p.c + p.dx * x + p.dy * y;
}

// Every other triangle, pixel by pixel; the variants leave out the iterators
// and the texel fetch where the triangle has no use for them, and TABLE reads
// the mixed colour of ARGB 1555 texels from the triangle's texel table.
template <bool GOURAUD, bool FETCH, bool PERSPECTIVE, bool TABLE, int BLEND>
void fill_pixels(const GrSpanFill* self, uint16_t* row, int y, int x0, int x1) {
    const GrShade& shade = *self->shade;
    const GrSpanPlanes& p = *self->planes;
    const GrMix m = self->mix;
    const GrDither& dither = *self->dither;
    const uint16_t* thresholds = dither.lanes[y & 3];
    double r = 0, g = 0, b = 0, a = 0, s = 0, t = 0, q = 0;
    if (GOURAUD) r = at(p.r, x0, y), g = at(p.g, x0, y), b = at(p.b, x0, y), a = at(p.a, x0, y);
    if (FETCH) s = at(p.s, x0, y), t = at(p.t, x0, y);
    if (PERSPECTIVE) q = at(p.q, x0, y);
    Rgba it = {self->iterated[0], self->iterated[1], self->iterated[2], self->iterated[3]};
    Rgba texel = {0, 0, 0, 0};
    const GrTexelSource& tex = shade.texture;
    TexelStep u = {0, 0}, v = {0, 0};
    bool fixed = false;
    if (FETCH && !PERSPECTIVE) {
        const int n = x1 - x0;
        fixed = texel_step(s, p.s.dx, n, tex.scale, &u) && texel_step(t, p.t.dx, n, tex.scale, &v);
    }
    for (int x = x0; x < x1; ++x) {
        if (GOURAUD) {
            it = {gr_byte(r), gr_byte(g), gr_byte(b), gr_byte(a)};
            r += p.r.dx, g += p.g.dx, b += p.b.dx, a += p.a.dx;
        }
        if (FETCH) {
            if (PERSPECTIVE) {
                // Behind the eye or at infinity there is no meaningful texel.
                const bool seen = q > 1e-30;
                texel = texel_at(tex, seen ? s / q : 0.0, seen ? t / q : 0.0);
                q += p.q.dx;
            } else if (fixed && TABLE) {
                const int tx = texel_fixed(u.at, tex.width, tex.clamp_s);
                const int ty = texel_fixed(v.at, tex.height, tex.clamp_t);
                u.at += u.step, v.at += v.step;
                uint16_t w;
                memcpy(&w, tex.texels + 2 * (static_cast<size_t>(ty) * tex.width + tx), 2);
                const uint8_t* table = self->texel_table;
                const Rgba src = {table[(w >> 10) & 31], table[32 + ((w >> 5) & 31)], table[64 + (w & 31)],
                                  table[96 + (w >> 15)]};
                if (BLEND == BLEND_OVER && src.a == 0) continue;
                row[x] = blend_pixel<BLEND>(src, row[x], shade, dither, thresholds[x & 3]);
                continue;
            } else if (fixed) {
                texel = decode(tex, texel_fixed(u.at, tex.width, tex.clamp_s),
                               texel_fixed(v.at, tex.height, tex.clamp_t));
                u.at += u.step, v.at += v.step;
            } else {
                texel = texel_at(tex, s, t);
            }
            s += p.s.dx, t += p.t.dx;
        }
        const Rgba src = mix(m, it, texel);
        // Laid over by alpha 0 leaves the pixel exactly as it was.
        if (BLEND == BLEND_OVER && src.a == 0) continue;
        row[x] = blend_pixel<BLEND>(src, row[x], shade, dither, thresholds[x & 3]);
    }
}

using RowFill = void (*)(const GrSpanFill* self, uint16_t* row, int y, int x0, int x1);

template <RowFill ROW>
void fill_rows(const GrSpanFill* self, uint16_t* buffer, int first, int count, const GrSpan* spans) {
    uint16_t* row = buffer + first * GR_SCREEN_WIDTH;
    for (int i = 0; i < count; ++i, row += GR_SCREEN_WIDTH)
        if (spans[i].x0 < spans[i].x1) ROW(self, row, first + i, spans[i].x0, spans[i].x1);
}

#if defined(__SSE2__)
// ARGB 1555 texels under a constant colour, laid over by alpha, where texels
// without the alpha bit leave the buffer alone (the game's text). The span's
// texels are fetched first, one by one as fill_pixels fetches them; then mix
// and blend go eight at a time, the alpha bit choosing the pixel without a
// branch on the glyphs' pattern.
struct TexelTerms {
    __m128i iterated[3];  // the iterated factor of each channel, or 255
    __m128i add;          // alpha added to the colour, or 0
    __m128i fs, fd;       // the blend factors of texels with the alpha bit
    GrDither8 dither;
};

inline __m128i mix_channel8(const GrMix& m, const TexelTerms& k, __m128i texel, int c) {
    if (m.colour_zero) return _mm_setzero_si128();
    const __m128i t = m.colour_texel ? texel : _mm_set1_epi16(255);
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(t, k.iterated[c]), _mm_set1_epi16(128));
    return _mm_min_epi16(_mm_add_epi16(gr_div255_rounded8(x), k.add), _mm_set1_epi16(255));
}

// The blended sum with its 128, before the division by 255.
inline __m128i blend_sum8(const TexelTerms& k, __m128i s, __m128i d) {
    const __m128i x = _mm_add_epi16(_mm_mullo_epi16(s, k.fs), _mm_mullo_epi16(d, k.fd));
    return _mm_add_epi16(x, _mm_set1_epi16(128));
}

// t: the eight pixels' dither thresholds.
inline __m128i texel_over8(const GrMix& m, const TexelTerms& k, __m128i w, __m128i old, __m128i t) {
    const __m128i five = _mm_set1_epi16(31);
    const __m128i tr = gr_expand5_8(_mm_and_si128(_mm_srli_epi16(w, 10), five));
    const __m128i tg = gr_expand5_8(_mm_and_si128(_mm_srli_epi16(w, 5), five));
    const __m128i tb = gr_expand5_8(_mm_and_si128(w, five));
    __m128i dr, dg, db;
    gr_unpack565_8(old, &dr, &dg, &db);
    return gr_pack565_8(k.dither, gr_div255_rounded8(blend_sum8(k, mix_channel8(m, k, tr, 0), dr)),
                        gr_div255_rounded8(blend_sum8(k, mix_channel8(m, k, tg, 1), dg)),
                        gr_div255_rounded8(blend_sum8(k, mix_channel8(m, k, tb, 2), db)), t);
}

// Eight pixels at a time, which keeps the title's texts a small part of its
// frame (BENCHMARKS.md).
void texel_over_row(const GrSpanFill* self, uint16_t* row, int y, int x0, int x1) {
    const GrTexelSource& tex = self->shade->texture;
    const GrSpanPlanes& p = *self->planes;
    const int n = x1 - x0;
    TexelStep u, v;
    if (!texel_step(at(p.s, x0, y), p.s.dx, n, tex.scale, &u) ||
        !texel_step(at(p.t, x0, y), p.t.dx, n, tex.scale, &v)) {
        fill_pixels<false, true, false, true, BLEND_OVER>(self, row, y, x0, x1);
        return;
    }
    // texel[x] is pixel x's; eight zeroes on either side for the last chunk.
    uint16_t fetched[GR_SCREEN_WIDTH + 16];
    uint16_t* texel = fetched + 8 - x0;
    gr_store8(texel + x0 - 8, _mm_setzero_si128());
    if (v.step == 0 && within(u, n, tex.width)) {
        // One texel row, and no clamp or wrap along it (the game's text).
        const uint8_t* line =
            tex.texels + 2 * static_cast<size_t>(texel_fixed(v.at, tex.height, tex.clamp_t)) * tex.width;
        for (int x = x0; x < x1; ++x, u.at += u.step) memcpy(&texel[x], line + 2 * (u.at >> 16), 2);
    } else {
        for (int x = x0; x < x1; ++x) {
            const int tx = texel_fixed(u.at, tex.width, tex.clamp_s);
            const int ty = texel_fixed(v.at, tex.height, tex.clamp_t);
            u.at += u.step, v.at += v.step;
            memcpy(&texel[x], tex.texels + 2 * (static_cast<size_t>(ty) * tex.width + tx), 2);
        }
    }
    gr_store8(texel + x1, _mm_setzero_si128());

    const GrMix m = self->mix;
    TexelTerms k;
    for (int c = 0; c < 3; ++c)
        k.iterated[c] = _mm_set1_epi16(static_cast<short>(m.colour_iterated ? self->iterated[c] : 255));
    k.add = _mm_set1_epi16(static_cast<short>(m.add_alpha ? self->iterated[3] : 0));
    k.fs = _mm_set1_epi16(static_cast<short>(self->texel_alpha));
    k.fd = _mm_set1_epi16(static_cast<short>(255 - self->texel_alpha));
    k.dither = gr_dither8(*self->dither);
    const __m128i all = _mm_set1_epi16(-1);
    for (int x = x0; x < x1; x += 8) {
        const GrChunk c = x + 8 <= x1 ? GrChunk{x, all} : gr_tail_chunk(x, x1);
        const __m128i w = gr_load8(texel + c.base);
        const __m128i drawn = _mm_and_si128(c.in_span, _mm_srai_epi16(w, 15));
        // Between the glyphs whole chunks are transparent.
        if (_mm_movemask_epi8(drawn) == 0) continue;
        const __m128i old = gr_load8(row + c.base);
        const __m128i t = gr_thresholds8(*self->dither, c.base, y);
        gr_store8(row + c.base, gr_select8(drawn, texel_over8(m, k, w, old, t), old));
    }
}
#endif  // __SSE2__

template <bool GOURAUD, bool FETCH, bool PERSPECTIVE, bool TABLE>
GrSpanFill::Fill pixels_for(Blend blend) {
    switch (blend) {
    case BLEND_REPLACE: return fill_rows<fill_pixels<GOURAUD, FETCH, PERSPECTIVE, TABLE, BLEND_REPLACE>>;
    case BLEND_OVER: return fill_rows<fill_pixels<GOURAUD, FETCH, PERSPECTIVE, TABLE, BLEND_OVER>>;
    default: return fill_rows<fill_pixels<GOURAUD, FETCH, PERSPECTIVE, TABLE, BLEND_OTHER>>;
    }
}

GrSpanFill::Fill pixels_for(bool gouraud, bool fetch, bool perspective, bool table, Blend blend) {
    if (!fetch)
        return gouraud ? pixels_for<true, false, false, false>(blend)
                       : pixels_for<false, false, false, false>(blend);
    if (perspective)
        return gouraud ? pixels_for<true, true, true, false>(blend)
                       : pixels_for<false, true, true, false>(blend);
    if (table) return pixels_for<false, true, false, true>(blend);
    return gouraud ? pixels_for<true, true, false, false>(blend)
                   : pixels_for<false, true, false, false>(blend);
}

void build_texel_table(GrSpanFill* fill, const Rgba& it) {
    for (int v = 0; v < 32; ++v) {
        const int c = gr_expand5(v);
        fill->texel_table[v] = static_cast<uint8_t>(mix_channel(fill->mix, c, it.r, it.a));
        fill->texel_table[32 + v] = static_cast<uint8_t>(mix_channel(fill->mix, c, it.g, it.a));
        fill->texel_table[64 + v] = static_cast<uint8_t>(mix_channel(fill->mix, c, it.b, it.a));
    }
    for (int bit = 0; bit < 2; ++bit)
        fill->texel_table[96 + bit] = static_cast<uint8_t>(mix(fill->mix, it, Rgba{0, 0, 0, bit ? 255 : 0}).a);
}

// The texel filler laid over by alpha, when texels without the alpha bit are
// fully transparent: blend_pixel's arithmetic with the one source alpha of the others.
GrSpanFill::Fill texel_over_for(GrSpanFill* fill) {
#if defined(__SSE2__)
    if (fill->texel_table[96] != 0) return nullptr;
    fill->texel_alpha = fill->texel_table[97];
    return fill_rows<texel_over_row>;
#else
    (void)fill;
    return nullptr;
#endif
}

// The last flat blend tables, kept while triangles of one colour follow each other.
struct LutCache {
    bool valid;
    Rgba src;
    int fs, fd;
    uint8_t lut[128];
};
LutCache lut_cache;

const uint8_t* flat_lut(const Rgba& src, int fs, int fd) {
    LutCache& c = lut_cache;
    if (c.valid && c.src.r == src.r && c.src.g == src.g && c.src.b == src.b && c.fs == fs &&
        c.fd == fd)
        return c.lut;
    for (int v = 0; v < 32; ++v) {
        c.lut[v] = static_cast<uint8_t>(blend_channel(src.r, gr_expand5(v), fs, fd));
        c.lut[96 + v] = static_cast<uint8_t>(blend_channel(src.b, gr_expand5(v), fs, fd));
    }
    for (int v = 0; v < 64; ++v) c.lut[32 + v] = static_cast<uint8_t>(blend_channel(src.g, gr_expand6(v), fs, fd));
    c.valid = true;
    c.src = src;
    c.fs = fs;
    c.fd = fd;
    return c.lut;
}

// The dithered pixels of one colour, laid out as GrDither's lanes; once a
// triangle, so eight at a time where there is SSE2.
void flat_pixels(const GrDither& d, int r, int g, int b, uint16_t flat[4][12]) {
#if defined(__SSE2__)
    const GrDither8 k = gr_dither8(d);
    const __m128i vr = _mm_set1_epi16(static_cast<short>(r)), vg = _mm_set1_epi16(static_cast<short>(g)),
                  vb = _mm_set1_epi16(static_cast<short>(b));
    for (int y = 0; y < 4; ++y) {
        const __m128i v = gr_pack565_8(k, vr, vg, vb, gr_load8(d.lanes[y]));
        gr_store8(flat[y], v);
        gr_store8(flat[y] + 4, v);  // the same four again
    }
#else
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) flat[y][x] = gr_pack565(d, r, g, b, d.lanes[y][x]);
#endif
}

bool constant(const GrPlane& p) {
    return p.dx == 0.0 && p.dy == 0.0;
}

}  // namespace

bool gr_span_prepare(GrSpanFill* fill, const GrShade* shade, const GrSpanPlanes* planes) {
    fill->shade = shade;
    fill->planes = planes;
    fill->dither = &gr_device.dither;
    fill->mix = mix_of(*shade);
    const Rgba it = {gr_byte(planes->r.c), gr_byte(planes->g.c), gr_byte(planes->b.c),
                     gr_byte(planes->a.c)};
    fill->iterated[0] = it.r, fill->iterated[1] = it.g, fill->iterated[2] = it.b, fill->iterated[3] = it.a;
    const bool gouraud = !(constant(planes->r) && constant(planes->g) && constant(planes->b) &&
                           constant(planes->a));
    if (gouraud || shade->fetch) {
        const bool table = shade->fetch && !gouraud && !shade->perspective &&
                           shade->texture.format == GR_TEXFMT_ARGB_1555;
        const Blend blend = blend_of(*shade);
        fill->fill = nullptr;
        if (table) {
            build_texel_table(fill, it);
            // No texel lets anything through: leave the pixels as they are,
            // which the dither would not when laying them over themselves.
            if (blend == BLEND_OVER && fill->texel_table[96] == 0 && fill->texel_table[97] == 0) return false;
            if (blend == BLEND_OVER) fill->fill = texel_over_for(fill);
        }
        if (fill->fill == nullptr) fill->fill = pixels_for(gouraud, shade->fetch, shade->perspective, table, blend);
        return true;
    }
    // One colour over the whole triangle.
    const Rgba src = mix(fill->mix, it, Rgba{0, 0, 0, 0});
    const int fs = blend_factor(shade->blend_src, src.a);
    const int fd = blend_factor(shade->blend_dst, src.a);
    if (fs == 0 && fd == 255) return false;
    if (fd == 0) {
        flat_pixels(gr_device.dither, gr_div255(src.r * fs), gr_div255(src.g * fs), gr_div255(src.b * fs),
                    fill->flat);
        fill->fill = gr_fill_flat_store;
        return true;
    }
    // Sums up to 255 * 255 round without a second division or the cap (the
    // game's blend always), and need no tables built.
#if defined(__SSE2__)
    const int high = src.r > src.g ? (src.r > src.b ? src.r : src.b) : (src.g > src.b ? src.g : src.b);
    if (high * fs + 255 * fd <= 255 * 255) {
        fill->over[0] = static_cast<uint16_t>(src.r * fs + 128);
        fill->over[1] = static_cast<uint16_t>(src.g * fs + 128);
        fill->over[2] = static_cast<uint16_t>(src.b * fs + 128);
        fill->over_fd = static_cast<uint16_t>(fd);
        fill->fill = gr_fill_flat_over;
        return true;
    }
#endif
    fill->lut = flat_lut(src, fs, fd);
    fill->fill = gr_fill_flat_lut;
    return true;
}
