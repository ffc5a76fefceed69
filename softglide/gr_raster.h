// The seam between triangle set-up (gr_triangle.cpp) and the span fillers
// (gr_span.cpp): what one triangle hands to the pixels of each covered row.
#pragma once

#include <stdint.h>

#include "softglide/glide.h"
#include "softglide/gr_pixel.h"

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

// The covered pixels x0..x1-1 of one row; none when x1 <= x0.
struct GrSpan {
    int16_t x0, x1;
};

// Fills the spans of rows first..first+count-1, one span a row, chosen by
// gr_span_prepare for the triangle: one call a triangle, not one a row.
struct GrSpanFill {
    using Fill = void (*)(const GrSpanFill* self, uint16_t* buffer, int first, int count,
                          const GrSpan* spans);
    Fill fill;
    const GrShade* shade;
    const GrSpanPlanes* planes;
    GrMix mix;
    int iterated[4];         // constant colour and alpha: r, g, b, a
    // ARGB 1555 texels under a constant colour: the mixed result of each 5-bit
    // channel value (red, green, blue) and of each alpha bit.
    uint8_t texel_table[3 * 32 + 2];
    const GrDither* dither;  // how the colours written become RGB 565
    // Flat and opaque: the pixels to store, dithered, laid out as GrDither's lanes.
    uint16_t flat[4][12];
    // Flat and blended: the blended 0..255 channel of each buffer channel
    // value, 32 red, 64 green, 32 blue entries.
    const uint8_t* lut;
    // Flat and blended where no sum passes 255 * 255: source * its factor plus
    // the rounding 128, per channel, and the buffer's factor.
    uint16_t over[3], over_fd;
    // ARGB 1555 texels laid over by alpha, where those without the alpha bit
    // leave the buffer as it is: the source alpha of the others.
    int texel_alpha;
};

// Chooses and prepares the filler for one triangle; false when it would change
// no pixel (a fully transparent flat colour, say).
bool gr_span_prepare(GrSpanFill* fill, const GrShade* shade, const GrSpanPlanes* planes);
