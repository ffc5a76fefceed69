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

void scene_tunnel() {
    // A minimised window is 0 x 0: there is no aspect to keep, and nothing to see.
    if (game.width == 0 || game.height == 0) return;
    float g = static_cast<float>(1.0 / (static_cast<double>(game.width) / game.height));
    float d = static_cast<float>(std::fmod(game.now * 0.001 + game.distance, 10.0) * 0.1);
    for (int i = 0; i < STREAK_COUNT; ++i) {
        float r = static_cast<float>(std::fmod(i * 0.11 + (1.0 - d), 1.0) * 2.0);
        float big_r = static_cast<float>(r * 1.025);
        float a = static_cast<float>(i * 0.4);
        float alpha = static_cast<float>((r < 1.0f ? r : 1.0f) * static_cast<double>(game.intro));
        render_list_triangle(game_list, 0.8f, 0.8f, 0.8f, alpha,
                             static_cast<float>(std::sin(a) * r * g), static_cast<float>(std::cos(a) * r),
                             static_cast<float>(std::sin(a - 0.01) * big_r * g),
                             static_cast<float>(std::cos(a - 0.01) * big_r),
                             static_cast<float>(std::sin(a + 0.01) * big_r * g),
                             static_cast<float>(std::cos(a + 0.01) * big_r));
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
        // The wrapping tick: after 24.8 days the signed counter reads negative,
        // and a negative hue would lose the rainbow.
        colour[k] = hsv_to_rgb(static_cast<float>(std::fmod(static_cast<uint32_t>(game.now) * 0.0002 + 0.1 +
                                                                0.2 * k,
                                                            1.0)),
                               0.6f, 0.8f);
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

void scene_board() {
    for (int i = 0; i < COLUMN_COUNT; ++i) {
        for (int j = 0; j < LANE_COUNT; ++j) {
            // Read the row every cell: a hit that ends the run resets the course under us.
            const Phase* row = &phase_table[game.phase];
            if (game.cells[j][i] != 0) {
                hit_test(j, i);   // a hole is a gap in its ring
                continue;
            }
            float hue = static_cast<float>(std::fmod(0.1 * game.distance +
                                                         j * static_cast<double>(row->hue_step) * row->lane_hue +
                                                         i * (1.0 / 12.0) * row->column_hue,
                                                     1.0));
            float saturation =
                static_cast<float>(0.6 + 0.1 * std::sin(std::fmod(399.1 * i + 0.7 * game.distance, 10.0)));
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
    SceneTextFit fit = scene_text_fit();
    const float k = fit.size;
    float top_offset = 1.0f;
    if (game.intro >= 1.0f) {
        std::snprintf(text, sizeof text, "score %d", game.score);
        render_list_text(game_list, text, 3.0f * k, 1.0f, 0.0f, 1.0f, 1.0f, -1.0f);
        std::snprintf(text, sizeof text, "life %d", game.lives);
        render_list_text(game_list, text, 3.0f * k, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f);
    } else {
        double p = 1.0 - 3.0 * game.intro;   // the title fades out in the first third of the intro
        float title = static_cast<float>(p > 0.0 ? p : 0.0);
        float fade_in = static_cast<float>(1.0 - game.cooldown);   // below 0 for the first 2 s
        const char* credit = credit_lines[scene_credit_index(game.now)];
        char version[TEXT_BUFFER_SIZE];
        std::snprintf(version, sizeof version, "v1.2 (Oct 2021) %s", host_renderer_tag());
        char last[TEXT_BUFFER_SIZE];
        std::snprintf(last, sizeof last, "last score: %d", game.shown_last_score);
        float credit_anchor = 0.6f, score_anchor = 0.75f;
        if (fit.wide) {
            scene_fit_title(&fit, credit, last, version);
            top_offset = fit.top_offset;
            credit_anchor = fit.credit_anchor;
            score_anchor = fit.score_anchor;
        }
        std::snprintf(text, sizeof text, "Press %s to begin", host_start_key_name());
        render_list_text(game_list, text, 2.0f * k, fade_in * title, 0.5f, 1.0f, 0.0f, -1.0f);
        render_list_text(game_list, credit, 3.0f * k, static_cast<float>(fade_in * title * 0.8), 0.5f,
                         credit_anchor, 0.0f, 0.0f);
        render_list_text(game_list, version, 3.0f * k, static_cast<float>(fade_in * title * 0.8), 0.0f,
                         0.0f, 1.0f, top_offset);
        if (game.high_score != -1 && game.shown_last_score == game.last_score) {
            std::snprintf(text, sizeof text, "high score: %d", game.high_score);
            render_list_text(game_list, text, 3.5f * k, title, 0.5f, score_anchor, 0.0f, 1.2f);
        }
        if (game.last_score != -1) {
            tally_update();   // shows the value from before this frame's increment
            render_list_text(game_list, last, 3.5f * k, title, 0.5f, score_anchor, 0.0f, 0.0f);
        }
    }
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(fps_meter.fps));
    render_list_text(game_list, text, 3.0f * k, 1.0f, 1.0f, 0.0f, -1.0f, top_offset);
}
