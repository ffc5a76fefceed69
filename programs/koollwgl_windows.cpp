// koollwgl.exe: the Windows host (host/win32) drawing through the OpenGL flush
// on a WGL context.
#include "game/game.h"
#include "gl/gl_flush.h"
#include "gl/wgl_device.h"
#include "host/device.h"
#include "programs/replay_options.h"

int main(int argc, char** argv) {
    backend_use(&gl_backend);
    host_use_device(&wgl_device);
    return program_run(argc, argv);
}
