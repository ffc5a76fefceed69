// The one colour rule every back-end draws with.
#pragma once

#include <cstdint>

// A render-list colour component c (0 none, 1 full) as a byte: the low eight
// bits of the truncated 255 x c, with no clamping. 1.0 gives 255, 0.5 gives
// 127, 1.2 gives 50 and -0.1 gives 231. Exact for every finite c; NaN and the
// infinities give 0, as does every c whose product is too large for its low
// bits to be anything but 0.
uint8_t colour_byte(float c);
