// The frame loop's side of a recording or playback (game/replay.h): where
// game_main reads its tick and pumps its callbacks, and what it does at the
// start, after each frame and at the end of a session.
#pragma once

#include <cstdint>

#include "host/host.h"

// Before host_start: a playback reads and checks its whole file and sets the
// start lives from it (0: nothing to play, the status says why); a recording
// writes its header. `cheat_applies` is 0 while playing back: the file decides.
int replay_begin();
int replay_is_playing();

// host_ticks, or the recording's next tick (waiting for it at its own pace).
int32_t replay_frame_tick();
// host_pump, recording what it delivers, or the recording's callbacks with
// only the player's quit and the window's size taken from the host.
void replay_frame_pump(const HostCallbacks* callbacks);
// After the frame: a full block is written, or a block's checkpoint compared.
void replay_frame_end();
// At the end of the session, before host_shutdown: the last block and the verdict.
void replay_finish();
