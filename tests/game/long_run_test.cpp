// Long runs of the unchanged game on the headless host: across the tick
// counter's sign change (2^31 ms) and wrap (2^32 ms), on the title screen and in
// a run; and ten simulated hours of title screen and runs with steady
// render-list capacities and a steady heap.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <malloc.h>
#include <vector>

#include "draw/render_list.h"
#include "game/course.h"
#include "game/game.h"
#include "game/game_state.h"
#include "host/headless/headless.h"
#include "tests/game/session.h"
#include "tools/kooll_sim.h"

#if defined(__SANITIZE_ADDRESS__)
#define KOOLL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOOLL_ASAN 1
#endif
#endif
#ifdef KOOLL_ASAN
// The sanitizer runtime's count of bytes the program holds (GCC installs no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes of heap the process holds right now.
size_t heap_in_use() {
#ifdef KOOLL_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// --- across the counter's sign change and wrap --------------------------------

// What the rules and the picture's make-up were in one presented frame, with
// every tick counted from the start of the run, so that sessions whose clocks
// differ compare equal when the game behaved alike. The frame rate is left out:
// the meter's window that spans the weeks on the title reads near 0.
struct Facts {
    int32_t score, lives, phase, step, lane, target_lane, elapsed, running;
    int32_t last_score, shown_last_score, high_score, flash, triangles, images;
    float intro, cooldown, distance;
    bool operator==(const Facts&) const = default;
};

void log_frame(std::vector<Facts>& log) {
    const RecordedFrame* f = record_last_frame();
    log.push_back({game.score, game.lives, game.phase, game.step, game.lane, game.target_lane,
                   frame_values.elapsed, game.run_start != -1, game.last_score, game.shown_last_score,
                   game.high_score, frame_values.flash, f->triangle_count, f->image_count, game.intro,
                   game.cooldown, game.distance});
}

constexpr int32_t FPS = 60;
constexpr int32_t FRAMES = 70 * FPS;
// The program idles on the title from its first tick; in frame JUMP_FRAME the
// counter may leap ahead by weeks (the program was left on the title), and from
// frame SPACE_FRAME on the player presses Space all the time and rides into
// holes, so runs end soon and the tally and cooldown come round again.
constexpr int32_t JUMP_FRAME = 4 * FPS;
constexpr int32_t SPACE_FRAME = 5 * FPS;

void reckless(const HostCallbacks* callbacks) {
    if (headless_frame_count() - 1 < SPACE_FRAME) return;
    callbacks->on_start();
    if (game.run_start != -1) steer_into_holes(callbacks);
}

int32_t plain_tick(int32_t frame) {
    return static_cast<int32_t>(int64_t{frame} * 1000 / FPS);
}

struct Played {
    std::vector<Facts> frames;
    std::vector<int32_t> sounds;   // frame and slot of every sound, in turn
};

// From frame JUMP_FRAME on, every tick is `leap` ms later than in the plain session.
Played play(uint32_t leap) {
    Played p;
    Session s;
    for (int32_t n = 0; n < FRAMES; ++n) {
        uint32_t tick = static_cast<uint32_t>(plain_tick(n));
        if (n >= JUMP_FRAME) tick += leap;
        s.ticks.push_back(static_cast<int32_t>(tick));
    }
    s.config.quit_after_frames = FRAMES;
    s.config.pump_hook = reckless;
    s.config.present_hook = [&p](int32_t, int32_t) { log_frame(p.frames); };
    s.mode = RECORD_LAST;
    s.run();
    int32_t count = 0;
    const HeadlessSound* sounds = headless_sounds(&count);
    for (int32_t i = 0; i < count; ++i) p.sounds.insert(p.sounds.end(), {sounds[i].frame, sounds[i].slot});
    return p;
}

TEST(LongRun, TheCounterTurningNegativeOrWrappingToZeroChangesNothingButTheClock) {
    // The plain session gives the moments worth crossing the boundary at.
    const Played plain = play(0);
    const std::vector<Facts>& f = plain.frames;
    ASSERT_EQ(f.size(), static_cast<size_t>(FRAMES));
    size_t run1 = 0, over = 0, run2 = 0;
    for (size_t i = 1; i < f.size(); ++i) {
        if (!run1 && f[i].running) run1 = i;
        if (run1 && !over && f[i].last_score != -1) over = i;
        if (over && !run2 && f[i].running && !f[i - 1].running) run2 = i;
    }
    ASSERT_TRUE(run1 && over && run2) << "the reckless player should lose one run and start the next";
    ASSERT_GT(f[over].last_score, 0);
    bool tallied = false;
    for (size_t i = over; i < run2; ++i) tallied = tallied || f[i].shown_last_score == f[over].last_score;
    ASSERT_TRUE(tallied) << "the last score should count up before the next run";
    bool changed_phase = false;
    for (size_t i = run1; i < over; ++i) changed_phase = changed_phase || f[i].phase >= 3;
    ASSERT_TRUE(changed_phase) << "the run should reach the rows with holes";

    struct Moment {
        const char* what;
        int32_t ms;   // the boundary falls at this tick of the plain session
    };
    const int32_t run1_ms = plain_tick(static_cast<int32_t>(run1));
    const int32_t over_ms = plain_tick(static_cast<int32_t>(over));
    const Moment moments[] = {
        {"the title", plain_tick(JUMP_FRAME) + 500},
        {"the intro", run1_ms + 1300},
        {"the phases of a run", (run1_ms + over_ms) / 2},
        {"the tally and cooldown after a game over", over_ms + 400},
    };
    const struct {
        const char* name;
        uint64_t value;
    } boundaries[] = {{"2^31", uint64_t{1} << 31}, {"2^32", uint64_t{1} << 32}};
    for (const auto& boundary : boundaries) {
        for (const Moment& m : moments) {
            const Played wrapped = play(static_cast<uint32_t>(boundary.value - static_cast<uint64_t>(m.ms)));
            ASSERT_EQ(wrapped.frames.size(), f.size());
            for (size_t i = 0; i < f.size(); ++i)
                ASSERT_TRUE(wrapped.frames[i] == f[i])
                    << "frame " << i << " with the counter passing " << boundary.name << " during " << m.what;
            EXPECT_EQ(wrapped.sounds, plain.sounds) << "counter passing " << boundary.name << " during " << m.what;
        }
    }
}

// --- ten hours ---------------------------------------------------------------

// Ten hours at 10 frames a second: a slow machine, so that the whole stretch
// stays quick to run. The player waits on the title for a while after each
// tally, then alternates a careful run with a reckless one.
constexpr int32_t HOURS_FPS = 10;
constexpr int32_t HOURS_FRAMES = 10 * 3600 * HOURS_FPS;

struct HoursWatch {
    int32_t runs_started;
    int32_t runs_course;        // runs that completed the course
    int32_t careful;            // this run is played with the autopilot
    int32_t in_run_phase;       // the course row of the last frame seen in a run; -1 on the title
    int32_t title_wait_until;   // tick of the next Space on the title
    int32_t triangle_capacity;  // when the second run starts
    int32_t image_capacity;
    size_t heap;
    int32_t capacity_changes;   // frames after the second run started with other capacities
    int32_t heap_changes;       // or another heap
    int32_t frames_checked;
};

void hours_player(HoursWatch& w, const HostCallbacks* callbacks) {
    // In the pump the frame before has been flushed, so every per-frame block
    // is back: the heap holds exactly what it held when the second run started.
    if (w.runs_started >= 2) {
        w.capacity_changes += game_list->triangle_capacity != w.triangle_capacity ||
                              game_list->image_capacity != w.image_capacity;
        w.heap_changes += heap_in_use() != w.heap;
        w.frames_checked += 1;
    }
    if (game.run_start != -1) {
        w.in_run_phase = game.phase;
        if (w.careful) sim_autopilot_steer(callbacks);
        else steer_into_holes(callbacks);
        return;
    }
    if (w.in_run_phase == PHASE_COUNT - 1) w.runs_course += 1;
    w.in_run_phase = -1;
    // On the title: the count-up finishes, then some minutes pass before Space.
    if (game.last_score != -1 && game.shown_last_score != game.last_score) {
        w.title_wait_until = game.now + (w.runs_started % 5) * 60000;
        return;
    }
    if (tick_diff(game.now, w.title_wait_until) < 0) return;
    callbacks->on_start();
    if (game.run_start == -1) return;   // still in the cooldown
    w.runs_started += 1;
    w.careful = w.runs_started % 2;
    if (w.runs_started == 2) {
        w.triangle_capacity = game_list->triangle_capacity;
        w.image_capacity = game_list->image_capacity;
        w.heap = heap_in_use();
    }
}

TEST(LongRun, TenHoursOfTitleAndRunsKeepTheListsAndTheHeapSteady) {
    HoursWatch hours = {};
    hours.in_run_phase = -1;
    Session s;
    s.config.fps = HOURS_FPS;
    s.config.quit_after_frames = HOURS_FRAMES;
    s.config.keep_sounds = 0;
    s.config.pump_hook = [&hours](const HostCallbacks* callbacks) { hours_player(hours, callbacks); };
    s.mode = RECORD_NONE;
    s.run();
    std::printf("ten hours: %d runs, %d completed the course; %d triangles and %d images of capacity, "
                "%zu heap bytes in every frame\n",
                hours.runs_started, hours.runs_course, hours.triangle_capacity, hours.image_capacity, hours.heap);
    EXPECT_EQ(headless_frame_count(), HOURS_FRAMES);
    EXPECT_GE(hours.runs_started, 20) << "runs in ten hours";
    EXPECT_GT(hours.runs_course, 0) << "careful runs that completed the course";
    EXPECT_GT(hours.frames_checked, HOURS_FRAMES / 2);
    EXPECT_EQ(hours.capacity_changes, 0) << "frames whose list grew after the second run started";
    EXPECT_EQ(hours.heap_changes, 0) << "frames whose heap differed from the second run's start";
    EXPECT_GT(hours.triangle_capacity, 0);
    EXPECT_GT(hours.image_capacity, 0);
}

}  // namespace
