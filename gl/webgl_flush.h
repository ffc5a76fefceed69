// The WebGL render-list flush of the web page: the back-end table its program
// chooses (host/backend.h). Draws what the OpenGL 1.1 flush draws, in the
// same order and with the same blending, through two small shader programs.
#pragma once

#include "host/backend.h"

// Renderer tag "webgl". Needs a current WebGL 1 context made ready by
// backend_webgl_prepare.
extern const Backend webgl_backend;

// Compiles the two programs and makes the vertex buffer on the current
// context; false when the context refuses. Once per context, by its device.
bool backend_webgl_prepare();

// Lets go of what prepare made, while its context is still current.
void backend_webgl_release();

// Forgets what prepare made without deleting it: its context was lost, and
// its names with it.
void backend_webgl_forget();
