// host_ticks of host/host.h on the system's millisecond counter.

#include <windows.h>

#include "host/host.h"

static bool base_latched;
static DWORD base;

int host_ticks() {
    if (!base_latched) {
        base = GetTickCount();
        base_latched = true;
    }
    return tick_diff(static_cast<int32_t>(GetTickCount()), static_cast<int32_t>(base));
}
