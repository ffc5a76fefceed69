// A replay in a file, for the programs that take --record and --replay: the
// stream the game writes to or reads from (host/host.h), and its verdict
// lines on standard error and, when the start-up log was written, in the log.
#pragma once

#include "host/host.h"

// Opens `path` for a recording (created or emptied) or a playback; 0 on
// failure, with the reason in `why` (at most `why_size` bytes).
int replay_file_create(const char* path, char* why, unsigned why_size);
int replay_file_open(const char* path, char* why, unsigned why_size);
void replay_file_close();

extern const HostReplayStream replay_file_stream;
