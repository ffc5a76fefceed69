// kooll-sim's autopilot: looks only at what a player sees (the cells ahead of
// the marker, the marker's column and the way the board turns) and steers.
#include "game/game.h"
#include "game/game_state.h"
#include "host/host.h"
#include "tools/kooll_sim.h"

// Columns ahead that already hold this lap's holes: the game lays the column
// seven ahead going forwards, which is five behind going backwards.
constexpr int LOOK_AHEAD_FORWARD = 6;
constexpr int LOOK_AHEAD_BACKWARD = 4;
constexpr int NO_PATH = 1 << 20;

static int hole(int lane, int step) {
    return game.cells[lane][board_column(step)];
}

// Fewest holes met on the way through `depth` columns from `lane` at `step`,
// one lane change at most per column; each change costs a little, so that the
// player stays put when nothing is gained. Worked out from the far end back,
// one column at a time, so each (column, lane) is costed once.
static int path_cost(int lane, int step, int direction, int depth) {
    if (depth <= 0) return 0;
    // ahead[l]: the cost from lane l at the column reached so far to the end.
    int ahead[LANE_COUNT] = {};
    for (int k = depth; k >= 1; --k) {
        const int column_step = step + k * direction;   // the column entered at this depth
        int from[LANE_COUNT];
        for (int l = 0; l < LANE_COUNT; ++l) {
            int best = NO_PATH;
            for (int next = l - 1; next <= l + 1; ++next) {
                if (next < 0 || next >= LANE_COUNT) continue;
                int cost = hole(next, column_step) * 1000 + (next != l ? 1 : 0) + ahead[next];
                if (cost < best) best = cost;
            }
            from[l] = best;
        }
        for (int l = 0; l < LANE_COUNT; ++l) ahead[l] = from[l];
    }
    return ahead[lane];
}

// The lane to latch at the next column when the board turns in `direction`.
static int plan(int direction, int depth, int* cost_out) {
    int best_lane = game.lane;
    int best = NO_PATH;
    // Staying first, then the middle ring: ties keep the player calm and central.
    const int order[4] = {game.lane, 1, game.lane - 1, game.lane + 1};
    for (int lane : order) {
        if (lane < game.lane - 1 || lane > game.lane + 1 || lane < 0 || lane >= LANE_COUNT) continue;
        int cost = hole(lane, game.step + direction) * 1000 + (lane != game.lane ? 1 : 0) +
                   path_cost(lane, game.step + direction, direction, depth - 1);
        if (cost < best) {
            best = cost;
            best_lane = lane;
        }
    }
    *cost_out = best;
    return best_lane;
}

void sim_autopilot_steer(const HostCallbacks* callbacks) {
    int target;
    int cost;
    if (frame_values.speed > 0.0f) {
        target = plan(1, LOOK_AHEAD_FORWARD, &cost);
    } else if (frame_values.speed < 0.0f) {
        target = plan(-1, LOOK_AHEAD_BACKWARD, &cost);
    } else {
        // At rest the board may set off either way: take a lane that is track on both sides.
        target = game.lane;
        int best = NO_PATH;
        for (int lane = game.lane - 1; lane <= game.lane + 1; ++lane) {
            if (lane < 0 || lane >= LANE_COUNT) continue;
            int here = (hole(lane, game.step + 1) + hole(lane, game.step - 1)) * 1000 + (lane != game.lane ? 1 : 0);
            if (here < best) {
                best = here;
                target = lane;
            }
        }
    }
    if (target > game.target_lane)
        callbacks->on_up();
    else if (target < game.target_lane)
        callbacks->on_down();
}
