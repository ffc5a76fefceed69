// A Glide vertex at (x, y) in one colour, for the tests that draw on the board.
#pragma once

#include "softglide/glide.h"

inline GrVertex vertex(float x, float y, float r = 255, float g = 255, float b = 255, float a = 255) {
    GrVertex v = {};
    v.x = x;
    v.y = y;
    v.r = r;
    v.g = g;
    v.b = b;
    v.a = a;
    return v;
}
