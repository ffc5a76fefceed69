// Render state: the colour combine, alpha source, texture combine and blend
// calls (softglide/glide.h). A mode the device does not have leaves the state as it was.
#include "softglide/gr_device.h"

namespace {

bool known_blend_factor(GrAlphaBlendFnc_t f) {
    return f == GR_BLEND_ZERO || f == GR_BLEND_ONE || f == GR_BLEND_SRC_ALPHA ||
           f == GR_BLEND_ONE_MINUS_SRC_ALPHA;
}

void set_texture_combine(GrChipID_t tmu, GrTextureCombineFnc_t fnc) {
    if (tmu != GR_TMU0) return;
    if (fnc == GR_TEXTURECOMBINE_ZERO || fnc == GR_TEXTURECOMBINE_DECAL)
        gr_device.texture_combine = fnc;
}

}  // namespace

void FX_CALL guColorCombineFunction(GrColorCombineFnc_t fnc) {
    switch (fnc) {
    case GR_COLORCOMBINE_ZERO:
    case GR_COLORCOMBINE_ITRGB:
    case GR_COLORCOMBINE_DECAL_TEXTURE:
    case GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB:
    case GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA: gr_device.color_combine = fnc; break;
    default: break;
    }
}

void FX_CALL guAlphaSource(GrAlphaSource_t source) {
    switch (source) {
    case GR_ALPHASOURCE_ITERATED_ALPHA:
    case GR_ALPHASOURCE_TEXTURE_ALPHA:
    case GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA: gr_device.alpha_source = source; break;
    default: break;
    }
}

void FX_CALL grTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t fnc) {
    set_texture_combine(tmu, fnc);
}

void FX_CALL guTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t fnc) {
    set_texture_combine(tmu, fnc);
}

// There is no alpha buffer, so the alpha factors have nothing to act on.
void FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df,
                                  GrAlphaBlendFnc_t, GrAlphaBlendFnc_t) {
    if (!known_blend_factor(rgb_sf) || !known_blend_factor(rgb_df)) return;
    gr_device.blend_src = rgb_sf;
    gr_device.blend_dst = rgb_df;
}
