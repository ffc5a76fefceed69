// Span fillers of one flat colour over a whole triangle (the fills of gr_raster.h):
// a stored pixel, the colour laid over the buffer by arithmetic, or by tables.
#pragma once

#include "softglide/gr_raster.h"

// Stores fill->flat, the pixel of its row and column phase.
void gr_fill_flat_store(const GrSpanFill* fill, uint16_t* buffer, int first, int count,
                        const GrSpan* spans);
#if defined(__SSE2__)
// Each channel becomes (fill->over[c] + buffer channel * fill->over_fd) / 255,
// rounded as gr_div255 does, then dithered; no sum may pass 255 * 255 + 128.
void gr_fill_flat_over(const GrSpanFill* fill, uint16_t* buffer, int first, int count,
                       const GrSpan* spans);
#endif
// Each channel of the buffer looked up in fill->lut, then dithered.
void gr_fill_flat_lut(const GrSpanFill* fill, uint16_t* buffer, int first, int count,
                      const GrSpan* spans);
