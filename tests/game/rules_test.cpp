// The rules on their own: lane choice, step commits, holes and lives, the end
// of a run, the counting-up of the last score and the frame-rate meter.
#include <gtest/gtest.h>

#include <cmath>

#include "game/game.h"
#include "game/game_state.h"
#include "host/headless/headless.h"
#include "tests/game/session.h"

namespace {

struct Rules : ::testing::Test {
    void SetUp() override { rules_begin(); }
    void TearDown() override { rules_end(); }
};

struct LaneCase {
    int lane;
    int target;
    const char* keys;   // U = on_up, D = on_down, within one step
    int expected;
};

TEST_F(Rules, UpAndDownMoveTheTargetOneLaneAtMostAndOnlyWithinReach) {
    const LaneCase cases[] = {
        {1, 1, "U", 2},  {1, 1, "D", 0},  {2, 2, "U", 2},  {0, 0, "D", 0},  {1, 1, "UU", 2},
        {1, 1, "DD", 0}, {1, 1, "UD", 1}, {1, 1, "DU", 1}, {0, 0, "UU", 1}, {2, 2, "DDD", 1},
        {2, 1, "U", 2},  {0, 1, "D", 0},  {0, 1, "U", 1},  {2, 1, "D", 1},
    };
    for (const LaneCase& c : cases) {
        game.lane = c.lane;
        game.target_lane = c.target;
        for (const char* k = c.keys; *k; ++k) (*k == 'U' ? on_up : on_down)();
        EXPECT_EQ(game.target_lane, c.expected) << "lane " << c.lane << " target " << c.target << " keys " << c.keys;
        EXPECT_EQ(game.lane, c.lane);   // the lane itself only changes at a commit
    }
}

struct CommitCase {
    float distance;
    int last_step;
    int expected_step;
    int expected_score;   // from 10
    int committed;
};

TEST_F(Rules, StepCommitScoresOncePerFrameInEitherDirection) {
    const CommitCase cases[] = {
        {0.0f, -1, 5, 10, 0},    // first frame after a reset: the step is only noted
        {0.25f, 5, 5, 10, 0},    // still short of the next boundary
        {0.27f, 5, 6, 11, 1},    // one boundary
        {0.8f, 5, 7, 11, 1},     // two boundaries in one frame: one point
        {0.0f, 6, 5, 11, 1},     // the board turning backwards scores too
        {100.0f, 195, 196, 11, 1},
    };
    for (const CommitCase& c : cases) {
        HeadlessConfig config = headless_default_config();
        headless_configure(&config);   // forgets the sounds of the case before
        game.distance = c.distance;
        game.last_step = c.last_step;
        game.score = 10;
        game.lane = 1;
        game.target_lane = 2;
        game.hit_column = 4;
        step_commit();
        EXPECT_EQ(game.step, c.expected_step) << c.distance;
        EXPECT_EQ(game.last_step, c.expected_step);
        EXPECT_EQ(game.score, c.expected_score) << c.distance;
        EXPECT_EQ(game.lane, c.committed ? 2 : 1);
        EXPECT_EQ(game.hit_column, c.committed ? -1 : 4);
        // The step sound follows the newly latched lane: lane 2 plays slot 3.
        EXPECT_EQ(sound_slots(), c.committed ? std::vector<int32_t>{3} : std::vector<int32_t>{}) << c.distance;
    }
}

TEST_F(Rules, StepOfAnUnusableDistanceIsStillAnInteger) {
    for (float d : {NAN, INFINITY, -INFINITY, 3.0e38f}) {
        game.distance = d;
        game.last_step = -1;
        step_commit();   // must not be undefined; any step will do
        EXPECT_EQ(game.last_step, game.step);
    }
}

TEST_F(Rules, AHoleCostsOneLifePerStepButFlashesEveryFrame) {
    game.step = 17;   // marker column 5
    game.lane = 2;
    game.flash_pending = 0;
    hit_test(1, 5);   // another lane: nothing
    hit_test(2, 4);   // another column: nothing
    EXPECT_EQ(game.lives, 8);
    EXPECT_EQ(game.flash_pending, 0);

    for (int frame = 0; frame < 3; ++frame) {
        game.flash_pending = 0;
        hit_test(2, 5);
        EXPECT_EQ(game.lives, 7);
        EXPECT_EQ(game.flash_pending, 1);
        EXPECT_EQ(game.hit_column, 5);
    }
    EXPECT_EQ(sound_slots(), std::vector<int32_t>{0});

    game.hit_column = -1;   // the next step's commit clears it
    hit_test(2, 5);
    EXPECT_EQ(game.lives, 6);
}

TEST_F(Rules, LosingTheLastLifeEndsTheRunWithTheScore) {
    struct Case {
        int high_before;
        int score;
        int high_after;
    };
    const Case cases[] = {{-1, 57, 57}, {100, 57, 100}, {56, 57, 57}, {-1, 0, 0}};
    for (const Case& c : cases) {
        game_reset();
        game.run_start = 1000;
        game.high_score = c.high_before;
        game.score = c.score;
        game.lives = 1;
        game.step = 5;
        game.lane = 0;
        game.now = 4321;
        hit_test(0, 5);
        EXPECT_EQ(game.last_score, c.score);
        EXPECT_EQ(game.high_score, c.high_after);
        // Back on the title screen, with the flash of the hit stored after the reset.
        EXPECT_EQ(game.run_start, -1);
        EXPECT_EQ(game.score, 0);
        EXPECT_EQ(game.lives, 8);
        EXPECT_EQ(game.reset_time, 4321);
        EXPECT_EQ(game.flash_pending, 1);
        EXPECT_EQ(game.hit_column, 5);
        EXPECT_EQ(game.intro, 1.0f);
    }
}

TEST_F(Rules, CompletingTheCourseAddsFiveHundredPerLife) {
    game.score = 1196;
    game.lives = 8;
    game.high_score = 300;
    game_finish_course();
    EXPECT_EQ(game.last_score, 5196);
    EXPECT_EQ(game.high_score, 5196);
    EXPECT_EQ(game.shown_last_score, 0);
    EXPECT_EQ(game.run_start, -1);
}

TEST_F(Rules, TheLastScoreCountsUpInTwentiesTensAndOnes) {
    game.last_score = 57;
    game.shown_last_score = 0;
    game.tally_time = 0;
    std::vector<int> shown;
    int last_change = 0;
    // One call per 60 Hz frame, as the title texts make it.
    for (int now = 0; now < 3000; now += 17) {
        game.now = now;
        int before = game.shown_last_score;
        tally_update();
        if (game.shown_last_score != before) {
            shown.push_back(game.shown_last_score);
            EXPECT_GT(now - last_change, 100);
            last_change = now;
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{20, 40, 50, 51, 52, 53, 54, 55, 56, 57}));
    std::vector<int32_t> slots(9, 1);
    slots.push_back(0);
    EXPECT_EQ(sound_slots(), slots);
}

TEST_F(Rules, TheCountWaitsMoreThanAHundredMilliseconds) {
    game.last_score = 5;
    game.shown_last_score = 0;
    game.tally_time = 1000;
    for (int now : {1000, 1050, 1100}) {
        game.now = now;
        tally_update();
        EXPECT_EQ(game.shown_last_score, 0) << now;
    }
    game.now = 1101;
    tally_update();
    EXPECT_EQ(game.shown_last_score, 1);
    EXPECT_EQ(game.tally_time, 1101);
}

TEST_F(Rules, AResultOfZeroDoesNotCount) {
    game.last_score = 0;
    game.shown_last_score = 0;
    game.now = 5000;
    tally_update();
    EXPECT_EQ(game.shown_last_score, 0);
    EXPECT_TRUE(sound_slots().empty());
}

TEST_F(Rules, TheFrameRateIsZeroUntilTheFirstWindowCloses) {
    struct Tick {
        int32_t now;
        float fps;
    };
    // Starts 100 ms before the signed tick value wraps, so the windows straddle it.
    const uint32_t base = 0x7FFFFFFFu - 100u;
    const Tick ticks[] = {{0, 0.0f}, {16, 0.0f}, {100, 0.0f}, {200, 0.0f}, {201, 4000.0f / 201}, {300, 4000.0f / 201},
                          {402, 2000.0f / 201}};
    for (const Tick& t : ticks) {
        fps_update(static_cast<int32_t>(base + static_cast<uint32_t>(t.now)));
        EXPECT_FLOAT_EQ(fps_meter.fps, t.fps) << t.now;
    }
}

TEST_F(Rules, SpaceStartsARunOnlyWhenIdleAndCooledDown) {
    struct Case {
        int run_start;
        float cooldown;
        int starts;
    };
    const Case cases[] = {{-1, 0.0f, 1}, {-1, 0.001f, 0}, {-1, 3.0f, 0}, {500, 0.0f, 0}};
    for (const Case& c : cases) {
        HeadlessConfig config = headless_default_config();
        headless_configure(&config);
        game.run_start = c.run_start;
        game.cooldown = c.cooldown;
        game.integrated_until = 77;
        game.now = 9000;
        on_start();
        EXPECT_EQ(game.run_start, c.starts ? 9000 : c.run_start);
        EXPECT_EQ(game.integrated_until, c.starts ? 0 : 77);
        EXPECT_EQ(sound_slots(), c.starts ? std::vector<int32_t>{4} : std::vector<int32_t>{});
    }
}

}  // namespace
