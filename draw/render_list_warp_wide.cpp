// The hit warp's sines many at a time (render_list_warp_wide.h): a series over
// four triangles a step with AVX2 and FMA, or eight with AVX-512.
#include "draw/render_list_warp_wide.h"

#ifdef KOOLL_WIDE_WARP
#include <immintrin.h>

// Each wobbled x is x + 0.03 sin(a) as the library works it out: the product
// rounded to double, then the sum, then to single precision. Every one of those
// steps rounds monotonically. So if the library's product lies between two
// doubles low and high, the single it ends in lies between the singles that
// x + low and x + high give; where those two are the same, that single is the
// library's, and only then is it taken. Otherwise the caller asks the library.
//
// low and high are 0.03 s -+ SHIFT_SLACK, each rounded once, with s the
// series' sine. How far s can be from the library's sine, for |a| up to
// NEAR_LIMIT: taking off the whole half turns (pi in two parts, good to 1e-32,
// each subtracted with one rounding) costs under 3e-16; the rest r lies a hair
// within +-1.5708, where the Taylor series to r^17 is off by less than its
// first left-out term, 1.5708^19 / 19! < 4.4e-14; working it out in doubles
// rounds away under 2e-15 more, and the library's sine is within 1.2e-16 (one
// unit in the last place) of the true one. So under 5e-14 in all, which 0.03
// makes 1.5e-15; the library's product and ours round by 4e-18 each. The slack
// is 3e-15, twice that: even a library sine some hundreds of units off would
// still be covered. The two ends fall on two singles only a few times in a
// million wobbles.
namespace {

// Arguments beyond this (and NaN, infinities) take the library's sine.
constexpr double NEAR_LIMIT = 65536.0;
constexpr double SHIFT = 0.03;
constexpr double SHIFT_SLACK = 3.0e-15;

// pi as the double nearest to it and the double nearest to the rest.
constexpr double PI_1 = 0x1.921fb54442d18p+1;
constexpr double PI_2 = 0x1.1a62633145c07p-53;
constexpr double ONE_OVER_PI = 0x1.45f306dc9c883p-2;
// Added and taken away again, it rounds to a whole number in the low bits.
constexpr double ROUNDER = 0x1.8p52;

// sin r = r + r z (S1 + z S2 + ... + z^7 S8), z = r^2: Taylor to r^17.
constexpr double S1 = -1.0 / 6, S2 = 1.0 / 120, S3 = -1.0 / 5040, S4 = 1.0 / 362880;
constexpr double S5 = -1.0 / 39916800, S6 = 1.0 / 6227020800.0, S7 = -1.0 / 1307674368000.0;
constexpr double S8 = 1.0 / 355687428096000.0;

constexpr float GREY = 0.33333334f;
constexpr double FREQUENCY[3] = {3.3, 4.4, 5.5};

#define KOOLL_AVX2 __attribute__((target("avx2,fma"), always_inline)) inline
#define KOOLL_AVX512 __attribute__((target("avx512f,avx512dq,avx2,fma"), always_inline)) inline

// Four wobbles of x by sin a; *unsure gets a bit for each lane the series
// cannot vouch for. Lanes far out go through the series too, to no use.
KOOLL_AVX2 __m128 wobble4(__m256d x, __m256d a, int* unsure) {
    const __m256d magnitude = _mm256_andnot_pd(_mm256_set1_pd(-0.0), a);
    const __m256d near = _mm256_cmp_pd(magnitude, _mm256_set1_pd(NEAR_LIMIT), _CMP_LE_OQ);   // not NaN
    const __m256d rounded = _mm256_fmadd_pd(a, _mm256_set1_pd(ONE_OVER_PI), _mm256_set1_pd(ROUNDER));
    const __m256d q = _mm256_sub_pd(rounded, _mm256_set1_pd(ROUNDER));
    __m256d r = _mm256_fnmadd_pd(q, _mm256_set1_pd(PI_1), a);
    r = _mm256_fnmadd_pd(q, _mm256_set1_pd(PI_2), r);
    // The series in pairs of terms, the pairs in pairs: short chains side by side.
    const __m256d z = _mm256_mul_pd(r, r), z2 = _mm256_mul_pd(z, z), z4 = _mm256_mul_pd(z2, z2);
    const __m256d p12 = _mm256_fmadd_pd(_mm256_set1_pd(S2), z, _mm256_set1_pd(S1));
    const __m256d p34 = _mm256_fmadd_pd(_mm256_set1_pd(S4), z, _mm256_set1_pd(S3));
    const __m256d p56 = _mm256_fmadd_pd(_mm256_set1_pd(S6), z, _mm256_set1_pd(S5));
    const __m256d p78 = _mm256_fmadd_pd(_mm256_set1_pd(S8), z, _mm256_set1_pd(S7));
    const __m256d p = _mm256_fmadd_pd(_mm256_fmadd_pd(p78, z2, p56), z4, _mm256_fmadd_pd(p34, z2, p12));
    __m256d s = _mm256_fmadd_pd(_mm256_mul_pd(r, z), p, r);
    // An odd number of half turns flips the sign.
    s = _mm256_xor_pd(s, _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(rounded), 63)));
    const __m256d low = _mm256_fmsub_pd(_mm256_set1_pd(SHIFT), s, _mm256_set1_pd(SHIFT_SLACK));
    const __m256d high = _mm256_fmadd_pd(_mm256_set1_pd(SHIFT), s, _mm256_set1_pd(SHIFT_SLACK));
    const __m128 low_x = _mm256_cvtpd_ps(_mm256_add_pd(x, low));
    const __m128 high_x = _mm256_cvtpd_ps(_mm256_add_pd(x, high));
    // Bits, not values: -0 and +0 are not the same coordinate.
    const __m128i same = _mm_cmpeq_epi32(_mm_castps_si128(low_x), _mm_castps_si128(high_x));
    *unsure = ~(_mm_movemask_ps(_mm_castsi128_ps(same)) & _mm256_movemask_pd(near)) & 0xF;
    return low_x;
}

