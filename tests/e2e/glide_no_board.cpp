// A Glide 2 library without a working board, dropped in beside koollglide in
// place of softglide: grSstQueryHardware finds no board, or with
// KOOLL_TEST_BOARD=open it finds one that grSstWinOpen cannot open. Every call
// is noted in the file KOOLL_TEST_GLIDE_CALLS names, to show the order of calls.
#define SOFTGLIDE_BUILDING
#include "softglide/glide.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void note(const char* call) {
    const char* path = getenv("KOOLL_TEST_GLIDE_CALLS");
    if (!path) return;
    if (FILE* file = fopen(path, "a")) {
        fprintf(file, "%s\n", call);
        fclose(file);
    }
}
bool board_present() {
    const char* board = getenv("KOOLL_TEST_BOARD");
    return board && strcmp(board, "open") == 0;
}
}  // namespace

void FX_CALL grGlideInit(void) { note("grGlideInit"); }
FxBool FX_CALL grSstQueryHardware(GrHwConfiguration* config) {
    note("grSstQueryHardware");
    memset(config, 0, sizeof *config);
    config->num_sst = board_present() ? 1 : 0;
    return board_present() ? FXTRUE : FXFALSE;
}
void FX_CALL grSstSelect(int) { note("grSstSelect"); }
FxBool FX_CALL grSstWinOpen(FxU32, GrScreenResolution_t, GrScreenRefresh_t, GrColorFormat_t,
                            GrOriginLocation_t, int, int) {
    note("grSstWinOpen");
    return FXFALSE;
}
void FX_CALL grGlideShutdown(void) { note("grGlideShutdown"); }

// Never reached without an open device; here only so that the program loads.
int FX_CALL grBufferNumPending(void) { return 0; }
void FX_CALL grBufferSwap(int) {}
void FX_CALL grBufferClear(GrColor_t, GrAlpha_t, FxU16) {}
void FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t, GrAlphaBlendFnc_t, GrAlphaBlendFnc_t,
                                  GrAlphaBlendFnc_t) {}
void FX_CALL grDrawTriangle(const GrVertex*, const GrVertex*, const GrVertex*) {}
void FX_CALL grTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
void FX_CALL guTexCombineFunction(GrChipID_t, GrTextureCombineFnc_t) {}
void FX_CALL guColorCombineFunction(GrColorCombineFnc_t) {}
void FX_CALL guAlphaSource(GrAlphaSource_t) {}
void FX_CALL guTexMemReset(void) {}
GrMipMapId_t FX_CALL guTexAllocateMemory(GrChipID_t, FxU8, int, int, GrTextureFormat_t,
                                         GrMipMapMode_t, GrLOD_t, GrLOD_t, GrAspectRatio_t,
                                         GrTextureClampMode_t, GrTextureClampMode_t,
                                         GrTextureFilterMode_t, GrTextureFilterMode_t, float,
                                         FxBool) {
    return GR_NULL_MIPMAP_HANDLE;
}
void FX_CALL guTexDownloadMipMap(GrMipMapId_t, const void*, const GuNccTable*) {}
void FX_CALL guTexSource(GrMipMapId_t) {}
