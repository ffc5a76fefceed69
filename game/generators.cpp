// The seven hole generators of the course: each turns a column number into a
// mask of hole lanes (bit k = lane k). Only gen_random_hole reads the board.
#include "game/course.h"

#include "game/game_state.h"

int gen_random_hole(int column, int) {
    int lane = column % 3;
    int in_lane = 0;
    for (int c = 0; c < COLUMN_COUNT; ++c) in_lane += game.cells[lane][c];
    if (in_lane >= 8) return 0;
    int in_column = 0;
    for (int j = 0; j < LANE_COUNT; ++j) in_column += game.cells[j][column];
    if (in_column != 0) return 0;   // last lap's hole gives way to track
    if (game.generated_column == -1) return 0;
    if (game.cells[lane][game.generated_column] == 1) return 0;   // never two in a row
    // A fixed hash of the score stands in for chance, so every run meets the same board.
    uint32_t h = static_cast<uint32_t>(game.score) * 0x9E3779B9u;
    return h % 3u == 0 ? 1 << lane : 0;
}

int gen_rotating_hole(int column, int) {
    return 1 << (column % 3);
}

int gen_clear(int, int) {
    return 0;
}

int gen_lane0_free(int, int) {
    return 6;
}

int gen_lane1_free(int, int) {
    return 5;
}

int gen_lane2_free(int, int) {
    return 3;
}

int gen_lane1_hole(int, int) {
    return 2;
}
