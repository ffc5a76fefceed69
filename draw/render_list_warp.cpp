// The hit picture (render_list_warp): queued triangles turn grey and each
// vertex slot wobbles with its own frequency, so shared edges tear apart.
#include <cmath>
#include <cstdint>

#include "draw/render_list.h"
#include "draw/render_list_warp_wide.h"

namespace {

constexpr double FREQUENCY[3] = {3.3, 4.4, 5.5};

// x + 0.03 sin(a) in single precision: the product rounded to double, then the
// sum, then to single. Where the warp may run wide, the empty asm keeps the
// compiler from fusing the two into one multiply-add, so that both ways round
// alike.
float wobble(float x, double a) {
    double shift = 0.03 * std::sin(a);
#ifdef KOOLL_WIDE_WARP
    __asm__("" : "+x"(shift));
#endif
    return static_cast<float>(x + shift);
}

void warp_each(ColoredTriangle* t, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const float grey = (t[i].red + t[i].green + t[i].blue) * 0.33333334f;
        t[i].red = t[i].green = t[i].blue = grey;
        t[i].x0 = wobble(t[i].x0, FREQUENCY[0] * t[i].y0);
        t[i].x1 = wobble(t[i].x1, FREQUENCY[1] * t[i].y1);
        t[i].x2 = wobble(t[i].x2, FREQUENCY[2] * t[i].y2);
    }
}

}  // namespace

// A title frame is over a thousand triangles, three sines each: more than the
// library's sine can do within a frame's budget. Where the processor allows,
// the sines go many at a time by a series instead, and each wobbled x is taken
// from it only where it provably rounds as the library's sine would
// (render_list_warp_wide.cpp); the library's sine works out the rest.
void render_list_warp_walk(ColoredTriangle* t, int32_t count, int width) {
#ifdef KOOLL_WIDE_WARP
    if (width > 0) {
        WarpMiss misses[3 * WARP_BATCH];
        for (int32_t i = 0; i < count; i += WARP_BATCH) {
            ColoredTriangle* batch = t + i;
            const int32_t n = count - i < WARP_BATCH ? count - i : WARP_BATCH;
            const int32_t missed = width == 2 ? render_list_warp_avx512(batch, n, misses)
                                              : render_list_warp_avx2(batch, n, misses);
            for (int32_t m = 0; m < missed; ++m) {
                ColoredTriangle& c = batch[misses[m].triangle];
                const float before = misses[m].x;
                if (misses[m].slot == 0)
                    c.x0 = wobble(before, FREQUENCY[0] * c.y0);
                else if (misses[m].slot == 1)
                    c.x1 = wobble(before, FREQUENCY[1] * c.y1);
                else
                    c.x2 = wobble(before, FREQUENCY[2] * c.y2);
            }
        }
        return;
    }
#else
    (void)width;
#endif
    warp_each(t, count);
}

int render_list_warp_widest() {
#ifdef KOOLL_WIDE_WARP
    return render_list_warp_width();
#else
    return 0;
#endif
}

void render_list_warp(RenderList* list) {
    render_list_warp_walk(list->triangles, list->triangle_count, render_list_warp_widest());
}
