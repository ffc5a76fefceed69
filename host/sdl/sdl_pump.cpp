// host_pump of host/host.h on SDL2 events: keys, game controllers, size
// changes and the quit request reach the game's slots only while it runs.
#include <time.h>

#include "host/common/host_keys.h"
#include "host/host.h"
#include "host/sdl/sdl_host.h"

namespace {

void window_event(const SDL_WindowEvent& event, const HostCallbacks* callbacks) {
    switch (event.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int width = 0, height = 0;
        host_sdl_layout_size(event.data1, event.data2, &width, &height);
        callbacks->on_resize(width, height);
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
        callbacks->on_resize(0, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED: {
        // Restoring brings back the full client area after the 0 x 0 of minimising.
        SDL_Window* window = SDL_GetWindowFromID(event.windowID);
        if (window) {
            int w = 0, h = 0, width = 0, height = 0;
            SDL_GetWindowSize(window, &w, &h);
            host_sdl_layout_size(w, h, &width, &height);
            callbacks->on_resize(width, height);
        }
        break;
    }
    default:
        break;
    }
}

// A pad works too: the D-pad chooses the lane, A or Start starts, Back quits.
void controller_button(uint8_t button, const HostCallbacks* callbacks) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: callbacks->on_up(); break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: callbacks->on_down(); break;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: callbacks->on_start(); break;
    case SDL_CONTROLLER_BUTTON_BACK: callbacks->on_quit(); break;
    default: break;
    }
}

}  // namespace

static void host_sdl_dispatch(const SDL_Event* event, const HostCallbacks* callbacks) {
    if (!callbacks) return;
    switch (event->type) {
    case SDL_KEYDOWN:
        // Alt+Enter is the desktop's full-screen key; held, it toggles once.
        if ((event->key.keysym.sym == SDLK_RETURN || event->key.keysym.sym == SDLK_KP_ENTER) &&
            (event->key.keysym.mod & KMOD_ALT) != 0) {
            if (!event->key.repeat) host_sdl_toggle_fullscreen(callbacks);
            break;
        }
        // Held keys repeat as they do on Windows: every repeat triggers again.
        host_key_press(callbacks, host_sdl_virtual_key(event->key.keysym.sym));
        break;
    case SDL_WINDOWEVENT:
        window_event(event->window, callbacks);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        SDL_GameControllerOpen(event->cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(event->cdevice.which);
        if (pad) SDL_GameControllerClose(pad);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
        controller_button(event->cbutton.button, callbacks);
        break;
    default:
        break;
    }
}

// Events that arrive between two calls wait in SDL's queue, so the game's slots
// are called only from here.
void host_pump(const HostCallbacks* callbacks) {
    if (host_sdl_signal_pending()) {
        callbacks->on_quit();
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            // As with WM_QUIT: the game finishes this frame; later events stay queued.
            callbacks->on_quit();
            break;
        }
        if (sdl_host.key_log && event.type == SDL_KEYDOWN && !event.key.repeat) {
            timespec now;
            clock_gettime(CLOCK_MONOTONIC, &now);
            fprintf(sdl_host.key_log, "key %lld\n",
                    static_cast<long long>(now.tv_sec) * 1000000000 + static_cast<long long>(now.tv_nsec));
        }
        host_sdl_dispatch(&event, callbacks);
    }
}
