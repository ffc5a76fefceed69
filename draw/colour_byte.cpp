// The colour byte of every back-end (colour_byte.h).
#include "draw/colour_byte.h"

#include <cmath>

uint8_t colour_byte(float c) {
    // A float times 255 is exact in double.
    const double product = 255.0 * static_cast<double>(c);
    if (product >= 0.0 && product < 256.0) return static_cast<uint8_t>(product);
    if (!std::isfinite(product)) return 0;
    // Taken in double, so no product is ever converted out of an integer's range.
    double low = std::fmod(std::trunc(product), 256.0);
    if (low < 0.0) low += 256.0;
    return static_cast<uint8_t>(low);
}
