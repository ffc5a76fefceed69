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
    bool unpaced;              // from host_unpace_frames
    SDL_Window* window;
    int fullscreen;            // the display mode is the configured one (koollwgl's full screen)
    bool desktop_fullscreen;   // Alt+Enter's full screen over the desktop's own mode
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
    // The kooll.ini read (empty when none), and whether it is the config
    // folder's, whose log then goes to the state folder.
    char ini_path[4096];
    bool ini_in_config_folder;
};

extern SdlHostState sdl_host;

// The player's folders for the game: $XDG_CONFIG_HOME/kooll (~/.config/kooll)
// and $XDG_STATE_HOME/kooll (~/.local/state/kooll). False when neither the
// variable nor HOME names one.
bool host_sdl_config_folder(char* out, size_t size);
bool host_sdl_state_folder(char* out, size_t size);

// Chooses the kooll.ini to read: the start folder's when it can be read, else
// the config folder's; one line on standard error for one that is there but
// cannot be read.
void host_sdl_find_config();

// koollwgl.log beside the kooll.ini that asked for it; in the state folder
// (made when missing) when that came from the config folder. Null when it
// cannot be created.
FILE* host_sdl_open_log();

// The configuration from the chosen kooll.ini (defaults for whatever is
// missing or unreadable).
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
// (100, 100); a borderless window over the whole display in the desktop's own
// mode (Alt+Enter's full screen); or full screen in a mode.
enum HostSdlPlacement {
    HOST_SDL_WINDOWED,
    HOST_SDL_DESKTOP,
    HOST_SDL_FULLSCREEN,
};

// The smallest window the game lays out sensibly.
constexpr int HOST_SDL_MIN_WIDTH = 160;
constexpr int HOST_SDL_MIN_HEIGHT = 120;

// Brings a configured window size within HOST_SDL_MIN_* and the display's
// usable area; one line on standard error (and in the log when open) when it
// changed anything.
void host_sdl_clamp_size(int* width, int* height, FILE* log);

// The whole of the display the game opens on; false when SDL cannot tell.
bool host_sdl_display_bounds(SDL_Rect* bounds);

// Creates the hidden game window titled "Kooll" without a sizing border, with a
// client area of width x height (the display's for HOST_SDL_DESKTOP); `mode` is
// the display mode for HOST_SDL_FULLSCREEN. Null on failure.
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
// connection, or the window destroyed by another client, ends the program with
// one line "kooll: display connection lost..." on standard error and this status.
constexpr int HOST_SDL_LOST_DISPLAY_STATUS = 2;
void host_sdl_catch_signals();
void host_sdl_enter_frame_loop();
bool host_sdl_signal_pending();
// Re-raises a signal that ended the frame loop; returns when there was none.
void host_sdl_end_by_signal();

// Alt+Enter: full screen over the desktop, or back to the configured window;
// tells the game the size to lay the picture out for.
void host_sdl_toggle_fullscreen(const HostCallbacks* callbacks);

// The size the picture is laid out for in a window of this size: the
// device's own size when it has one (koollglide's 640 x 480, whatever the
// window), the drawable's pixels for OpenGL (HiDPI), else the window's.
void host_sdl_layout_size(int window_width, int window_height, int* width, int* height);

// The shared virtual-key code of an SDL key, 0 for keys the game does not know.
unsigned host_sdl_virtual_key(SDL_Keycode key);