// Lists the unsure lanes of one slot of the step at triangle `first`.
__attribute__((target("avx2"), noinline, cold)) int32_t note_misses(int32_t first, int32_t slot, __m256 x,
                                                                    unsigned unsure, WarpMiss* misses) {
    float before[8];
    _mm256_storeu_ps(before, x);
    int32_t n = 0;
    for (; unsure != 0; unsure &= unsure - 1) {
        const int lane = __builtin_ctz(unsure);
        misses[n++] = WarpMiss{first + lane, slot, before[lane]};
    }
    return n;
}

// Puts the wobbled x0 (lane k of low), x1 (of high) and x2 (of last) back into
// triangle k, whose x0 y0 x1 y1 were `pair`.
#define KOOLL_PUT(t, k, pair, low, high, last)                                                      \
    do {                                                                                            \
        _mm_storeu_ps(&(t)[k].x0, _mm_blend_ps(_mm_shuffle_ps(low, high, _MM_SHUFFLE(k, k, k, k)), \
                                               pair, 0xA));                                         \
        _mm_store_ss(&(t)[k].x2, _mm_shuffle_ps(last, last, _MM_SHUFFLE(k, k, k, k)));             \
    } while (0)

// One step over four triangles, of which the first `lanes` are real: their
// coordinates turned over in registers, one vector for each x and each y.
KOOLL_AVX2 int32_t step4(ColoredTriangle* t, int32_t first, int lanes, WarpMiss* misses) {
    const __m128 v0 = _mm_loadu_ps(&t[0].x0), v1 = _mm_loadu_ps(&t[1].x0);   // x0 y0 x1 y1
    const __m128 v2 = _mm_loadu_ps(&t[2].x0), v3 = _mm_loadu_ps(&t[3].x0);
    const __m128 w0 = _mm_castsi128_ps(_mm_loadu_si64(&t[0].x2));   // x2 y2
    const __m128 w1 = _mm_castsi128_ps(_mm_loadu_si64(&t[1].x2));
    const __m128 w2 = _mm_castsi128_ps(_mm_loadu_si64(&t[2].x2));
    const __m128 w3 = _mm_castsi128_ps(_mm_loadu_si64(&t[3].x2));
    const __m128 low01 = _mm_unpacklo_ps(v0, v1), high01 = _mm_unpackhi_ps(v0, v1);
    const __m128 low23 = _mm_unpacklo_ps(v2, v3), high23 = _mm_unpackhi_ps(v2, v3);
    const __m128 last01 = _mm_unpacklo_ps(w0, w1), last23 = _mm_unpacklo_ps(w2, w3);
    const __m128 x[3] = {_mm_movelh_ps(low01, low23), _mm_movelh_ps(high01, high23), _mm_movelh_ps(last01, last23)};
    const __m128 y[3] = {_mm_movehl_ps(low23, low01), _mm_movehl_ps(high23, high01), _mm_movehl_ps(last23, last01)};
    int unsure[3];
    __m128 wobbled[3];
#pragma GCC unroll 3
    for (int slot = 0; slot < 3; ++slot) {
        const __m256d a = _mm256_mul_pd(_mm256_set1_pd(FREQUENCY[slot]), _mm256_cvtps_pd(y[slot]));
        wobbled[slot] = wobble4(_mm256_cvtps_pd(x[slot]), a, &unsure[slot]);
        unsure[slot] &= (1 << lanes) - 1;
    }
    int32_t missed = 0;
    if (__builtin_expect((unsure[0] | unsure[1] | unsure[2]) != 0, 0)) {
        for (int slot = 0; slot < 3; ++slot)
            missed += note_misses(first, slot, _mm256_castps128_ps256(x[slot]), static_cast<unsigned>(unsure[slot]),
                                  misses + missed);
    }
    for (int k = 0; k < lanes; ++k) {
        const float grey = (t[k].red + t[k].green + t[k].blue) * GREY;
        t[k].red = t[k].green = t[k].blue = grey;
    }
    KOOLL_PUT(t, 0, v0, wobbled[0], wobbled[1], wobbled[2]);
    if (lanes > 1) KOOLL_PUT(t, 1, v1, wobbled[0], wobbled[1], wobbled[2]);
    if (lanes > 2) KOOLL_PUT(t, 2, v2, wobbled[0], wobbled[1], wobbled[2]);
    if (lanes > 3) KOOLL_PUT(t, 3, v3, wobbled[0], wobbled[1], wobbled[2]);
    return missed;
}

