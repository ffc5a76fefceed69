// kooll-frame-bench: whole frames as a player's machine runs them, under an X
// server: the game composes one of the session's frames, the flush draws it and
// the program's own present shows it in a real SDL window, unpaced. koollglide:
// softglide's SDL presenter stretching its 640 x 480 board onto the window;
// koollwgl: an SDL GL context on the system's OpenGL (llvmpipe here), with as
// many threads as LP_NUM_THREADS gives (the benchmarks are named after it).
// Each size is a window size; the picture is laid out for it as the programs
// do. Beside each, the frame of an empty list: what every frame pays.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_frames.h"
#include "bench/bench_register.h"
#include "bench/frame_bench_x11.h"
#include "gl/gl_flush.h"
#include "glide/glide_flush.h"
#include "host/host.h"
#include "softglide/glide.h"

namespace {

enum Device { DEVICE_NONE, DEVICE_GLIDE, DEVICE_GL };

struct Size {
    int width, height;
    const char* name;
};

const Size sizes[] = {{640, 480, "640x480"}, {1920, 1080, "1920x1080"}};

// The one window open, and what is open on it.
struct Open {
    Device device;
    int width, height;
    SDL_Window* window;
    SDL_GLContext context;
};
Open open_now = {DEVICE_NONE, 0, 0, nullptr, nullptr};

void close_device() {
    if (open_now.device == DEVICE_GLIDE) grGlideShutdown();
    if (open_now.context) {
        SDL_GL_MakeCurrent(open_now.window, nullptr);
        SDL_GL_DeleteContext(open_now.context);
    }
    if (open_now.window) SDL_DestroyWindow(open_now.window);
    open_now = {DEVICE_NONE, 0, 0, nullptr, nullptr};
}

// The window of `size` with `device` on it, as koollglide and koollwgl open
// theirs (the board on the window's id; a double-buffered compatibility
// context, swaps not tied to the display). Kept from one benchmark to the next.
bool open_device(Device device, const Size& size) {
    if (open_now.device == device && open_now.width == size.width && open_now.height == size.height)
        return true;
    close_device();
    uint32_t flags = SDL_WINDOW_SHOWN;
    if (device == DEVICE_GL) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        flags |= SDL_WINDOW_OPENGL;
    }
    SDL_Window* window = SDL_CreateWindow("Kooll", 0, 0, size.width, size.height, flags);
    if (!window) return false;
    open_now = {device, size.width, size.height, window, nullptr};
    if (device == DEVICE_GL) {
        open_now.context = SDL_GL_CreateContext(window);
        if (!open_now.context || SDL_GL_MakeCurrent(window, open_now.context) != 0) {
            close_device();
            return false;
        }
        SDL_GL_SetSwapInterval(0);
    } else if (device == DEVICE_GLIDE) {
        grGlideInit();
        GrHwConfiguration hardware = {};
        if (!grSstQueryHardware(&hardware)) {
            close_device();
            return false;
        }
        grSstSelect(0);
        if (!grSstWinOpen(SDL_GetWindowID(window), GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                          GR_ORIGIN_UPPER_LEFT, 2, 0)) {
            close_device();
            return false;
        }
    }
    SDL_PumpEvents();
    return true;
}

// The server's work for the frames of the benchmark, per frame, beside the
// process's own (the server copies the pictures into the window).
struct ServerClock {
    int64_t start = bench_x_server_cpu_ns();
    void count(benchmark::State& state, SDL_Window* window) {
        bench_x_sync(window);
        const int64_t end = bench_x_server_cpu_ns();
        if (start >= 0 && end >= start)
            state.counters["server_cpu_us"] =
                benchmark::Counter(static_cast<double>(end - start) / 1000.0, benchmark::Counter::kAvgIterations);
    }
};

void present(Device device) {
    if (device == DEVICE_GL)
        SDL_GL_SwapWindow(open_now.window);
    else
        grBufferSwap(1);   // SOFTGLIDE_NO_VSYNC=1: shown at once
}

struct FrameCase {
    Device device;
    int size;
    int frame;   // -1: an empty list
};

bool ready(benchmark::State& state, const FrameCase& c) {
    if (!bench_frames_ready() || !open_device(c.device, sizes[c.size])) {
        bench_fail("no frames or no window");
        state.SkipWithError("no frames or no window");
        return false;
    }
    backend_use(c.device == DEVICE_GL ? &gl_backend : &glide_backend);
    backend_set_viewport(game_list, sizes[c.size].width, sizes[c.size].height);
    return true;
}

