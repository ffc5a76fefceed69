// The web host's process-wide record and its parts (canvas, keys, pads,
// sound, page); internal to host/web.
#pragma once

#include <cstdint>

#include "host/device.h"

struct HostCallbacks;

// Game keys pressed between two frames, in order; more than this in one frame
// are dropped.
constexpr int HOST_WEB_KEY_QUEUE = 64;
constexpr int HOST_WEB_PADS = 4;

struct WebPad {
    bool connected;
    bool held[5];   // up, down, A, Start, Back as last seen
};

struct WebHostState {
    const HostDevice* device;   // the program's, from host_use_device
    HostWindow view;            // the canvas as the device sees it
    bool started;               // between host_start and host_shutdown
    int32_t width;              // the canvas's pixel size as last told to the game
    int32_t height;
    unsigned keys[HOST_WEB_KEY_QUEUE];
    int32_t key_count;
    WebPad pads[HOST_WEB_PADS];
    bool pads_resync;           // after a hidden tab: buttons still held count as old
    bool hidden;                // the tab is hidden: pads are watched, not pressed
};

extern WebHostState web_host;

// The canvas the page draws on, as the html5 functions take it.
constexpr const char* HOST_WEB_CANVAS = "#canvas";

// The canvas's pixel size: its CSS size at the device's pixel ratio. Also
// sizes the canvas's drawing buffer to it.
void host_web_canvas_size(int32_t* width, int32_t* height);

// One CSS length at a pixel ratio, rounded; 0 for nothing sensible, at most
// 16384.
int32_t host_web_pixels(double css, double ratio);

// The shared virtual-key code of a KeyboardEvent.key, 0 for keys the game does not know.
unsigned host_web_virtual_key(const char* key);

// Page events to the host: registered at host_start, dropped at host_shutdown.
void host_web_listen();
void host_web_unlisten();

// Pad buttons newly pressed since the last poll, through the callbacks.
void host_web_poll_pads(const HostCallbacks* callbacks);

// Audio may start only from a key press (the browsers' autoplay rule).
void sound_web_unlock();
// Stops the sound playing; the decoded sounds stay for the next game.
void sound_web_stop();

// The page's words: a running game (none), an ended one (with the offer to
// play again), or a failure (plain words, no offer).
enum HostWebPageState { HOST_WEB_RUNNING, HOST_WEB_ENDED, HOST_WEB_FAILED };
void host_web_page_say(HostWebPageState state, const char* text);

// The start-up failure: the words on the page, then the page stays as it is.
__attribute__((noreturn)) void host_web_fatal(const char* text);

// Milliseconds for host_ticks when the page runs on the test clock.
void host_web_set_test_tick(int32_t tick);
