// The calls both stand-in Glide 2 libraries of the tests answer alike: a
// board that draws nothing, so each of these does nothing.
#define SOFTGLIDE_BUILDING 1
#include "softglide/glide.h"

// Answers the part of the Glide 2 interface whose result is the same for both test boards; each
// library defines opening, swapping and texture allocation for itself. No function here keeps
// state or reads its arguments, so their order does not matter.
FX_ENTRY void FX_CALL grGlideInit(void) {}
FX_ENTRY void FX_CALL grSstSelect(int) {}
FX_ENTRY void FX_CALL grSstWinClose(void) {}
// Zero means no swap is waiting, so a caller that polls until the queue drains goes on at once.
FX_ENTRY int FX_CALL grBufferNumPending(void) { return 0; }
FX_ENTRY void FX_CALL grBufferClear(GrColor_t, GrAlpha_t, FxU16) {}
FX_ENTRY void FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t, GrAlphaBlendFnc_t, GrAlphaBlendFnc_t,
                                           GrAlphaBlendFnc_t) {}
FX_ENTRY void FX_CALL grDitherMode(GrDitherMode_t) {}
FX_ENTRY void FX_CALL grDrawTriangle(const GrVertex*, const GrVertex*, const GrVertex*) {}
FX_ENTRY void FX_CALL grTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
FX_ENTRY void FX_CALL guTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
FX_ENTRY void FX_CALL guColorCombineFunction(GrColorCombineFnc_t) {}
FX_ENTRY void FX_CALL guAlphaSource(GrAlphaSource_t) {}
FX_ENTRY void FX_CALL guTexDownloadMipMap(GrMipMapId_t, const void*, const GuNccTable*) {}
FX_ENTRY void FX_CALL guTexSource(GrMipMapId_t) {}

// FXFALSE reports a failed read, and the caller's buffer keeps whatever it held.
FX_ENTRY FxBool FX_CALL grLfbReadRegion(GrBuffer_t, FxU32, FxU32, FxU32, FxU32, FxU32, void*) {
    return FXFALSE;
}
