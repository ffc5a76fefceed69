// The Windows window presenter: the handle is the program's HWND. Each frame
// is copied into a 16-bit DIB section of the board's size, selected into a
// memory DC, and blitted onto the window's client area (1:1) or scaled into
// it with its 4:3 kept, black bars beside it (present_place.h).
#include <string.h>
#include <windows.h>

#include "softglide/gr_device.h"
#include "softglide/present_place.h"

namespace {

struct Gdi {
    HWND window;
    HDC memory;          // holds `frame` while open
    HBITMAP frame;       // top-down RGB 565, GR_SCREEN_WIDTH x GR_SCREEN_HEIGHT
    HGDIOBJ was;         // the memory DC's own bitmap, put back before it goes
    uint16_t* bits;      // the DIB section's pixels
};
Gdi gdi;

// A top-down 16-bit DIB with the RGB 565 masks.
struct FrameInfo {
    BITMAPINFOHEADER header;
    DWORD masks[3];
};

void close_gdi() {
    if (gdi.memory != nullptr) {
        SelectObject(gdi.memory, gdi.was);
        DeleteDC(gdi.memory);
    }
    if (gdi.frame != nullptr) DeleteObject(gdi.frame);
    gdi = {};
}

bool open_gdi(FxU32 handle) {
    HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(handle));
    if (!IsWindow(hwnd)) return false;
    close_gdi();
    FrameInfo info = {};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = GR_SCREEN_WIDTH;
    info.header.biHeight = -GR_SCREEN_HEIGHT;
    info.header.biPlanes = 1;
    info.header.biBitCount = 16;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0xF800;
    info.masks[1] = 0x07E0;
    info.masks[2] = 0x001F;
    void* bits = nullptr;
    gdi.frame = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                 nullptr, 0);
    gdi.memory = CreateCompatibleDC(nullptr);
    if (gdi.frame == nullptr || bits == nullptr || gdi.memory == nullptr) {
        close_gdi();
        return false;
    }
    gdi.was = SelectObject(gdi.memory, gdi.frame);
    gdi.bits = static_cast<uint16_t*>(bits);
    gdi.window = hwnd;
    return true;
}

void show_gdi(const uint16_t* pixels) {
    RECT client;
    if (gdi.memory == nullptr || !GetClientRect(gdi.window, &client)) return;
    // Minimised (or sized to nothing): no picture to show.
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    // GDI may still be reading the section from the last frame.
    GdiFlush();
    memcpy(gdi.bits, pixels, sizeof(uint16_t) * GR_SCREEN_PIXELS);
    HDC dc = GetDC(gdi.window);
    if (dc == nullptr) return;
    if (width == GR_SCREEN_WIDTH && height == GR_SCREEN_HEIGHT) {
        BitBlt(dc, 0, 0, width, height, gdi.memory, 0, 0, SRCCOPY);
    } else {
        const GrRect to = gr_place(width, height);
        // The bars, every frame: black over black does not flicker, and
        // whatever was there before the window was resized goes.
        const GrRect bars[4] = {
            {0, 0, width, to.y},
            {0, to.y + to.h, width, height - to.y - to.h},
            {0, to.y, to.x, to.h},
            {to.x + to.w, to.y, width - to.x - to.w, to.h},
        };
        for (const GrRect& bar : bars)
            if (bar.w > 0 && bar.h > 0) PatBlt(dc, bar.x, bar.y, bar.w, bar.h, BLACKNESS);
        // Nearest pixel, as the Linux presenters scale it.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchBlt(dc, to.x, to.y, to.w, to.h, gdi.memory, 0, 0, GR_SCREEN_WIDTH, GR_SCREEN_HEIGHT, SRCCOPY);
    }
    ReleaseDC(gdi.window, dc);
}

}  // namespace

const GrPresenter gr_present_window = {open_gdi, show_gdi, close_gdi};
