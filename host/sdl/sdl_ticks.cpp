// host_ticks of host/host.h on SDL's millisecond counter, latched at the first call.
#include "host/host.h"
#include "host/sdl/sdl_host.h"

namespace {
bool base_latched = false;
uint32_t base_ticks = 0;
}  // namespace

int host_ticks() {
    if (!base_latched) {
        base_ticks = SDL_GetTicks();
        base_latched = true;
    }
    return tick_diff(static_cast<int32_t>(SDL_GetTicks()), static_cast<int32_t>(base_ticks));
}
