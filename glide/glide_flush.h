// The Glide render-list flush: the back-end table the Glide programs choose
// (host/backend.h), and its two operations under their own names.
#pragma once

#include "host/backend.h"

struct RenderList;

// Renderer tag "glide". Needs an open Glide device.
extern const Backend glide_backend;

// Stores the size the picture is laid out for; the device keeps its 640 x 480.
void backend_glide_set_viewport(RenderList* list, int width, int height);

// Clears, draws the triangles one by one and the texts from one per-frame
// 256 x 256 atlas, frees every queued pixel block and empties the list.
// Needs an open Glide device; ends the program when texture memory is full.
void backend_glide_flush(RenderList* list);
