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
    int origin = 100;
    if (placement == HOST_SDL_POPUP) {
        flags |= SDL_WINDOW_BORDERLESS;
        origin = 0;
    } else if (placement == HOST_SDL_FULLSCREEN) {
        flags |= SDL_WINDOW_FULLSCREEN;
        origin = 0;
    }
    SDL_Window* window = SDL_CreateWindow(HOST_WINDOW_TITLE, origin, origin, width, height, flags);
    if (window && placement == HOST_SDL_FULLSCREEN && mode) SDL_SetWindowDisplayMode(window, mode);
    return window;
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
    if (sdl_host.fullscreen || sdl_host.desktop_fullscreen || sdl_host.popup) {
        // Back to the configured window at its place; a mode set at start goes back too.
        if (sdl_host.fullscreen) SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, sdl_host.config_width, sdl_host.config_height);
        SDL_SetWindowPosition(window, 100, 100);
        sdl_host.fullscreen = false;
        sdl_host.desktop_fullscreen = false;
        sdl_host.popup = false;
    } else {
        // A borderless window over the whole display in its own mode, as
        // koollglide's full screen has always been: window managers take it
        // as full screen, and it needs none to cover the screen.
        SDL_Rect bounds = {0, 0, 0, 0};
        const int display = SDL_GetWindowDisplayIndex(window);
        if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
            return;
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
