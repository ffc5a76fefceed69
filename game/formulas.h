// The rules' arithmetic on floats: every formula whose result goes into the
// game's state. Kept in one file of plain IEEE double operations (no library
// function, no fused multiply-add, no x87 excess precision) so that every
// build reaches the same state, and one test sweeps them in every build.
#pragma once

#include <cstdint>

#include "game/course.h"

// The step (column boundary) reached at `distance` radians.
int32_t step_at(float distance);

// The intro after `run_ms` ms of a run: the run time over 2600 ms, at most 1.
float intro_at(int32_t run_ms);

// The seconds left of the pause `since_reset` ms after a reset, at least 0.
float cooldown_at(uint32_t since_reset);

// The board turned on from `distance` at `speed` radians per ms, over the run
// time from `from_ms` to `to_ms`.
float distance_after(float distance, int32_t from_ms, int32_t to_ms, float speed);

// The speed and zoom of `row` at `progress` (ms or steps into it, 0..length).
void phase_interpolate(const Phase& row, int32_t progress, float* speed, float* zoom);
