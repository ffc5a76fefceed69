// The hit picture (render_list_warp): queued triangles turn grey and each
// vertex slot wobbles with its own frequency, so shared edges tear apart.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "draw/render_list.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define KOOLL_WIDE_WARP 1
#endif

namespace {

// x + 0.03 sin(a) in single precision: the product rounded to double, then the
// sum, then to single. Where the warp may run four at a time (below), the
// empty asm keeps the compiler from fusing the two into one multiply-add, so
// that both ways round alike.
float wobble(float x, double a) {
    double shift = 0.03 * std::sin(a);
#ifdef KOOLL_WIDE_WARP
    __asm__("" : "+x"(shift));
#endif
    return static_cast<float>(x + shift);
}

void warp_each(ColoredTriangle* t, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        t[i].x0 = wobble(t[i].x0, 3.3 * t[i].y0);
        t[i].x1 = wobble(t[i].x1, 4.4 * t[i].y1);
        t[i].x2 = wobble(t[i].x2, 5.5 * t[i].y2);
    }
}

}  // namespace

// A title frame is over a thousand triangles, three sines each: more than the
// library's sine can do within a frame's budget. On 64-bit x86 with AVX2 and
// FMA the sines are worked out four at a time by a short series instead,
// good to a few parts in 10^16, and each wobbled coordinate is taken from the
// series only when the whole range that both the series and the library's sine
// could be off by rounds to the same single-precision value; otherwise the
// library's sine decides. Every step after the sine rounds monotonically, so
// the coordinates are exactly the library's.

