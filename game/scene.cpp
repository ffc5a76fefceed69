// Scene composition: what each frame queues into the render list, with the
// positions, sizes, colours and timings of the title screen and of a run.
#include "game/scene.h"

#include <cmath>
#include <cstdio>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/course.h"
#include "game/game.h"
#include "game/game_state.h"
#include "host/host.h"

constexpr int STREAK_COUNT = 70;

// fmod(x, 10) to the last bit without the library's loop: below 2^52, n tens
// are exact, x minus them is exact, and so is the one correction when the
// quotient rounded across a whole number.
static double remainder_of_ten(double x) {
    const double a = std::fabs(x);
    if (!(a < 4503599627370496.0)) return std::fmod(x, 10.0);
    const double n = std::trunc(a / 10.0);
    double r = a - n * 10.0;
    if (r < 0.0)
        r += 10.0;
    else if (r >= 10.0)
        r -= 10.0;
    return std::copysign(r, x);
}

// fmod(x, 1) to the last bit, zero's sign included, without the library call:
// x minus its whole part is exact for every finite x.
static double fraction(double x) {
    return std::copysign(x - std::trunc(x), x);
}

void scene_clear() {
    frame_values.flash = game.flash_pending != 0;
    float marker = 1.0f;
    if (frame_values.flash) {
        game.flash_pending = 0;
        render_list_set_clear(game_list, 1.0f, 1.0f, 1.0f, 1.0f);
        marker = 0.0f;
    } else {
        render_list_set_clear(game_list, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    for (float& c : frame_values.marker_colour) c = marker;
}

// The streaks keep their angles; only their radius moves. The sines and cosines
// of those angles are worked out once, by the same calls as ever, so every frame
// gets the very same values without paying for 420 of them.
struct StreakAngles {
    float tip_sin[STREAK_COUNT], tip_cos[STREAK_COUNT];   // of a, in single precision
    double left_sin[STREAK_COUNT], left_cos[STREAK_COUNT];   // of a - 0.01
    double right_sin[STREAK_COUNT], right_cos[STREAK_COUNT]; // of a + 0.01
};

static const StreakAngles& streak_angles() {
    static StreakAngles table;
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < STREAK_COUNT; ++i) {
            float a = static_cast<float>(i * 0.4);
            table.tip_sin[i] = std::sin(a);
            table.tip_cos[i] = std::cos(a);
            table.left_sin[i] = std::sin(a - 0.01);
            table.left_cos[i] = std::cos(a - 0.01);
            table.right_sin[i] = std::sin(a + 0.01);
            table.right_cos[i] = std::cos(a + 0.01);
        }
        ready = true;
    }
    return table;
}

void scene_tunnel() {
    // A minimised window is 0 x 0: there is no aspect to keep, and nothing to see.
    if (game.width == 0 || game.height == 0) return;
    const StreakAngles& s = streak_angles();
    float g = static_cast<float>(1.0 / (static_cast<double>(game.width) / game.height));
    float d = static_cast<float>(remainder_of_ten(game.now * 0.001 + game.distance) * 0.1);
    ColoredTriangle* out = render_list_add_triangles(game_list, STREAK_COUNT);
    for (int i = 0; i < STREAK_COUNT; ++i) {
        float r = static_cast<float>(fraction(i * 0.11 + (1.0 - d)) * 2.0);
        float big_r = static_cast<float>(r * 1.025);
        float alpha = static_cast<float>((r < 1.0f ? r : 1.0f) * static_cast<double>(game.intro));
        // The tip, then the two base corners.
        out[i] = ColoredTriangle{0.8f,
                                 0.8f,
                                 0.8f,
                                 alpha,
                                 static_cast<float>(s.tip_sin[i] * r * g),
                                 static_cast<float>(s.tip_cos[i] * r),
                                 static_cast<float>(s.left_sin[i] * big_r * g),
                                 static_cast<float>(s.left_cos[i] * big_r),
                                 static_cast<float>(s.right_sin[i] * big_r * g),
                                 static_cast<float>(s.right_cos[i] * big_r)};
    }
}

void scene_logo() {
    if (game.intro >= 1.0f) return;
    static const Mesh2D* const meshes[5] = {&logo_mesh_k, &logo_mesh_o, &logo_mesh_o, &logo_mesh_l,
                                            &logo_mesh_l};
    static const float glow_x[5] = {-0.625f, -0.335f, -0.045f, 0.245f, 0.535f};
    static const float letter_x[5] = {-0.65f, -0.35f, -0.05f, 0.25f, 0.55f};

    double rest = 1.0 - game.intro;
    float fade = static_cast<float>(rest * rest * rest);
    float base_y = static_cast<float>(0.3 - 5.0 * game.intro);   // drops out as the run begins
    float t = static_cast<float>(game.now * 0.005);
    // The cooldown makes the letters bounce hard right after a reset and settle in 3 s.
    float amplitude = static_cast<float>(0.1 + 0.002 * std::sin(game.now * 0.02) + game.cooldown);

    Rgb colour[5];
    float y[5];
    for (int k = 0; k < 5; ++k) {
        colour[k] = hsv_to_rgb(static_cast<float>(std::fmod(game.now * 0.0002 + 0.1 + 0.2 * k, 1.0)), 0.6f,
                               0.8f);
        y[k] = static_cast<float>(base_y + amplitude * std::sin(static_cast<double>(t) + k + 1));
    }
    for (int k = 0; k < 5; ++k)
        draw_mesh(game_list, colour[k].red, colour[k].green, colour[k].blue, 0.1f * fade, glow_x[k], y[k],
                  0.39f, meshes[k]);
    for (int k = 0; k < 5; ++k) {
        draw_mesh(game_list, 0.0f, 0.0f, 0.0f, fade, letter_x[k], y[k], 0.31f, meshes[k]);
        draw_mesh(game_list, colour[k].red, colour[k].green, colour[k].blue, fade, letter_x[k], y[k], 0.3f,
                  meshes[k]);
    }
}

