// Where the board's 640 x 480 picture goes in a window of any size: the
// largest 4:3 rectangle in its middle, black bars beside it where the shapes
// differ. Every window presenter places it so; at 640 x 480 it is the window.
#pragma once

#include <stdint.h>

#include "softglide/gr_device.h"

struct GrRect {
    int x, y, w, h;
};

inline GrRect gr_place(int width, int height) {
    GrRect to = {0, 0, width, height};
    const int64_t w = width, h = height;
    if (w * GR_SCREEN_HEIGHT > h * GR_SCREEN_WIDTH)
        to.w = static_cast<int>(h * GR_SCREEN_WIDTH / GR_SCREEN_HEIGHT);
    else
        to.h = static_cast<int>(w * GR_SCREEN_HEIGHT / GR_SCREEN_WIDTH);
    to.x = (width - to.w) / 2;
    to.y = (height - to.h) / 2;
    return to;
}
