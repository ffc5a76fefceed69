// The game's single process-wide state record and its frame-rate meter.
// Read by the rules, the course, the scene and the shape helpers of draw/.
#pragma once

#include <cstdint>

struct RenderList;

constexpr int LANE_COUNT = 3;
constexpr int COLUMN_COUNT = 12;

struct GameState {
    int32_t width = 960;             // framebuffer size in pixels; host_start and on_resize store it
    int32_t height = 540;
    int32_t start_lives = 8;         // lives of a new run; the cheat word makes it 128
    int32_t now = 0;                 // this frame's tick in ms
    float distance = 0.0f;           // board rotation travelled in this run, radians
    int32_t lane = 1;                // latched lane 0..2 the player rides
    int32_t target_lane = 1;         // lane chosen for the next column
    int32_t generated_column = -1;   // last column handed to a hole generator; -1 none
    int32_t last_step = -1;          // step at the last commit; -1 until the first frame after a reset
    int32_t flash_pending = -1;      // nonzero: the next frame is a flash frame
    int32_t score = 0;               // points of the current run
    int32_t last_score = -1;         // result of the last finished run; -1 none yet
    int32_t shown_last_score = -1;   // value shown as the last score, counting up
    int32_t tally_time = 0;          // tick of the last counting-up increment
    int32_t high_score = -1;         // best result of the process's lifetime; -1 none yet
    int32_t lives = 0;               // lives left
    int32_t step = 0;                // current step (column boundary reached)
    int32_t hit_column = -1;         // column of the hole hit during the current step; -1 none
    float intro = 1.0f;              // 0 while idle, rising to 1 in 2600 ms after a start
    int32_t integrated_until = 0;    // run time in ms up to which distance is integrated
    int32_t quit_requested = 0;      // nonzero ends the frame loop
    int32_t run_start = -1;          // tick at which the run started; -1 while idle
    int32_t reset_time = -1;         // tick of the last game_reset
    int32_t phase = 0;               // current row of the course
    int32_t phase_start_score = 0;   // score when the current row was entered
    int32_t phase_start_ms = 0;      // run time when the current row was entered
    float cooldown = 1.0f;           // seconds left of the pause after a reset
    int32_t cells[LANE_COUNT][COLUMN_COUNT] = {};  // [lane][column]: 1 hole, 0 track
};

struct FrameRateMeter {
    bool started = false;
    int32_t window_start = 0;
    int32_t frames = 0;
    float fps = 0.0f;
};

extern GameState game;
extern FrameRateMeter fps_meter;
// The frame's render list, created and owned by game_main.
extern RenderList* game_list;
