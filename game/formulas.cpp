// The rules' float formulas, each evaluated in double precision in a fixed
// order and stored as a float where the state holds one.
#include "game/formulas.h"

#include "game/game.h"

int32_t step_at(float distance) {
    // pi - pi/12 puts the boundaries half a column off the marker's place;
    // 1/(2 pi) and 12 turn radians into columns, all with pi taken as 3.1415.
    double columns = (static_cast<double>(distance) + 3.1415 - 0.2617916666666667) *
                     0.15915963711602737 * 12.0;
    return trunc_to_int(columns);
}

float intro_at(int32_t run_ms) {
    double intro = 1.0 - (INTRO_MS - static_cast<double>(run_ms)) / INTRO_MS;
    return static_cast<float>(intro > 1.0 ? 1.0 : intro);
}

float cooldown_at(uint32_t since_reset) {
    double cooldown = (COOLDOWN_MS - static_cast<double>(since_reset)) * 0.001;
    return static_cast<float>(cooldown < 0.0 ? 0.0 : cooldown);
}

float distance_after(float distance, int32_t from_ms, int32_t to_ms, float speed) {
    double moved = static_cast<double>(to_ms) - from_ms;
    return static_cast<float>(distance + moved * speed);
}

void phase_interpolate(const Phase& row, int32_t progress, float* speed, float* zoom) {
    double per_unit = 1.0 / row.length;
    *speed = static_cast<float>(row.speed_from +
                                (static_cast<double>(row.speed_to) - row.speed_from) * progress * per_unit);
    *zoom = static_cast<float>(row.zoom_from +
                               (static_cast<double>(row.zoom_to) - row.zoom_from) * progress * per_unit);
}