#ifdef KOOLL_WIDE_WARP
namespace {

// Arguments beyond this (and NaN) take the library's sine.
constexpr double NEAR_LIMIT = 65536.0;
// Far more than the series and a library sine within one unit in the last
// place can be off by together.
constexpr double SINE_SLACK = 2.0e-15;

// pi / 2 in three parts; the first two have 33 significant bits, so a whole
// number of quarter turns below 2^20 times either is exact.
constexpr double HALF_PI_1 = 0x1.921fb54400000p+0;
constexpr double HALF_PI_2 = 0x1.0b4611a600000p-34;
constexpr double HALF_PI_3 = 0x1.3198a2e037073p-69;
constexpr double TWO_OVER_PI = 0.63661977236758134308;
// Added and taken away again, it rounds to a whole number in the low bits.
constexpr double ROUNDER = 0x1.8p52;

// Taylor coefficients: sin r = r + r z S(z), cos r = 1 + z C(z), z = r^2,
// ample for |r| <= pi / 4.
constexpr double S1 = -1.0 / 6, S2 = 1.0 / 120, S3 = -1.0 / 5040, S4 = 1.0 / 362880;
constexpr double S5 = -1.0 / 39916800, S6 = 1.0 / 6227020800.0, S7 = -1.0 / 1307674368000.0;
constexpr double S8 = 1.0 / 355687428096000.0;
constexpr double C1 = -1.0 / 2, C2 = 1.0 / 24, C3 = -1.0 / 720, C4 = 1.0 / 40320;
constexpr double C5 = -1.0 / 3628800, C6 = 1.0 / 479001600, C7 = -1.0 / 87178291200.0;
constexpr double C8 = 1.0 / 20922789888000.0;

typedef double Wide __attribute__((vector_size(32)));
typedef long long WideBits __attribute__((vector_size(32)));
typedef unsigned long long WideWord __attribute__((vector_size(32)));
typedef float Narrow __attribute__((vector_size(16)));
typedef int NarrowBits __attribute__((vector_size(16)));

// Four sines of arguments within +-NEAR_LIMIT: whole quarter turns off, then
// the sine or the cosine series of the rest, with the quarter's sign.
__attribute__((target("avx2,fma"))) Wide near_sin(Wide a) {
    const Wide rounded = a * TWO_OVER_PI + ROUNDER;
    const Wide q = rounded - ROUNDER;
    WideBits quarter;
    std::memcpy(&quarter, &rounded, sizeof quarter);
    const Wide r = ((a - q * HALF_PI_1) - q * HALF_PI_2) - q * HALF_PI_3;
    const Wide z = r * r, z2 = z * z, z4 = z2 * z2;
    const Wide ps = ((S1 + z * S2) + z2 * (S3 + z * S4)) + z4 * ((S5 + z * S6) + z2 * (S7 + z * S8));
    const Wide pc = ((C1 + z * C2) + z2 * (C3 + z * C4)) + z4 * ((C5 + z * C6) + z2 * (C7 + z * C8));
    const Wide sine = r + r * z * ps;
    const Wide cosine = 1.0 + z * pc;
    WideBits s, c;
    std::memcpy(&s, &sine, sizeof s);
    std::memcpy(&c, &cosine, sizeof c);
    const WideBits odd = -(quarter & 1);   // the cosine's quarters
    WideBits v = (s & ~odd) | (c & odd);
    v ^= (WideBits)(((WideWord)quarter & 2) << 62);   // the second half turn mirrored
    Wide out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

// Four wobbles at once; lanes whose result the series cannot vouch for are
// worked out again with the library's sine.
__attribute__((target("avx2,fma"))) Narrow wobble4(Wide x, Wide a) {
    WideBits bits;
    std::memcpy(&bits, &a, sizeof bits);
    Wide magnitude;
    const WideBits no_sign = bits & 0x7FFFFFFFFFFFFFFFLL;
    std::memcpy(&magnitude, &no_sign, sizeof magnitude);
    const WideBits near = magnitude <= NEAR_LIMIT;   // false for NaN
    const WideBits kept = bits & near;
    Wide safe;
    std::memcpy(&safe, &kept, sizeof safe);
    const Wide s = near_sin(safe);
    // Two roundings, product then sum, as wobble rounds them.
    Wide low_shift = 0.03 * (s - SINE_SLACK);
    Wide high_shift = 0.03 * (s + SINE_SLACK);
    __asm__("" : "+x"(low_shift), "+x"(high_shift));
    Narrow low = __builtin_convertvector(x + low_shift, Narrow);
    const Narrow high = __builtin_convertvector(x + high_shift, Narrow);
    NarrowBits lb, hb;
    std::memcpy(&lb, &low, sizeof lb);
    std::memcpy(&hb, &high, sizeof hb);
    const NarrowBits sure = (lb == hb) & __builtin_convertvector(near, NarrowBits);
    for (int k = 0; k < 4; ++k)
        if (!sure[k]) low[k] = wobble(static_cast<float>(x[k]), a[k]);
    return low;
}

// Four triangles at a time, each slot with its own frequency.
__attribute__((target("avx2,fma"))) void warp_wide(ColoredTriangle* t, int32_t count) {
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        ColoredTriangle* q = t + i;
        const Wide x0 = {q[0].x0, q[1].x0, q[2].x0, q[3].x0}, y0 = {q[0].y0, q[1].y0, q[2].y0, q[3].y0};
        const Wide x1 = {q[0].x1, q[1].x1, q[2].x1, q[3].x1}, y1 = {q[0].y1, q[1].y1, q[2].y1, q[3].y1};
        const Wide x2 = {q[0].x2, q[1].x2, q[2].x2, q[3].x2}, y2 = {q[0].y2, q[1].y2, q[2].y2, q[3].y2};
        const Narrow w0 = wobble4(x0, 3.3 * y0);
        const Narrow w1 = wobble4(x1, 4.4 * y1);
        const Narrow w2 = wobble4(x2, 5.5 * y2);
        for (int k = 0; k < 4; ++k) {
            q[k].x0 = w0[k];
            q[k].x1 = w1[k];
            q[k].x2 = w2[k];
        }
    }
    warp_each(t + i, count - i);
}

bool wide_warp_runs() {
    static const bool runs = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return runs;
}

}  // namespace
#endif

void render_list_warp(RenderList* list) {
    ColoredTriangle* t = list->triangles;
    const int32_t count = list->triangle_count;
    for (int32_t i = 0; i < count; ++i) {
        const float grey = (t[i].red + t[i].green + t[i].blue) * 0.33333334f;
        t[i].red = t[i].green = t[i].blue = grey;
    }
#ifdef KOOLL_WIDE_WARP
    if (wide_warp_runs()) {
        warp_wide(t, count);
        return;
    }
#endif
    warp_each(t, count);
}
