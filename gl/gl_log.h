// The OpenGL context's lines of koollwgl's start-up log, in their exact text,
// and the context's failure texts; shared by the WGL and the SDL context. Each
// writer does nothing while the log is closed (a null stream).
#pragma once

#include <cstdint>
#include <cstdio>

// Context set-up failures, as shown in the box "Error" and the log.
constexpr const char* GL_FAIL_GET_DC = "Could not get DC";
constexpr const char* GL_FAIL_CHOOSE_FORMAT = "Could not find suitable pixel format";
constexpr const char* GL_FAIL_SET_FORMAT = "Could not set pixel format";
constexpr const char* GL_FAIL_CREATE_CONTEXT = "Could not create GL context";
constexpr const char* GL_FAIL_MAKE_CURRENT = "Could not make GL context current";

// The fields of a pixel format description, in the order the log lists them.
// One-byte fields hold 0..255; the masks and flags are 32-bit words.
struct GlPixelFormat {
    uint32_t flags;
    uint32_t pixel_type;
    int color_bits;
    int red_bits;
    int red_shift;
    int green_bits;
    int green_shift;
    int blue_bits;
    int blue_shift;
    int alpha_bits;
    int alpha_shift;
    int accum_bits;
    int accum_red_bits;
    int accum_green_bits;
    int accum_blue_bits;
    int accum_alpha_bits;
    int depth_bits;
    int stencil_bits;
    int aux_buffers;
    int layer_type;
    int reserved;
    uint32_t layer_mask;
    uint32_t visible_mask;
    uint32_t damage_mask;
};

// The framebuffer's bit counts in the order red, green, blue, alpha, depth, stencil.
constexpr int GL_BIT_COUNTS = 6;

void gl_log_chosen_format(FILE* log, unsigned format);
// The 24 description lines.
void gl_log_pixel_format(FILE* log, const GlPixelFormat* format);
void gl_log_header(FILE* log);
// The four implementation strings; a missing one is written as empty.
void gl_log_strings(FILE* log, const char* vendor, const char* renderer, const char* version,
                    const char* extensions);
void gl_log_bits(FILE* log, const int bits[GL_BIT_COUNTS]);
// Written only when frames are not paced to the display: the swap interval
// the driver reports after being asked for 0, or that it offers none to set.
void gl_log_unpaced(FILE* log, bool offered, int interval);

// The current context's part of the log: the header, the four strings (asked
// for only when there is a log to hold them) and the six bit counts, which are
// asked for in every start, logged or not.
void gl_log_context(FILE* log);
