// Scripted sessions and small probes shared by the game's tests.
#include "tests/game/session.h"

#include <cstdlib>
#include <cstring>

#include "draw/font.h"
#include "game/game.h"
#include "game/game_state.h"

// Drives the game from a script and gives rule tests the same global state without a session. The
// events and ticks reach the headless host as raw pointers into the session's vectors, so these
// must not change while game_main runs. Tests of single rules call rules_begin and rules_end as a
// pair, because the global render list is created in one and destroyed in the other. The remaining
// functions serve both kinds of test by comparing text images, steering and listing played sounds.
void Session::run(std::vector<const char*> args) {
    config.events = events.empty() ? nullptr : events.data();
    config.event_count = static_cast<int32_t>(events.size());
    config.ticks = ticks.empty() ? nullptr : ticks.data();
    config.tick_count = static_cast<int32_t>(ticks.size());
    headless_configure(&config);
    record_reset(mode, keep_pixels);
    std::vector<char*> argv;
    static char program[] = "kooll";
    argv.push_back(program);
    for (const char* arg : args) argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);
    game_main(static_cast<int>(argv.size() - 1), argv.data());
}

void rules_begin(int32_t now) {
    HeadlessConfig config = headless_default_config();
    headless_configure(&config);
    record_reset(RECORD_ALL, 0);
    game = GameState{};
    fps_meter = FrameRateMeter{};
    frame_values = FrameValues{};
    // The list takes its size from the game state, so the state has to be reset before this line.
    game_list = render_list_create(game.width, game.height);
    game.now = now;
    game_reset();
}

void rules_end() {
    render_list_destroy(game_list);
    game_list = nullptr;
    record_reset(RECORD_NONE, 0);
}

bool image_shows(const TextImage& image, const char* text) {
    static Font* font = font_load(nullptr, "", 1);
    int width = 0;
    int height = 0;
    uint8_t* expected = font_render_rgba(font, text, &width, &height);
    // Sizes are compared first, so memcmp only sees blocks of equal length. An empty text matches
    // by size alone, even with null pixels.
    bool same = width == image.width && height == image.height &&
                (width * height == 0 ||
                 (image.pixels && std::memcmp(expected, image.pixels, static_cast<size_t>(width) * height * 4) == 0));
    font_free_pixels(font, expected);
    return same;
}

void steer_into_holes(const HostCallbacks* callbacks) {
    int direction = frame_values.speed < 0.0f ? -1 : 1;
    // Looks one column ahead in the direction of turning; a speed of 0 counts as forward. The
    // lowest reachable lane with a hole wins, and one call presses at most one key.
    int next = board_column(game.step + direction);
    for (int lane = game.lane - 1; lane <= game.lane + 1; ++lane) {
        if (lane < 0 || lane >= LANE_COUNT || !game.cells[lane][next]) continue;
        if (lane > game.target_lane) callbacks->on_up();
        if (lane < game.target_lane) callbacks->on_down();
        return;
    }
}

std::vector<int32_t> sound_slots() {
    int32_t count = 0;
    const HeadlessSound* sounds = headless_sounds(&count);
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < count; ++i) slots.push_back(sounds[i].slot);
    return slots;
}
