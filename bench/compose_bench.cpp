// Composing one frame of the game (rules, scene, render list) over a back-end
// that only empties the list, for each of the suite's frames; the floor of each
// (the same triangles and texts queued ready-made); the text rasterizer alone;
// and the heap blocks of a steady frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/bench_register.h"
#include "bench/heap_count.h"
#include "draw/font.h"
#include "game/scene.h"
#include "host/host.h"

namespace {

// Each text costs two blocks a frame, the rasterized one and the list's copy;
// the triangle array is only regrown by a frame larger than any before. Every
// kept frame of the kind is checked; the counters show the first.
void check_heap(benchmark::State& state, int which) {
    const BenchFrameRecord& f = bench_frame(which);
    for (int n = bench_frame_sequence_length(which) - 1; n >= 0; --n) {
        const int32_t texts = static_cast<int32_t>(
            f.sequence_requests.empty() ? f.requests.images.size() : f.sequence_requests[n].images.size());
        bench_frame_restore(which, n);
        heap_count_begin();
        game_frame(&game_callbacks);
        const HeapCount seen = heap_count_end();
        state.counters["heap_blocks"] = static_cast<double>(seen.blocks);
        state.counters["heap_regrown"] = static_cast<double>(seen.regrown);
        state.counters["heap_budget"] = 2.0 * texts;
        if (seen.blocks != 2 * texts || seen.regrown != 0) {
            std::fprintf(stderr, "kooll-bench: %s frame %d of its kind: %lld heap blocks, %lld regrown, %d texts\n",
                         f.name, n, static_cast<long long>(seen.blocks), static_cast<long long>(seen.regrown), texts);
            bench_fail("a composed frame asked for more heap blocks than its texts");
            state.SkipWithError("heap blocks over budget");
            return;
        }
    }
}

void BM_Compose(benchmark::State& state, int which) {
    if (!bench_frames_ready()) {
        state.SkipWithError("no frames");
        return;
    }
    backend_use(&bench_empty_backend);
    // The kind's frames in the order the session showed them, one an iteration.
    const int length = bench_frame_sequence_length(which);
    int n = 0;
    for (auto _ : state) {
        bench_frame_restore(which, n);
        game_frame(&game_callbacks);
        benchmark::ClobberMemory();
        n = n + 1 == length ? 0 : n + 1;
    }
    bench_frame_counters(state, which);
    state.counters["sequence"] = length;
    check_heap(state, which);
}

// The floor: only writing the frame's triangles and texels into the list, with
// every value already worked out, and emptying it again.
void BM_ComposeFloor(benchmark::State& state, int which) {
    if (!bench_frames_ready()) {
        state.SkipWithError("no frames");
        return;
    }
    backend_use(&bench_empty_backend);
    const int length = bench_frame_sequence_length(which);
    int n = 0;
    for (auto _ : state) {
        bench_frame_queue(game_list, which, n);
        backend_flush(game_list);
        benchmark::ClobberMemory();
        n = n + 1 == length ? 0 : n + 1;
    }
    bench_frame_counters(state, which);
    state.counters["sequence"] = length;
}

// The hit warp over a frame's own triangles as they were queued, each
// iteration on a fresh copy (the copy is timed too, and alone as the floor
// warp_copy: timer pauses would cost more than the in-run warp).
void warp_frame(benchmark::State& state, int which, bool warp) {
    if (!bench_frames_ready()) {
        state.SkipWithError("no frames");
        return;
    }
    backend_use(&bench_empty_backend);
    const std::vector<ColoredTriangle>& triangles = bench_frame(which).requests.triangles;
    const int32_t count = static_cast<int32_t>(triangles.size());
    for (const ColoredTriangle& t : triangles)   // room for them all
        render_list_triangle(game_list, t.red, t.green, t.blue, t.alpha, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
    for (auto _ : state) {
        std::memcpy(game_list->triangles, triangles.data(), sizeof(ColoredTriangle) * triangles.size());
        game_list->triangle_count = count;
        benchmark::ClobberMemory();
        if (warp) render_list_warp(game_list);
        benchmark::ClobberMemory();
    }
    backend_flush(game_list);
    state.counters["triangles"] = count;
}

void BM_Warp(benchmark::State& state, int which) {
    warp_frame(state, which, true);
}

void BM_WarpCopy(benchmark::State& state, int which) {
    warp_frame(state, which, false);
}

// The longest text of the title screen.
const char* longest_title_text() {
    static char version[TEXT_BUFFER_SIZE];
    std::snprintf(version, sizeof version, "v1.2 (Oct 2021) %s", host_renderer_tag());
    const char* longest = version;
    for (const char* line : credit_lines)
        if (std::strlen(line) > std::strlen(longest)) longest = line;
    return longest;
}

void BM_RenderListText(benchmark::State& state) {
    if (!bench_frames_ready()) {
        state.SkipWithError("no frames");
        return;
    }
    backend_use(&bench_empty_backend);
    const char* text = longest_title_text();
    state.SetLabel(text);
    for (auto _ : state) {
        render_list_text(game_list, text, 3.0f, 0.8f, 0.5f, 0.6f, 0.0f, 0.0f);
        backend_flush(game_list);
    }
    heap_count_begin();
    render_list_text(game_list, text, 3.0f, 0.8f, 0.5f, 0.6f, 0.0f, 0.0f);
    backend_flush(game_list);
    const HeapCount seen = heap_count_end();
    state.counters["heap_blocks"] = static_cast<double>(seen.blocks);
    state.counters["texels"] = 8.0 * 8.0 * static_cast<double>(std::strlen(text));
    if (seen.blocks != 2) {
        bench_fail("a text asked for more than its two pixel blocks");
        state.SkipWithError("heap blocks over budget");
    }
}

void BM_FontRenderRgba(benchmark::State& state) {
    if (!bench_frames_ready()) {
        state.SkipWithError("no frames");
        return;
    }
    const char* text = longest_title_text();
    state.SetLabel(text);
    for (auto _ : state) {
        int w = 0, h = 0;
        uint8_t* block = font_render_rgba(game_list->font, text, &w, &h);
        benchmark::DoNotOptimize(block);
        font_free_pixels(game_list->font, block);
    }
    state.counters["texels"] = 8.0 * 8.0 * static_cast<double>(std::strlen(text));
}

}  // namespace

void compose_bench_register() {
    for (int i = 0; i < BENCH_FRAME_COUNT; ++i)
        bench_register("compose", i, BM_Compose);
    for (int i = 0; i < BENCH_FRAME_COUNT; ++i)
        bench_register("compose_floor", i, BM_ComposeFloor);
    bench_register("warp", FRAME_TITLE, BM_Warp);
    bench_register("warp", FRAME_IN_RUN, BM_Warp);
    bench_register("warp_copy", FRAME_TITLE, BM_WarpCopy);
    bench_register("warp_copy", FRAME_IN_RUN, BM_WarpCopy);
    bench_register("render_list_text", BM_RenderListText);
    bench_register("font_render_rgba", BM_FontRenderRgba);
}
