// The game's colours and the board's fly-in curve (shapes.h: hsv_to_rgb, ease_curve).
#include <cmath>

#include "draw/shapes.h"

Rgb hsv_to_rgb(float hue, float saturation, float value) {
    if (saturation == 0.0f) return Rgb{value, value, value};
    // Truncation and the sector are taken in double, so any hue (huge, NaN)
    // gives some colour rather than an out-of-range integer conversion.
    const double h6 = hue * 6.0;
    const double i = std::trunc(h6);
    const float f = static_cast<float>(h6 - i);
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    const double remainder = std::fmod(i, 6.0);
    const int sector = std::isfinite(remainder) ? static_cast<int>(remainder) : 0;
    switch (sector) {
        case 1: return Rgb{q, value, p};
        case 2: return Rgb{p, value, t};
        case 3: return Rgb{p, q, value};
        case 4: return Rgb{t, p, value};
        case 5: return Rgb{value, p, q};
        default: return Rgb{value, t, p};
    }
}

double ease_curve(float x) {
    const double d = static_cast<double>(x) - 1.0;
    return 1.0 + 1.5 * d * d * d + 0.5 * d * d;
}
