// The Glide flush of the suite's frames on softglide's off-screen device (no
// window, no 60 Hz wait), against the flush of an empty list as the floor:
// what every frame pays whatever it shows (the clear, the atlas made and
// downloaded, the swap).
#include <benchmark/benchmark.h>

#include "bench/bench_frames.h"
#include "bench/bench_register.h"
#include "bench/heap_count.h"
#include "glide/glide_flush.h"
#include "host/host.h"
#include "softglide/glide.h"

namespace {

constexpr size_t STAGING_BYTES = 131072;   // the text atlas, 256 x 256 texels of 16 bits

bool open_glide() {
    static int state = 0;   // 0 not tried, 1 open, -1 refused
    if (state == 0) {
        grGlideInit();
        GrHwConfiguration hardware = {};
        bool open = grSstQueryHardware(&hardware) != 0;
        if (open) {
            grSstSelect(0);
            open = grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                                GR_ORIGIN_UPPER_LEFT, 2, 0) != 0;
        }
        state = open ? 1 : -1;
    }
    return state > 0;
}

bool ready(benchmark::State& state) {
    return bench_device_ready(state, open_glide(), "off-screen Glide device", &glide_backend);
}

// One staging block of exactly 131,072 bytes a flush, texts or not.
void check_heap(benchmark::State& state, RenderList* list, int which) {
    if (which >= 0) bench_frame_queue(list, which);
    heap_count_begin();
    backend_flush(list);
    const HeapCount seen = heap_count_end();
    state.counters["heap_blocks"] = static_cast<double>(seen.blocks);
    state.counters["heap_budget"] = 1.0;
    if (seen.blocks != 1 || seen.regrown != 0 || seen.sizes[0] != STAGING_BYTES) {
        bench_fail("the Glide flush asked for other heap blocks than its one staging block");
        state.SkipWithError("heap blocks over budget");
    }
}

void BM_GlideFlush(benchmark::State& state, int which) {
    if (!ready(state)) return;
    RenderList* list = render_list_create(BENCH_WIDTH, BENCH_HEIGHT);
    for (auto _ : state) {
        state.PauseTiming();
        bench_frame_queue(list, which);
        state.ResumeTiming();
        backend_flush(list);
        grBufferSwap(1);
    }
    bench_frame_counters(state, which);
    check_heap(state, list, which);
    render_list_destroy(list);
    backend_use(&bench_empty_backend);
}

// An empty list with the in-run frame's clear colour.
void BM_GlideEmptyFlush(benchmark::State& state) {
    if (!ready(state)) return;
    RenderList* list = render_list_create(BENCH_WIDTH, BENCH_HEIGHT);
    const float* c = bench_frame(FRAME_IN_RUN).requests.clear;
    for (auto _ : state) {
        render_list_set_clear(list, c[0], c[1], c[2], c[3]);
        backend_flush(list);
        grBufferSwap(1);
    }
    check_heap(state, list, -1);
    render_list_destroy(list);
    backend_use(&bench_empty_backend);
}

}  // namespace

void glide_flush_bench_register() {
    bench_register("glide_floor", BM_GlideEmptyFlush);
    for (int i = 0; i < BENCH_FRAME_COUNT; ++i)
        bench_register("glide_flush", i, BM_GlideFlush);
}
