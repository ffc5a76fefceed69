// koollwgl for Linux: the SDL host (host/sdl) drawing through the OpenGL flush
// on an SDL GL context.
#include "game/game.h"
#include "gl/gl_flush.h"
#include "gl/sdl_gl_device.h"
#include "host/device.h"
#include "host/sdl/sdl_options.h"
#include "programs/replay_options.h"

int main(int argc, char** argv) {
    const int status = host_sdl_options(argc, argv, HOST_SDL_KOOLLWGL);
    if (status >= 0) return status;
    backend_use(&gl_backend);
    host_use_device(&sdl_gl_device);
    return program_run(argc, argv);
}
