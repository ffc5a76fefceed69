// The Glide render-list flush under its own names, so that a tool can drive it
// beside another back-end; glide_backend.cpp binds them to backend_*.
#pragma once

struct RenderList;

// Stores the size the picture is laid out for; the device keeps its 640 x 480.
void backend_glide_set_viewport(RenderList* list, int width, int height);

// Clears, draws the triangles one by one and the texts from one per-frame
// 256 x 256 atlas, frees every queued pixel block and empties the list.
// Needs an open Glide device; ends the program when texture memory is full.
void backend_glide_flush(RenderList* list);
