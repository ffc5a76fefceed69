// The web page: the web host (host/web) drawing through the WebGL flush on a
// WebGL context on its canvas, the game's frames driven by the browser. Built
// twice: the page a player gets, and with KOOLL_WEB_TEST the tests' page,
// which adds their clock and a look at the memory the game holds.
#include <emscripten/emmalloc.h>
#include <emscripten/emscripten.h>

#include "draw/render_list.h"
#include "game/game.h"
#include "game/game_state.h"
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
    // Without a context the game waits, and carries on when it is back.
    if (webgl_device_lost()) return;
    game_frame(&game_callbacks);
    host_web_playing(game.run_start != -1);
}

const HostWebProgram kooll_web = {start, frame, game_quit_requested, game_stop};

}  // namespace

#ifdef KOOLL_WEB_TEST
// What a long session holds on to, for the page's memory benchmark: 0 the
// bytes of heap blocks in use, 1 and 2 the render list's triangle and text
// capacities (0 before the game made its list); and for the tests that play
// by touch and mouse: 3 whether a run is on, 4 the lane chosen, 5 the last
// score (-1 before the first game over); -1 for any other figure.
extern "C" EMSCRIPTEN_KEEPALIVE int kooll_web_test_memory(int figure) {
    switch (figure) {
    case 0:
        return static_cast<int>(emmalloc_dynamic_heap_size() - emmalloc_free_dynamic_memory());
    case 1:
        return game_list ? game_list->triangle_capacity : 0;
    case 2:
        return game_list ? game_list->image_capacity : 0;
    case 3:
        return game.run_start != -1 ? 1 : 0;
    case 4:
        return game.target_lane;
    case 5:
        return game.last_score;
    default:
        return -1;
    }
}

#endif

int main() {
    backend_use(&webgl_backend);
    host_use_device(&webgl_device);
#ifdef KOOLL_WEB_TEST
    host_web_run_for_tests(&kooll_web);
#else
    host_web_run(&kooll_web);
#endif
    return 0;
}
