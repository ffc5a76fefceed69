// A small Glide program linked through the import library: under Wine it must
// bind glide2x.dll by the decorated names and draw on the off-screen device.
#include <stdio.h>

#include "softglide/glide.h"

int main() {
    grGlideInit();
    GrHwConfiguration hw;
    if (!grSstQueryHardware(&hw)) {
        fputs("no board\n", stderr);
        return 1;
    }
    grSstSelect(0);
    if (!grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                      GR_ORIGIN_UPPER_LEFT, 2, 0)) {
        fputs("no device\n", stderr);
        return 1;
    }
    grBufferClear(0xFF0000FFu, 0, 0xFFFF);  // red
    GrVertex v[3] = {};
    v[1].x = 8;
    v[2].y = 8;
    for (GrVertex& c : v) c.r = c.g = c.b = c.a = 255;
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    grDrawTriangle(&v[0], &v[1], &v[2]);
    grBufferSwap(0);
    uint16_t corner = 0, beside = 0;
    grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 1, 1, 2, &corner);
    grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 9, 0, 1, 1, 2, &beside);
    grGlideShutdown();
    if (corner != 0xFFFF || beside != 0xF800) {
        fprintf(stderr, "read back %04x %04x, wanted ffff f800\n", corner, beside);
        return 1;
    }
    puts("glide2x.dll bound and drawing");
    return 0;
}
