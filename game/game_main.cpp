// The game's entry and its frame loop: start-up, the fifteen steps of a frame
// in their fixed order, and the teardown after a quit.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "assets/sounds.h"
#include "draw/render_list.h"
#include "game/course.h"
#include "game/formulas.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/replay.h"
#include "game/replay_frame.h"
#include "game/scene.h"
#include "host/host.h"

FrameValues frame_values;

const HostCallbacks game_callbacks = {on_quit, on_resize, on_start, on_up, on_down};

static void apply_cheat_word(int argc, char** argv) {
    if (argc <= 1 || std::strcmp(argv[1], "kavrot") != 0) return;
    std::fputs("\n  \"I want to give myself more lives. 8 just isn't enough.\" -- kavrot\n\n", stdout);
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    game.start_lives <<= CHEAT_LIVES_SHIFT;
}

static void frame_run(const HostCallbacks* callbacks);

int game_main(int argc, char** argv) {
    if (!game_start(argc, argv)) return game_replay_status();
    HostCallbacks callbacks = game_callbacks;
    while (!game_quit_requested()) game_frame(&callbacks);
    game_stop();
    return game_replay_status();
}

int game_start(int argc, char** argv) {
    game = GameState{};
    fps_meter = FrameRateMeter{};
    frame_values = FrameValues{};

    // A playback takes its start lives from the file, and no window opens for
    // a file that cannot be played.
    if (!replay_is_playing()) apply_cheat_word(argc, argv);
    if (!replay_begin()) return 0;
    host_start(&game.width, &game.height);
    game_list = render_list_create(game.width, game.height);
    game_reset();
    for (int slot = 0; slot < SOUND_COUNT; ++slot)
        sound_register(slot, sound_assets[slot].image, sound_assets[slot].size);
    return 1;
}

bool game_quit_requested() {
    return game.quit_requested != 0;
}

void game_stop() {
    replay_finish();
    render_list_destroy(game_list);
    game_list = nullptr;
    host_shutdown();
}

void game_frame(const HostCallbacks* callbacks) {
    frame_run(callbacks);
    replay_frame_end();
}

static void frame_run(const HostCallbacks* callbacks) {
    game.now = replay_frame_tick();
    fps_update(game.now);

    // Before the pump: the frame in which a run starts still shows intro 0.
    if (game.run_start == -1) {
        game.intro = 0.0f;
    } else {
        game.intro = intro_at(tick_diff(game.now, game.run_start));
    }

    replay_frame_pump(callbacks);

    frame_values.elapsed = game.run_start == -1 ? 0 : tick_diff(game.now, game.run_start);
    if (phase_update(frame_values.elapsed, &frame_values.speed, &frame_values.zoom)) {
        game_finish_course();
        return;   // the end of the course shows nothing of its own
    }

    game.distance =
        distance_after(game.distance, game.integrated_until, frame_values.elapsed, frame_values.speed);
    game.integrated_until = frame_values.elapsed;

    scene_clear();

    // Once the pause has run out it stays over: the reset tick is kept at most
    // 3 s behind, so the counter wrapping after 49 days on the title cannot
    // bring the pause back.
    uint32_t since_reset = tick_span(game.now, game.reset_time);
    if (since_reset > COOLDOWN_MS) {
        since_reset = COOLDOWN_MS;
        game.reset_time = static_cast<int32_t>(static_cast<uint32_t>(game.now) - COOLDOWN_MS);
    }
    game.cooldown = cooldown_at(since_reset);

    scene_tunnel();
    scene_logo();
    step_commit();
    column_generate();
    scene_board();
    scene_marker();
    scene_texts();

    if (frame_values.flash) render_list_warp(game_list);
    backend_flush(game_list);
    host_present();
}
