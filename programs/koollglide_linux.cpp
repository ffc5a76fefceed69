// koollglide for Linux: the SDL host (host/sdl) drawing through the Glide
// flush on the board opened on its window (libglide2x.so).
#include "game/game.h"
#include "glide/glide_device.h"
#include "glide/glide_flush.h"
#include "host/device.h"
#include "programs/replay_options.h"

int main(int argc, char** argv) {
    backend_use(&glide_backend);
    host_use_device(&glide_device);
    return program_run(argc, argv);
}
