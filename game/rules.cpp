// The rules of a run: reset, frame-rate meter, step commits, holes and lives,
// the counting-up of the last score, and the five host callbacks.
#include "game/game.h"

#include "draw/render_list.h"
#include "game/formulas.h"
#include "game/game_state.h"
#include "host/host.h"

void game_reset() {
    game.distance = 0.0f;
    game.lane = 1;
    game.target_lane = 1;
    for (auto& lane : game.cells)
        for (int32_t& cell : lane) cell = 0;
    game.generated_column = -1;
    game.last_step = -1;
    game.flash_pending = -1;
    game.score = 0;
    game.lives = game.start_lives;
    game.step = 0;
    game.integrated_until = 0;
    game.phase = 0;
    game.phase_start_score = 0;
    game.phase_start_ms = 0;
    game.hit_column = -1;
    game.reset_time = game.now;
    game.intro = 1.0f;
    game.shown_last_score = 0;
    game.run_start = -1;
    game.tally_time = game.now;
}

void fps_update(int32_t now) {
    if (!fps_meter.started) {
        fps_meter.frames = 0;
        fps_meter.fps = 0.0f;
        fps_meter.started = true;
        fps_meter.window_start = now;
        return;
    }
    fps_meter.frames += 1;
    uint32_t span = tick_span(now, fps_meter.window_start);
    if (span > 200) {
        fps_meter.fps = static_cast<float>(fps_meter.frames * 1000.0 / span);
        fps_meter.window_start = now;
        fps_meter.frames = 0;
    }
}

static void finish_run(int32_t result) {
    game.last_score = result;
    if (result > game.high_score) game.high_score = result;
    game_reset();
}

void step_commit() {
    game.step = step_at(game.distance);
    if (game.last_step == -1) {
        game.last_step = game.step;
        return;
    }
    if (game.step != game.last_step) {
        game.lane = game.target_lane;
        game.last_step = game.step;
        game.score += 1;
        sound_play(game.lane + 1);
        game.hit_column = -1;
    }
}

void hit_test(int lane_index, int column_index) {
    if (lane_index != game.lane || column_index != board_column(game.step)) return;
    if (game.hit_column != column_index) {
        sound_play(0);
        game.lives -= 1;
        if (game.lives == 0) finish_run(game.score);
    }
    // Sitting on the hole keeps the screen flashing, but only the first frame costs a life.
    game.flash_pending = 1;
    game.hit_column = column_index;
}

void tally_update() {
    if (game.shown_last_score >= game.last_score) return;
    if (tick_span(game.now, game.tally_time) <= 100) return;
    if (game.shown_last_score <= game.last_score - 20)
        game.shown_last_score += 20;
    else if (game.shown_last_score <= game.last_score - 10)
        game.shown_last_score += 10;
    else
        game.shown_last_score += 1;
    sound_play(game.shown_last_score != game.last_score ? 1 : 0);
    game.tally_time = game.now;
}

void game_finish_course() {
    finish_run(game.score + LIFE_BONUS * game.lives);
}

void on_quit() {
    game.quit_requested = 1;
}

void on_resize(int width, int height) {
    game.width = width;
    game.height = height;
    backend_set_viewport(game_list, width, height);
}

void on_start() {
    if (game.run_start != -1 || game.cooldown != 0.0f) return;
    // The cooldown is from the frame before; a run that ended in that frame
    // reset the game after it was computed, and its 3 s pause still holds.
    if (tick_span(game.now, game.reset_time) < COOLDOWN_MS) return;
    game.run_start = game.now;
    game.integrated_until = 0;
    sound_play(4);
}

void on_up() {
    if (game.target_lane == game.lane) {
        game.target_lane = game.lane + 1 > 2 ? 2 : game.lane + 1;
    } else if (game.target_lane == game.lane - 1) {
        game.target_lane = game.lane;   // undoes an earlier Down
    }
}

void on_down() {
    if (game.target_lane == game.lane) {
        game.target_lane = game.lane - 1 < 0 ? 0 : game.lane - 1;
    } else if (game.target_lane == game.lane + 1) {
        game.target_lane = game.lane;
    }
}
