// The Glide render-list flush: the back-end table the Glide programs choose
// (host/backend.h). Its flush clears, draws the triangles one by one and the
// texts from one per-frame 256 x 256 atlas, frees every queued pixel block
// and empties the list; it ends the program when texture memory is full.
#pragma once

#include "host/backend.h"

// Renderer tag "glide". Needs an open Glide device.
extern const Backend glide_backend;
