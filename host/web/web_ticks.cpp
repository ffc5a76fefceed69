// host_ticks of host/host.h on performance.now(), latched at the first call
// and wrapping as the desktop's 32-bit millisecond counter does; or, on the
// page's test clock, the tick the test set.
#include <emscripten/emscripten.h>

#include <cmath>

#include "host/host.h"
#include "host/web/web_host.h"

namespace {
bool base_latched = false;
double base_ms = 0.0;
bool test_clock = false;
int32_t test_tick = 0;
}  // namespace

void host_web_set_test_tick(int32_t tick) {
    test_clock = true;
    test_tick = tick;
}

int host_ticks() {
    if (test_clock) return test_tick;
    double now = emscripten_get_now();
    if (!base_latched) {
        base_ms = now;
        base_latched = true;
    }
    double since = std::floor(now - base_ms);
    if (!(since >= 0.0)) since = 0.0;   // a clock that went back, or NaN
    // The low 32 bits of the whole milliseconds, as the system counter keeps them.
    double low = std::fmod(since, 4294967296.0);
    return static_cast<int32_t>(static_cast<uint32_t>(low));
}
