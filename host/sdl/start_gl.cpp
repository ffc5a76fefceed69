// host_start of host/host.h for the Linux koollwgl: kooll.ini, the start-up
// log, the window "Kooll" and its OpenGL context, in the Windows program's order.
#include "gl/sdl_gl_context.h"
#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/sdl/sdl_sound.h"
#include "host/sdl/sdl_host.h"

namespace {

// The window with a context-capable visual. Like a chosen pixel format, a
// looser visual is taken when none meets the request; which failure it was is
// told apart by whether a plain window can be made at all.
SDL_Window* create_gl_window(const HostConfig& config, const SDL_DisplayMode* mode) {
    const HostSdlPlacement placement = mode ? HOST_SDL_FULLSCREEN : HOST_SDL_WINDOWED;
    host_sdl_gl_request(&config);
    SDL_Window* window =
        host_sdl_create_window(config.width, config.height, placement, mode, SDL_WINDOW_OPENGL);
    if (window) return window;
    host_sdl_gl_request_any();
    window = host_sdl_create_window(config.width, config.height, placement, mode, SDL_WINDOW_OPENGL);
    if (window) return window;
    SDL_Window* plain = host_sdl_create_window(config.width, config.height, placement, mode, 0);
    if (!plain) host_fatal(HOST_FAIL_CREATE_WINDOW);
    SDL_DestroyWindow(plain);
    host_fatal(HOST_FAIL_CHOOSE_FORMAT);
}

}  // namespace

const char* host_renderer_tag() {
    return HOST_TAG_NATIVE_GL;
}

int host_start(int* width, int* height) {
    HostConfig config = host_sdl_read_config(HOST_CONFIG_ALL);
    // A log that cannot be created costs nothing but the log.
    if (config.log) sdl_host.log = fopen(HOST_LOG_FILE, "w");
    host_log_config(sdl_host.log, &config);

    // SDL's video stands where the window class is registered on Windows.
    if (!host_sdl_init()) host_fatal(HOST_FAIL_REGISTER_CLASS);
    // No audio device means a silent game, never a failed start.
    sound_sdl_open();

    SDL_DisplayMode mode = {};
    bool fullscreen = config.fullscreen;
    if (fullscreen && !host_sdl_find_mode(config.width, config.height, config.bpp, &mode)) {
        host_log_fullscreen_failed(sdl_host.log);
        fullscreen = false;
    }
    sdl_host.fullscreen = fullscreen;
    SDL_ShowCursor(SDL_DISABLE);

    sdl_host.window = create_gl_window(config, fullscreen ? &mode : nullptr);
    host_sdl_gl_attach(sdl_host.log);
    host_sdl_show(sdl_host.window);

    *width = config.width;
    *height = config.height;
    if (sdl_host.log) {
        fclose(sdl_host.log);
        sdl_host.log = nullptr;
    }
    return 0;
}
