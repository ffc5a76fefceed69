// The course of a run: the 85 phase rows, the per-frame phase progress and the
// hole generators that lay each newly reached column.
#pragma once

#include <cstdint>

constexpr int PHASE_COUNT = 85;
constexpr int GENERATE_AHEAD = 7;   // columns ahead of the marker, in the forward direction

// Decides the holes of column `column` (0..11): bit k set makes lane k a hole.
using HoleGenerator = int (*)(int column, int argument);

// One row of the course. `length` counts ms of run time when `length_in_ms`
// is 1, else committed steps; speed and zoom move linearly from..to over it.
struct Phase {
    int32_t length;
    int32_t length_in_ms;
    float speed_from;
    float speed_to;
    float zoom_from;
    float zoom_to;
    float hue_step;       // hue difference between neighbouring lanes
    float lane_hue;       // weight of the lane term of a cell's hue
    float column_hue;     // hue turn over the 12 columns
    HoleGenerator generator;   // null: the column keeps what it had
    int32_t generator_arg;
};

extern const Phase phase_table[PHASE_COUNT];

// The frame's speed and zoom from the current row, entering the next row when
// this one is complete. Returns 1 (and leaves both alone) when row 84 is complete.
int phase_update(int32_t elapsed, float* speed, float* zoom);

// Lays the column GENERATE_AHEAD ahead of the marker once per step.
void column_generate();

int gen_random_hole(int column, int argument);
int gen_rotating_hole(int column, int argument);
int gen_clear(int column, int argument);
int gen_lane0_free(int column, int argument);
int gen_lane1_free(int column, int argument);
int gen_lane2_free(int column, int argument);
int gen_lane1_hole(int column, int argument);
