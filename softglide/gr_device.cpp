// Board discovery and the device's life: grGlideInit, grSstQueryHardware,
// grSstSelect, grSstWinOpen, grSstWinClose, grGlideShutdown (softglide/glide.h).
#include <stdlib.h>
#include <string.h>

#include "softglide/gr_device.h"

// Holds the board's whole state in one zeroed global and moves it between initialised, open and
// closed. grSstWinOpen needs grGlideInit first, board 0 selected and no device already open. It
// gathers everything that can refuse the open before writing to the global, and sets the open flag
// last. grSstWinClose releases what was gathered, and grGlideShutdown goes through it.
GrDevice gr_device = {};

namespace {

// Tests and tools on the off-screen device need not wait for the 60 Hz tick.
bool vsync_wanted() {
    const char* value = getenv("SOFTGLIDE_NO_VSYNC");
    // Only the exact value "1" turns the waiting off; unset, empty or "0" keeps it.
    return !(value != nullptr && strcmp(value, "1") == 0);
}

void set_default_state() {
    gr_device.color_combine = GR_COLORCOMBINE_ITRGB;
    gr_device.alpha_source = GR_ALPHASOURCE_ITERATED_ALPHA;
    gr_device.texture_combine = GR_TEXTURECOMBINE_DECAL;
    gr_device.blend_src = GR_BLEND_ONE;
    gr_device.blend_dst = GR_BLEND_ZERO;
    grDitherMode(GR_DITHER_4x4);  // as a board starts
    // Textures of an earlier opening are forgotten here, so allocation starts again at offset 0.
    gr_device.texture_used = 0;
    gr_device.texture_count = 0;
    gr_device.texture_source = -1;
}

}  // namespace

void FX_CALL grGlideInit(void) {
    gr_device.initialised = true;
    gr_device.selected = 0;
}

FxBool FX_CALL grSstQueryHardware(GrHwConfiguration* config) {
    if (config == nullptr) return FXFALSE;
    memset(config, 0, sizeof *config);
    config->num_sst = 1;
    GrSstInfo& sst = config->sst[0];
    sst.type = 0;
    sst.board.fb_ram_mb = 2;
    sst.board.fbi_revision = 2;
    sst.board.tmu_count = 1;
    sst.board.sli = FXFALSE;
    sst.board.tmu[0].revision = 1;
    sst.board.tmu[0].ram_mb = static_cast<FxI32>(GR_TEXTURE_MEMORY >> 20);
    return FXTRUE;
}

void FX_CALL grSstSelect(int which) {
    // Any number is stored; one other than 0 makes the next grSstWinOpen fail.
    gr_device.selected = which;
}

FxBool FX_CALL grSstWinOpen(FxU32 window, GrScreenResolution_t resolution,
                            GrScreenRefresh_t refresh, GrColorFormat_t format,
                            GrOriginLocation_t origin, int color_buffers, int aux_buffers) {
    if (!gr_device.initialised || gr_device.open || gr_device.selected != 0) return FXFALSE;
    // The board has one mode; anything else would be drawn wrongly, so refuse it.
    if (resolution != GR_RESOLUTION_640x480 || refresh != GR_REFRESH_60Hz ||
        origin != GR_ORIGIN_UPPER_LEFT || color_buffers != 2 || aux_buffers != 0)
        return FXFALSE;
    if (format != GR_COLORFORMAT_ARGB && format != GR_COLORFORMAT_ABGR) return FXFALSE;

    const GrPresenter* presenter = window == 0 ? &gr_present_none : &gr_present_window;
    // One zeroed block serves both buffers: 2 * 307200 pixels of two bytes, and 0 is black in RGB
    // 565.
    uint16_t* pixels = static_cast<uint16_t*>(calloc(2 * GR_SCREEN_PIXELS, sizeof(uint16_t)));
    uint8_t* texture_memory = static_cast<uint8_t*>(calloc(GR_TEXTURE_MEMORY, 1));
    // The presenter is opened last, so a failure leaves only the two blocks to free, either of
    // which may be null.
    if (pixels == nullptr || texture_memory == nullptr || !presenter->open(window)) {
        free(pixels);
        free(texture_memory);
        return FXFALSE;
    }
    gr_device.buffer[0] = pixels;
    gr_device.buffer[1] = pixels + GR_SCREEN_PIXELS;
    gr_device.back = 1;
    gr_device.texture_memory = texture_memory;
    gr_device.color_format = format;
    gr_device.presenter = presenter;
    gr_device.vsync = vsync_wanted();
    set_default_state();
    gr_clock_begin();
    // Tick n falls n/60 s after this reading, so tick 1 comes 16666666 ns later.
    gr_device.epoch_ns = gr_clock_ns();
    const char* swap_log = getenv("SOFTGLIDE_SWAP_LOG");
    // A log that cannot be opened stays null, and frames are then shown without being logged.
    gr_device.swap_log = window != 0 && swap_log != nullptr && *swap_log ? fopen(swap_log, "a") : nullptr;
    gr_device.open = true;
    return FXTRUE;
}

void FX_CALL grSstWinClose(void) {
    if (!gr_device.open) return;
    gr_device.presenter->close();
    if (gr_device.swap_log != nullptr) fclose(gr_device.swap_log);
    gr_device.swap_log = nullptr;
    gr_clock_end();
    // buffer[0] is the start of the shared block whichever buffer is the back one, since swaps
    // flip only the index; buffer[1] points into its middle and must not be freed.
    free(gr_device.buffer[0]);
    free(gr_device.texture_memory);
    gr_device.buffer[0] = gr_device.buffer[1] = nullptr;
    gr_device.texture_memory = nullptr;
    gr_device.presenter = nullptr;
    gr_device.open = false;
}

void FX_CALL grGlideShutdown(void) {
    grSstWinClose();
    gr_device.initialised = false;
}
