// The Windows presenter under Wine: a device opened on a real window's HWND
// shows each swapped frame in the client area. A handle that is no window is
// refused; a half-size window gets every second pixel; a 640 x 480 window read
// back shows exactly the front buffer, 565 widened to 8 bits per channel, also
// after being minimised; windows wider or taller than 4:3 show it whole in
// their middle with black bars beside it; and opening and closing the board
// again and again keeps no GDI objects. Exit status 0 when all of that holds.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <stdint.h>

#include "softglide/glide.h"
#include "tests/softglide/test_vertex.h"

namespace {

constexpr int W = 640, H = 480;

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

HWND make_window(int width, int height) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SoftglideProbe";
    RegisterClassA(&wc);   // fails harmlessly the second time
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

bool open_on(HWND hwnd) {
    return grSstWinOpen(static_cast<FxU32>(reinterpret_cast<uintptr_t>(hwnd)), GR_RESOLUTION_640x480,
                        GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR, GR_ORIGIN_UPPER_LEFT, 2, 0);
}

bool colour_is(HDC dc, int x, int y, COLORREF want) {
    const COLORREF got = GetPixel(dc, x, y);
    if (got == want) return true;
    fprintf(stderr, "pixel %d,%d is %06lx, wanted %06lx\n", x, y, static_cast<unsigned long>(got),
            static_cast<unsigned long>(want));
    return false;
}

void triangle(const GrVertex& a, const GrVertex& b, const GrVertex& c) {
    grDrawTriangle(&a, &b, &c);
}

// Nothing in it is symmetric: a gradient over the upper half (red rising to
// the right, green downwards, blue at the lower right), and flat triangles of
// different colours off centre below it, on a dark teal.
void draw_picture() {
    grBufferClear(0xFF604010u, 0, 0xFFFF);   // ABGR: r 0x10, g 0x40, b 0x60
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    triangle(vertex(0, 0, 0, 0, 0), vertex(640, 0, 255, 0, 0), vertex(0, 240, 0, 255, 0));
    triangle(vertex(640, 0, 255, 0, 0), vertex(640, 240, 255, 255, 255), vertex(0, 240, 0, 255, 0));
    triangle(vertex(20, 260, 255, 255, 0), vertex(200, 270, 255, 255, 0), vertex(60, 470, 255, 255, 0));
    triangle(vertex(250, 300, 255, 0, 255), vertex(400, 250, 255, 0, 255), vertex(330, 420, 255, 0, 255));
    triangle(vertex(420, 470, 0, 128, 255), vertex(630, 300, 0, 128, 255), vertex(630, 470, 0, 128, 255));
    triangle(vertex(450, 260, 200, 40, 30), vertex(560, 280, 10, 220, 90), vertex(470, 380, 60, 90, 250));
}

// 5 and 6 bits to 8, the high bits repeated below: full scale stays full.
uint32_t widened(uint16_t p) {
    const uint32_t r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// The client area of `hwnd`, width x height, as 0x00RRGGBB, top row first.
bool read_window(HWND hwnd, int width, int height, uint32_t* out) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(nullptr);
    HDC dc = GetDC(hwnd);
    bool ok = bitmap != nullptr && memory != nullptr && dc != nullptr;
    if (ok) {
        HGDIOBJ was = SelectObject(memory, bitmap);
        ok = BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY) != 0;
        GdiFlush();
        if (ok)
            for (int i = 0; i < width * height; ++i) out[i] = static_cast<const uint32_t*>(bits)[i] & 0xFFFFFFu;
        SelectObject(memory, was);
    }
    if (dc != nullptr) ReleaseDC(hwnd, dc);
    if (memory != nullptr) DeleteDC(memory);
    if (bitmap != nullptr) DeleteObject(bitmap);
    return ok;
}

// A width x height window against the front buffer, every pixel: the picture
// 1:1 at (x0, y0), black around it.
bool window_shows_front_buffer(HWND hwnd, int width = W, int height = H, int x0 = 0, int y0 = 0) {
    static uint16_t front[W * H];
    static uint32_t shown[2 * W * 2 * H];
    if (width > 2 * W || height > 2 * H) return false;
    if (!grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, W, H, W * 2, front) ||
        !read_window(hwnd, width, height, shown)) {
        fputs("no read-back\n", stderr);
        return false;
    }
    // A picture too plain to tell a shifted, flipped or swapped one apart.
    static bool seen[65536];
    memset(seen, 0, sizeof seen);
    int distinct = 0;
    for (uint16_t p : front) {
        if (!seen[p]) distinct += 1;
        seen[p] = true;
    }
    if (distinct < 1000) {
        fprintf(stderr, "the frame has only %d colours\n", distinct);
        return false;
    }
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inside = x >= x0 && x < x0 + W && y >= y0 && y < y0 + H;
            const uint16_t board = inside ? front[(y - y0) * W + (x - x0)] : 0;
            const uint32_t want = inside ? widened(board) : 0;
            const uint32_t got = shown[y * width + x];
            if (got == want) continue;
            if (wrong++ < 5)
                fprintf(stderr, "pixel %d,%d of %d x %d shows %06x, wanted %06x\n", x, y, width, height, got,
                        want);
        }
    if (wrong) fprintf(stderr, "%d of %d pixels differ\n", wrong, width * height);
    return wrong == 0;
}

