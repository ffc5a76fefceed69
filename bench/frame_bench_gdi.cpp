// kooll-frame-bench-gdi: koollglide.exe's whole frames in a real Win32 window
// (under Wine, on an X server): the game composes one of the session's frames,
// the Glide flush draws it and the board opened on the window's HWND shows it
// through glide2x.dll's GDI presenter, unpaced (SOFTGLIDE_NO_VSYNC=1). The
// 640 x 480 window is koollglide's windowed one; 1920 x 1080 a full-screen
// popup, the board stretched over it. Beside each size, the frame of an empty
// list: what every frame pays.
//
// Each figure times N consecutive frames of its kind (the kind's frames in the
// session's order), R times; it is printed as one JSON line with the median,
// min and max of the R per-frame times and the cores the process used.
//   kooll-frame-bench-gdi [--frames N] [--repetitions R]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_frames.h"
#include "game/game.h"
#include "glide/glide_device.h"
#include "glide/glide_flush.h"
#include "host/host.h"

namespace {

struct Size {
    int width, height;
    const char* name;
    bool fullscreen;
};

const Size sizes[] = {{640, 480, "640x480", false}, {1920, 1080, "1920x1080", true}};

LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_ERASEBKGND) return 1;   // the board paints every pixel
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The window as the Windows host makes it: a caption and no sizing border,
// or a popup over the screen; null when its client area is not the size.
HWND make_window(const Size& size) {
    static bool registered;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = window_proc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        wc.lpszClassName = "KoollFrameBench";
        registered = RegisterClassA(&wc) != 0;
        if (!registered) return nullptr;
    }
    const DWORD style = size.fullscreen ? WS_POPUP : WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const int origin = size.fullscreen ? 0 : 100;
    RECT r = {origin, origin, origin + size.width, origin + size.height};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_APPWINDOW);
    HWND hwnd = CreateWindowExA(WS_EX_APPWINDOW, "KoollFrameBench", "Kooll", style | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) return nullptr;
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    pump();
    RECT client = {};
    if (!GetClientRect(hwnd, &client) || client.right != size.width || client.bottom != size.height) {
        std::fprintf(stderr, "kooll-frame-bench-gdi: the %s window has a client area of %ld x %ld\n", size.name,
                     static_cast<long>(client.right), static_cast<long>(client.bottom));
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

[[noreturn]] void fatal(const char* text) {
    std::fprintf(stderr, "kooll-frame-bench-gdi: %s\n", text);
    std::exit(1);
}

double now_us() {
    static LARGE_INTEGER frequency;
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

// The process's user and kernel time, every thread.
double cpu_us() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0.0;
    const auto us = [](const FILETIME& f) {
        return static_cast<double>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime) / 10.0;
    };
    return us(kernel) + us(user);
}

// One frame a player sees: messages pumped, the frame composed and flushed
// (game_frame), then shown; or, for `frame` -1, the empty list with the
// in-run frame's clear colour flushed and shown.
void one_frame(const Size& size, int frame, int n) {
    pump();
    if (frame < 0) {
        const float* clear = bench_frame(FRAME_IN_RUN).requests.clear;
        render_list_set_clear(game_list, clear[0], clear[1], clear[2], clear[3]);
        backend_flush(game_list);
    } else {
        bench_frame_restore(frame, n);
        game.width = size.width;
        game.height = size.height;
        game_frame(&game_callbacks);
    }
    glide_device.present();
}

struct Figure {
    std::vector<double> wall_us;   // per frame, one a repetition
    double wall_total, cpu_total;
};

void time_frames(const Size& size, int frame, int frames, Figure* figure) {
    const int length = frame < 0 ? 1 : bench_frame_sequence_length(frame);
    const double wall = now_us(), cpu = cpu_us();
    for (int i = 0; i < frames; ++i) one_frame(size, frame, i % length);
    const double wall_spent = now_us() - wall, cpu_spent = cpu_us() - cpu;
    figure->wall_us.push_back(wall_spent / frames);
    figure->wall_total += wall_spent;
    figure->cpu_total += cpu_spent;
}

void print_figure(const Size& size, int frame, int frames, const Figure& f) {
    std::vector<double> sorted = f.wall_us;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    char name[96];
    if (frame < 0)
        std::snprintf(name, sizeof name, "glide_gdi_frame_floor/%s", size.name);
    else
        std::snprintf(name, sizeof name, "glide_gdi_frame/%s/%s", size.name, bench_frame_name(frame));
    std::printf("{\"benchmark\": \"%s\", \"size\": \"%s\", \"frame\": \"%s\", \"frames\": %d, \"repetitions\": %zu, "
                "\"us\": %.2f, \"min_us\": %.2f, \"max_us\": %.2f, \"cores\": %.3f, \"samples_us\": [",
                name, size.name, frame < 0 ? "empty" : bench_frame_name(frame), frames, n, median, sorted.front(),
                sorted.back(), f.wall_total > 0 ? f.cpu_total / f.wall_total : 0.0);
    for (size_t i = 0; i < n; ++i) std::printf("%s%.2f", i ? ", " : "", f.wall_us[i]);
    std::printf("]}\n");
    std::fflush(stdout);
}

// Every figure of one window size: each repetition goes through the kinds in
// turn, so that a slow moment of the machine spreads over all of them.
bool run_size(const Size& size, int frames, int repetitions) {
    HWND hwnd = make_window(size);
    if (hwnd == nullptr) return false;
    HostWindow view = {};
    view.native = hwnd;
    view.id = reinterpret_cast<uintptr_t>(hwnd);
    view.width = size.width;
    view.height = size.height;
    view.fullscreen = size.fullscreen;
    view.vsync = true;   // as on Windows; SOFTGLIDE_NO_VSYNC=1 leaves the swaps unpaced
    view.refresh_hz = 60;
    view.fatal = fatal;
    glide_device.attach(&view);
    backend_use(&glide_backend);
    backend_set_viewport(game_list, size.width, size.height);
    constexpr int KINDS = BENCH_FRAME_COUNT + 1;   // the empty list first
    Figure figures[KINDS] = {};
    for (int k = 0; k < KINDS; ++k)
        for (int i = 0; i < 10; ++i) one_frame(size, k - 1, i);   // warm: caches, the atlas, the window surface
    for (int r = 0; r < repetitions; ++r)
        for (int k = 0; k < KINDS; ++k) time_frames(size, k - 1, frames, &figures[k]);
    for (int k = 0; k < KINDS; ++k) print_figure(size, k - 1, frames, figures[k]);
    backend_use(&bench_empty_backend);
    glide_device.detach();
    DestroyWindow(hwnd);
    pump();
    return true;
}

int count_argument(const char* text) {
    const long value = std::strtol(text, nullptr, 10);   // LONG_MAX or LONG_MIN when out of range
    return static_cast<int>(std::clamp(value, 1L, 100000L));
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 120, repetitions = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            frames = count_argument(argv[++i]);
        } else if (std::strcmp(argv[i], "--repetitions") == 0 && i + 1 < argc) {
            repetitions = count_argument(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: kooll-frame-bench-gdi [--frames N] [--repetitions R]\n");
            return 2;
        }
    }
    _putenv("SOFTGLIDE_NO_VSYNC=1");
    if (!bench_frames_ready()) return 1;
    bool ok = true;
    for (const Size& size : sizes) ok = run_size(size, frames, repetitions) && ok;
    return ok && !bench_failed() ? 0 : 1;
}
