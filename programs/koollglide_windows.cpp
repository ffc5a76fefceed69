// koollglide.exe: the Windows host (host/win32) drawing through the Glide
// flush on the board opened on its window (glide2x.dll).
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
