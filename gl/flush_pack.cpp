// The colour bytes and atlas rows shared by the OpenGL 1.1 and WebGL flushes.
#include "gl/flush_pack.h"

#include <cmath>

#include "draw/render_list.h"

uint8_t backend_colour_byte(float c) {
    double product = 255.0 * static_cast<double>(c);
    if (product >= 0.0 && product < 256.0) return static_cast<uint8_t>(static_cast<int>(product));
    if (!std::isfinite(product)) return 0;
    double low = std::fmod(std::trunc(product), 256.0);
    if (low < 0.0) low += 256.0;
    return static_cast<uint8_t>(static_cast<int>(low));
}

bool backend_atlas_take(const TextImage& image, int32_t limit, int32_t* rows) {
    if (image.width < 0 || image.height < 0 || image.width > limit) return false;
    if (image.height >= limit - *rows) return false;   // rows + height + 1 > limit
    *rows += image.height + 1;
    return true;
}

int32_t backend_power_of_two_above(int32_t value) {
    int32_t side = 1;
    while (side < value) side *= 2;
    return side;
}

int32_t backend_atlas_side(int32_t largest) {
    if (largest < 64) largest = 64;
    int32_t limit = 1;
    while (limit <= largest / 2) limit *= 2;
    return limit;
}
