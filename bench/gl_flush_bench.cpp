// The OpenGL flush of the suite's frames on Mesa's off-screen context (llvmpipe
// on one thread), against a bare clear-and-read of that context as the floor;
// and the same frames only finished, not read, beside softglide.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_frames.h"
#include "bench/bench_register.h"
#include "bench/heap_count.h"
#include "gl/gl_flush.h"
#include "gl/offscreen_gl.h"
#include "host/host.h"

namespace {

// The context is tried once per process and the outcome kept in `state`, so after a refusal each
// later benchmark gets false at once instead of trying again.
bool open_gl() {
    static int state = 0;   // 0 not tried, 1 open, -1 refused
    if (state == 0) state = offscreen_gl_open(BENCH_WIDTH, BENCH_HEIGHT) ? 1 : -1;
    return state > 0;
}

bool ready(benchmark::State& state) {
    return bench_device_ready(state, open_gl(), "off-screen OpenGL context", &gl_backend);
}

// The flush's own blocks: one for the triangles' vertices (36 bytes each) and
// one for the texts' (120 bytes each), nothing else.
void check_heap(benchmark::State& state, RenderList* list, int which) {
    const FrameRequests& r = bench_frame(which).requests;
    // Queued before the count starts, so that the blocks the list takes for its own copies are not
    // charged to the flush.
    bench_frame_queue(list, which);
    heap_count_begin();
    backend_flush(list);
    const HeapCount seen = heap_count_end();
    state.counters["heap_blocks"] = static_cast<double>(seen.blocks);
    state.counters["heap_budget"] = 2.0;
    // The order counts too: triangles first, then texts. A frame of 100 triangles and 3 texts must
    // ask for 3600 bytes, then 360.
    const bool sizes = seen.size_count == 2 && seen.sizes[0] == r.triangles.size() * 36 &&
                       seen.sizes[1] == r.images.size() * 120;
    if (seen.blocks != 2 || seen.regrown != 0 || !sizes) {
        bench_fail("the OpenGL flush asked for other heap blocks than its two vertex blocks");
        state.SkipWithError("heap blocks over budget");
    }
}

void flush_frame(benchmark::State& state, int which, bool read_back) {
    if (!ready(state)) return;
    std::vector<uint8_t> pixels(static_cast<size_t>(BENCH_WIDTH) * BENCH_HEIGHT * 4);
    RenderList* list = render_list_create(BENCH_WIDTH, BENCH_HEIGHT);
    for (auto _ : state) {
        // Each iteration queues the frame anew with the timer stopped, so only the flush and the
        // wait for its result are timed.
        state.PauseTiming();
        bench_frame_queue(list, which);
        state.ResumeTiming();
        backend_flush(list);
        // Either branch waits for the drawing to end; without one, the time could cover little
        // more than handing the commands to OpenGL.
        if (read_back)
            offscreen_gl_read(pixels.data());
        else
            glFinish();
        benchmark::DoNotOptimize(pixels.data());
    }
    bench_frame_counters(state, which);
    // Runs after the timed loop, so anything an earlier flush set up once does not count against
    // the two blocks.
    check_heap(state, list, which);
    render_list_destroy(list);
    backend_use(&bench_empty_backend);
}

void BM_GlFlush(benchmark::State& state, int which) {
    flush_frame(state, which, true);
}

void BM_GlFlushFinish(benchmark::State& state, int which) {
    flush_frame(state, which, false);
}

// Calls OpenGL directly, with no render list, and ends in the same read or finish as flush_frame,
// so the difference between the two is the cost of the frame itself.
void clear_only(benchmark::State& state, bool read_back) {
    if (!ready(state)) return;
    std::vector<uint8_t> pixels(static_cast<size_t>(BENCH_WIDTH) * BENCH_HEIGHT * 4);
    glViewport(0, 0, BENCH_WIDTH, BENCH_HEIGHT);
    for (auto _ : state) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (read_back)
            offscreen_gl_read(pixels.data());
        else
            glFinish();
        benchmark::DoNotOptimize(pixels.data());
    }
    backend_use(&bench_empty_backend);
}

void BM_GlClearAndRead(benchmark::State& state) {
    clear_only(state, true);
}

void BM_GlClearAndFinish(benchmark::State& state) {
    clear_only(state, false);
}

}  // namespace

// Each floor is registered ahead of the frames it belongs to: gl_floor includes the read-back, as
// gl_flush does, while gl_finish_floor and gl_finish leave it out.
void gl_flush_bench_register() {
    bench_register("gl_floor", BM_GlClearAndRead);
    for (int i = 0; i < BENCH_FRAME_COUNT; ++i)
        bench_register("gl_flush", i, BM_GlFlush);
    bench_register("gl_finish_floor", BM_GlClearAndFinish);
    for (int i = 0; i < BENCH_FRAME_COUNT; ++i)
        bench_register("gl_finish", i, BM_GlFlushFinish);
}