// One frame a player sees: the events pumped, the frame composed and flushed
// (game_frame), then shown. The kind's frames in the session's order.
void BM_Frame(benchmark::State& state, FrameCase c) {
    if (!ready(state, c)) return;
    const Size& size = sizes[c.size];
    const int length = bench_frame_sequence_length(c.frame);
    int n = 0;
    ServerClock server;
    for (auto _ : state) {
        SDL_PumpEvents();
        bench_frame_restore(c.frame, n);
        game.width = size.width;
        game.height = size.height;
        game_frame(&game_callbacks);
        present(c.device);
        n = n + 1 == length ? 0 : n + 1;
    }
    server.count(state, open_now.window);
    bench_frame_counters(state, c.frame);
    backend_use(&bench_empty_backend);
}

// The floor: an empty list with the in-run frame's clear colour, flushed and shown.
void BM_EmptyFrame(benchmark::State& state, FrameCase c) {
    if (!ready(state, c)) return;
    const float* clear = bench_frame(FRAME_IN_RUN).requests.clear;
    ServerClock server;
    for (auto _ : state) {
        SDL_PumpEvents();
        render_list_set_clear(game_list, clear[0], clear[1], clear[2], clear[3]);
        backend_flush(game_list);
        present(c.device);
    }
    server.count(state, open_now.window);
    backend_use(&bench_empty_backend);
}

// The floor of koollglide's empty frame, written plainly here: a 640 x 480
// RGB 565 picture filled with one colour, converted to the window's 32-bit
// pixels at the window's size one pixel at a time, handed to the X server
// through shared memory and waited for. Nothing of softglide's presenter.
void BM_PlainFloor(benchmark::State& state, int s) {
    const Size& size = sizes[s];
    if (!open_device(DEVICE_NONE, size)) {
        state.SkipWithError("no window");
        return;
    }
    if (!bench_x_plain_open(open_now.window, size.width, size.height)) {
        state.SkipWithError("no shared-memory image");
        return;
    }
    ServerClock server;
    uint16_t colour = 0x1234;
    for (auto _ : state) {
        bench_x_plain_frame(colour);
        colour = static_cast<uint16_t>(colour + 0x0841);
    }
    server.count(state, open_now.window);
    bench_x_plain_close();
}

// The memory's own pace for the same bytes: the window's picture copied once.
void BM_MemcpyFloor(benchmark::State& state, int s) {
    const size_t bytes = static_cast<size_t>(sizes[s].width) * static_cast<size_t>(sizes[s].height) * 4;
    std::vector<uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::ClobberMemory();
        from[0] = static_cast<uint8_t>(from[0] + 1);
    }
}

// Wall time per frame, and the whole process's processor time beside it
// (llvmpipe's threads included; the X server's share is not).
void add(const std::string& name, FrameCase c) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), c.frame < 0 ? BM_EmptyFrame : BM_Frame, c);
    bench_with_spread(b->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime());
}

void register_floors() {
    for (int s = 0; s < 2; ++s) {
        auto* plain = benchmark::RegisterBenchmark((std::string("plain_floor/") + sizes[s].name).c_str(),
                                                   BM_PlainFloor, s);
        bench_with_spread(plain->Unit(benchmark::kMicrosecond)->UseRealTime()->MeasureProcessCPUTime());
        auto* copy = benchmark::RegisterBenchmark((std::string("memcpy_floor/") + sizes[s].name).c_str(),
                                                  BM_MemcpyFloor, s);
        bench_with_spread(copy->Unit(benchmark::kMicrosecond)->UseRealTime());
    }
}

void register_device(Device device, const std::string& what) {
    for (int s = 0; s < 2; ++s) {
        const std::string prefix = what + "/" + sizes[s].name + "/";
        add(what + "_floor/" + sizes[s].name, {device, s, -1});
        for (int f = 0; f < BENCH_FRAME_COUNT; ++f) add(prefix + bench_frame_name(f), {device, s, f});
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SOFTGLIDE_NO_VSYNC", "1", 1);
    // As the SDL host does for the board: the window surface is plain X11
    // memory, not a texture of an OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "kooll-frame-bench: no display: %s\n", SDL_GetError());
        return 1;
    }
    register_device(DEVICE_GLIDE, "glide_frame");
    register_floors();
    // llvmpipe's threads: its default (one per core), or as many as asked.
    const char* threads = std::getenv("LP_NUM_THREADS");
    register_device(DEVICE_GL, threads && *threads ? std::string("gl_frame_threads") + threads : "gl_frame");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    close_device();
    SDL_Quit();
    return bench_failed() ? 1 : 0;
}
