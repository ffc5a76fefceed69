// kooll-sim: whole runs of the unchanged game on the headless host.
#pragma once

struct HostCallbacks;

// Steers like a careful player: from the board ahead of the marker in the
// direction the board turns, picks the ring to take at the next column and
// presses Up or Down (one key a frame) until the chosen lane is set.
void sim_autopilot_steer(const HostCallbacks* callbacks);
