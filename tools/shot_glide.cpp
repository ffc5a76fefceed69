// kooll-shot's Glide renderer: the real Glide flush on softglide's off-screen
// device (no window), read back from the back buffer with grLfbReadRegion.
#include <cstdlib>

#include "glide/glide_flush.h"
#include "softglide/glide.h"
#include "tools/kooll_shot.h"

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// The device is always 640 x 480, as the board was; that is the picture's size.
bool shot_glide_open(int32_t* width, int32_t* height) {
    grGlideInit();
    GrHwConfiguration hardware = {};
    if (!grSstQueryHardware(&hardware)) {
        grGlideShutdown();
        return false;
    }
    grSstSelect(0);
    if (!grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                      GR_ORIGIN_UPPER_LEFT, 2, 0)) {
        grGlideShutdown();
        return false;
    }
    *width = SCREEN_W;
    *height = SCREEN_H;
    return true;
}

// The frame just flushed is still in the back buffer: the headless host presents nothing.
void shot_glide_read(uint8_t* rgba) {
    uint16_t* block = static_cast<uint16_t*>(std::malloc(SCREEN_W * SCREEN_H * 2));
    if (block == nullptr ||
        !grLfbReadRegion(GR_BUFFER_BACKBUFFER, 0, 0, SCREEN_W, SCREEN_H, SCREEN_W * 2, block)) {
        for (int i = 0; i < SCREEN_W * SCREEN_H * 4; ++i) rgba[i] = 0;
        std::free(block);
        return;
    }
    for (int i = 0; i < SCREEN_W * SCREEN_H; ++i) {
        const int p = block[i];
        const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
        rgba[4 * i + 0] = static_cast<uint8_t>(r << 3 | r >> 2);
        rgba[4 * i + 1] = static_cast<uint8_t>(g << 2 | g >> 4);
        rgba[4 * i + 2] = static_cast<uint8_t>(b << 3 | b >> 2);
        rgba[4 * i + 3] = 255;
    }
    std::free(block);
}

void shot_glide_close() {
    grGlideShutdown();
}

}  // namespace

const ShotRenderer shot_renderer_glide = {
    "glide", &glide_backend, shot_glide_open, shot_glide_read, shot_glide_close,
};
