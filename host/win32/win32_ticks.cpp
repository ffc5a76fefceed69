// host_ticks of host/host.h on the system's millisecond counter.

#include <windows.h>

#include "host/common/host_ticks.h"
#include "host/host.h"

static bool base_latched;
static DWORD base;

int host_ticks() {
    if (!base_latched) {
        base = GetTickCount();
        base_latched = true;
    }
    return host_tick_delta(GetTickCount(), base);
}
