// The headless host's side of host/host.h: host_start, host_ticks, host_pump,
// host_present and host_shutdown, on a scripted clock and input.
#include "host/headless/headless.h"

#include "host/headless/headless_state.h"
#include "host/host.h"

// Runs the game's host calls from one global record that holds the script, the clock and the
// counters. Each host_ticks call begins a frame and sets the tick against which host_pump then
// measures the events, so the pump must follow it within a frame.
HeadlessState headless;

HeadlessConfig headless_default_config() {
    HeadlessConfig config = {};
    config.width = 960;
    config.height = 540;
    config.fps = 60;
    config.keep_sounds = 1;
    return config;
}

void headless_configure(const HeadlessConfig* config) {
    // Saved before the reset, which would otherwise lose the only pointer to the block seen here.
    HeadlessSound* sounds = headless.sounds;
    int32_t capacity = headless.sound_capacity;
    headless = HeadlessState{};
    headless.config = *config;
    headless.sounds = sounds;   // the block is reused; only the count starts again
    headless.sound_capacity = capacity;
}

void host_start(int* width, int* height) {
    headless.start_count += 1;
    *width = headless.config.width;
    *height = headless.config.height;
    // Runs after the configured size is stored, so the hook can replace it.
    if (headless.config.start_hook) headless.config.start_hook(width, height);
}

static int32_t clock_tick(int32_t frame) {
    const HeadlessConfig& c = headless.config;
    if (c.tick_count > 0) return c.ticks[frame < c.tick_count ? frame : c.tick_count - 1];
    int32_t fps = c.fps > 0 ? c.fps : 60;
    // At 60 fps frames 1, 2 and 3 give 16, 33 and 50 ms; dividing the whole product keeps rounding
    // from adding up. 64 bits hold products past 2^31.
    int64_t since_start = static_cast<int64_t>(frame) * 1000 / fps;
    return static_cast<int32_t>(static_cast<uint32_t>(c.start_tick) + static_cast<uint32_t>(since_start));
}

int host_ticks() {
    // The tick uses the count before it rises, so during a frame the count is its index plus one.
    headless.now = clock_tick(headless.frame_count);
    headless.frame_count += 1;
    return headless.now;
}

static void deliver(const HeadlessEvent& event, const HostCallbacks* callbacks) {
    switch (event.kind) {
    case HEADLESS_QUIT: callbacks->on_quit(); break;
    case HEADLESS_RESIZE: callbacks->on_resize(event.width, event.height); break;
    case HEADLESS_START: callbacks->on_start(); break;
    case HEADLESS_UP: callbacks->on_up(); break;
    case HEADLESS_DOWN: callbacks->on_down(); break;
    }
}

void host_pump(const HostCallbacks* callbacks) {
    const HeadlessConfig& c = headless.config;
    while (headless.next_event < c.event_count) {
        const HeadlessEvent& event = c.events[headless.next_event];
        if (tick_diff(headless.now, event.tick) < 0) break;
        // Moved on before the callback, so a nested pump cannot deliver the same event again.
        headless.next_event += 1;
        deliver(event, callbacks);
    }
    if (c.pump_hook) c.pump_hook(callbacks);
    // With three ticks, the fourth host_ticks call makes this true.
    bool script_over = c.tick_count > 0 && headless.frame_count > c.tick_count;
    bool frames_over = c.quit_after_frames > 0 && headless.frame_count >= c.quit_after_frames;
    // Both limits together still give one call here, but it repeats in every later pump while a
    // limit holds.
    if (script_over || frames_over) callbacks->on_quit();
}

void host_present() {
    headless.present_count += 1;
    if (headless.config.present_hook) headless.config.present_hook(headless.frame_count - 1, headless.now);
}

void host_shutdown() {
    headless.shutdown_count += 1;
    if (headless.config.shutdown_hook) headless.config.shutdown_hook();
}

int32_t headless_frame_count() {
    return headless.frame_count;
}

int32_t headless_now() {
    return headless.now;
}

void headless_set_frame(int32_t frame_index) {
    // Only the count moves: the current tick stays until the next host_ticks, and events already
    // delivered do not come again.
    headless.frame_count = frame_index;
}

int32_t headless_present_count() {
    return headless.present_count;
}

int32_t headless_start_count() {
    return headless.start_count;
}

int32_t headless_shutdown_count() {
    return headless.shutdown_count;
}
