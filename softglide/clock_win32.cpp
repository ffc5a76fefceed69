// The swap pacing clock on Windows: the performance counter, and Sleep with
// the system timer at 1 ms while the device is open (gr_device.h).
#include <windows.h>

#include "softglide/gr_device.h"

uint64_t gr_clock_ns() {
    LARGE_INTEGER count, rate;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&rate);
    const uint64_t c = static_cast<uint64_t>(count.QuadPart);
    const uint64_t f = static_cast<uint64_t>(rate.QuadPart);
    return c / f * 1000000000u + c % f * 1000000000u / f;
}

void gr_sleep_until_ns(uint64_t when) {
    for (;;) {
        const uint64_t now = gr_clock_ns();
        if (now >= when) return;
        // Whole milliseconds, rounded up, so one sleep normally reaches the tick.
        Sleep(static_cast<DWORD>((when - now + 999999u) / 1000000u));
    }
}

void gr_clock_begin() {
    timeBeginPeriod(1);
}

void gr_clock_end() {
    timeEndPeriod(1);
}
