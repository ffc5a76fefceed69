// The Linux game window: SDL start, the full-screen mode check, the window
// "Kooll" at (100, 100) and its showing, for both programs.
#include <cstdlib>
#include <cstring>

#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/sdl/sdl_host.h"

SdlHostState sdl_host = {};

namespace {

// Whether SDL_VIDEODRIVER names this driver (it may hold a comma-separated list).
bool driver_asked_for(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked == nullptr || driver == nullptr) return false;
    const size_t length = strlen(driver);
    for (const char* at = asked; *at != '\0';) {
        const char* end = strchr(at, ',');
        const size_t token = end ? static_cast<size_t>(end - at) : strlen(at);
        if (token == length && SDL_strncasecmp(at, driver, length) == 0) return true;
        if (!end) break;
        at = end + 1;
    }
    return false;
}

// Drivers that draw nowhere a player can see.
bool invisible_driver(const char* driver) {
    return driver != nullptr &&
           (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0 ||
            SDL_strcasecmp(driver, "evdev") == 0);
}

bool set(const char* value) {
    return value != nullptr && *value != '\0';
}

void describe_no_display(char* reason, size_t size) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if (!set(x11) && !set(wayland))
        snprintf(reason, size, "DISPLAY is not set; start the game from a desktop session");
    else if (set(x11))
        snprintf(reason, size, "cannot open DISPLAY=%s", x11);
    else
        snprintf(reason, size, "cannot open WAYLAND_DISPLAY=%s", wayland);
}

}  // namespace

bool host_sdl_init(char* reason, size_t reason_size) {
    // Closing the window asks to quit, as the close box does on Windows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "1");
    // Unless the player names a driver, only the desktops the environment
    // points at are tried: the others cost a stray line each and draw nowhere.
    if (!set(SDL_getenv("SDL_VIDEODRIVER"))) {
        const bool x11 = set(SDL_getenv("DISPLAY")), wayland = set(SDL_getenv("WAYLAND_DISPLAY"));
        if (!x11 && !wayland) {
            describe_no_display(reason, reason_size);
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        describe_no_display(reason, reason_size);
        return false;
    }
    // SDL falls back to drivers without a screen when no display answers: the
    // game would run unseen. Only a player who names one gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (invisible_driver(driver) && !driver_asked_for(driver)) {
        describe_no_display(reason, reason_size);
        SDL_Quit();
        return false;
    }
    // No pad support is no reason to stop: the keyboard still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    // The game reads keys, not text.
    SDL_StopTextInput();
    return true;
}

namespace {
uint32_t format_for_bpp(int bpp) {
    switch (bpp) {
    case 32:
    case 24: return SDL_PIXELFORMAT_RGB888;
    case 16: return SDL_PIXELFORMAT_RGB565;
    case 15: return SDL_PIXELFORMAT_RGB555;
    default: return SDL_PIXELFORMAT_UNKNOWN;
    }
}
}  // namespace

bool host_sdl_find_mode(int width, int height, int bpp, SDL_DisplayMode* mode) {
    SDL_DisplayMode want = {format_for_bpp(bpp), width, height, 0, nullptr};
    if (!SDL_GetClosestDisplayMode(0, &want, mode)) return false;
    if (mode->w != width || mode->h != height) return false;
    // X servers report 24 bits for the 32-bit pixels of true-colour modes.
    int bits = static_cast<int>(SDL_BITSPERPIXEL(mode->format));
    bool true_colour = (bpp == 32 || bpp == 24) && (bits == 24 || bits == 32);
    return bits == bpp || true_colour;
}

SDL_Window* host_sdl_create_window(int width, int height, HostSdlPlacement placement,
                                   const SDL_DisplayMode* mode, uint32_t extra_flags) {
    // Not resizable, so there is no sizing border; shown once the device is attached.
    uint32_t flags = SDL_WINDOW_HIDDEN | extra_flags;
    if (extra_flags & SDL_WINDOW_OPENGL) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    int x = 100, y = 100;
    if (placement == HOST_SDL_DESKTOP) {
        // As Alt+Enter lays it out: window managers take it as full screen.
        SDL_Rect bounds = {0, 0, width, height};
        host_sdl_display_bounds(&bounds);
        flags |= SDL_WINDOW_BORDERLESS;
        x = bounds.x, y = bounds.y, width = bounds.w, height = bounds.h;
    } else if (placement == HOST_SDL_FULLSCREEN) {
        flags |= SDL_WINDOW_FULLSCREEN;
        x = y = 0;
    }
    SDL_Window* window = SDL_CreateWindow(HOST_WINDOW_TITLE, x, y, width, height, flags);
    if (window && placement == HOST_SDL_FULLSCREEN && mode) SDL_SetWindowDisplayMode(window, mode);
    return window;
}

