// Class registration and window creation of both Windows programs (win32_window.h).

#include "host/win32/win32_window.h"

#include <cstdint>

#include "host/common/host_texts.h"
#include "host/win32/win32_state.h"

// Registers the window class, builds a frame around the configured client size, and shows the
// window, with the instance, handle and device shared through host_state. Registration comes
// before creation, because CreateWindowExA finds the class by name; host_start attaches the device
// between creation and showing. The same styles feed the rectangle and the creation call, so the
// computed border matches the real one.
void win32_register_class() {
    WNDCLASSA window_class = {};
    window_class.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = host_window_proc;
    window_class.hInstance = host_state.instance;
    // The program carries no icon, so the system shows its default one.
    window_class.hIcon = LoadIconA(host_state.instance, NULL);
    window_class.hCursor = LoadCursorA(NULL, IDC_ARROW);
    window_class.lpszClassName = HOST_WINDOW_CLASS;
    if (!RegisterClassA(&window_class)) {
        host_fatal(HOST_FAIL_REGISTER_CLASS);
    }
}

void win32_window_styles(bool fullscreen, DWORD* ex_style, DWORD* style) {
    if (fullscreen) {
        *ex_style = WS_EX_APPWINDOW;
        *style = WS_POPUP;
    } else {
        // No sizing border and no maximize box: the picture keeps its configured size.
        *ex_style = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
        *style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    }
}

// Saturates instead of wrapping: 100 + 2147483647 becomes 2147483647.
static LONG clamp_long(int64_t value) {
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<LONG>(value);
}

RECT win32_window_rect(int width, int height, bool fullscreen) {
    DWORD ex_style = 0;
    DWORD style = 0;
    win32_window_styles(fullscreen, &ex_style, &style);
    const int64_t origin = fullscreen ? 0 : 100;
    // Sizes come from the file unchecked; 64-bit sums keep huge ones defined.
    RECT rect;
    rect.left = static_cast<LONG>(origin);
    rect.top = static_cast<LONG>(origin);
    // A windowed width of 640 gives right = 740 before the frame is added.
    rect.right = clamp_long(origin + width);
    rect.bottom = clamp_long(origin + height);
    // Grows the rectangle outward by caption and borders, so a windowed left and top end up below
    // 100; FALSE means no menu bar.
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
    return rect;
}

void win32_create_window(int width, int height, bool fullscreen) {
    DWORD ex_style = 0;
    DWORD style = 0;
    win32_window_styles(fullscreen, &ex_style, &style);
    const RECT rect = win32_window_rect(width, height, fullscreen);
    // Subtracted in 64 bits: a hugely negative right minus a positive left would overflow 32.
    const int outer_width = clamp_long(int64_t{rect.right} - rect.left);
    const int outer_height = clamp_long(int64_t{rect.bottom} - rect.top);
    host_state.window = CreateWindowExA(ex_style, HOST_WINDOW_CLASS, HOST_WINDOW_TITLE,
                                        style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left,
                                        rect.top, outer_width, outer_height, NULL, NULL,
                                        host_state.instance, NULL);
    if (!host_state.window) {
        host_fatal(HOST_FAIL_CREATE_WINDOW);
    }
}

void win32_layout_size(int client_width, int client_height, int* width, int* height) {
    *width = client_width;
    *height = client_height;
    const HostDevice* device = host_state.device;
    // A 0 x 0 client area returns here unchanged, even for a fixed-size device; 1024 x 768 with a
    // fixed 640 x 480 yields 640 x 480.
    if (device == nullptr || client_width <= 0 || client_height <= 0) return;
    if (device->fixed_width > 0 && device->fixed_height > 0) {
        *width = device->fixed_width;
        *height = device->fixed_height;
    }
}

void win32_show_window() {
    ShowWindow(host_state.window, SW_SHOW);
    SetForegroundWindow(host_state.window);
    // host_window_proc swallows WM_ACTIVATE, whose default handling would set the focus, so it is
    // set explicitly.
    SetFocus(host_state.window);
}
