// Render state: the colour combine, alpha source, texture combine, blend and
// dither calls (softglide/glide.h). A mode the device does not have leaves the state as it was.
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

// Bayer matrices: each value's place in the order in which a growing
// threshold lets pixels through, spread evenly over the square.
constexpr uint8_t BAYER4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
constexpr uint8_t BAYER2[2][2] = {{0, 2}, {3, 1}};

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

void FX_CALL grDitherMode(GrDitherMode_t mode) {
    if (mode != GR_DITHER_DISABLE && mode != GR_DITHER_2x2 && mode != GR_DITHER_4x4) return;
    GrDither& d = gr_device.dither;
    const bool dithered = mode != GR_DITHER_DISABLE;
    d.scale5 = dithered ? 31 : 32;
    d.scale6 = dithered ? 63 : 64;
    d.mul = dithered ? 0x8081 : 0x8000;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) {
            // Thresholds at the middles of the matrix's equal steps of 0..255.
            int t = 0;
            if (mode == GR_DITHER_4x4) t = (2 * BAYER4[y][x & 3] + 1) * 255 / 32;
            if (mode == GR_DITHER_2x2) t = (2 * BAYER2[y & 1][x & 1] + 1) * 255 / 8;
            d.lanes[y][x] = static_cast<uint16_t>(t);
        }
}
