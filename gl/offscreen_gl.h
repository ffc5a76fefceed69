// An off-screen OpenGL context on Mesa's OSMesa, for the flush's tests, its
// benchmark and kooll-shot: one process-wide context drawing into memory.
#pragma once

#include <cstdint>

// Creates the context with a width x height RGBA colour buffer and makes it
// current on this thread. False when OSMesa refuses; nothing is left open then.
bool offscreen_gl_open(int width, int height);

// Waits for the drawing and copies the colour buffer into `rgba`
// (width x height x 4 bytes), rows from top to bottom as on screen.
void offscreen_gl_read(uint8_t* rgba);

// Releases the context and its buffer; safe when nothing is open.
void offscreen_gl_close();
