// The Windows presenter under Wine: a device opened on a real window's HWND
// stretches each swapped frame over the client area, and a handle that is no
// window is refused. Exit status 0 when the window shows what was drawn.
#include <windows.h>
#include <stdio.h>

#include "softglide/glide.h"

namespace {

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

HWND make_window(int width, int height) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SoftglideProbe";
    RegisterClassA(&wc);
    RECT r = {0, 0, width, height};
    AdjustWindowRect(&r, WS_OVERLAPPEDWINDOW, FALSE);
    HWND hwnd = CreateWindowExA(0, "SoftglideProbe", "softglide", WS_OVERLAPPEDWINDOW, 100, 100,
                                r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance,
                                nullptr);
    if (hwnd != nullptr) {
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
    }
    return hwnd;
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

bool colour_is(HDC dc, int x, int y, COLORREF want) {
    const COLORREF got = GetPixel(dc, x, y);
    if (got == want) return true;
    fprintf(stderr, "pixel %d,%d is %06lx, wanted %06lx\n", x, y, static_cast<unsigned long>(got),
            static_cast<unsigned long>(want));
    return false;
}

}  // namespace

int main() {
    _putenv("SOFTGLIDE_NO_VSYNC=1");
    grGlideInit();
    GrHwConfiguration hw;
    grSstQueryHardware(&hw);
    grSstSelect(0);
    if (grSstWinOpen(0x1234567u, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                     GR_ORIGIN_UPPER_LEFT, 2, 0)) {
        fputs("a handle that is no window was taken\n", stderr);
        return 1;
    }
    // Half the device's size: every second pixel of the frame.
    HWND hwnd = make_window(320, 240);
    if (hwnd == nullptr) {
        fputs("no window\n", stderr);
        return 1;
    }
    pump();
    if (!grSstWinOpen(static_cast<FxU32>(reinterpret_cast<uintptr_t>(hwnd)), GR_RESOLUTION_640x480,
                      GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR, GR_ORIGIN_UPPER_LEFT, 2, 0)) {
        fputs("grSstWinOpen refused the window\n", stderr);
        return 1;
    }
    // Red with a white triangle over the upper-left quarter of the frame.
    grBufferClear(0xFF0000FFu, 0, 0xFFFF);
    GrVertex v[3] = {};
    v[1].x = 320;
    v[2].y = 240;
    for (GrVertex& c : v) c.r = c.g = c.b = c.a = 255;
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    grDrawTriangle(&v[0], &v[1], &v[2]);
    grBufferSwap(1);
    GdiFlush();
    pump();

    HDC dc = GetDC(hwnd);
    const bool ok = colour_is(dc, 5, 5, RGB(255, 255, 255)) && colour_is(dc, 100, 20, RGB(255, 255, 255)) &&
                    colour_is(dc, 300, 200, RGB(255, 0, 0)) && colour_is(dc, 150, 100, RGB(255, 0, 0));
    ReleaseDC(hwnd, dc);
    grGlideShutdown();
    DestroyWindow(hwnd);
    if (ok) puts("the frame is in the window");
    return ok ? 0 : 1;
}
