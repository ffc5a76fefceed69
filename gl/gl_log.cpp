// The OpenGL context's start-up log lines of gl_log.h.
#include "gl/gl_log.h"

// Here format is the index that ChoosePixelFormat returned; the WGL attach ends through fatal on
// 0, so this line stands just ahead of the description of the same format.
void gl_log_chosen_format(FILE* log, unsigned format) {
    if (log) {
        fprintf(log, "= Chosen pixel format: %u =\n", format);
    }
}

// f is read without a null check, but only once the log is known to be open. The WGL attach fills
// it after DescribePixelFormat, so these lines tell what was obtained, not what was requested.
void gl_log_pixel_format(FILE* log, const GlPixelFormat* f) {
    if (!log) {
        return;
    }
    // The cast matches the 32-bit word to what %x expects. Eight padded digits keep the words
    // aligned: flags of 0x25 come out as 0x00000025.
    fprintf(log, " dwFlags = 0x%08x\n", static_cast<unsigned>(f->flags));
    fprintf(log, " iPixelType = 0x%08x\n", static_cast<unsigned>(f->pixel_type));
    fprintf(log, " cColorBits = %d\n", f->color_bits);
    fprintf(log, " cRedBits = %d\n", f->red_bits);
    fprintf(log, " cRedShift = %d\n", f->red_shift);
    fprintf(log, " cGreenBits = %d\n", f->green_bits);
    fprintf(log, " cGreenShift = %d\n", f->green_shift);
    fprintf(log, " cBlueBits = %d\n", f->blue_bits);
    fprintf(log, " cBlueShift = %d\n", f->blue_shift);
    fprintf(log, " cAlphaBits = %d\n", f->alpha_bits);
    fprintf(log, " cAlphaShift = %d\n", f->alpha_shift);
    fprintf(log, " cAccumBits = %d\n", f->accum_bits);
    fprintf(log, " cAccumRedBits = %d\n", f->accum_red_bits);
    fprintf(log, " cAccumGreenBits = %d\n", f->accum_green_bits);
    fprintf(log, " cAccumBlueBits = %d\n", f->accum_blue_bits);
    fprintf(log, " cAccumAlphaBits = %d\n", f->accum_alpha_bits);
    fprintf(log, " cDepthBits = %d\n", f->depth_bits);
    fprintf(log, " cStencilBits = %d\n", f->stencil_bits);
    fprintf(log, " cAuxBuffers = %d\n", f->aux_buffers);
    fprintf(log, " iLayerType = %d\n", f->layer_type);
    fprintf(log, " bReserved = %d\n", f->reserved);
    fprintf(log, " dwLayerMask = 0x%08x\n", static_cast<unsigned>(f->layer_mask));
    fprintf(log, " dwVisibleMask = 0x%08x\n", static_cast<unsigned>(f->visible_mask));
    fprintf(log, " dwDamageMask = 0x%08x\n", static_cast<unsigned>(f->damage_mask));
}

void gl_log_header(FILE* log) {
    if (log) {
        fprintf(log, "= GL Context =\n");
    }
}

// A driver may answer a string query with null; printing that would be undefined.
static const char* or_empty(const char* text) {
    return text ? text : "";
}

void gl_log_strings(FILE* log, const char* vendor, const char* renderer, const char* version,
                         const char* extensions) {
    if (!log) {
        return;
    }
    fprintf(log, " GL_VENDOR = \"%s\"\n", or_empty(vendor));
    fprintf(log, " GL_RENDERER = \"%s\"\n", or_empty(renderer));
    fprintf(log, " GL_VERSION = \"%s\"\n", or_empty(version));
    // The extension list can be very long; it goes straight to the stream, with no fixed-size
    // buffer to outgrow.
    fprintf(log, " GL_EXTENSIONS = \"%s\"\n", or_empty(extensions));
}

// An array parameter is really a pointer, so the compiler does not check the length: the caller
// must pass all six counts, in the order of the lines below.
void gl_log_bits(FILE* log, const int bits[GL_BIT_COUNTS]) {
    if (!log) {
        return;
    }
    fprintf(log, " GL_RED_BITS = %d\n", bits[0]);
    fprintf(log, " GL_GREEN_BITS = %d\n", bits[1]);
    fprintf(log, " GL_BLUE_BITS = %d\n", bits[2]);
    fprintf(log, " GL_ALPHA_BITS = %d\n", bits[3]);
    fprintf(log, " GL_DEPTH_BITS = %d\n", bits[4]);
    fprintf(log, " GL_STENCIL_BITS = %d\n", bits[5]);
}


// interval is used only when offered is true; the WGL caller passes 0 as a filler when the setter
// is absent.
void gl_log_unpaced(FILE* log, bool offered, int interval) {
    if (!log) {
        return;
    }
    if (offered) {
        fprintf(log, "unpaced: swap interval %d\n", interval);
    } else {
        fprintf(log, "unpaced: the driver offers no swap interval\n");
    }
}
