// How the suite's files name their benchmarks: "<what>/<frame>", so that the
// report can set each figure beside its floor and its peer.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_frames.h"

// With repetitions, the fastest and the slowest too: the figure is the median,
// printed with its spread, since the machine is shared and noisy.
inline benchmark::internal::Benchmark* bench_with_spread(benchmark::internal::Benchmark* b) {
    return b
        ->ComputeStatistics("min",
                            [](const std::vector<double>& v) -> double {
                                return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
                            })
        ->ComputeStatistics("max", [](const std::vector<double>& v) -> double {
            return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
        });
}

// Registers fn as `name` in microseconds.
inline benchmark::internal::Benchmark* bench_register(const char* name, void (*fn)(benchmark::State&)) {
    return bench_with_spread(benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMicrosecond));
}

// Registers fn(state, frame) as "<what>/<frame name>" in microseconds.
inline benchmark::internal::Benchmark* bench_register(const char* what, int frame,
                                                      void (*fn)(benchmark::State&, int)) {
    const std::string name = std::string(what) + "/" + bench_frame_name(frame);
    return bench_with_spread(benchmark::RegisterBenchmark(name.c_str(), fn, frame)->Unit(benchmark::kMicrosecond));
}

// What a frame holds, beside its figure: triangles, texts, their texels and
// the pixels a back-end shades for it.
inline void bench_frame_counters(benchmark::State& state, int which) {
    state.counters["triangles"] = static_cast<double>(bench_frame(which).requests.triangles.size());
    state.counters["texts"] = static_cast<double>(bench_frame(which).requests.images.size());
    state.counters["texels"] = static_cast<double>(bench_frame_texels(which));
    state.counters["fragments"] = static_cast<double>(bench_frame_fragments(which));
}

// The frames are played and the device `what` is open: then the flush goes to
// `backend`; otherwise the suite fails and the benchmark is skipped.
inline bool bench_device_ready(benchmark::State& state, bool open, const char* what, const Backend* backend) {
    if (!bench_frames_ready() || !open) {
        const std::string why = std::string("no frames or no ") + what;
        bench_fail(why.c_str());
        state.SkipWithError(why.c_str());
        return false;
    }
    backend_use(backend);
    return true;
}

// Each file's benchmarks, registered by the suite's main.
void compose_bench_register();
void gl_flush_bench_register();
void glide_flush_bench_register();
void sim_bench_register();
void replay_bench_register();
