// OpenGL context setup and teardown of the Linux koollwgl (gl/sdl_gl_device.h):
// the visual asked for before the window exists, the SDL GL context on it,
// its swap and its release.
#include "gl/sdl_gl_device.h"

#include <SDL.h>
#include <errno.h>
#include <time.h>

#include <cstdint>
#include <cstdio>

#include "gl/gl_log.h"

namespace {

void colour_sizes(int bits, int* red, int* green, int* blue) {
    if (bits >= 24) *red = 8, *green = 8, *blue = 8;
    else if (bits >= 16) *red = 5, *green = 6, *blue = 5;
    else if (bits == 15) *red = 5, *green = 5, *blue = 5;
    else if (bits >= 8) *red = 3, *green = 3, *blue = 2;
    else *red = 0, *green = 0, *blue = 0;
}

void request(int red, int green, int blue, int depth, int stencil) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil);
}

struct NamedAttribute {
    SDL_GLattr attribute;
    const char* name;
};

const NamedAttribute logged_attributes[] = {
    {SDL_GL_RED_SIZE, "SDL_GL_RED_SIZE"},
    {SDL_GL_GREEN_SIZE, "SDL_GL_GREEN_SIZE"},
    {SDL_GL_BLUE_SIZE, "SDL_GL_BLUE_SIZE"},
    {SDL_GL_ALPHA_SIZE, "SDL_GL_ALPHA_SIZE"},
    {SDL_GL_BUFFER_SIZE, "SDL_GL_BUFFER_SIZE"},
    {SDL_GL_DEPTH_SIZE, "SDL_GL_DEPTH_SIZE"},
    {SDL_GL_STENCIL_SIZE, "SDL_GL_STENCIL_SIZE"},
    {SDL_GL_DOUBLEBUFFER, "SDL_GL_DOUBLEBUFFER"},
    {SDL_GL_ACCELERATED_VISUAL, "SDL_GL_ACCELERATED_VISUAL"},
    {SDL_GL_CONTEXT_MAJOR_VERSION, "SDL_GL_CONTEXT_MAJOR_VERSION"},
    {SDL_GL_CONTEXT_MINOR_VERSION, "SDL_GL_CONTEXT_MINOR_VERSION"},
    {SDL_GL_CONTEXT_PROFILE_MASK, "SDL_GL_CONTEXT_PROFILE_MASK"},
};

struct SdlGlDevice {
    const HostWindow* window;
    SDL_GLContext context;
    uint64_t next_frame_ns;  // when the next frame is due while paced; 0 before the first
    // KOOLL_SWAP_LOG's file, for measurements of input lag: a line with the
    // monotonic clock's time for each frame handed to the window. Null when not asked for.
    FILE* swap_log;
};

SdlGlDevice device;

SDL_Window* sdl_window() {
    return static_cast<SDL_Window*>(device.window->native);
}

// Attempt 0 asks for a double-buffered compatibility context with colour,
// depth and stencil sizes from bpp, depth and stencil (each its low 8 bits);
// attempt 1 for the loosest, whatever the system has, taken and logged.
void request_visual(const HostWindow* window, int attempt) {
    if (attempt > 0) {
        request(0, 0, 0, 0, 0);
        return;
    }
    int red = 0, green = 0, blue = 0;
    colour_sizes(window->bpp & 0xFF, &red, &green, &blue);
    request(red, green, blue, window->depth & 0xFF, window->stencil & 0xFF);
}

// The context on the window, current for the rest of the run; logs the
// attributes obtained, the context strings and the six bit counts.
void attach(const HostWindow* window) {
    device.window = window;
    device.context = SDL_GL_CreateContext(sdl_window());
    if (!device.context) window->fatal(GL_FAIL_CREATE_CONTEXT);
    if (SDL_GL_MakeCurrent(sdl_window(), device.context) != 0) window->fatal(GL_FAIL_MAKE_CURRENT);

    if (window->log) {
        fprintf(window->log, "= GL attributes =\n");
        for (const NamedAttribute& entry : logged_attributes) {
            int value = 0;
            if (SDL_GL_GetAttribute(entry.attribute, &value) != 0) value = -1;
            fprintf(window->log, " %s = %d\n", entry.name, value);
        }
    }
    gl_log_context(window->log);

    // Adaptive where offered: a late frame tears rather than waits a whole retrace.
    if (window->vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
        gl_log_unpaced(window->log, true, SDL_GL_GetSwapInterval());
    }
    device.next_frame_ns = 0;
    const char* swap_log = SDL_getenv("KOOLL_SWAP_LOG");
    if (swap_log && *swap_log) device.swap_log = fopen(swap_log, "a");
}

uint64_t clock_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

// Where the swap returned without waiting for the retrace (Xvfb, a driver that
// ignores the interval, a minimised window), sleeps until the frame is due at
// the display's rate. A swap that did wait finds its frame due already.
void pace(int refresh_hz) {
    const uint64_t period = 1000000000u / static_cast<uint64_t>(refresh_hz > 0 ? refresh_hz : 60);
    const uint64_t now = clock_ns();
    // The first frame, or one more than a frame late: count afresh from now
    // rather than hurry to catch up.
    if (device.next_frame_ns == 0 || now > device.next_frame_ns + period) {
        device.next_frame_ns = now + period;
        return;
    }
    if (now < device.next_frame_ns) {
        timespec at;
        at.tv_sec = static_cast<time_t>(device.next_frame_ns / 1000000000u);
        at.tv_nsec = static_cast<long>(device.next_frame_ns % 1000000000u);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
        }
    }
    device.next_frame_ns += period;
}

void present() {
    SDL_GL_SwapWindow(sdl_window());
    if (device.swap_log) fprintf(device.swap_log, "shown %llu\n", static_cast<unsigned long long>(clock_ns()));
    if (device.window->vsync) pace(device.window->refresh_hz);
}

void detach() {
    if (device.swap_log) fclose(device.swap_log);
    device.swap_log = nullptr;
    if (device.context) {
        SDL_GL_MakeCurrent(sdl_window(), nullptr);
        SDL_GL_DeleteContext(device.context);
    }
}

}  // namespace

const HostDevice sdl_gl_device = {
    /*reads_format_keys=*/true,
    /*sets_display_mode=*/true,
    /*opengl_window=*/true,
    request_visual,
    GL_FAIL_CHOOSE_FORMAT,
    attach,
    present,
    detach,
    0,
    0,
};

