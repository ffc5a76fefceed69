// Touches and mouse clicks on the canvas as the game's inputs: each tap is
// queued with the keys as a tap on the upper or lower half, which the pump
// turns into Up or Down during a run and into the start on the title. A tap
// acts the moment the finger lands, as a key does when it goes down. The
// prompt names the way the player first chose: TAP after a touch.
#include <emscripten/html5.h>

#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/web/web_host.h"

namespace {

// Kept across games on the page: the player who tapped first still taps.
WebFirstInput first_input = WEB_INPUT_NONE;

void queue_tap(long target_y) {
    double width = 0.0, height = 0.0;
    if (emscripten_get_element_css_size(HOST_WEB_CANVAS, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS)
        height = 0.0;
    unsigned tap = static_cast<double>(target_y) * 2.0 < height ? HOST_WEB_TAP_UPPER : HOST_WEB_TAP_LOWER;
    if (web_host.key_count < HOST_WEB_KEY_QUEUE) web_host.keys[web_host.key_count++] = tap;
}

EM_BOOL touch_start(int, const EmscriptenTouchEvent* event, void*) {
    host_web_first_input(WEB_INPUT_TOUCH);
    sound_web_unlock();
    for (int i = 0; i < event->numTouches; ++i)
        if (event->touches[i].isChanged) queue_tap(event->touches[i].targetY);
    return EM_TRUE;   // no scrolling, zooming, or mouse events made up after it
}

// Browsers let sound start on the finger's lift, not on its landing.
EM_BOOL touch_end(int, const EmscriptenTouchEvent*, void*) {
    sound_web_unlock();
    return EM_TRUE;
}

EM_BOOL mouse_down(int, const EmscriptenMouseEvent* event, void*) {
    if (event->button != 0) return EM_FALSE;
    host_web_first_input(WEB_INPUT_KEYS);
    sound_web_unlock();
    queue_tap(event->targetY);
    return EM_FALSE;   // the page may still take focus from the click
}

}  // namespace

void host_web_first_input(WebFirstInput input) {
    if (first_input == WEB_INPUT_NONE) first_input = input;
}

const char* host_start_key_name() {
    return first_input == WEB_INPUT_TOUCH ? "TAP" : HOST_START_KEY;
}

void host_web_listen_touch() {
    emscripten_set_touchstart_callback(HOST_WEB_CANVAS, nullptr, EM_FALSE, touch_start);
    emscripten_set_touchend_callback(HOST_WEB_CANVAS, nullptr, EM_FALSE, touch_end);
    emscripten_set_mousedown_callback(HOST_WEB_CANVAS, nullptr, EM_FALSE, mouse_down);
}

void host_web_unlisten_touch() {
    emscripten_set_touchstart_callback(HOST_WEB_CANVAS, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(HOST_WEB_CANVAS, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(HOST_WEB_CANVAS, nullptr, EM_FALSE, nullptr);
}
