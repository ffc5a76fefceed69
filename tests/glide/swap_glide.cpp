// A stand-in Glide 2 library for tests: a board that always opens and has
// room for every texture, but draws nothing. Each grBufferSwap's interval is
// written as a line to the file KOOLL_TEST_GLIDE_SWAPS names, to show whether
// the program asked the board to wait for the retrace. The calls that only
// draw are in stand_in_calls.cpp.
#define SOFTGLIDE_BUILDING 1
#include "softglide/glide.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
FILE* swaps;
GrMipMapId_t next_mipmap;
}  // namespace

FX_ENTRY FxBool FX_CALL grSstQueryHardware(GrHwConfiguration* config) {
    if (config) {
        std::memset(config, 0, sizeof *config);
        config->num_sst = 1;
    }
    return FXTRUE;
}

FX_ENTRY FxBool FX_CALL grSstWinOpen(FxU32, GrScreenResolution_t, GrScreenRefresh_t,
                                     GrColorFormat_t, GrOriginLocation_t, int, int) {
    const char* path = std::getenv("KOOLL_TEST_GLIDE_SWAPS");
    // Binary: the same bytes on Windows.
    if (path && *path && !swaps) swaps = std::fopen(path, "wb");
    return FXTRUE;
}

// Flushed at once: a test reads the file while the program still runs.
FX_ENTRY void FX_CALL grBufferSwap(int swap_interval) {
    if (!swaps) return;
    std::fprintf(swaps, "%d\n", swap_interval);
    std::fflush(swaps);
}

FX_ENTRY void FX_CALL grGlideShutdown(void) {
    if (swaps) std::fclose(swaps);
    swaps = nullptr;
}

FX_ENTRY void FX_CALL guTexMemReset(void) { next_mipmap = 0; }

FX_ENTRY GrMipMapId_t FX_CALL guTexAllocateMemory(GrChipID_t, FxU8, int, int, GrTextureFormat_t,
                                                  GrMipMapMode_t, GrLOD_t, GrLOD_t,
                                                  GrAspectRatio_t, GrTextureClampMode_t,
                                                  GrTextureClampMode_t, GrTextureFilterMode_t,
                                                  GrTextureFilterMode_t, float, FxBool) {
    return next_mipmap++;
}
