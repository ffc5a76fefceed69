// The one seam between the shared game and drawing code and a host program.
// game/ and draw/ reach the outside only through what this header names; each
// program pairs one host (win32, sdl, headless) with one back-end (gl, glide)
// in its program file (programs/), and the back-end operations at the end go
// to the back-end chosen there (host/backend.h).
#pragma once

#include <cstdint>

struct RenderList;

// Sound slots sound_register and sound_play take: 0 to HOST_SOUND_SLOTS - 1.
constexpr int HOST_SOUND_SLOTS = 5;

// a - b of two tick values, defined when the counter wraps between them:
// negative while b is the later one.
inline int32_t tick_diff(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Milliseconds from tick `since` to tick `now`, with `now` never earlier: right
// across a wrap of the counter and for up to 49 days.
inline uint32_t tick_span(int32_t now, int32_t since) {
    return static_cast<uint32_t>(now) - static_cast<uint32_t>(since);
}

// The game's five callbacks, in slot order. The game fills every slot and
// keeps the table alive for the whole frame loop; the host calls the slots
// only from inside host_pump, on the game thread, and never keeps the table.
struct HostCallbacks {
    void (*on_quit)();                      // Escape, Q, or the window's quit message
    void (*on_resize)(int width, int height); // the client size changed (0 x 0 when minimised)
    void (*on_start)();                     // the start key (Space)
    void (*on_up)();                        // the Up arrow
    void (*on_down)();                      // the Down arrow
};

// A replay's bytes (game/replay.h): the program's file, or the page's memory.
// The game writes the header once and then one whole block at a time, and
// reads in pieces of its own size.
struct HostReplayStream {
    int (*write)(const void* bytes, uint32_t size);   // nonzero when every byte was kept
    uint32_t (*read)(void* bytes, uint32_t size);      // up to size bytes; 0 at the end
    void (*rewind)();                                  // the next read starts at the first byte
    void (*report)(const char* line);                  // one verdict line, without its newline
};

// Once, before any other host operation: reads kooll.ini, opens the window and
// the graphics device, and stores the configured size. Does not return on failure.
void host_start(int* width, int* height);

// Milliseconds since the first call; wraps at 2^32 like the system counter.
int host_ticks();

// Delivers all pending input through the slots, then returns; never waits.
void host_pump(const HostCallbacks* callbacks);

// Makes the frame just flushed visible. Once per frame, right after backend_flush.
void host_present();

// Releases everything host_start acquired. Once, after render_list_destroy.
void host_shutdown();

// Short constant text naming the build's renderer ("native-gl" or "glide").
const char* host_renderer_tag();

// Display name of the key that starts a run ("SPACE").
const char* host_start_key_name();

// Keeps a pointer to a constant RIFF WAVE image in a slot; copies nothing.
void sound_register(int slot, const void* image, unsigned size);

// Starts the slot's sound at once, cutting off any sound still playing.
void sound_play(int slot);

// Back-end: stores the pixel size in the list and points the device at the
// whole window. Called by render_list_create and by the game's on_resize.
void backend_set_viewport(RenderList* list, int width, int height);

// Back-end: clears with the list's clear colour, draws its triangles and then
// its text images in queue order with alpha blending, frees every queued pixel
// block and sets both counts to 0. Arrays, capacities and font stay.
void backend_flush(RenderList* list);
