// The game's entry, its frame loop, the rules and the five host callbacks.
// Everything acts on the process-wide records of game/game_state.h.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "host/host.h"

constexpr int LIFE_BONUS = 500;     // points per life left when the course is completed
constexpr int INTRO_MS = 2600;      // the fly-in at the start of a run
constexpr int COOLDOWN_MS = 3000;   // Space is refused this long after every reset
constexpr int CHEAT_LIVES_SHIFT = 4;

// What one frame computes and does not keep: read by the scene.
struct FrameValues {
    int32_t elapsed;          // run time in ms, 0 while idle
    float speed;              // radians per ms, from the course
    float zoom;               // ring zoom, from the course
    int flash;                // nonzero on a flash frame
    float marker_colour[3];   // white, or black on a flash frame
};

extern FrameValues frame_values;

// The table game_main hands to host_pump: on_quit, on_resize, on_start, on_up, on_down.
extern const HostCallbacks game_callbacks;

// The program: cheat word, host start, render list, reset, sounds, frame loop,
// teardown. Starts from the program-start state every time, so it can run
// several times in one process. Returns 0, or a recording's or playback's
// status (game/replay.h).
int game_main(int argc, char** argv);

// game_main in three parts, for a host whose frames come from outside (a
// browser's animation frames): game_start up to the first frame, game_frame
// until game_quit_requested, then game_stop, which tears down what start made.
// game_start returns 0, having started nothing, for a replay it cannot play.
int game_start(int argc, char** argv);
bool game_quit_requested();
void game_stop();

// One frame of the loop, from host_ticks to host_present.
void game_frame(const HostCallbacks* callbacks);

// Back to the title screen with an empty board and a fresh run's lives.
void game_reset();

// Feeds the frame-rate meter with this frame's tick.
void fps_update(int32_t now);

// Latches the chosen lane and scores a point when the board reached a new column boundary.
void step_commit();

// A hole of the board in lane `lane_index`, column `column_index`; costs a life under the player.
void hit_test(int lane_index, int column_index);

// The last row of the course is complete: the result with its life bonus, then a reset.
void game_finish_course();

// Counts the shown last score up towards the result, one increment per 100 ms.
void tally_update();

void on_quit();
void on_resize(int width, int height);
void on_start();
void on_up();
void on_down();

// Truncation towards zero that is defined for every input: NaN gives 0 and
// values beyond the int range give its nearest end.
inline int32_t trunc_to_int(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// Column of the board for any step, also a negative one.
inline int board_column(int32_t step) {
    int c = step % COLUMN_COUNT;
    return c < 0 ? c + COLUMN_COUNT : c;
}