// GCC's own vector types, for the joins, splits and conversions of the wide
// registers that its AVX-512 intrinsics would leave half undefined.
typedef float Floats8 __attribute__((vector_size(32)));
typedef float Floats16 __attribute__((vector_size(64)));
typedef double Doubles8 __attribute__((vector_size(64)));

// Singles to doubles; masked, as the plain intrinsics leave GCC
// warning of their undefined starting values.
KOOLL_AVX512 Doubles8 widen(Floats8 v) {
    return _mm512_maskz_cvtps_pd(0xFF, v);
}

// Eight wobbles; *unsure gets a bit for each lane the series cannot vouch for.
KOOLL_AVX512 Floats8 wobble8(Doubles8 x, Doubles8 a, int* unsure) {
    const __mmask8 near = _mm512_cmp_pd_mask(_mm512_abs_pd(a), _mm512_set1_pd(NEAR_LIMIT), _CMP_LE_OQ);
    const __m512d rounded = _mm512_fmadd_pd(a, _mm512_set1_pd(ONE_OVER_PI), _mm512_set1_pd(ROUNDER));
    const __m512d q = _mm512_sub_pd(rounded, _mm512_set1_pd(ROUNDER));
    __m512d r = _mm512_fnmadd_pd(q, _mm512_set1_pd(PI_1), a);
    r = _mm512_fnmadd_pd(q, _mm512_set1_pd(PI_2), r);
    // The series in pairs of terms, the pairs in pairs: short chains side by side.
    const __m512d z = _mm512_mul_pd(r, r), z2 = _mm512_mul_pd(z, z), z4 = _mm512_mul_pd(z2, z2);
    const __m512d p12 = _mm512_fmadd_pd(_mm512_set1_pd(S2), z, _mm512_set1_pd(S1));
    const __m512d p34 = _mm512_fmadd_pd(_mm512_set1_pd(S4), z, _mm512_set1_pd(S3));
    const __m512d p56 = _mm512_fmadd_pd(_mm512_set1_pd(S6), z, _mm512_set1_pd(S5));
    const __m512d p78 = _mm512_fmadd_pd(_mm512_set1_pd(S8), z, _mm512_set1_pd(S7));
    const __m512d p = _mm512_fmadd_pd(_mm512_fmadd_pd(p78, z2, p56), z4, _mm512_fmadd_pd(p34, z2, p12));
    __m512d s = _mm512_fmadd_pd(_mm512_mul_pd(r, z), p, r);
    s = _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(s),
                                             _mm512_maskz_slli_epi64(0xFF, _mm512_castpd_si512(rounded), 63)));
    const __m512d low = _mm512_fmsub_pd(_mm512_set1_pd(SHIFT), s, _mm512_set1_pd(SHIFT_SLACK));
    const __m512d high = _mm512_fmadd_pd(_mm512_set1_pd(SHIFT), s, _mm512_set1_pd(SHIFT_SLACK));
    const Floats8 low_x = _mm512_maskz_cvtpd_ps(0xFF, x + (Doubles8)low);
    const Floats8 high_x = _mm512_maskz_cvtpd_ps(0xFF, x + (Doubles8)high);
    const __m256i same = _mm256_cmpeq_epi32(_mm256_castps_si256(low_x), _mm256_castps_si256(high_x));
    *unsure = ~(_mm256_movemask_ps(_mm256_castsi256_ps(same)) & near) & 0xFF;
    return low_x;
}

