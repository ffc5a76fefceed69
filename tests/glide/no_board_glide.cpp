// A stand-in Glide 2 library for tests: the calls of softglide/glide.h on a
// machine with no 3dfx board and no texture memory. Nothing is ever drawn.
#define SOFTGLIDE_BUILDING 1
#include "softglide/glide.h"

// Answers each call with failure or with nothing at all. The hardware query and the window open
// return FXFALSE, and texture allocation gives the null handle. The functions share no state, so
// no call changes what a later one answers, whatever the order.
FX_ENTRY void FX_CALL grGlideInit(void) {}

FX_ENTRY FxBool FX_CALL grSstQueryHardware(GrHwConfiguration* config) {
    // A null config is accepted. Only num_sst is written, so the other fields keep what the caller
    // had in them.
    if (config) config->num_sst = 0;
    return FXFALSE;
}

FX_ENTRY void FX_CALL grSstSelect(int) {}

FX_ENTRY FxBool FX_CALL grSstWinOpen(FxU32, GrScreenResolution_t, GrScreenRefresh_t,
                                     GrColorFormat_t, GrOriginLocation_t, int, int) {
    return FXFALSE;
}

FX_ENTRY void FX_CALL grSstWinClose(void) {}
// Zero even after grBufferSwap, so a loop that waits for pending swaps to drain ends at once.
FX_ENTRY int FX_CALL grBufferNumPending(void) { return 0; }
FX_ENTRY void FX_CALL grBufferSwap(int) {}
FX_ENTRY void FX_CALL grGlideShutdown(void) {}
FX_ENTRY void FX_CALL grBufferClear(GrColor_t, GrAlpha_t, FxU16) {}
FX_ENTRY void FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t, GrAlphaBlendFnc_t, GrAlphaBlendFnc_t,
                                           GrAlphaBlendFnc_t) {}
FX_ENTRY void FX_CALL grDitherMode(GrDitherMode_t) {}
FX_ENTRY void FX_CALL grDrawTriangle(const GrVertex*, const GrVertex*, const GrVertex*) {}
FX_ENTRY void FX_CALL grTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
FX_ENTRY void FX_CALL guTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
FX_ENTRY void FX_CALL guColorCombineFunction(GrColorCombineFnc_t) {}
FX_ENTRY void FX_CALL guAlphaSource(GrAlphaSource_t) {}
FX_ENTRY void FX_CALL guTexMemReset(void) {}

// Every size and format is refused, even straight after guTexMemReset, so a caller that empties
// the memory and tries again fails the second time too.
FX_ENTRY GrMipMapId_t FX_CALL guTexAllocateMemory(GrChipID_t, FxU8, int, int, GrTextureFormat_t,
                                                  GrMipMapMode_t, GrLOD_t, GrLOD_t,
                                                  GrAspectRatio_t, GrTextureClampMode_t,
                                                  GrTextureClampMode_t, GrTextureFilterMode_t,
                                                  GrTextureFilterMode_t, float, FxBool) {
    return GR_NULL_MIPMAP_HANDLE;
}

FX_ENTRY void FX_CALL guTexDownloadMipMap(GrMipMapId_t, const void*, const GuNccTable*) {}
FX_ENTRY void FX_CALL guTexSource(GrMipMapId_t) {}

// The destination buffer is left untouched, so only the return value tells the caller that it
// holds no pixels.
FX_ENTRY FxBool FX_CALL grLfbReadRegion(GrBuffer_t, FxU32, FxU32, FxU32, FxU32, FxU32, void*) {
    return FXFALSE;
}
