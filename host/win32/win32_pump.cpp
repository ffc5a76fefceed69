// The message pump and the window procedure of both Windows programs (host_pump
// of host/host.h, host_window_proc of win32_window.h). They share one pointer.

#include <windows.h>

#include "host/common/host_keys.h"
#include "host/host.h"
#include "host/win32/win32_window.h"

// The table being pumped, null outside host_pump: messages that Windows sends
// while the window is created or shown reach no callback.
static const HostCallbacks* published;

void host_pump(const HostCallbacks* callbacks) {
    published = callbacks;
    MSG message;
    while (PeekMessageA(&message, NULL, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Consumed here; whatever came after it waits for the next frame.
            callbacks->on_quit();
            break;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    published = nullptr;
}

static void key_down(WPARAM wparam, LPARAM lparam) {
    const unsigned repeat_count = static_cast<unsigned>(lparam) & 0xFFFFu;
    // Several repeats merged into one message are dropped; single auto-repeats count.
    if (repeat_count > 1 || !published) {
        return;
    }
    host_key_press(published, static_cast<unsigned>(wparam));
}

LRESULT CALLBACK host_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_SIZE:
        if (published) {
            const unsigned bits = static_cast<unsigned>(lparam);
            int width = 0, height = 0;
            win32_layout_size(static_cast<int>(bits & 0xFFFFu), static_cast<int>(bits >> 16 & 0xFFFFu), &width,
                              &height);
            published->on_resize(width, height);
        }
        return 0;
    case WM_CLOSE:
        // The window stays; the quit message ends the frame loop and shutdown destroys it.
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        key_down(wparam, lparam);
        return 0;
    case WM_ACTIVATE:
    case WM_KEYUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return 0;
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}
