// The hit warp's walks over queued triangles: the library's sine alone
// (render_list_warp.cpp) and the wide ones of 64-bit x86 (render_list_warp_wide.cpp).
#pragma once

#include <cstdint>

#include "draw/render_list.h"

#if defined(__GNUC__) && defined(__x86_64__)
#define KOOLL_WIDE_WARP 1
#endif

// Some 4,000 bytes of misses on the stack at most.
constexpr int32_t WARP_BATCH = 256;

// A wobble the series could not vouch for: the triangle, its vertex slot (0 to
// 2) and the x it had, for the library's sine to work out.
struct WarpMiss {
    int32_t triangle;
    int32_t slot;
    float x;
};

// The hit warp over count triangles by the walk of the given width: 0 for the
// library's sine alone, 1 for AVX2, 2 for AVX-512 (wider than the processor
// runs is not allowed). render_list_warp takes the widest it runs.
void render_list_warp_walk(ColoredTriangle* t, int32_t count, int width);
int render_list_warp_widest();

#ifdef KOOLL_WIDE_WARP
// Both walk count triangles (at most WARP_BATCH) in place: grey, and every x
// wobbled. An x whose value the series cannot pin down is listed in misses and
// must be worked out again by the caller. They return the number of misses.
int32_t render_list_warp_avx2(ColoredTriangle* t, int32_t count, WarpMiss* misses);
int32_t render_list_warp_avx512(ColoredTriangle* t, int32_t count, WarpMiss* misses);

// Which of the two the processor and the system can run: 2 for AVX-512, 1 for
// AVX2 with FMA, 0 for neither.
int render_list_warp_width();
#endif