// A column's saturation: the same for its three cells while the board stays put.
static float column_saturation(int i) {
    return static_cast<float>(0.6 + 0.1 * std::sin(remainder_of_ten(399.1 * i + 0.7 * game.distance)));
}

void scene_board() {
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        float saturation = column_saturation(i);
        for (int j = 0; j < LANE_COUNT; ++j) {
            // Read the row every cell: a hit that ends the run resets the course under us.
            const Phase* row = &phase_table[game.phase];
            if (game.cells[j][i] != 0) {
                hit_test(j, i);   // a hole is a gap in its ring
                saturation = column_saturation(i);   // and a reset puts the board back to 0
                continue;
            }
            float hue = static_cast<float>(fraction(0.1 * game.distance +
                                                    j * static_cast<double>(row->hue_step) * row->lane_hue +
                                                    i * (1.0 / 12.0) * row->column_hue));
            Rgb c = hsv_to_rgb(hue, saturation, 0.8f);
            draw_ring_segment(game_list, j, i, c.red, c.green, c.blue, 0, 0.2f, frame_values.zoom, 1.2f);
            draw_ring_segment(game_list, j, i, c.red, c.green, c.blue, 0, 1.0f, frame_values.zoom, 1.0f);
        }
    }
}

void scene_marker() {
    const float* m = frame_values.marker_colour;
    draw_ring_segment(game_list, game.lane, game.step, m[0], m[1], m[2], 1, 0.9f, frame_values.zoom, 1.0f);
    int column;
    if (frame_values.speed > 0.0f)
        column = board_column(game.step + 1);
    else if (frame_values.speed < 0.0f)
        column = game.step - 1 < 0 ? 11 : game.step - 1;
    else
        return;   // a board at rest shows no way ahead
    draw_ring_segment(game_list, game.target_lane, column, m[0], m[1], m[2], 1, 0.3f, frame_values.zoom, 1.0f);
}

int scene_credit_index(int now) {
    // Counted from the tick counter's own zero; the floor keeps it in range after a wrap.
    int line = tick_diff(now, 2600) / 4000 % CREDIT_LINE_COUNT;
    return line < 0 ? line + CREDIT_LINE_COUNT : line;
}

void scene_texts() {
    char text[TEXT_BUFFER_SIZE];
    if (game.intro >= 1.0f) {
        std::snprintf(text, sizeof text, "score %d", game.score);
        render_list_text(game_list, text, 3.0f, 1.0f, 0.0f, 1.0f, 1.0f, -1.0f);
        std::snprintf(text, sizeof text, "life %d", game.lives);
        render_list_text(game_list, text, 3.0f, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f);
    } else {
        double p = 1.0 - 3.0 * game.intro;   // the title fades out in the first third of the intro
        float title = static_cast<float>(p > 0.0 ? p : 0.0);
        float fade_in = static_cast<float>(1.0 - game.cooldown);   // below 0 for the first 2 s
        std::snprintf(text, sizeof text, "Press %s to begin", host_start_key_name());
        render_list_text(game_list, text, 2.0f, fade_in * title, 0.5f, 1.0f, 0.0f, -1.0f);
        render_list_text(game_list, credit_lines[scene_credit_index(game.now)], 3.0f,
                         static_cast<float>(fade_in * title * 0.8), 0.5f, 0.6f, 0.0f, 0.0f);
        std::snprintf(text, sizeof text, "v1.2 (Oct 2021) %s", host_renderer_tag());
        render_list_text(game_list, text, 3.0f, static_cast<float>(fade_in * title * 0.8), 0.0f, 0.0f, 1.0f,
                         1.0f);
        if (game.high_score != -1 && game.shown_last_score == game.last_score) {
            std::snprintf(text, sizeof text, "high score: %d", game.high_score);
            render_list_text(game_list, text, 3.5f, title, 0.5f, 0.75f, 0.0f, 1.2f);
        }
        if (game.last_score != -1) {
            std::snprintf(text, sizeof text, "last score: %d", game.shown_last_score);
            tally_update();   // shows the value from before this frame's increment
            render_list_text(game_list, text, 3.5f, title, 0.5f, 0.75f, 0.0f, 0.0f);
        }
    }
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(fps_meter.fps));
    render_list_text(game_list, text, 3.0f, 1.0f, 1.0f, 0.0f, -1.0f, 1.0f);
}
