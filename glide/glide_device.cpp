// The Glide device of koollglide (glide_device.h): opened once on the
// program's window, swapped once per frame, shut down before the window goes.
#include "glide/glide_device.h"

#include "glide/glide_fail.h"
#include "softglide/glide.h"

namespace {

const HostWindow* opened;

// Always 640 x 480 at 60 Hz, double-buffered, upper-left origin, whatever the
// window's size. On failure the program gives up with the Glide text.
void attach(const HostWindow* window) {
    opened = window;
    grGlideInit();
    // Nothing of the record is read: only whether a board answers.
    GrHwConfiguration hardware = {};
    if (!grSstQueryHardware(&hardware)) backend_glide_fail("grQuery failed!");
    grSstSelect(0);
    if (!grSstWinOpen(static_cast<FxU32>(window->id), GR_RESOLUTION_640x480, GR_REFRESH_60Hz,
                      GR_COLORFORMAT_ABGR, GR_ORIGIN_UPPER_LEFT, 2, 0))
        backend_glide_fail("grOpen failed!");
}

void present() {
    // Busy on purpose: the swap itself waits for the retrace.
    while (grBufferNumPending() != 0) {
    }
    // The board's own pacing sleeps to the next retrace; interval 0 shows the
    // frame at once (kooll.ini's vsync off on Linux, or a --fast playback).
    grBufferSwap(opened->vsync ? 1 : 0);
}

void detach() {
    grGlideShutdown();
}

}  // namespace

const HostDevice glide_device = {
    /*reads_format_keys=*/false,
    // The board takes the screen itself: the display mode is never changed.
    /*sets_display_mode=*/false,
    /*opengl_window=*/false,
    nullptr,
    nullptr,
    attach,
    present,
    detach,
    640,
    480,
};
