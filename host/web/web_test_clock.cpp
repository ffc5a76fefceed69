// The tests' clock for the tests' build of the page (host/web/web_loop.h):
// with "clock=manual" in the query, the tests call host_web_test_frame for
// each frame and its tick. The page a player gets has none of it.
#include <emscripten/emscripten.h>

#include "host/web/web_host.h"
#include "host/web/web_loop.h"

namespace {

bool manual = false;

// clang-format off
EM_JS(int, web_page_test_clock, (), {
    return /(^|[?&])clock=manual(&|$)/.test(location.search.slice(1)) ? 1 : 0;
});
// clang-format on

}  // namespace

void host_web_run_for_tests(const HostWebProgram* program) {
    manual = web_page_test_clock() != 0;
    if (!manual) {
        host_web_run(program);
        return;
    }
    host_web_set_test_tick(0);
    host_web_run_manual(program);
}

extern "C" EMSCRIPTEN_KEEPALIVE int host_web_test_frame(int tick) {
    if (!manual) return 0;
    host_web_set_test_tick(tick);
    return host_web_loop_step() ? 1 : 0;
}
