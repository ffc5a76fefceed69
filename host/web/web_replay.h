// The page's replays: every session played on the page is recorded into
// memory (the page has no files), and a replay file handed to the page by its
// script (page/replay.js) is read from the script's own copy, piece by piece.
#pragma once

#include <cstdint>

#include "host/host.h"

extern const HostReplayStream host_web_record_stream;
extern const HostReplayStream host_web_play_stream;

// The bytes recorded since host_web_recording_clear.
const uint8_t* host_web_recording(uint32_t* size);
void host_web_recording_clear();
// The heap bytes the recording holds (its buffer, grown by doubling).
uint32_t host_web_recording_held();

// Whether the page has handed over a file to play next; takes it when it has.
bool host_web_replay_take_file();

// Tells the page that a playback ended with this status.
void host_web_replay_done(int status);
