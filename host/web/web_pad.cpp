// Pads through the browser's Gamepad API, with the desktop's mapping: the
// D-pad chooses the lane, A or Start starts, Back quits. Only pads in the
// browser's standard layout are read; any other has its buttons elsewhere.
#include <emscripten/html5.h>

#include <cstring>

#include "host/host.h"
#include "host/web/web_host.h"

namespace {

// The standard layout's button numbers, in WebPad::held order.
constexpr int BUTTONS[5] = {12, 13, 0, 9, 8};   // D-pad up, D-pad down, A, Start, Back

void press(int which, const HostCallbacks* callbacks) {
    switch (which) {
    case 0: callbacks->on_up(); break;
    case 1: callbacks->on_down(); break;
    case 2:
    case 3: callbacks->on_start(); break;
    case 4: callbacks->on_quit(); break;
    default: break;
    }
}

}  // namespace

void host_web_poll_pads(const HostCallbacks* callbacks) {
    bool resync = web_host.pads_resync;
    web_host.pads_resync = false;
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    int count = emscripten_get_num_gamepads();
    for (int index = 0; index < HOST_WEB_PADS; ++index) {
        WebPad& pad = web_host.pads[index];
        EmscriptenGamepadEvent state;
        bool readable = index < count &&
                        emscripten_get_gamepad_status(index, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
                        state.connected && std::strcmp(state.mapping, "standard") == 0;
        if (!readable) {
            pad = WebPad{};
            continue;
        }
        // A hidden page takes no presses, and after it what the pad holds
        // was pressed while the page was away: it waits to be let go.
        bool away = resync || web_host.hidden;
        pad.connected = true;
        for (int which = 0; which < 5; ++which) {
            int button = BUTTONS[which];
            bool down = button < state.numButtons && state.digitalButton[button];
            if (down && !pad.held[which] && !away) {
                host_web_first_input(WEB_INPUT_KEYS);
                press(which, callbacks);
            }
            pad.held[which] = down;
        }
    }
}
