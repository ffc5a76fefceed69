// Where the run stands on the course: the phase progress of each frame and the
// laying of each newly reached column by the current row's hole generator.
#include "game/course.h"

#include "game/formulas.h"
#include "game/game.h"
#include "game/game_state.h"

int phase_update(int32_t elapsed, float* speed, float* zoom) {
    const Phase* row = &phase_table[game.phase];
    int32_t progress = row->length_in_ms ? tick_diff(elapsed, game.phase_start_ms)
                                         : game.score - game.phase_start_score;
    if (progress >= row->length) {
        if (game.phase == PHASE_COUNT - 1) return 1;
        game.phase += 1;
        game.phase_start_ms = elapsed;
        game.phase_start_score = game.score;
        row = &phase_table[game.phase];
        progress = 0;
    }
    phase_interpolate(*row, progress, speed, zoom);
    return 0;
}

void column_generate() {
    // Wraps round the ring: with 12 columns, step 8 gives 15, so column 3.
    int column = board_column(game.step + GENERATE_AHEAD);
    if (column == game.generated_column) return;
    const Phase* row = &phase_table[game.phase];
    if (row->generator) {
        int mask = row->generator(column, row->generator_arg);
        // Mask 5 opens lanes 0 and 2 and closes lane 1.
        for (int lane = 0; lane < LANE_COUNT; ++lane) game.cells[lane][column] = (mask >> lane) & 1;
    }
    // Noted even without a generator, so a row change within this step does not lay the column
    // late.
    game.generated_column = column;
}
