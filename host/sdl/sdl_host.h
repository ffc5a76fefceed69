// The SDL2 host's process-wide record and its start-up steps on Linux (window,
// fatal failure, event dispatch); internal to host/sdl.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <cstdio>

#include "host/common/host_config.h"
#include "host/device.h"

struct HostCallbacks;

struct SdlHostState {
    const HostDevice* device;  // the program's, from host_use_device
    HostWindow view;           // the window as the device sees it
    SDL_Window* window;
    int fullscreen;            // the display mode is the configured one (koollwgl's full screen)
    bool desktop_fullscreen;   // Alt+Enter's full screen over the desktop's own mode
    bool popup;                // koollglide's configured full screen: a borderless pop-up
    int config_width;          // the configured window, which Alt+Enter comes back to
    int config_height;
    FILE* log;                 // open only inside host_start, and only when asked for
    // KOOLL_FRAME_LOG's file, for measurements: one line a second of the
    // frames shown in it. Null when not asked for.
    FILE* frame_log;
    uint32_t frames;           // shown since frame_log_ms
    // KOOLL_KEY_LOG's file, for measurements of input lag: a line with the
    // monotonic clock's time for each key press the pump takes from SDL.
    FILE* key_log;
    uint32_t frame_log_ms;
};

extern SdlHostState sdl_host;

// The configuration from ".\kooll.ini" in the current directory (defaults for
// whatever is missing or unreadable).
HostConfig host_sdl_read_config(HostConfigKeys keys);

// The Linux programs' own key vsync, by the flag rule but on when missing.
bool host_sdl_read_vsync();

// The refresh rate of the display the window is on, 60 when SDL cannot tell.
int host_sdl_refresh_hz(SDL_Window* window);

// Starts SDL's video and events (and game controllers when there are any).
// False when there is no display to open a window on, with why in `reason`;
// SDL's drivers without a screen count only when SDL_VIDEODRIVER names them.
bool host_sdl_init(char* reason, size_t reason_size);

// Where the game window goes: a framed window whose client area starts at
// (100, 100); a borderless pop-up at the screen origin (the Glide program's full
// screen, which leaves the display mode alone); or full screen in a mode.
enum HostSdlPlacement {
    HOST_SDL_WINDOWED,
    HOST_SDL_POPUP,
    HOST_SDL_FULLSCREEN,
};

// Creates the hidden game window titled "Kooll" without a sizing border, with a
// client area of width x height; `mode` is the display mode for
// HOST_SDL_FULLSCREEN. Null on failure.
SDL_Window* host_sdl_create_window(int width, int height, HostSdlPlacement placement,
                                   const SDL_DisplayMode* mode, uint32_t extra_flags);

// Whether the display can take a full-screen mode of this size and colour depth;
// stores the mode to set in `mode`.
bool host_sdl_find_mode(int width, int height, int bpp, SDL_DisplayMode* mode);

// Shows the window, raises it and gives it the keyboard; drops the window
// events of creation, which the game must not see (it learns its size from
// host_start).
void host_sdl_show(SDL_Window* window);

// The box "Error" (standard error when no box can be shown), then the log line
// when the log is open, then exit status 1. Does not return.
[[noreturn]] void host_fatal(const char* text);

// No display to open a window on: "no display: <reason>" on standard error
// (there is nowhere to show a box), the log's fatal line, exit status 1.
[[noreturn]] void host_sdl_no_display(const char* reason);

// Ctrl+C and SIGTERM: at once outside the frame loop, at the end of the frame
// inside it (host_pump calls on_quit, host_shutdown re-raises). A lost X
// connection ends the program with status 0 and no text.
void host_sdl_catch_signals();
void host_sdl_enter_frame_loop();
bool host_sdl_signal_pending();
// Re-raises a signal that ended the frame loop; returns when there was none.
void host_sdl_end_by_signal();

// The window datum that asks softglide's presenter to keep the board's 4:3
// (set while Alt+Enter's full screen lasts).
constexpr const char* HOST_SDL_KEEP_ASPECT = "kooll.keep_aspect";

// Alt+Enter: full screen over the desktop, or back to the configured window;
// tells the game the size to lay the picture out for.
void host_sdl_toggle_fullscreen(const HostCallbacks* callbacks);

// The size the picture is laid out for in a window of this size: the
// drawable's pixels for OpenGL (HiDPI), the device's own size in Alt+Enter's
// full screen when it has one, else the window's.
void host_sdl_layout_size(int window_width, int window_height, int* width, int* height);

// One event through the key, window and controller rules; SDL_QUIT is the
// pump's own business and is not handled here.
void host_sdl_dispatch(const SDL_Event* event, const HostCallbacks* callbacks);

// The shared virtual-key code of an SDL key, 0 for keys the game does not know.
unsigned host_sdl_virtual_key(SDL_Keycode key);