// How many more GDI objects the process may make: regions made until none
// is given, then deleted again.
int free_gdi_handles() {
    static HRGN made[100000];
    int n = 0;
    while (n < 100000 && (made[n] = CreateRectRgn(0, 0, 1, 1)) != nullptr) ++n;
    for (int i = 0; i < n; ++i) DeleteObject(made[i]);
    return n;
}

// Opening and closing the board on a window gives back every GDI object
// that the presenter made (its memory DC and its bitmap).
bool reopens_without_leaking(HWND hwnd) {
    const int before = free_gdi_handles();
    for (int i = 0; i < 100; ++i) {
        if (!open_on(hwnd)) {
            fprintf(stderr, "the board's open number %d was refused\n", i + 1);
            return false;
        }
        grSstWinClose();
    }
    const int after = free_gdi_handles();
    if (before == after && before < 100000) return true;
    fprintf(stderr, "GDI objects that may still be made: %d before 100 opens and closes, %d after\n", before,
            after);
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
    HWND small = make_window(W / 2, H / 2);
    if (small == nullptr) {
        fputs("no window\n", stderr);
        return 1;
    }
    pump();
    if (!open_on(small)) {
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
    HDC dc = GetDC(small);
    bool ok = colour_is(dc, 5, 5, RGB(255, 255, 255)) && colour_is(dc, 100, 20, RGB(255, 255, 255)) &&
              colour_is(dc, 300, 200, RGB(255, 0, 0)) && colour_is(dc, 150, 100, RGB(255, 0, 0));
    ReleaseDC(small, dc);
    grSstWinClose();
    DestroyWindow(small);
    if (!ok) return 1;

    // The window's own size: one frame swapped while minimised (nothing to
    // show), then restored and the frame drawn and swapped again.
    HWND hwnd = make_window(W, H);
    RECT client = {};
    if (hwnd == nullptr || !GetClientRect(hwnd, &client) || client.right != W || client.bottom != H) {
        fputs("no 640 x 480 window\n", stderr);
        return 1;
    }
    pump();
    if (!open_on(hwnd)) {
        fputs("grSstWinOpen refused the 640 x 480 window\n", stderr);
        return 1;
    }
    ShowWindow(hwnd, SW_MINIMIZE);
    pump();
    if (!GetClientRect(hwnd, &client) || client.right != 0 || client.bottom != 0) {
        fprintf(stderr, "the minimised window's client area is %ld x %ld, not empty\n",
                static_cast<long>(client.right), static_cast<long>(client.bottom));
        return 1;
    }
    draw_picture();
    grBufferSwap(1);
    ShowWindow(hwnd, SW_RESTORE);
    pump();
    draw_picture();
    grBufferSwap(1);
    GdiFlush();
    ok = window_shows_front_buffer(hwnd);
    grSstWinClose();
    ok = ok && reopens_without_leaking(hwnd);

    // Wider and taller than 4:3, sized so that the picture fits 1:1: it
    // sits whole in the middle, the bars are black (the window's class
    // paints no background of its own).
    const struct {
        int width, height, x, y;
    } shapes[] = {{960, 480, 160, 0}, {640, 600, 0, 60}};
    for (const auto& shape : shapes) {
        if (!ok) break;
        HWND other = make_window(shape.width, shape.height);
        ok = other != nullptr && GetClientRect(other, &client) && client.right == shape.width &&
             client.bottom == shape.height;
        if (!ok) {
            fprintf(stderr, "no %d x %d window\n", shape.width, shape.height);
            break;
        }
        pump();
        ok = open_on(other);
        if (ok) {
            draw_picture();
            grBufferSwap(1);
            GdiFlush();
            ok = window_shows_front_buffer(other, shape.width, shape.height, shape.x, shape.y);
            grSstWinClose();
        }
        DestroyWindow(other);
    }
    grGlideShutdown();
    DestroyWindow(hwnd);
    if (ok) puts("every frame is in the window as the board holds it");
    return ok ? 0 : 1;
}
