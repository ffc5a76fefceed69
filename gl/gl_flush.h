// The OpenGL 1.1 render-list flush: the back-end table the OpenGL programs
// choose (host/backend.h). Its viewport is glViewport over the whole window;
// its flush clears, draws all triangles in one call and all text images from
// one per-frame atlas in a second, frees every queued pixel block and empties
// the list. Texts that do not fit the implementation's largest texture are
// left out.
#pragma once

#include "host/backend.h"

// Renderer tag "native-gl". Needs a current OpenGL 1.1 context.
extern const Backend gl_backend;

// Test seam: when set, called inside every flush once the atlas is filled,
// while it is still bound to GL_TEXTURE_2D. Null in the programs.
extern void (*backend_gl_atlas_hook)();
