// The course: the phase table's shape, phase progress, column generation and
// the seven hole generators.
#include <gtest/gtest.h>

#include <cstring>

#include "game/course.h"
#include "game/game.h"
#include "game/game_state.h"
#include "tests/game/session.h"

namespace {

// These tests write to the one global game state, so each is bracketed by its own begin and end,
// and nothing set in one carries over to the next.
struct Course : ::testing::Test {
    void SetUp() override { rules_begin(); }
    void TearDown() override { rules_end(); }
};

TEST(Generators, FixedGeneratorsGiveTheirMaskForEveryColumn) {
    struct Case {
        HoleGenerator generator;
        int masks[3];   // for columns with c mod 3 = 0, 1, 2
    };
    // Bit n of a mask is a hole in lane n: 6 is binary 110, holes in lanes 1 and 2 with lane 0
    // free. The rotating hole gives 1, 2, 4, one lane further per column.
    const Case cases[] = {
        {gen_rotating_hole, {1, 2, 4}}, {gen_clear, {0, 0, 0}},      {gen_lane0_free, {6, 6, 6}},
        {gen_lane1_free, {5, 5, 5}},    {gen_lane2_free, {3, 3, 3}}, {gen_lane1_hole, {2, 2, 2}},
    };
    for (const Case& c : cases)
        for (int column = 0; column < COLUMN_COUNT; ++column)
            EXPECT_EQ(c.generator(column, 99), c.masks[column % 3]) << column;
}

TEST_F(Course, RandomHoleFollowsTheScoreHashWhenTheBoardAllows) {
    // In both lists the remainder of the score by 5 decides: 0 and 1 give a hole (10, 11), while
    // 2, 3 and 4 do not (12, 13, 14).
    const int holes[] = {0, 1, 5, 6, 10, 11, 15};
    const int none[] = {2, 3, 4, 7, 8, 9, 12, 13, 14};
    game.generated_column = 3;
    for (int score : holes) {
        game.score = score;
        // The lane is the column modulo 3, so column 4 gives lane 1 and column 8 lane 2. Asking
        // repeatedly works because the generator only returns a mask and leaves the cells alone.
        EXPECT_EQ(gen_random_hole(4, 0), 1 << 1) << score;   // column 4 is lane 1's
        EXPECT_EQ(gen_random_hole(8, 0), 1 << 2) << score;
    }
    for (int score : none) {
        game.score = score;
        EXPECT_EQ(gen_random_hole(4, 0), 0) << score;
    }
}

TEST_F(Course, RandomHoleRefusesWhenTheBoardSaysNo) {
    struct Case {
        const char* why;
        void (*board)();
    };
    const Case cases[] = {
        {"eight holes in the lane already",
         [] {
             // Fills columns 5 to 11 and 0 of lane 1. Columns 3 and 4 stay empty, so the refusal
             // can come only from the count and not from a neighbour or an old hole.
             for (int c = 0; c < 8; ++c) game.cells[1][(c + 5) % 12] = 1;
         }},
        {"the column kept a hole from the last lap", [] { game.cells[2][4] = 1; }},
        {"first column after a reset", [] { game.generated_column = -1; }},
        {"the column before has a hole in the same lane", [] { game.cells[1][3] = 1; }},
    };
    for (const Case& c : cases) {
        game_reset();
        game.score = 0;   // a hole, were the board to allow it
        game.generated_column = 3;
        // The same call must give a hole before the board is changed; otherwise a 0 afterwards
        // would prove nothing about the reason under test.
        EXPECT_EQ(gen_random_hole(4, 0), 2) << "control for: " << c.why;
        c.board();
        EXPECT_EQ(gen_random_hole(4, 0), 0) << c.why;
    }
    // Seven holes in the lane still allow an eighth.
    game_reset();
    game.generated_column = 3;
    // Columns 5 to 11, again clear of columns 3 and 4.
    for (int c = 0; c < 7; ++c) game.cells[1][(c + 5) % 12] = 1;
    EXPECT_EQ(gen_random_hole(4, 0), 2);
}

// Columns wrap at 12, so step 5 lays column (5 + 7) % 12 = 0 and step 6 lays column 1. The blocks
// below build on each other's state and must stay in this order.
TEST_F(Course, ColumnGenerateLaysTheColumnSevenAheadOncePerStep) {
    game.step = 5;   // first frame after a reset: column 0 is laid by row 0, which has no generator
    column_generate();
    EXPECT_EQ(game.generated_column, 0);

    game.phase = 4;   // gen_lane1_free
    game.step = 6;
    column_generate();
    EXPECT_EQ(game.generated_column, 1);
    EXPECT_EQ(game.cells[0][1] + game.cells[1][1] * 2 + game.cells[2][1] * 4, 5);

    // The generator had put a hole here. Were the column laid again, the cell would be 1.
    game.cells[0][1] = 0;   // the same step again leaves the column alone
    column_generate();
    EXPECT_EQ(game.cells[0][1], 0);

    game.phase = 5;   // no generator: last lap's holes are met again
    game.cells[0][2] = 1;
    game.step = 7;
    column_generate();
    EXPECT_EQ(game.generated_column, 2);
    EXPECT_EQ(game.cells[0][2], 1);

    // The step falls from 7 to 6. On the ring five behind and seven ahead are the same column: 6 -
    // 5 = 1 and 13 % 12 = 1. Lane 2 still holds its hole from the earlier pass, so the zero sum
    // shows that gen_clear erases.
    game.phase = 10;   // gen_clear, going backwards: the column five behind
    game.step = 6;
    column_generate();
    EXPECT_EQ(game.generated_column, 1);
    EXPECT_EQ(game.cells[0][1] + game.cells[1][1] + game.cells[2][1], 0);
}

TEST_F(Course, IdleFramesStayInTheFirstRowAtRest) {
    for (int frame = 0; frame < 1000; ++frame) {
        // Values that a row at rest cannot give, so an output left unwritten is noticed.
        float speed = -1.0f;
        float zoom = -1.0f;
        ASSERT_EQ(phase_update(0, &speed, &zoom), 0);
        EXPECT_EQ(game.phase, 0);
        EXPECT_EQ(speed, 0.0f);
        EXPECT_EQ(zoom, 1.0f);
    }
}

TEST_F(Course, EnteringARowStartsExactlyAtItsFromValues) {
    for (int row = 0; row + 1 < PHASE_COUNT; ++row) {
        game.phase = row;
        game.phase_start_ms = 1000;
        game.phase_start_score = 40;
        const Phase& now = phase_table[row];
        // Progress is made exactly equal to the row's length in its own unit, while the other unit
        // stands still or holds an arbitrary value. Row 0, 2600 ms long, is left at 1000 + 2600 =
        // 3600.
        int32_t elapsed = now.length_in_ms ? 1000 + now.length : 1234;
        game.score = now.length_in_ms ? 40 : 40 + now.length;
        float speed = 0.0f;
        float zoom = 0.0f;
        ASSERT_EQ(phase_update(elapsed, &speed, &zoom), 0);
        const Phase& next = phase_table[row + 1];
        EXPECT_EQ(game.phase, row + 1);   // one row per frame, whatever the next row's unit
        // Both starting points are renewed, whichever unit the finished row used, because the next
        // row may count in the other one.
        EXPECT_EQ(game.phase_start_ms, elapsed);
        EXPECT_EQ(game.phase_start_score, game.score);
        EXPECT_EQ(speed, next.speed_from) << row + 1;
        EXPECT_EQ(zoom, next.zoom_from) << row + 1;
    }
}

TEST_F(Course, SpeedAndZoomMoveLinearlyWithinARow) {
    struct Case {
        int row;
        int32_t progress;
        float speed;
        float zoom;
    };
    // Row 84 zooms from 2.0 to 1.0 over 1000 ms, so at 999 the zoom is 2 - 0.999 = 1.001.
    const Case cases[] = {
        {1, 2500, 0.0005f, 1.0f},     // ms row, half way
        {14, 500, -0.00525f, 1.25f},  // backwards and swelling
        {3, 150, 0.00275f, 1.0f},     // step row
        {84, 999, 0.0f, 1.001f},
    };
    for (const Case& c : cases) {
        game.phase = c.row;
        game.phase_start_ms = 0;
        game.phase_start_score = 0;
        // Progress goes into the row's own unit and the other stays 0, so measuring by the wrong
        // one would give the row's starting values.
        game.score = phase_table[c.row].length_in_ms ? 0 : c.progress;
        float speed = 0.0f;
        float zoom = 0.0f;
        ASSERT_EQ(phase_update(phase_table[c.row].length_in_ms ? c.progress : 0, &speed, &zoom), 0);
        EXPECT_EQ(game.phase, c.row);
        EXPECT_NEAR(speed, c.speed, 1e-7) << c.row;
        EXPECT_NEAR(zoom, c.zoom, 1e-6) << c.row;
    }
}

TEST_F(Course, TheLastRowCompletingEndsTheCourse) {
    game.phase = PHASE_COUNT - 1;
    game.phase_start_ms = 280000;
    float speed = 5.0f;
    float zoom = 5.0f;
    // 999 ms into the row it still runs; at 1000, its full length, the call returns 1.
    EXPECT_EQ(phase_update(280999, &speed, &zoom), 0);
    EXPECT_EQ(phase_update(281000, &speed, &zoom), 1);
    EXPECT_EQ(game.phase, PHASE_COUNT - 1);   // no row beyond the last is entered
}

TEST(PhaseTable, HasTheCourseShape) {
    int ms = 0;
    int steps = 0;
    int backwards = 0;
    int swells = 0;
    int with_generator = 0;
    for (const Phase& row : phase_table) {
        EXPECT_GT(row.length, 0);
        EXPECT_EQ(row.generator_arg, 0);
        (row.length_in_ms ? ms : steps) += row.length;
        // Adds 0 or 1 per row, so a row that is negative at both ends counts once.
        backwards += row.speed_from < 0.0f || row.speed_to < 0.0f;
        swells += row.zoom_to == 2.0f;
        with_generator += row.generator != nullptr;
    }
    // The totals catch a change to a single row's length, but not two rows swapped; the single
    // rows checked below pin a few positions.
    EXPECT_EQ(ms, 29600);
    EXPECT_EQ(steps, 1128);
    EXPECT_EQ(backwards, 9);   // rows 13, 14, 63 to 66 and 72 to 74
    EXPECT_EQ(swells, 7);      // rows 14, 61, 66, 70, 74, 78, 83
    EXPECT_EQ(with_generator, 59);
    EXPECT_EQ(phase_table[0].length, 2600);   // the intro, at rest
    EXPECT_EQ(phase_table[84].length, 1000);
    EXPECT_EQ(phase_table[84].zoom_from, 2.0f);
    EXPECT_EQ(phase_table[3].generator, gen_random_hole);
    EXPECT_EQ(phase_table[76].generator, gen_rotating_hole);
    EXPECT_EQ(phase_table[8].generator, gen_lane1_hole);
}

}  // namespace
