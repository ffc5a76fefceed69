// The Linux game window: SDL start, the full-screen mode check, the window
// "Kooll" at (100, 100) and its showing, for both programs.
#include "host/common/host_texts.h"
#include "host/sdl/sdl_host.h"

SdlHostState sdl_host = {};

bool host_sdl_init() {
    // Closing the window asks to quit, as the close box does on Windows.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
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

void host_sdl_show(SDL_Window* window) {
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
}
