// kooll-bench: the whole benchmark suite in one program, so that every figure
// and its floor or peer are measured in the same run on the same frames.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_frames.h"
#include "bench/bench_register.h"

int main(int argc, char** argv) {
    // llvmpipe draws on this thread alone, and softglide's off-screen swap does
    // not wait for a 60 Hz tick; both must be set before either device opens.
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("SOFTGLIDE_NO_VSYNC", "1", 1);
    compose_bench_register();
    gl_flush_bench_register();
    glide_flush_bench_register();
    sim_bench_register();
    replay_bench_register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench_failed() ? 1 : 0;
}
