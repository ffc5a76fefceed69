// The Windows window presenter: the handle is the program's HWND; each frame
// is stretched over the window's client area with StretchDIBits.
#include <windows.h>

#include "softglide/gr_device.h"

namespace {

HWND window;

// A top-down 16-bit DIB with the RGB 565 masks.
struct FrameInfo {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};
FrameInfo info;

bool open_gdi(FxU32 handle) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
    if (!IsWindow(hwnd)) return false;
    window = hwnd;
    info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = GR_SCREEN_WIDTH;
    info.header.biHeight = -GR_SCREEN_HEIGHT;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    return true;
}

void show_gdi(const uint16_t* pixels) {
    RECT client;
    if (!GetClientRect(window, &client)) return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    HDC dc = GetDC(window);
    if (dc == nullptr) return;
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, GR_SCREEN_WIDTH, GR_SCREEN_HEIGHT, pixels,
                  reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    ReleaseDC(window, dc);
}

void close_gdi() {
    window = nullptr;
}

}  // namespace

const GrPresenter gr_present_window = {open_gdi, show_gdi, close_gdi};
