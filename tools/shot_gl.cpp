// kooll-shot's OpenGL renderer: the real OpenGL flush on Mesa's off-screen context.
#include "gl/gl_flush.h"
#include "gl/offscreen_gl.h"
#include "tools/kooll_shot.h"

namespace {

bool shot_gl_open(int32_t* width, int32_t* height) {
    return offscreen_gl_open(*width, *height);
}

}  // namespace

const ShotRenderer shot_renderer_gl = {
    "gl", &gl_backend, shot_gl_open, offscreen_gl_read, offscreen_gl_close,
};
