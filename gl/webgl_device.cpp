// The WebGL context of the web page (gl/webgl_device.h): made on the host's
// canvas at attach, destroyed at detach, so a new game after an ended one
// starts on a fresh context as the desktop programs start on a fresh window.
// A context the browser takes away (a GPU reset, a laptop waking, too many
// pages) is waited for; when it comes back the flush's programs, buffer and
// texture are made again on it.
#include "gl/webgl_device.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "gl/webgl_flush.h"

const char* const WEBGL_MISSING =
    "Kooll needs WebGL, and this browser has it turned off or does not have it.";

namespace {

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE webgl_context = 0;
bool webgl_lost = false;
const char* webgl_canvas = nullptr;

// clang-format off
EM_JS(void, web_page_picture, (int lost), {
    if (window.koollPage && window.koollPage.picture) window.koollPage.picture(lost !== 0);
});
// clang-format on

void set_lost(bool lost) {
    if (lost == webgl_lost) return;
    webgl_lost = lost;
    web_page_picture(lost ? 1 : 0);
}

EM_BOOL context_lost(int, const void*, void*) {
    // The names the flush holds died with the context; nothing to delete.
    backend_webgl_forget();
    set_lost(true);
    return EM_TRUE;   // we want it back: without this the browser never restores it
}

EM_BOOL context_restored(int, const void*, void*) {
    if (!webgl_context) return EM_FALSE;
    backend_webgl_forget();
    if (emscripten_webgl_make_context_current(webgl_context) == EMSCRIPTEN_RESULT_SUCCESS &&
        backend_webgl_prepare())
        set_lost(false);
    return EM_TRUE;
}

void watch(const char* canvas, bool on) {
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_FALSE, on ? context_lost : nullptr);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_FALSE, on ? context_restored : nullptr);
}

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
    webgl_canvas = canvas;
    watch(canvas, true);
    // A canvas whose context was taken while no game ran gives it back lost:
    // the game waits for it as for one lost in play.
    if (emscripten_is_webgl_context_lost(webgl_context)) {
        emscripten_webgl_make_context_current(webgl_context);
        backend_webgl_forget();
        webgl_lost = false;
        set_lost(true);
        return;
    }
    webgl_lost = false;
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
    if (webgl_canvas) watch(webgl_canvas, false);
    if (webgl_lost) backend_webgl_forget();
    backend_webgl_release();
    set_lost(false);
    emscripten_webgl_destroy_context(webgl_context);
    webgl_context = 0;
}

}  // namespace

bool webgl_device_lost() {
    return webgl_lost;
}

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
