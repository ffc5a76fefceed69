// The page's frame loop of host/web/web_loop.h on requestAnimationFrame. The
// browser shows each frame when the callback returns; a hidden tab gets no
// callbacks, and the long frame after it is the game's to handle.
#include "host/web/web_loop.h"

#include <emscripten/emscripten.h>
#include <cstdint>
#include <emscripten/html5.h>

#include "host/web/web_host.h"

namespace {

struct WebLoop {
    const HostWebProgram* program;
    bool running;
    bool test_clock;
    intptr_t generation;   // of the animation-frame loop now running; an older one ends itself
};

WebLoop web_loop;

// clang-format off
EM_JS(int, web_page_test_clock, (), {
    return /(^|[?&])clock=manual(&|$)/.test(location.search.slice(1)) ? 1 : 0;
});
// clang-format on

void end() {
    web_loop.running = false;
    web_loop.program->stop();
    host_web_page_say(HOST_WEB_ENDED, nullptr);
}

EM_BOOL animation_frame(double, void* generation) {
    if (!web_loop.running || reinterpret_cast<intptr_t>(generation) != web_loop.generation) return EM_FALSE;
    web_loop.program->frame();
    if (!web_loop.program->finished()) return EM_TRUE;
    end();
    return EM_FALSE;
}

void begin() {
    web_loop.program->start();
    web_loop.running = true;
    web_loop.generation += 1;
    if (!web_loop.test_clock)
        emscripten_request_animation_frame_loop(animation_frame, reinterpret_cast<void*>(web_loop.generation));
}

EM_BOOL restart_frame(double, void*) {
    if (!web_loop.running) begin();
    return EM_FALSE;
}

}  // namespace

void host_web_run(const HostWebProgram* program) {
    web_loop.program = program;
    web_loop.test_clock = web_page_test_clock() != 0;
    if (web_loop.test_clock) host_web_set_test_tick(0);
    begin();
}

extern "C" EMSCRIPTEN_KEEPALIVE void host_web_restart() {
    // From the page's button: the start runs in a frame callback of its own.
    if (web_loop.program && !web_loop.running)
        emscripten_request_animation_frame(restart_frame, nullptr);
}

static EM_BOOL start_over_frame(double, void*) {
    if (web_loop.running) {
        web_loop.running = false;
        web_loop.program->stop();
    }
    begin();
    return EM_FALSE;
}

extern "C" EMSCRIPTEN_KEEPALIVE void host_web_start_over() {
    // A replay handed to the page: whatever runs ends, and the program starts again.
    if (web_loop.program) emscripten_request_animation_frame(start_over_frame, nullptr);
}

extern "C" EMSCRIPTEN_KEEPALIVE int host_web_test_frame(int tick) {
    if (!web_loop.test_clock || !web_loop.running) return 0;
    host_web_set_test_tick(tick);
    web_loop.program->frame();
    if (web_loop.program->finished()) end();
    return 1;
}
