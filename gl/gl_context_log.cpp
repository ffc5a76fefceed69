// gl_log_context of gl_log.h: what the current context reports, into the log.
#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

#include "gl/gl_log.h"

namespace {
// Reads the identity strings and framebuffer bit depths of the current OpenGL context and passes
// them to the gl_log writers, so a context must be current first.
const char* gl_text(GLenum name) {
    return reinterpret_cast<const char*>(glGetString(name));
}
}  // namespace

void gl_log_context(FILE* log) {
    gl_log_header(log);
    if (log) {
        gl_log_strings(log, gl_text(GL_VENDOR), gl_text(GL_RENDERER), gl_text(GL_VERSION),
                       gl_text(GL_EXTENSIONS));
    }
    const GLenum names[GL_BIT_COUNTS] = {GL_RED_BITS,   GL_GREEN_BITS, GL_BLUE_BITS,
                                         GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    int bits[GL_BIT_COUNTS] = {};
    for (int i = 0; i < GL_BIT_COUNTS; ++i) {
        // Preset to 0 because a rejected glGetIntegerv query leaves its output untouched.
        GLint value = 0;
        glGetIntegerv(names[i], &value);
        bits[i] = value;
    }
    gl_log_bits(log, bits);
}
