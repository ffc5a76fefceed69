// A stand-in Glide 2 library for tests: a board that always opens and has
// room for every texture, but draws nothing. Each grBufferSwap's interval is
// written as a line to the file KOOLL_TEST_GLIDE_SWAPS names, to show whether
// the program asked the board to wait for the retrace.
#define SOFTGLIDE_BUILDING 1
#include "softglide/glide.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
FILE* swaps;
GrMipMapId_t next_mipmap;
}  // namespace

FX_ENTRY void FX_CALL grGlideInit(void) {}

FX_ENTRY FxBool FX_CALL grSstQueryHardware(GrHwConfiguration* config) {
    if (config) {
        std::memset(config, 0, sizeof *config);
        config->num_sst = 1;
    }
    return FXTRUE;
}

FX_ENTRY void FX_CALL grSstSelect(int) {}

FX_ENTRY FxBool FX_CALL grSstWinOpen(FxU32, GrScreenResolution_t, GrScreenRefresh_t,
                                     GrColorFormat_t, GrOriginLocation_t, int, int) {
    const char* path = std::getenv("KOOLL_TEST_GLIDE_SWAPS");
    // Binary: the same bytes on Windows.
    if (path && *path && !swaps) swaps = std::fopen(path, "wb");
    return FXTRUE;
}

FX_ENTRY void FX_CALL grSstWinClose(void) {}
FX_ENTRY int FX_CALL grBufferNumPending(void) { return 0; }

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

FX_ENTRY void FX_CALL grBufferClear(GrColor_t, GrAlpha_t, FxU16) {}
FX_ENTRY void FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t, GrAlphaBlendFnc_t, GrAlphaBlendFnc_t,
                                           GrAlphaBlendFnc_t) {}
FX_ENTRY void FX_CALL grDitherMode(GrDitherMode_t) {}
FX_ENTRY void FX_CALL grDrawTriangle(const GrVertex*, const GrVertex*, const GrVertex*) {}
FX_ENTRY void FX_CALL grTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
FX_ENTRY void FX_CALL guTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
FX_ENTRY void FX_CALL guColorCombineFunction(GrColorCombineFnc_t) {}
FX_ENTRY void FX_CALL guAlphaSource(GrAlphaSource_t) {}
FX_ENTRY void FX_CALL guTexMemReset(void) { next_mipmap = 0; }

FX_ENTRY GrMipMapId_t FX_CALL guTexAllocateMemory(GrChipID_t, FxU8, int, int, GrTextureFormat_t,
                                                  GrMipMapMode_t, GrLOD_t, GrLOD_t,
                                                  GrAspectRatio_t, GrTextureClampMode_t,
                                                  GrTextureClampMode_t, GrTextureFilterMode_t,
                                                  GrTextureFilterMode_t, float, FxBool) {
    return next_mipmap++;
}

FX_ENTRY void FX_CALL guTexDownloadMipMap(GrMipMapId_t, const void*, const GuNccTable*) {}
FX_ENTRY void FX_CALL guTexSource(GrMipMapId_t) {}

FX_ENTRY FxBool FX_CALL grLfbReadRegion(GrBuffer_t, FxU32, FxU32, FxU32, FxU32, FxU32, void*) {
    return FXFALSE;
}
