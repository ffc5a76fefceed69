// host_pump of host/host.h for the page: key presses queued by the page's
// events since the last frame, the canvas's size, and the pads. The browser
// calls the listeners between frames; the game's slots are called only here.
#include <emscripten/html5.h>

#include "host/common/host_keys.h"
#include "host/host.h"
#include "host/web/web_host.h"

namespace {

EM_BOOL key_down(int, const EmscriptenKeyboardEvent* event, void*) {
    sound_web_unlock();
    // The browser's own shortcuts stay the browser's.
    if (event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
    unsigned virtual_key = host_web_virtual_key(event->key);
    if (!virtual_key) return EM_FALSE;
    host_web_first_input(WEB_INPUT_KEYS);
    // Held keys repeat as on the desktop: every repeat triggers again.
    if (web_host.key_count < HOST_WEB_KEY_QUEUE) web_host.keys[web_host.key_count++] = virtual_key;
    return EM_TRUE;   // no scrolling or page shortcut for the game's keys
}

// A hidden or unfocused page gets no key-up or pad data, so nothing that was
// held then may count as held once it is back.
void let_go() {
    web_host.pads_resync = true;
}

EM_BOOL blurred(int, const EmscriptenFocusEvent*, void*) {
    let_go();
    return EM_FALSE;
}

EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    web_host.hidden = event->hidden != 0;
    if (event->hidden) let_go();
    return EM_FALSE;
}

}  // namespace

void host_web_listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, key_down);
    emscripten_set_blur_callback(window, nullptr, EM_FALSE, blurred);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility);
    host_web_listen_touch();
}

void host_web_unlisten() {
    host_web_unlisten_touch();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    web_host.key_count = 0;
}

void host_pump(const HostCallbacks* callbacks) {
    if (!callbacks) return;
    // Measured every frame: a window, a zoom or a screen with another pixel
    // ratio all change it, and only some of them send a resize event.
    int32_t width = 0, height = 0;
    host_web_canvas_size(&width, &height);
    if (width != web_host.width || height != web_host.height) {
        web_host.width = width;
        web_host.height = height;
        callbacks->on_resize(width, height);
    }
    // A slot may end the game; the keys after it are still delivered, as the
    // desktop hosts deliver the rest of their queue.
    int32_t count = web_host.key_count;
    web_host.key_count = 0;
    for (int32_t i = 0; i < count; ++i) {
        unsigned key = web_host.keys[i];
        if (key == HOST_WEB_TAP_UPPER || key == HOST_WEB_TAP_LOWER) {
            // Whether a run is on is told by the program after each frame:
            // a tap that starts a run does not also steer it.
            if (!web_host.playing) callbacks->on_start();
            else if (key == HOST_WEB_TAP_UPPER) callbacks->on_up();
            else callbacks->on_down();
        } else {
            host_key_press(callbacks, key);
        }
    }
    host_web_poll_pads(callbacks);
}
