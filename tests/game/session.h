// Test helpers for the game: a scripted session of the unchanged game_main on
// the headless host with the recording back-end, and text identification.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/render_list.h"
#include "host/headless/headless.h"
#include "host/headless/record.h"

struct Session {
    HeadlessConfig config = headless_default_config();
    std::vector<HeadlessEvent> events;
    std::vector<int32_t> ticks;
    RecordMode mode = RECORD_ALL;
    int keep_pixels = 0;

    // Runs game_main once with the script; `args` are the words after the program name.
    void run(std::vector<const char*> args = {});
};

// The rules under test without a session: the program-start state, a render
// list over the recording back-end and a fresh reset, as game_main sets them up.
void rules_begin(int32_t now = 0);
void rules_end();

// Whether the recorded image holds exactly the texels of `text` in the game's font.
bool image_shows(const TextImage& image, const char* text);

// A reckless player for pump hooks: steers into the hole of the next column
// when one is within reach, so runs end soon.
void steer_into_holes(const struct HostCallbacks* callbacks);

// The sound slots played so far, in order.
std::vector<int32_t> sound_slots();