// Eight triangles are five registers of sixteen floats. A pick takes chosen
// floats of the five into one register: from the first two, the middle two and
// the last, each by one permutation.
struct Pick {
    int from_first[16], from_middle[16], from_last[16];
    unsigned short middle, last;   // the lanes that the middle and the last fill
};

// The pick of float `offset` (and `offset + 1` into lanes 8 to 15, if pair) of
// each of the eight triangles.
constexpr Pick pick_of(int offset, bool pair) {
    Pick p = {};
    for (int lane = 0; lane < 16; ++lane) {
        const int at = 10 * (lane % 8) + offset + (lane >= 8 ? (pair ? 1 : 0) : 0);
        p.from_first[lane] = at & 31;
        p.from_middle[lane] = (at - 32) & 31;
        p.from_last[lane] = at & 15;
        if (at >= 32 && at < 64) p.middle |= static_cast<unsigned short>(1u << lane);
        if (at >= 64) p.last |= static_cast<unsigned short>(1u << lane);
    }
    return p;
}

constexpr Pick PICK_RED_GREEN = pick_of(0, true), PICK_BLUE = pick_of(2, false);
constexpr Pick PICK_SLOT[3] = {pick_of(4, true), pick_of(6, true), pick_of(8, true)};

KOOLL_AVX512 __m512 pick(const __m512* z, const Pick& p) {
    const __m512 first = _mm512_permutex2var_ps(z[0], _mm512_loadu_si512(p.from_first), z[1]);
    const __m512 middle = _mm512_permutex2var_ps(z[2], _mm512_loadu_si512(p.from_middle), z[3]);
    const __m512 both = _mm512_mask_mov_ps(first, p.middle, middle);
    return _mm512_mask_permutexvar_ps(both, p.last, _mm512_loadu_si512(p.from_last), z[4]);
}

// How register m of the eight triangles is put back together: each grey and
// wobbled float taken from the two registers of results, wobbled x0 and x1,
// then wobbled x2 and grey; the others kept.
struct Put {
    int from[5][16];
    unsigned short lanes[5];
};

constexpr Put put_of() {
    Put p = {};
    for (int at = 0; at < 80; ++at) {
        const int triangle = at / 10, field = at % 10;
        int from = -1;
        if (field <= 2) from = 24 + triangle;   // grey
        if (field == 4) from = triangle;        // x0
        if (field == 6) from = 8 + triangle;    // x1
        if (field == 8) from = 16 + triangle;   // x2
        if (from >= 0) {
            p.from[at / 16][at % 16] = from;
            p.lanes[at / 16] |= static_cast<unsigned short>(1u << (at % 16));
        }
    }
    return p;
}

