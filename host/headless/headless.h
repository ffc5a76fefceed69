// The headless host: implements the host side of host/host.h with no window and
// no sound device, for tests and tools. It runs game_main unchanged on:
//   - a scripted clock: a fixed frame rate, or a list of tick values;
//   - scripted input: events delivered through the game's callbacks inside
//     host_pump, once the frame's tick has reached each event's tick;
//   - a record of every sound_register and sound_play, and a count of presents;
//   - optional hooks at host_start, inside host_pump, at host_present and at
//     host_shutdown, so a tool can steer the game or bring its own device.
// It has no back-end: link kooll_backend_record (host/headless/record.h) for
// recorded frames, or a real back-end (the OpenGL flush on an off-screen
// context, say) whose device the start hook makes ready.
//
// Typical use:
//   HeadlessConfig config = headless_default_config();
//   config.fps = 60;
//   HeadlessEvent keys[] = {{3100, HEADLESS_START}, {5000, HEADLESS_UP}};
//   config.events = keys; config.event_count = 2;
//   config.quit_after_frames = 400;
//   headless_configure(&config);
//   game_main(argc, argv);
//   ... headless_sounds(), headless_present_count(), record_frame(i) ...
#pragma once

#include <cstdint>
#include <functional>

struct HostCallbacks;

enum HeadlessEventKind : int32_t {
    HEADLESS_QUIT,     // on_quit (Escape, Q, closing the window)
    HEADLESS_RESIZE,   // on_resize(width, height)
    HEADLESS_START,    // on_start (Space)
    HEADLESS_UP,       // on_up
    HEADLESS_DOWN,     // on_down
};

// One scripted input, delivered by the first host_pump whose frame tick is at
// or past `tick` (compared as a wrapping difference). Give events in tick order.
struct HeadlessEvent {
    int32_t tick;
    HeadlessEventKind kind;
    int32_t width;    // HEADLESS_RESIZE only
    int32_t height;
};

struct HeadlessConfig {
    int32_t width;              // the size host_start reports (960 x 540 by default)
    int32_t height;
    // Clock: host_ticks call n (counting from 0) returns
    //   ticks[n]                         when tick_count > 0 (the last value repeats
    //                                    after the list, and on_quit is delivered then);
    //   start_tick + trunc(n * 1000 / fps) otherwise, wrapping like a 32-bit counter.
    int32_t fps;                // 60 by default; must be above 0 when ticks is unused
    int32_t start_tick;         // 0 by default; set it near 2^31 or 2^32 to test a wrap
    const int32_t* ticks;       // kept by pointer, not copied
    int32_t tick_count;
    const HeadlessEvent* events;   // kept by pointer, not copied
    int32_t event_count;
    // Above 0: on_quit is delivered in the pump of frame `quit_after_frames - 1`,
    // so exactly that many frames run. 0: no limit.
    int32_t quit_after_frames;
    int32_t keep_sounds;        // 1 (default): keep every sound_play; 0: only count them
    // Hooks, so a caller can pass a lambda that captures what it watches. Any may be empty.
    std::function<void(int32_t* width, int32_t* height)> start_hook;   // inside host_start
    std::function<void(const HostCallbacks* callbacks)> pump_hook;     // in host_pump, after the events
    std::function<void(int32_t frame_index, int32_t tick)> present_hook;   // at host_present
    std::function<void()> shutdown_hook;                               // inside host_shutdown
};

// One sound_play: which frame (host_ticks call) and tick it came in, and the slot.
struct HeadlessSound {
    int32_t frame;
    int32_t tick;
    int32_t slot;
};

// What sound_register was given for one slot.
struct HeadlessSoundSlot {
    const void* image;
    uint32_t size;
    int32_t registered;   // how many times the slot was registered
};

HeadlessConfig headless_default_config();

// Sets the script for the next session and clears every record. Call it before
// game_main (or before host_start when driving frames by hand).
void headless_configure(const HeadlessConfig* config);

// Frames started so far: the number of host_ticks calls.
int32_t headless_frame_count();
// The tick the last host_ticks returned.
int32_t headless_now();
// Moves the clock so that the next host_ticks is call number `frame_index`;
// a benchmark uses it to compose one frame again and again.
void headless_set_frame(int32_t frame_index);

int32_t headless_present_count();

// Every kept sound_play in call order, and how many there were in all.
const HeadlessSound* headless_sounds(int32_t* count);
int32_t headless_sound_total();
const HeadlessSoundSlot* headless_sound_slot(int32_t slot);

// How often host_start and host_shutdown ran since headless_configure.
int32_t headless_start_count();
int32_t headless_shutdown_count();
