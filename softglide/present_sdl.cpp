// The Linux window presenter: the handle is the SDL window id of the program's
// window (SDL_GetWindowID). On X11 each frame goes to the window through
// shared memory (present_x11.cpp); elsewhere, or where the X server cannot
// share memory, it is stretched onto SDL's window surface; either way scaled
// into the window with its 4:3 kept (present_place.h).
#include <SDL.h>

#include "softglide/gr_device.h"
#include "softglide/present_stretch.h"
#include "softglide/present_x11.h"

namespace {

SDL_Window* window;
bool on_x11;
SDL_Surface* frame;  // the 640 x 480 RGB 565 picture, pointed at the buffer being shown

void show_on_surface(const uint16_t* pixels) {
    // Taken again each frame: SDL makes a new surface after the window is resized.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr || target->w <= 0 || target->h <= 0) return;
    const GrRect to = gr_place(target->w, target->h);
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    const GrStretchTarget memory = {static_cast<uint8_t*>(target->pixels), target->pitch, target->w,
                                    target->h, target->format};
    bool done = false;
    if (target->format->BytesPerPixel == 4) {
        gr_stretch_bars(memory, to);
        done = gr_stretch(memory, to, pixels);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (!done && to.w > 0 && to.h > 0) {
        SDL_Rect rect = {to.x, to.y, to.w, to.h};
        SDL_FillRect(target, nullptr, 0);
        frame->pixels = const_cast<uint16_t*>(pixels);
        SDL_BlitScaled(frame, nullptr, target, &rect);
    }
    SDL_UpdateWindowSurface(window);
}

bool open_sdl(FxU32 id) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    window = SDL_GetWindowFromID(id);
    if (window == nullptr) return false;
    frame = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, GR_SCREEN_WIDTH, GR_SCREEN_HEIGHT, 16,
                                               GR_SCREEN_WIDTH * 2, SDL_PIXELFORMAT_RGB565);
    if (frame == nullptr) {
        window = nullptr;
        return false;
    }
    on_x11 = gr_x11_open(window);
    return true;
}

void show_sdl(const uint16_t* pixels) {
    if (on_x11 && gr_x11_show(pixels)) return;
    if (on_x11) {
        gr_x11_close();
        on_x11 = false;
    }
    show_on_surface(pixels);
}

void close_sdl() {
    if (on_x11) gr_x11_close();
    on_x11 = false;
    if (frame != nullptr) {
        frame->pixels = nullptr;
        SDL_FreeSurface(frame);
    }
    frame = nullptr;
    window = nullptr;
    gr_stretch_reset();
}

}  // namespace

const GrPresenter gr_present_window = {open_sdl, show_sdl, close_sdl};
