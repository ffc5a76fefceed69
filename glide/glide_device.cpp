// The Glide device of koollglide: opened once on the program's window, swapped
// once per frame (glide_device.h).
#include "glide/glide_device.h"

#include "glide/glide_fail.h"

void glide_device_open(FxU32 window) {
    grGlideInit();
    // Nothing of the record is read: only whether a board answers.
    GrHwConfiguration hardware = {};
    if (!grSstQueryHardware(&hardware)) backend_glide_fail("grQuery failed!");
    grSstSelect(0);
    if (!grSstWinOpen(window, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                      GR_ORIGIN_UPPER_LEFT, 2, 0))
        backend_glide_fail("grOpen failed!");
}

void glide_device_present() {
    // Busy on purpose: the swap itself waits for the retrace.
    while (grBufferNumPending() != 0) {
    }
    grBufferSwap(1);
}
