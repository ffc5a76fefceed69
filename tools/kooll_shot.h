// kooll-shot: chosen frames of a scripted session of the real game, drawn by a
// real back-end on an off-screen device and written as PNG files.
#pragma once

#include <cstdint>

#include "host/backend.h"

// One back-end kooll-shot can draw with, on its off-screen device. The session
// flushes through the chosen renderer's back-end table.
struct ShotRenderer {
    const char* name;         // the --renderer value and the files' name prefix
    const Backend* backend;   // its renderer tag is the one of the program it stands for
    // Opens the off-screen device for *width x *height pixels; a device of a
    // fixed size writes its own size back. False when it cannot be opened.
    bool (*open)(int32_t* width, int32_t* height);
    // The finished frame as RGBA, rows from the top, at the size open gave.
    void (*read)(uint8_t* rgba);
    void (*close)();
};

// Each renderer lives in a file of its own (shot_gl.cpp, shot_glide.cpp) and
// is listed in shot_renderers.cpp.
extern const ShotRenderer shot_renderer_gl;
extern const ShotRenderer shot_renderer_glide;

// The renderers, shot_renderer_count of them.
extern const ShotRenderer* const shot_renderers[];
extern const int shot_renderer_count;
