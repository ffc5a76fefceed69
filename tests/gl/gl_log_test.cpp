// The OpenGL context's lines of koollwgl's start-up log, to the byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gl/gl_log.h"

namespace {

// Rewinding moves to the start and also serves as the repositioning that C requires between
// writing a stream and reading it. Each chunk is appended by its byte count, so a zero byte would
// not cut the text short.
std::string read_back(FILE* file) {
    std::string text;
    rewind(file);
    char chunk[256];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, n);
    return text;
}

TEST(GlLog, LinesAreWrittenExactly) {
    FILE* log = tmpfile();
    ASSERT_NE(log, nullptr);
    // This number is above the largest 32-bit signed value, 2147483647; printed as signed it would
    // come out as -294967296.
    gl_log_chosen_format(log, 4000000000u);
    GlPixelFormat f = {};
    f.flags = 0x8025;
    f.pixel_type = 0;
    f.color_bits = 255;
    f.red_bits = 8;
    f.red_shift = 16;
    f.green_bits = 8;
    f.green_shift = 8;
    f.blue_bits = 8;
    f.blue_shift = 0;
    f.alpha_bits = 1;
    // From here the small values mostly differ from field to field, so two swapped fields change
    // the expected text.
    f.alpha_shift = 2;
    f.accum_bits = 3;
    f.accum_red_bits = 4;
    f.accum_green_bits = 5;
    f.accum_blue_bits = 6;
    f.accum_alpha_bits = 7;
    f.depth_bits = 24;
    f.stencil_bits = 8;
    f.aux_buffers = 9;
    f.layer_type = 10;
    f.reserved = 11;
    // The masks pin the hex form: lower-case digits, padded with zeros to eight, so 1 becomes
    // 0x00000001.
    f.layer_mask = 0xDEADBEEF;
    f.visible_mask = 1;
    f.damage_mask = 0xFFFFFFFF;
    gl_log_pixel_format(log, &f);
    gl_log_header(log);
    // The null renderer must come out as an empty quoted string, and the extensions keep their
    // trailing space.
    gl_log_strings(log, "Mesa", nullptr, "1.4 (2.1 Mesa)", "GL_ARB_one GL_ARB_two ");
    // The order is red, green, blue, alpha, depth, stencil. The zero alpha count still gets its
    // line.
    const int bits[GL_BIT_COUNTS] = {8, 8, 8, 0, 24, 8};
    gl_log_bits(log, bits);
    // One comparison covers the whole file, so a missing, extra or reordered line fails too.
    EXPECT_EQ(read_back(log),
              "= Chosen pixel format: 4000000000 =\n"
              " dwFlags = 0x00008025\n"
              " iPixelType = 0x00000000\n"
              " cColorBits = 255\n"
              " cRedBits = 8\n"
              " cRedShift = 16\n"
              " cGreenBits = 8\n"
              " cGreenShift = 8\n"
              " cBlueBits = 8\n"
              " cBlueShift = 0\n"
              " cAlphaBits = 1\n"
              " cAlphaShift = 2\n"
              " cAccumBits = 3\n"
              " cAccumRedBits = 4\n"
              " cAccumGreenBits = 5\n"
              " cAccumBlueBits = 6\n"
              " cAccumAlphaBits = 7\n"
              " cDepthBits = 24\n"
              " cStencilBits = 8\n"
              " cAuxBuffers = 9\n"
              " iLayerType = 10\n"
              " bReserved = 11\n"
              " dwLayerMask = 0xdeadbeef\n"
              " dwVisibleMask = 0x00000001\n"
              " dwDamageMask = 0xffffffff\n"
              "= GL Context =\n"
              " GL_VENDOR = \"Mesa\"\n"
              " GL_RENDERER = \"\"\n"
              " GL_VERSION = \"1.4 (2.1 Mesa)\"\n"
              " GL_EXTENSIONS = \"GL_ARB_one GL_ARB_two \"\n"
              " GL_RED_BITS = 8\n"
              " GL_GREEN_BITS = 8\n"
              " GL_BLUE_BITS = 8\n"
              " GL_ALPHA_BITS = 0\n"
              " GL_DEPTH_BITS = 24\n"
              " GL_STENCIL_BITS = 8\n");
    fclose(log);

    // A closed log takes every line silently.
    gl_log_chosen_format(nullptr, 1);
    // Only the log is null here; the other arguments stay valid. Nothing is asserted: the calls
    // just have to return.
    gl_log_pixel_format(nullptr, &f);
    gl_log_header(nullptr);
    gl_log_strings(nullptr, "a", "b", "c", "d");
    gl_log_bits(nullptr, bits);
}

}  // namespace
