// Recording and playing back a session (docs/replay.md): what a program tells
// the game before game_main, and what it learns after. The frame loop reads
// its ticks and callbacks through replay_frame.h while either is on.
#pragma once

#include <cstdint>

#include "game/game_state.h"
#include "host/host.h"

enum ReplayMode { REPLAY_OFF, REPLAY_RECORD, REPLAY_PLAY };

// A playback's statuses, clear of the start-up failures' 1 and 255; a
// recording that could not be written ends with REPLAY_NOT_WRITTEN.
enum ReplayStatus {
    REPLAY_MATCHED = 0,      // whole, and every checkpoint matched (or the player ended it)
    REPLAY_DIFFERS = 3,      // a checkpoint's hash differs
    REPLAY_CUT_OFF = 4,      // the file ends before its last block; what it holds matched
    REPLAY_UNREADABLE = 5,   // damaged, hostile or of an unknown format version
    REPLAY_NOT_WRITTEN = 6,  // recording: the file took not every block
    REPLAY_BAD_OPTIONS = 64, // --record or --replay without a file, or both (as sysexits' EX_USAGE)
};

// For the next game_main (or game_start): record to or play from `stream`,
// which the program keeps alive until game_main returns. `fast` plays every
// frame at once instead of at the recording's own pace. REPLAY_OFF, the
// default, leaves the frame loop as it is.
void game_replay_use(ReplayMode mode, const HostReplayStream* stream, int fast);

// The status of the last session's recording or playback (0 when off).
int game_replay_status();

// The hash a checkpoint holds: every field of the state record but the
// window size, in the record's order, each as 4 little-endian bytes (floats
// as their bits, the cells lane by lane), through 64-bit FNV-1a.
uint64_t game_state_hash(const GameState* state);

// While recording: the blocks not yet full, as a last block, into `out` (room
// for REPLAY_BLOCK_BYTES + 32 bytes); what the stream holds and these bytes
// make a whole file of the session so far. Returns the byte count, 0 when
// not recording or when the session has ended (the stream then holds it all).
int32_t game_replay_tail(uint8_t* out);
