// The headless host's process-wide record, shared by its clock and its sound files.
#pragma once

#include <cstdint>

#include "host/headless/headless.h"
#include "host/host.h"

struct HeadlessState {
    HeadlessConfig config;
    int32_t frame_count;        // host_ticks calls so far
    int32_t now;                // the last tick handed out
    int32_t next_event;         // first event not yet delivered
    int32_t present_count;
    int32_t start_count;
    int32_t shutdown_count;
    HeadlessSound* sounds;      // malloc'ed, kept across sessions
    int32_t sound_capacity;
    int32_t sound_count;        // kept records
    int32_t sound_total;        // every sound_play
    HeadlessSoundSlot slots[HOST_SOUND_SLOTS];
};

extern HeadlessState headless;
