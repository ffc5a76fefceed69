// A stand-in Glide 2 library for tests: the calls of softglide/glide.h on a
// machine with no 3dfx board and no texture memory. Nothing is ever drawn
// (the calls that only draw are in stand_in_calls.cpp).
#define SOFTGLIDE_BUILDING 1
#include "softglide/glide.h"

FX_ENTRY FxBool FX_CALL grSstQueryHardware(GrHwConfiguration* config) {
    // A null config is accepted. Only num_sst is written, so the other fields keep what the caller
    // had in them.
    if (config) config->num_sst = 0;
    return FXFALSE;
}

FX_ENTRY FxBool FX_CALL grSstWinOpen(FxU32, GrScreenResolution_t, GrScreenRefresh_t,
                                     GrColorFormat_t, GrOriginLocation_t, int, int) {
    return FXFALSE;
}

FX_ENTRY void FX_CALL grBufferSwap(int) {}
FX_ENTRY void FX_CALL grGlideShutdown(void) {}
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
