// What a windowed host and its program's graphics device give each other.
// The host owns the window, kooll.ini's values and the start-up log; the device
// owns what it opens on the window (an OpenGL context, a Glide board) from
// attach until detach. Hosts and devices include this header, never each
// other's; the program file hands its device to its host (programs/).
#pragma once

#include <cstdint>
#include <cstdio>

// The window as a device sees it. The record is the host's: filled before the
// device's first call and unchanged until detach returns, but for `log` and
// `refresh_hz`.
struct HostWindow {
    void* native;            // SDL_Window* on Linux, HWND on Windows; null in request
    uintptr_t id;            // the window as a library outside the program takes it:
                             // SDL's window id on Linux, the HWND on Windows
    int width;               // the configured client size (the picture is laid out for it
    int height;              // unless the device draws one size, fixed_width x fixed_height)
    bool fullscreen;         // the effective flag (cleared when the mode was refused)
    int bpp;                 // kooll.ini's colour, depth and stencil bits, as read
    int depth;
    int stencil;
    FILE* log;               // the start-up log while host_start runs, when asked for; else null
    bool vsync;              // frames paced to the display (kooll.ini's vsync, Linux only; else on)
    int refresh_hz;          // the display's refresh rate, 60 when unknown; kept current by the host
    // The host's start-up failure: the box "Error", the log line, exit status 1.
    // Does not return (a GNU attribute: clang takes no [[noreturn]] on a pointer).
    void (*fatal)(const char* text) __attribute__((noreturn));
};

// A device as one table. Every function runs on the game thread.
struct HostDevice {
    // kooll.ini's bpp, depth, stencil and log keys are read (else only the window's).
    bool reads_format_keys;
    // Full screen sets the display mode to the configured size, and the mode goes
    // back before the device is detached. Otherwise the device takes the screen
    // itself: the mode is left alone, and the device is detached first.
    bool sets_display_mode;
    // The window must be made able to carry OpenGL (SDL decides that at creation).
    bool opengl_window;
    // Before the window exists, where the host picks the window's pixel format
    // with it: attempt 0 asks for kooll.ini's bits, attempt 1 for anything at all.
    // Null when the device asks for nothing.
    void (*request)(const HostWindow* window, int attempt);
    // The failure when no window takes any format the device asked for.
    const char* format_refused;
    // Opens the device on the created, not yet shown window; failures do not return.
    void (*attach)(const HostWindow* window);
    // host_present: the frame just flushed becomes visible.
    void (*present)();
    // Closes what attach opened; the window still exists.
    void (*detach)();
    // The picture's own size when the device draws one size whatever the
    // window (koollglide's 640 x 480): the game lays its picture out for it
    // and the device shows it scaled into the window. 0 x 0 when it follows
    // the window.
    int fixed_width;
    int fixed_height;
};

// Which device the host opens in host_start; the table must outlive the run.
// Called by the program file before the game starts.
void host_use_device(const HostDevice* device);
