// The Linux window presenter: the handle is the SDL window id of the program's
// window (SDL_GetWindowID); each frame is stretched onto the window's surface.
#include <SDL.h>

#include "softglide/gr_device.h"

namespace {

SDL_Window* window;
SDL_Surface* frame;  // the 640 x 480 RGB 565 picture, pointed at the buffer being shown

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
    return true;
}

void show_sdl(const uint16_t* pixels) {
    // Taken again each frame: SDL makes a new surface after the window is resized.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr || target->w <= 0 || target->h <= 0) return;
    frame->pixels = const_cast<uint16_t*>(pixels);
    if (target->w == GR_SCREEN_WIDTH && target->h == GR_SCREEN_HEIGHT)
        SDL_BlitSurface(frame, nullptr, target, nullptr);
    else
        SDL_BlitScaled(frame, nullptr, target, nullptr);
    SDL_UpdateWindowSurface(window);
}

void close_sdl() {
    if (frame != nullptr) {
        frame->pixels = nullptr;
        SDL_FreeSurface(frame);
    }
    frame = nullptr;
    window = nullptr;
}

}  // namespace

const GrPresenter gr_present_window = {open_sdl, show_sdl, close_sdl};