bool host_sdl_display_bounds(SDL_Rect* bounds) {
    const int display = sdl_host.window ? SDL_GetWindowDisplayIndex(sdl_host.window) : 0;
    SDL_Rect got = {0, 0, 0, 0};
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &got) != 0 || got.w <= 0 || got.h <= 0) return false;
    *bounds = got;
    return true;
}

namespace {
int clamp(int value, int low, int high) {
    return value < low ? low : value > high ? high : value;
}
}  // namespace

void host_sdl_clamp_size(int* width, int* height, FILE* log) {
    // A window may not outgrow what the display leaves free of its panels.
    SDL_Rect usable = {0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        // With nothing known of the display only the lower bound holds.
        if (!host_sdl_display_bounds(&usable)) usable = {0, 0, INT32_MAX, INT32_MAX};
    }
    const int max_width = usable.w > HOST_SDL_MIN_WIDTH ? usable.w : HOST_SDL_MIN_WIDTH;
    const int max_height = usable.h > HOST_SDL_MIN_HEIGHT ? usable.h : HOST_SDL_MIN_HEIGHT;
    const int w = clamp(*width, HOST_SDL_MIN_WIDTH, max_width);
    const int h = clamp(*height, HOST_SDL_MIN_HEIGHT, max_height);
    if (w == *width && h == *height) return;
    char line[256];
    snprintf(line, sizeof line, "Window size %dx%d is outside %dx%d to %dx%d: using %dx%d\n", *width,
             *height, HOST_SDL_MIN_WIDTH, HOST_SDL_MIN_HEIGHT, max_width, max_height, w, h);
    fprintf(stderr, "kooll: %s", line);
    if (log) fputs(line, log);
    *width = w;
    *height = h;
}

int host_sdl_refresh_hz(SDL_Window* window) {
    SDL_DisplayMode mode = {};
    const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) return HOST_DEFAULT_REFRESH_HZ;
    // Rates outside what displays run at are a driver's guess.
    if (mode.refresh_rate < 20 || mode.refresh_rate > 1000) return HOST_DEFAULT_REFRESH_HZ;
    return mode.refresh_rate;
}

void host_sdl_show(SDL_Window* window) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
}

void host_sdl_layout_size(int window_width, int window_height, int* width, int* height) {
    *width = window_width;
    *height = window_height;
    const HostDevice* device = sdl_host.device;
    if (!device || !sdl_host.window || window_width <= 0 || window_height <= 0) return;
    if (device->fixed_width > 0 && device->fixed_height > 0) {
        // A device of one size draws the picture laid out for that size, and
        // its presenter scales it into the window: a layout for the window's
        // size would show only its corner.
        *width = device->fixed_width;
        *height = device->fixed_height;
    } else if (device->opengl_window) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(sdl_host.window, &w, &h);
        if (w > 0 && h > 0) *width = w, *height = h;
    }
}

void host_sdl_toggle_fullscreen(const HostCallbacks* callbacks) {
    SDL_Window* window = sdl_host.window;
    if (!window) return;
    if (sdl_host.fullscreen || sdl_host.desktop_fullscreen) {
        // Back to the configured window at its place; a mode set at start goes back too.
        if (sdl_host.fullscreen) SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, sdl_host.config_width, sdl_host.config_height);
        SDL_SetWindowPosition(window, 100, 100);
        sdl_host.fullscreen = false;
        sdl_host.desktop_fullscreen = false;
    } else {
        // A borderless window over the whole display in its own mode, as
        // koollglide's full screen has always been: window managers take it
        // as full screen, and it needs none to cover the screen.
        SDL_Rect bounds = {0, 0, 0, 0};
        if (!host_sdl_display_bounds(&bounds)) return;
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        sdl_host.desktop_fullscreen = true;
    }
    sdl_host.view.refresh_hz = host_sdl_refresh_hz(window);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    int width = 0, height = 0;
    host_sdl_layout_size(w, h, &width, &height);
    callbacks->on_resize(width, height);
}