constexpr Put PUT = put_of();

KOOLL_AVX512 Floats8 low_half(Floats16 v) {
    return __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
}

KOOLL_AVX512 Floats8 high_half(Floats16 v) {
    return __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
}

KOOLL_AVX512 Floats16 join(Floats8 low, Floats8 high) {
    return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
}

// One step over eight triangles, of which the first `lanes` are real.
KOOLL_AVX512 int32_t step8(ColoredTriangle* t, int32_t first, int lanes, WarpMiss* misses) {
    float* f = &t[0].red;
    __m512 z[5];
#pragma GCC unroll 5
    for (int m = 0; m < 5; ++m) z[m] = _mm512_loadu_ps(f + 16 * m);
    Floats8 wobbled[3];
    int unsure[3];
    Floats8 x[3];
#pragma GCC unroll 3
    for (int slot = 0; slot < 3; ++slot) {
        const Floats16 xy = pick(z, PICK_SLOT[slot]);   // x of each, then y of each
        x[slot] = low_half(xy);
        const Doubles8 a = FREQUENCY[slot] * widen(high_half(xy));
        wobbled[slot] = wobble8(widen(x[slot]), a, &unsure[slot]);
        unsure[slot] &= (1 << lanes) - 1;
    }
    int32_t missed = 0;
    if (__builtin_expect((unsure[0] | unsure[1] | unsure[2]) != 0, 0)) {
        for (int slot = 0; slot < 3; ++slot)
            missed += note_misses(first, slot, x[slot], static_cast<unsigned>(unsure[slot]), misses + missed);
    }
    const Floats16 red_green = pick(z, PICK_RED_GREEN);
    const Floats8 grey = (low_half(red_green) + high_half(red_green) + low_half(pick(z, PICK_BLUE))) * GREY;
    const __m512 x0_x1 = join(wobbled[0], wobbled[1]), x2_grey = join(wobbled[2], grey);
#pragma GCC unroll 5
    for (int m = 0; m < 5; ++m) {
        const __m512 put = _mm512_permutex2var_ps(x0_x1, _mm512_loadu_si512(PUT.from[m]), x2_grey);
        _mm512_storeu_ps(f + 16 * m, _mm512_mask_mov_ps(z[m], PUT.lanes[m], put));
    }
    return missed;
}

}  // namespace

__attribute__((target("avx2,fma"))) int32_t render_list_warp_avx2(ColoredTriangle* t, int32_t count,
                                                                   WarpMiss* misses) {
    int32_t missed = 0;
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) missed += step4(t + i, i, 4, misses + missed);
    if (i < count) {
        // The last few in a step of their own, filled up with copies of the last.
        ColoredTriangle rest[4];
        const int lanes = count - i;
        for (int k = 0; k < 4; ++k) rest[k] = t[k < lanes ? i + k : count - 1];
        missed += step4(rest, i, lanes, misses + missed);
        for (int k = 0; k < lanes; ++k) t[i + k] = rest[k];
    }
    return missed;
}

__attribute__((target("avx512f,avx512dq,avx2,fma"))) int32_t render_list_warp_avx512(ColoredTriangle* t,
                                                                                     int32_t count,
                                                                                     WarpMiss* misses) {
    int32_t missed = 0;
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) missed += step8(t + i, i, 8, misses + missed);
    if (i < count) {
        ColoredTriangle rest[8];
        const int lanes = count - i;
        for (int k = 0; k < 8; ++k) rest[k] = t[k < lanes ? i + k : count - 1];
        missed += step8(rest, i, lanes, misses + missed);
        for (int k = 0; k < lanes; ++k) t[i + k] = rest[k];
    }
    return missed;
}

int render_list_warp_width() {
    static const int width = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")
                                 ? 2
                                 : (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? 1 : 0);
    return width;
}
#endif
