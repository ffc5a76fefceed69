// The tick rule both hosts share: milliseconds since a latched base.
#pragma once

#include <cstdint>

// now - base in unsigned 32-bit arithmetic, as a signed value: turns negative
// after 2^31 ms and wraps to 0 after 2^32 ms, like the system counter.
inline int32_t host_tick_delta(uint32_t now, uint32_t base) {
    return static_cast<int32_t>(now - base);
}
