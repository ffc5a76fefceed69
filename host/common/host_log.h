// The start-up log of the OpenGL program: every line's exact text. Each writer
// does nothing while the log is closed (a null stream).
#pragma once

#include <cstdint>
#include <cstdio>

struct HostConfig;

// The fields of a pixel format description, in the order the log lists them.
// One-byte fields hold 0..255; the masks and flags are 32-bit words.
struct HostPixelFormat {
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
constexpr int HOST_GL_BIT_COUNTS = 6;

// The three configuration lines, with the full-screen flag as configured.
void host_log_config(FILE* log, const HostConfig* config);
void host_log_fullscreen_failed(FILE* log);
void host_log_chosen_format(FILE* log, unsigned format);
// The 24 description lines.
void host_log_pixel_format(FILE* log, const HostPixelFormat* format);
void host_log_gl_header(FILE* log);
// The four implementation strings; a missing one is written as empty.
void host_log_gl_strings(FILE* log, const char* vendor, const char* renderer, const char* version,
                         const char* extensions);
void host_log_gl_bits(FILE* log, const int bits[HOST_GL_BIT_COUNTS]);
void host_log_fatal(FILE* log, const char* text);
