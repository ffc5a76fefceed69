// The real kooll-sim over the whole course, 60 frames a second with its
// autopilot: how many frames it simulates per second of this machine, and how
// much faster than the game's own time that is.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "bench/bench_frames.h"
#include "bench/bench_register.h"

extern char** environ;

namespace {

struct SimRun {
    bool ok;
    bool course;       // the run ended with the last row of the course, not with the lives
    long run_ms;       // game time of the run
    long frames;       // frames of the run
};

// Runs kooll-sim once and reads its one result line.
SimRun run_sim() {
    SimRun run = {};
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = KOOLL_SIM_PATH;
    char fps[] = "--fps", sixty[] = "60", autopilot[] = "--autopilot";
    char* argv[] = {program, fps, sixty, autopilot, nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char text[4096];
    size_t length = 0;
    for (;;) {
        const ssize_t got = read(out[0], text + length, sizeof text - 1 - length);
        if (got <= 0) break;
        length += static_cast<size_t>(got);
        if (length == sizeof text - 1) break;
    }
    text[length] = '\0';
    close(out[0]);
    if (spawned != 0) return run;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return run;
    const char* line = std::strstr(text, "reason=");
    char reason[16] = "";
    if (line && std::sscanf(line, "reason=%15s", reason) == 1) {
        const char* ms = std::strstr(line, "run_ms=");
        const char* frames = std::strstr(line, "frames=");
        run.ok = ms && frames && std::sscanf(ms, "run_ms=%ld", &run.run_ms) == 1 &&
                 std::sscanf(frames, "frames=%ld", &run.frames) == 1 && run.run_ms > 0 && run.frames > 0;
        run.course = std::strcmp(reason, "course") == 0;
    }
    return run;
}

void BM_KoollSimCourse(benchmark::State& state) {
    SimRun run = {};
    for (auto _ : state) {
        run = run_sim();
        if (!run.ok) break;
    }
    if (!run.ok || !run.course) {
        bench_fail("kooll-sim did not play the whole course");
        state.SkipWithError("kooll-sim did not play the whole course");
        return;
    }
    // Per run; the report divides them by the run's wall time.
    state.counters["game_ms"] = static_cast<double>(run.run_ms);
    state.counters["frames"] = static_cast<double>(run.frames);
}

}  // namespace

void sim_bench_register() {
    bench_with_spread(benchmark::RegisterBenchmark("kooll_sim_course", BM_KoollSimCourse))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
