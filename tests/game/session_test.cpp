// The frame loop as a program: game_main on the headless host, with scripted
// clocks and keys, watched through the host's hooks and the recorded frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "game/course.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/scene.h"
#include "host/headless/headless.h"
#include "host/headless/record.h"
#include "tests/game/session.h"
#include "tools/kooll_sim.h"

namespace {

// Plays whole sessions of the game on the headless host and checks them from outside, from startup
// and the command line to game over, clock wrap, a window of size zero and a completed course.
// Pump hooks press keys and read the global game state before the frame is played, while present
// hooks look at the frame just recorded. Each hook writes into a local struct or log captured by
// reference, which the test evaluates after run() returns. The globals keep the finished session's
// values, so many checks read them directly at that point.
bool is_grey(const ColoredTriangle& t) {
    return t.red == t.green && t.green == t.blue;
}

TEST(Session, StartsUpRunsFramesAndQuitsInOrder) {
    Session s;
    s.config.quit_after_frames = 5;
    s.run();
    EXPECT_EQ(headless_start_count(), 1);
    EXPECT_EQ(headless_shutdown_count(), 1);
    EXPECT_EQ(headless_frame_count(), 5);
    EXPECT_EQ(headless_present_count(), 5);   // the frame in which the quit came is still shown
    EXPECT_EQ(record_flush_count(), 5);
    EXPECT_EQ(record_viewport_count(), 1);    // from render_list_create
    EXPECT_EQ(game_list, nullptr);
    // Image sizes in bytes by slot number; the order has to follow the slots.
    const int32_t sizes[] = {3950, 3904, 2500, 1850, 57630};
    for (int slot = 0; slot < 5; ++slot) {
        const HeadlessSoundSlot* registered = headless_sound_slot(slot);
        EXPECT_EQ(registered->registered, 1);
        EXPECT_EQ(registered->size, static_cast<uint32_t>(sizes[slot]));
        EXPECT_EQ(std::string(static_cast<const char*>(registered->image), 4), "RIFF");
    }
}

// The first pass leaves foreign scores and lives in the globals. The second pass would see 99 and
// 128 in its pump hook if game_main did not set the state up anew.
TEST(Session, EveryRunOfGameMainStartsFromTheProgramStartState) {
    for (int pass = 0; pass < 2; ++pass) {
        Session s;
        s.config.quit_after_frames = 3;
        s.config.pump_hook = [](const HostCallbacks*) {
            EXPECT_EQ(game.last_score, -1);
            EXPECT_EQ(game.high_score, -1);
            EXPECT_EQ(game.start_lives, 8);
        };
        s.run();
        game.last_score = 99;   // as a finished session might leave it
        game.high_score = 99;
        game.start_lives = 128;
    }
}

TEST(Session, TheCheatWordOnlyCountsAsTheFirstArgument) {
    struct Case {
        std::vector<const char*> args;
        int lives;
        const char* printed;
    };
    // The word must match exactly: a capital letter, an extra character or a place behind another
    // argument leaves 8 lives and prints nothing.
    const Case cases[] = {
        {{"kavrot"}, 128, "\n  \"I want to give myself more lives. 8 just isn't enough.\" -- kavrot\n\n"},
        {{"Kavrot"}, 8, ""},
        {{"kavrot2"}, 8, ""},
        {{"-x", "kavrot"}, 8, ""},
        {{}, 8, ""},
    };
    for (const Case& c : cases) {
        Session s;
        s.config.quit_after_frames = 1;
        testing::internal::CaptureStdout();
        s.run(c.args);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
        EXPECT_EQ(game.start_lives, c.lives);
        EXPECT_EQ(game.lives, c.lives);
    }
}

struct StartCase {
    int32_t tick;      // Space pressed at this tick (60 frames a second)
    int32_t started;   // tick the run started, or -1
};

TEST(Session, SpaceIsRefusedForThreeSecondsAfterProgramStart) {
    // The pump sees the cooldown of the frame before: 0 from tick 3000 on.
    const StartCase cases[] = {{16, -1}, {2000, -1}, {2999, -1}, {3000, -1}, {3001, 3016}, {7000, 7000}};
    // Frame n runs at tick n * 1000 / 60. A press at 2999 or 3000 is handled in frame 180 at tick
    // 3000 and is still refused; one at 3001 waits for frame 181 at tick 3016 and starts the run
    // there.
    for (const StartCase& c : cases) {
        Session s;
        s.events = {{c.tick, HEADLESS_START, 0, 0}};
        // 500 frames reach tick 8316, far enough for the press at 7000.
        s.config.quit_after_frames = 500;
        s.mode = RECORD_NONE;
        s.run();
        EXPECT_EQ(game.run_start, c.started) << c.tick;
        std::vector<int32_t> slots = sound_slots();
        // Slot 4 is the start sound, so a refused press must leave no trace in the sound list
        // either.
        EXPECT_EQ(std::count(slots.begin(), slots.end(), 4), c.started == -1 ? 0 : 1) << c.tick;
    }
}

// Watches a session through its pump: Space pressed every idle frame, holes
// sought out, and what happened around each reset.
struct RunWatch {
    int32_t runs_started = 0;
    int32_t resets = 0;
    int32_t reset_tick = 0;
    // Stays -1 until a reset is noticed, which matches no presented frame.
    int32_t reset_frame = -1;
    int32_t early_start = 0;   // a start within 3 s of a reset
    int32_t start_during_run = 0;
    int32_t flash_after_reset = 0;
    int32_t warped_after_reset = 0;
    int in_run = 0;
    int32_t sound_total = 0;
};

TEST(Session, AfterAGameOverTheNextFrameFlashesAndSpaceWaitsThreeSeconds) {
    RunWatch watch;
    Session s;
    s.mode = RECORD_LAST;
    s.config.pump_hook = [&w = watch](const HostCallbacks* callbacks) {
        // A run_start that falls back to -1 while a run was being followed is the only sign of a
        // game over here. This check comes before the key press, so a restart in the same pump
        // could not hide the reset.
        if (w.in_run && game.run_start == -1) {
            w.in_run = 0;
            w.resets += 1;
            w.reset_tick = game.reset_time;
            // Number of the frame now being pumped. Its present comes after this hook, so the
            // present hook can still pick it out.
            w.reset_frame = headless_frame_count() - 1;
        }
        // Space is pressed in every pump, also during a run. Such a press must do nothing, and a
        // changed sound total across the call would give away a second start.
        int32_t sounds_before = headless_sound_total();
        callbacks->on_start();
        if (game.run_start != -1 && !w.in_run) {
            w.in_run = 1;
            w.runs_started += 1;
            if (w.resets > 0 && tick_diff(game.now, w.reset_tick) < 3000) w.early_start += 1;
        } else if (w.in_run && headless_sound_total() != sounds_before) {
            w.start_during_run += 1;
        }
        if (w.in_run) steer_into_holes(callbacks);
        // The second start ends the session, so exactly one run has been finished when the scores
        // are checked.
        if (w.runs_started == 2) callbacks->on_quit();
    };
    s.config.present_hook = [&w = watch](int32_t frame, int32_t) {
        // The reset came in the frame before the one the pump noticed it in.
        if (frame != w.reset_frame) return;
        const RecordedFrame* f = record_last_frame();
        w.flash_after_reset += f->clear_color[0] == 1.0f && f->clear_color[1] == 1.0f;
        // Starting from the triangle count keeps an empty frame from passing as all grey.
        bool all_grey = f->triangle_count > 0;
        for (int32_t i = 0; i < f->triangle_count; ++i) all_grey = all_grey && is_grey(f->triangles[i]);
        w.warped_after_reset += all_grey;
    };
    s.run();
    EXPECT_EQ(watch.runs_started, 2);
    EXPECT_EQ(watch.resets, 1);
    EXPECT_EQ(watch.early_start, 0);
    EXPECT_EQ(watch.start_during_run, 0);
    EXPECT_EQ(watch.flash_after_reset, 1);
    EXPECT_EQ(watch.warped_after_reset, 1);
    EXPECT_GT(game.last_score, 0);
    // With a single finished run, the high score can only be that run's score.
    EXPECT_EQ(game.high_score, game.last_score);
}

// Needs the default mode RECORD_ALL, since both frames are looked at after the session has ended.
// The first clears to white, the second to black.
TEST(Session, TheFirstFrameIsAFlashFrame) {
    Session s;
    s.config.quit_after_frames = 2;
    s.run();
    ASSERT_EQ(record_frame_count(), 2);
    const RecordedFrame* first = record_frame(0);
    const RecordedFrame* second = record_frame(1);
    EXPECT_EQ(std::vector<float>(first->clear_color, first->clear_color + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(std::vector<float>(second->clear_color, second->clear_color + 4), (std::vector<float>{0, 0, 0, 1}));
}

// Per-frame facts of a run, to compare two sessions frame by frame.
struct FrameFacts {
    // Holds no absolute tick, only times relative to the run, so sessions with different clocks
    // can be equal. The defaulted comparison is exact for the floats too.
    int32_t score, lives, phase, step, run_ms, last_score, shown_last_score, triangles, images;
    float intro, cooldown, distance;
    bool operator==(const FrameFacts&) const = default;
};

struct FactLog {
    std::vector<FrameFacts> frames;
    int started = 0;
    int credit_ok = 1;
    int32_t game_over_ms = -1;   // run time of the first game over
    size_t game_over_frame = 0;
};

void log_facts(FactLog& log) {
    const RecordedFrame* f = record_last_frame();
    if (game.run_start != -1) log.started = 1;
    // Frames before the first start are left out, but everything after it is logged, including the
    // title between two runs. Index 0 is therefore the frame of the first start in each log.
    if (!log.started) return;
    // last_score leaves -1 at the first game over and the guard on game_over_ms keeps later ones
    // out. The stored index is that of the entry pushed just below.
    if (log.game_over_ms < 0 && game.last_score != -1) {
        log.game_over_ms = frame_values.elapsed;
        log.game_over_frame = log.frames.size();
    }
    log.frames.push_back({game.score, game.lives, game.phase, game.step, frame_values.elapsed, game.last_score,
                          game.shown_last_score, f->triangle_count, f->image_count, game.intro, game.cooldown,
                          game.distance});
    if (game.intro < 1.0f && f->image_count >= 2) {   // the credit line is the title's second text
        bool any = false;
        // Any of the credit lines will do, because which one is showing depends on the time.
        for (const char* line : credit_lines) any = any || image_shows(f->images[1], line);
        log.credit_ok = log.credit_ok && any;
    }
}

constexpr int32_t RUN_FRAMES = 3000;

// 60 frames a second from tick 0; Space is pressed every frame, so the run
// starts in frame 181 at tick 3016. With `jump_to` set, the clock leaps to that
// tick in frame 181 (the program idled on the title for weeks) and goes on at
// the same pace, so the run starts there.
FactLog run_with_clock(int64_t jump_to) {
    FactLog log;
    Session s;
    s.config.quit_after_frames = 181 + RUN_FRAMES;
    // A negative jump_to leaves the tick list empty, so the host's own clock is used.
    if (jump_to >= 0) {
        for (int32_t n = 0; n < 181 + RUN_FRAMES; ++n) {
            int32_t tick = n * 1000 / 60;
            // The sum is made in unsigned arithmetic, where passing the top wraps instead of being
            // a signed overflow. With jump_to at INT32_MAX - 10000, frame 781 (tick 13016) lands
            // on INT32_MAX and frame 782 (tick 13033) on -2147483632.
            if (n >= 181) tick = static_cast<int32_t>(static_cast<uint32_t>(jump_to) + static_cast<uint32_t>(tick - 3016));
            s.ticks.push_back(tick);
        }
    }
    s.config.present_hook = [&log](int32_t, int32_t) { log_facts(log); };
    s.config.pump_hook = [](const HostCallbacks* callbacks) {
        callbacks->on_start();
        if (game.run_start != -1) steer_into_holes(callbacks);
    };
    s.mode = RECORD_LAST;
    // The credit check compares texels, so the recorder has to keep the pixel blocks.
    s.keep_pixels = 1;
    s.run();
    return log;
}

TEST(Session, ATickCounterThatWrapsChangesNothingButTheClock) {
    FactLog plain = run_with_clock(-1);
    ASSERT_EQ(plain.frames.size(), static_cast<size_t>(RUN_FRAMES));
    ASSERT_GT(plain.game_over_ms, 0) << "the reckless player should lose a run";
    // The three-second wait alone takes about 180 frames; 400 leave room for the next run to
    // begin, so the comparison covers a restart as well.
    ASSERT_GT(plain.frames.size() - plain.game_over_frame, 400u) << "and see the next one start";
    // The signed tick value wraps 10 s into the run, then 1.5 s after the game over,
    // while the cooldown runs and the last score counts up.
    const int64_t wraps[] = {INT32_MAX - 10000, static_cast<int64_t>(INT32_MAX) - plain.game_over_ms - 1500};
    for (int64_t run_start : wraps) {
        // Both sessions get the same keys by the same rule, so every logged frame has to agree
        // although the ticks differ.
        FactLog wrapped = run_with_clock(run_start);
        ASSERT_EQ(wrapped.frames.size(), plain.frames.size());
        for (size_t i = 0; i < plain.frames.size(); ++i)
            ASSERT_TRUE(wrapped.frames[i] == plain.frames[i]) << "frame " << i << " of the run from " << run_start;
        EXPECT_TRUE(wrapped.credit_ok);
    }
}

// The -1 values mean not yet seen, so each of these fields is filled once, by the first frame that
// qualifies.
struct SizeWatch {
    int32_t frames_small = 0;
    int32_t non_finite = 0;
    int32_t queued_small = 0;
    int32_t cleared_small = 0;
    int32_t score_at_shrink = -1;
    int32_t score_at_restore = -1;
    int32_t first_restored_triangles = -1;
    int32_t expected_restored_triangles = -1;
};

bool finite_frame(const RecordedFrame* f) {
    for (int32_t i = 0; i < f->triangle_count; ++i) {
        // Walks the three corners as six floats from x0 on, which relies on the coordinates lying
        // next to each other in ColoredTriangle.
        const float* v = &f->triangles[i].x0;
        for (int k = 0; k < 6; ++k)
            if (!std::isfinite(v[k])) return false;
    }
    for (int32_t i = 0; i < f->image_count; ++i) {
        const TextImage& m = f->images[i];
        if (!std::isfinite(m.x) || !std::isfinite(m.y) || !std::isfinite(m.w) || !std::isfinite(m.h)) return false;
    }
    return true;
}

TEST(Session, AMinimisedWindowKeepsTheGameRunningAndRestoresAtOnce) {
    SizeWatch watch;
    Session s;
    // The window has size 0 x 0 from tick 20000 until it gets its size back at 30000. At 60 frames
    // a second these are frames 1200 to 1799, hence the 600 expected below.
    s.events = {{3100, HEADLESS_START, 0, 0}, {20000, HEADLESS_RESIZE, 0, 0}, {30000, HEADLESS_RESIZE, 960, 540}};
    // 2000 frames end at tick 33316, past the restore.
    s.config.quit_after_frames = 2000;
    s.mode = RECORD_LAST;
    s.config.present_hook = [&w = watch](int32_t, int32_t tick) {
        const RecordedFrame* f = record_last_frame();
        w.non_finite += !finite_frame(f);
        if (tick >= 20000 && tick < 30000) {
            if (w.score_at_shrink < 0) w.score_at_shrink = game.score;
            w.frames_small += 1;
            w.queued_small += f->triangle_count + f->image_count;
            w.cleared_small += f->clear_color[3] == 1.0f && f->width == 0 && f->height == 0;
        } else if (tick >= 30000 && w.first_restored_triangles < 0) {
            w.score_at_restore = game.score;
            w.first_restored_triangles = f->triangle_count;
            int track = 0;
            for (auto& lane : game.cells)
                for (int32_t cell : lane) track += cell == 0;
            // The expected count follows from the board as this frame left it: four triangles for
            // each cell holding 0, two more while the speed is not zero, and a fixed rest.
            w.expected_restored_triangles = 70 + 4 * track + 2 + (frame_values.speed != 0.0f ? 2 : 0);
        }
    };
    s.run();
    EXPECT_EQ(watch.non_finite, 0);
    EXPECT_EQ(watch.frames_small, 600);        // every frame still presented
    EXPECT_EQ(watch.cleared_small, 600);       // and cleared
    EXPECT_EQ(watch.queued_small, 0);          // with nothing to draw at 0 x 0
    EXPECT_GT(watch.score_at_restore, watch.score_at_shrink);   // the board kept turning
    EXPECT_EQ(watch.first_restored_triangles, watch.expected_restored_triangles);
    int32_t count = 0;
    const HeadlessSound* sounds = headless_sounds(&count);
    // Each point scored goes with one sound from slots 1 to 3. Both scores were read after their
    // frames had been played, so sounds at tick 20000 are already in the first score and those at
    // 30000 belong to the second; hence the half-open range.
    int32_t steps_while_small = 0;
    for (int32_t i = 0; i < count; ++i)
        steps_while_small += sounds[i].tick > 20000 && sounds[i].tick <= 30000 && sounds[i].slot >= 1 && sounds[i].slot <= 3;
    EXPECT_EQ(steps_while_small, watch.score_at_restore - watch.score_at_shrink);
}

// The whole course with the careful player of kooll-sim.
struct CourseWatch {
    // Copy of the board from the first pump that sees phase 66, 67 or 68; valid only once seen_66
    // is set.
    int32_t cells_at_66[LANE_COUNT][COLUMN_COUNT];
    int seen_66 = 0;
    int changed_66_to_68 = 0;
    int32_t phase_max = 0;
    int32_t score = 0;
    int32_t lives = 0;
    int32_t presented_in_run = 0;
    int32_t frames_in_run = 0;
    int done = 0;
};

TEST(Session, TheCourseEndsWithTheBonusAndTheHolesOfRows64And65StayThrough68) {
    CourseWatch watch;
    Session s;
    s.mode = RECORD_NONE;
    s.config.keep_sounds = 0;
    s.config.pump_hook = [&w = watch](const HostCallbacks* callbacks) {
        // The course is over when run_start is back at -1 after frames in a run. Returning before
        // on_start keeps a new run from beginning.
        if (w.frames_in_run > 0 && game.run_start == -1) {
            w.done = 1;
            callbacks->on_quit();
            return;
        }
        callbacks->on_start();
        if (game.run_start == -1) return;
        w.frames_in_run += 1;
        // Overwritten in each pump of the run, so what remains is the state just before the frame
        // that ended it. The bonus check needs exactly these values.
        w.score = game.score;
        w.lives = game.lives;
        if (game.phase > w.phase_max) w.phase_max = game.phase;
        if (game.phase >= 66 && game.phase <= 68) {
            // The first board is stored and then compared with itself; only later pumps can count
            // as a change.
            if (!w.seen_66) std::memcpy(w.cells_at_66, game.cells, sizeof game.cells);
            w.seen_66 = 1;
            w.changed_66_to_68 += std::memcmp(w.cells_at_66, game.cells, sizeof game.cells) != 0;
        }
        sim_autopilot_steer(callbacks);
    };
    s.config.present_hook = [&w = watch](int32_t, int32_t) {
        w.presented_in_run += game.run_start != -1;
    };
    s.run();
    ASSERT_EQ(watch.done, 1);
    EXPECT_EQ(watch.phase_max, 84);
    // The bonus is 500 for each life left, so 8 lives add 4000 to the last score seen in the run.
    EXPECT_EQ(game.last_score, watch.score + 500 * watch.lives);
    EXPECT_EQ(watch.lives, 8);
    EXPECT_EQ(game.high_score, game.last_score);
    // The frame that completes the course is not drawn.
    EXPECT_EQ(watch.presented_in_run, watch.frames_in_run - 1);
    EXPECT_TRUE(watch.seen_66);
    EXPECT_EQ(watch.changed_66_to_68, 0);
    // Guards the check above: a board without holes would also stay unchanged.
    int holes = 0;
    for (auto& lane : watch.cells_at_66)
        for (int32_t cell : lane) holes += cell;
    EXPECT_GT(holes, 0);
}

}  // namespace
