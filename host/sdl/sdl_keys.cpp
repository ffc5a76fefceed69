// SDL keys to the virtual-key codes both hosts map to the game's slots.
#include "host/common/host_keys.h"
#include "host/sdl/sdl_host.h"

unsigned host_sdl_virtual_key(SDL_Keycode key) {
    // Key codes, not scan codes: Q is the key that types q, as on Windows.
    switch (key) {
    case SDLK_ESCAPE: return HOST_VK_ESCAPE;
    case SDLK_SPACE: return HOST_VK_SPACE;
    case SDLK_UP: return HOST_VK_UP;
    case SDLK_DOWN: return HOST_VK_DOWN;
    case SDLK_q: return HOST_VK_Q;
    default: return 0;
    }
}
