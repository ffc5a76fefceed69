// The WebGL context of the web page (gl/webgl_device.h): made on the host's
// canvas at attach, destroyed at detach, so a new game after an ended one
// starts on a fresh context as the desktop programs start on a fresh window.
#include "gl/webgl_device.h"

#include <emscripten/html5.h>

#include "gl/webgl_flush.h"

const char* const WEBGL_MISSING =
    "Kooll needs WebGL, and this browser has it turned off or does not have it.";

namespace {

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl_context = 0;

void attach(const HostWindow* window) {
    EmscriptenWebGLContextAttributes want;
    emscripten_webgl_init_context_attributes(&want);
    // The desktop window shows colour only, drawn without multisampling.
    want.alpha = EM_FALSE;
    want.depth = EM_FALSE;
    want.stencil = EM_FALSE;
    want.antialias = EM_FALSE;
    want.premultipliedAlpha = EM_FALSE;
    want.preserveDrawingBuffer = EM_FALSE;
    want.majorVersion = 1;
    want.minorVersion = 0;
    const char* canvas = static_cast<const char*>(window->native);
    webgl_context = emscripten_webgl_create_context(canvas, &want);
    if (webgl_context <= 0) {
        webgl_context = 0;
        window->fatal(WEBGL_MISSING);
    }
    if (emscripten_webgl_make_context_current(webgl_context) != EMSCRIPTEN_RESULT_SUCCESS ||
        !backend_webgl_prepare()) {
        emscripten_webgl_destroy_context(webgl_context);
        webgl_context = 0;
        window->fatal(WEBGL_MISSING);
    }
}

// The browser shows the frame once the animation-frame callback returns.
void present() {}

void detach() {
    if (!webgl_context) return;
    backend_webgl_release();
    emscripten_webgl_destroy_context(webgl_context);
    webgl_context = 0;
}

}  // namespace

const HostDevice webgl_device = {
    false,   // reads_format_keys: the page has no kooll.ini
    false,   // sets_display_mode
    true,    // opengl_window
    nullptr, // request
    WEBGL_MISSING,
    attach,
    present,
    detach,
    // The picture follows the canvas.
    0,
    0,
};
