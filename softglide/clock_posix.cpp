// The swap pacing clock on Linux: CLOCK_MONOTONIC and an absolute sleep (gr_device.h).
#include <errno.h>
#include <time.h>

#include "softglide/gr_device.h"

uint64_t gr_clock_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

void gr_sleep_until_ns(uint64_t when) {
    timespec at;
    at.tv_sec = static_cast<time_t>(when / 1000000000u);
    at.tv_nsec = static_cast<long>(when % 1000000000u);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

void gr_clock_begin() {}
void gr_clock_end() {}
