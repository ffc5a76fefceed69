// The seam between triangle set-up (gr_triangle.cpp) and the span fillers
// (gr_span.cpp): what one triangle hands to the pixels of each covered row.
#pragma once

#include <stdint.h>

#include "softglide/glide.h"

// A value linear over the screen: at the centre of pixel (x, y) it is c + dx*x + dy*y.
struct GrPlane {
    double c, dx, dy;
};

// The texture a triangle samples, point-sampled on its largest level.
struct GrTexelSource {
    const uint8_t* texels;
    int width, height;
    GrTextureFormat_t format;
    bool clamp_s, clamp_t;
    double scale;  // texels per coordinate unit: the longer side spans 0..256
};

// The render state of one grDrawTriangle call.
struct GrShade {
    GrColorCombineFnc_t color_combine;
    GrAlphaSource_t alpha_source;
    GrAlphaBlendFnc_t blend_src, blend_dst;
    bool fetch;        // texels are read; otherwise the texel is 0
    bool perspective;  // s and t planes are divided by the q plane per pixel
    GrTexelSource texture;
};

// The iterated values of one rasterised triangle.
struct GrSpanPlanes {
    GrPlane r, g, b, a;
    GrPlane s, t, q;
};

// The combine presets as one formula per pixel, with It the iterated colour
// and T the texel: colour = min(255, Tc * Ic / 255 + It.a if added), alpha =
// Ta * Ia / 255, where a factor left out of the preset counts as 255.
struct GrMix {
    bool colour_zero;
    bool colour_texel, colour_iterated, add_alpha;
    bool alpha_texel, alpha_iterated;
};

// Fills pixels x0..x1-1 of one row, chosen by gr_span_prepare for the triangle.
struct GrSpanFill {
    using Fill = void (*)(const GrSpanFill* self, uint16_t* row, int y, int x0, int x1);
    Fill fill;
    const GrShade* shade;
    const GrSpanPlanes* planes;
    GrMix mix;
    int iterated[4];         // constant colour and alpha: r, g, b, a
    // ARGB 1555 texels under a constant colour: the mixed result of each 5-bit
    // channel value (red, green, blue) and of each alpha bit.
    uint8_t texel_table[3 * 32 + 2];
    uint16_t value;          // flat and opaque: the pixel to store
    const uint16_t* lut;     // flat and blended: 32 red, 64 green, 32 blue entries
};

// Chooses and prepares the filler for one triangle; false when it would change
// no pixel (a fully transparent flat colour, say).
bool gr_span_prepare(GrSpanFill* fill, const GrShade* shade, const GrSpanPlanes* planes);
