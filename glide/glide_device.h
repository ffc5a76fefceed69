// Opening and presenting the Glide device, shared by the Windows and the Linux
// koollglide: only how the window handle is obtained differs between them.
#pragma once

#include "softglide/glide.h"

// Opens the board on the window: always 640 x 480 at 60 Hz, double-buffered,
// upper-left origin. On failure the program gives up with the Glide text.
void glide_device_open(FxU32 window);

// Waits, busy, until no swap is pending, then swaps at the next retrace.
void glide_device_present();
