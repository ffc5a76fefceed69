// The colour buffers: grBufferClear, grBufferSwap with its 60 Hz pacing,
// grBufferNumPending and grLfbReadRegion (softglide/glide.h).
#include <stdio.h>
#include <string.h>

#include "softglide/gr_device.h"
#include "softglide/gr_pixel.h"

namespace {

constexpr uint64_t NS_PER_SECOND = 1000000000u;
constexpr uint64_t TICKS_PER_SECOND = 60;

uint64_t tick_time(uint64_t tick) {
    return gr_device.epoch_ns + tick * NS_PER_SECOND / TICKS_PER_SECOND;
}

// Sleeps until the interval-th tick after now. A late frame waits for the next
// tick, not for the ones it missed.
void wait_ticks(int interval) {
    const uint64_t now = gr_clock_ns();
    const uint64_t passed = (now - gr_device.epoch_ns) * TICKS_PER_SECOND / NS_PER_SECOND;
    gr_sleep_until_ns(tick_time(passed + static_cast<uint64_t>(interval)));
}

}  // namespace

void FX_CALL grBufferClear(GrColor_t color, GrAlpha_t, FxU16) {
    if (!gr_device.open) return;
    uint32_t r = color & 0xFFu, g = (color >> 8) & 0xFFu, b = (color >> 16) & 0xFFu;
    if (gr_device.color_format == GR_COLORFORMAT_ARGB) {
        b = color & 0xFFu;
        r = (color >> 16) & 0xFFu;
    }
    // The dither repeats every four rows and columns: four rows made pixel by
    // pixel, then copied down.
    uint16_t* dst = gr_device.buffer[gr_device.back];
    const GrDither& d = gr_device.dither;
    for (int y = 0; y < 4; ++y) {
        uint16_t phase[4];
        for (int x = 0; x < 4; ++x)
            phase[x] = gr_pack565(d, static_cast<int>(r), static_cast<int>(g), static_cast<int>(b), d.lanes[y][x]);
        uint16_t* row = dst + y * GR_SCREEN_WIDTH;
        for (int x = 0; x < GR_SCREEN_WIDTH; ++x) row[x] = phase[x & 3];
    }
    for (int y = 4; y < GR_SCREEN_HEIGHT; y += 4)
        memcpy(dst + y * GR_SCREEN_WIDTH, dst, 4 * GR_SCREEN_WIDTH * sizeof(uint16_t));
}

// The finished frame is shown at once and the rest of the period is waited out
// afterwards: the program's next frame then reads its input right after the
// tick and is shown as soon as it is drawn, not held until the tick after.
void FX_CALL grBufferSwap(int swap_interval) {
    if (!gr_device.open) return;
    gr_device.presenter->show(gr_device.buffer[gr_device.back]);
    if (gr_device.swap_log != nullptr) fprintf(gr_device.swap_log, "shown %llu\n",
                                               static_cast<unsigned long long>(gr_clock_ns()));
    gr_device.back ^= 1;
    if (swap_interval > 0 && gr_device.vsync) wait_ticks(swap_interval);
}

int FX_CALL grBufferNumPending(void) {
    // Every swap is shown before grBufferSwap returns.
    return 0;
}

FxBool FX_CALL grLfbReadRegion(GrBuffer_t buffer, FxU32 x, FxU32 y, FxU32 width, FxU32 height,
                               FxU32 stride, void* data) {
    if (!gr_device.open || data == nullptr) return FXFALSE;
    if (buffer != GR_BUFFER_FRONTBUFFER && buffer != GR_BUFFER_BACKBUFFER) return FXFALSE;
    // Compared so that no sum can wrap around.
    if (x > GR_SCREEN_WIDTH || width > GR_SCREEN_WIDTH - x || y > GR_SCREEN_HEIGHT ||
        height > GR_SCREEN_HEIGHT - y)
        return FXFALSE;
    if (height > 1 && stride < width * 2) return FXFALSE;
    const int index = buffer == GR_BUFFER_BACKBUFFER ? gr_device.back : gr_device.back ^ 1;
    const uint16_t* src = gr_device.buffer[index] + y * GR_SCREEN_WIDTH + x;
    uint8_t* dst = static_cast<uint8_t*>(data);
    for (FxU32 row = 0; row < height; ++row)
        memcpy(dst + static_cast<size_t>(row) * stride, src + row * GR_SCREEN_WIDTH, width * 2);
    return FXTRUE;
}
