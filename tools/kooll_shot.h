// kooll-shot: chosen frames of a scripted session of the real game, drawn by a
// real back-end on an off-screen device and written as PNG files.
#pragma once

#include <cstdint>

struct RenderList;

// One back-end kooll-shot can draw with. The session's backend_set_viewport
// and backend_flush go to the chosen renderer's two slots.
struct ShotRenderer {
    const char* name;   // the --renderer value and the files' name prefix
    const char* tag;    // host_renderer_tag() of the program it stands for
    // Opens the off-screen device for *width x *height pixels; a device of a
    // fixed size writes its own size back. False when it cannot be opened.
    bool (*open)(int32_t* width, int32_t* height);
    void (*set_viewport)(RenderList* list, int width, int height);
    void (*flush)(RenderList* list);
    // The finished frame as RGBA, rows from the top, at the size open gave.
    void (*read)(uint8_t* rgba);
    void (*close)();
};

// Each renderer lives in a file of its own (shot_gl.cpp, ...) and is listed
// in shot_renderers.cpp.
extern const ShotRenderer shot_renderer_gl;
extern const ShotRenderer shot_renderer_glide;

// The renderers, shot_renderer_count of them; an entry is null when this
// build does not hold the renderer's file.
extern const ShotRenderer* const shot_renderers[];
extern const int shot_renderer_count;
