// What a recording costs a frame: the whole course at 144 frames a second on
// the headless host (the game's own work of every frame, drawing to an empty
// back-end), once plain, once recorded into memory, and once played back from
// that recording. The report sets the recording's extra time per frame
// beside the plain frame's.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_register.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/replay.h"
#include "host/headless/headless.h"
#include "host/backend.h"
#include "bench/bench_frames.h"
#include "tools/kooll_sim.h"

namespace {

struct ReplayBench {
    std::vector<uint8_t> bytes;   // the recording, reserved once: a block's write is a copy
    size_t at;
    int writes;
    int started;
};

ReplayBench bench;

int bench_write(const void* bytes, uint32_t size) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    bench.bytes.insert(bench.bytes.end(), b, b + size);
    bench.writes += 1;
    return 1;
}
uint32_t bench_read(void* bytes, uint32_t size) {
    size_t n = std::min<size_t>(size, bench.bytes.size() - bench.at);
    std::memcpy(bytes, bench.bytes.data() + bench.at, n);
    bench.at += n;
    return static_cast<uint32_t>(n);
}
void bench_rewind() {
    bench.at = 0;
}
void bench_report(const char*) {}
const HostReplayStream bench_stream = {bench_write, bench_read, bench_rewind, bench_report};

// The autopilot's course: a start once the refusal is over, steering, and a
// quit when the run has ended.
void course_pump(const HostCallbacks* callbacks) {
    if (game.run_start != -1) bench.started = 1;
    if (bench.started && game.run_start == -1) {
        callbacks->on_quit();
        return;
    }
    if (game.run_start == -1) callbacks->on_start();
    sim_autopilot_steer(callbacks);
}

int32_t run_course(ReplayMode mode) {
    HeadlessConfig config = headless_default_config();
    config.fps = 144;
    config.keep_sounds = 0;
    if (mode != REPLAY_PLAY) config.pump_hook = course_pump;
    headless_configure(&config);
    backend_use(&bench_empty_backend);
    bench.started = 0;
    bench.at = 0;
    if (mode == REPLAY_RECORD) bench.bytes.clear();
    game_replay_use(mode, &bench_stream, 1);
    char program[] = "kooll-bench";
    char* argv[] = {program, nullptr};
    int status = game_main(1, argv);
    game_replay_use(REPLAY_OFF, nullptr, 0);
    return status == 0 ? headless_present_count() : -1;   // a playback reads no host tick
}

void course(benchmark::State& state, ReplayMode mode) {
    bench.bytes.reserve(1 << 20);
    if (mode == REPLAY_PLAY && run_course(REPLAY_RECORD) <= 0) {
        state.SkipWithError("the course could not be recorded");
        return;
    }
    int32_t frames = 0;
    for (auto _ : state) {
        frames = run_course(mode);
        if (frames <= 0) {
            state.SkipWithError("the course did not end as it should");
            return;
        }
    }
    state.counters["frames"] = frames;
    if (mode == REPLAY_RECORD) state.counters["bytes"] = static_cast<double>(bench.bytes.size());
}

void BM_CoursePlain(benchmark::State& state) {
    course(state, REPLAY_OFF);
}
void BM_CourseRecording(benchmark::State& state) {
    course(state, REPLAY_RECORD);
}
void BM_CoursePlayback(benchmark::State& state) {
    course(state, REPLAY_PLAY);
}

}  // namespace

void replay_bench_register() {
    for (auto entry : {std::make_pair("replay/course_plain", BM_CoursePlain),
                       std::make_pair("replay/course_recording", BM_CourseRecording),
                       std::make_pair("replay/course_playback", BM_CoursePlayback)})
        bench_with_spread(benchmark::RegisterBenchmark(entry.first, entry.second))->Unit(benchmark::kMillisecond);
}
