// koollglide for Linux: the SDL host (host/sdl) drawing through the Glide
// flush on the board opened on its window (libglide2x.so).
#include "game/game.h"
#include "glide/glide_device.h"
#include "glide/glide_flush.h"
#include "host/device.h"
#include "host/sdl/sdl_options.h"
#include "programs/replay_options.h"

int main(int argc, char** argv) {
    const int status = host_sdl_options(argc, argv, HOST_SDL_KOOLLGLIDE);
    if (status >= 0) return status;
    backend_use(&glide_backend);
    host_use_device(&glide_device);
    return program_run(argc, argv);
}
