// The web page: the web host (host/web) drawing through the WebGL flush on a
// WebGL context on its canvas, the game's frames driven by the browser.
#include "game/game.h"
#include "gl/webgl_device.h"
#include "gl/webgl_flush.h"
#include "host/device.h"
#include "host/web/web_loop.h"

namespace {

void start() {
    // No command line on a page, so no cheat word either.
    char program[] = "kooll";
    char* argv[] = {program, nullptr};
    game_start(1, argv);
}

void frame() {
    game_frame(&game_callbacks);
}

const HostWebProgram kooll_web = {start, frame, game_quit_requested, game_stop};

}  // namespace

int main() {
    backend_use(&webgl_backend);
    host_use_device(&webgl_device);
    host_web_run(&kooll_web);
    return 0;
}
