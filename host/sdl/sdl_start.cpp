// host_start, host_present and host_shutdown of host/host.h for the Linux
// programs: kooll.ini, the start-up log, the window "Kooll" and the program's
// device on it (host/device.h), in the Windows programs' order.
#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_sound.h"

namespace {

SDL_Window* create(const HostConfig& config, HostSdlPlacement placement,
                   const SDL_DisplayMode* mode, uint32_t flags) {
    return host_sdl_create_window(config.width, config.height, placement, mode, flags);
}

// The window, with a visual the device can draw on. Like a chosen pixel format,
// a looser visual is taken when none meets the request; which failure it was is
// told apart by whether a plain window can be made at all.
SDL_Window* create_window(const HostDevice* device, const HostConfig& config,
                          HostSdlPlacement placement, const SDL_DisplayMode* mode) {
    const uint32_t flags = device->opengl_window ? SDL_WINDOW_OPENGL : 0;
    if (!device->request) {
        SDL_Window* window = create(config, placement, mode, flags);
        if (!window) host_fatal(HOST_FAIL_CREATE_WINDOW);
        return window;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        device->request(&sdl_host.view, attempt);
        SDL_Window* window = create(config, placement, mode, flags);
        if (window) return window;
    }
    SDL_Window* plain = create(config, placement, mode, 0);
    if (!plain) host_fatal(HOST_FAIL_CREATE_WINDOW);
    SDL_DestroyWindow(plain);
    host_fatal(device->format_refused);
}

// Full screen as asked for: in the configured mode when the device sets one
// and the display has it, else over the desktop in its own mode, as Alt+Enter
// gives it (a device that takes the screen itself never changes the mode).
HostSdlPlacement choose_placement(const HostDevice* device, const HostConfig& config,
                                  SDL_DisplayMode* mode) {
    if (!config.fullscreen) return HOST_SDL_WINDOWED;
    if (!device->sets_display_mode) return HOST_SDL_DESKTOP;
    if (host_sdl_find_mode(config.width, config.height, config.bpp, mode)) return HOST_SDL_FULLSCREEN;
    host_log_fullscreen_failed(sdl_host.log);
    if (sdl_host.log) {
        SDL_Rect bounds = {0, 0, 0, 0};
        host_sdl_display_bounds(&bounds);
        fprintf(sdl_host.log, "No display mode of %dx%d at %d bits: full screen over the desktop's %dx%d\n",
                static_cast<int>(config.width), static_cast<int>(config.height),
                static_cast<int>(config.bpp), bounds.w, bounds.h);
    }
    return HOST_SDL_DESKTOP;
}

}  // namespace

void host_use_device(const HostDevice* device) {
    sdl_host.device = device;
}

void host_unpace_frames() {
    sdl_host.unpaced = true;
}

void host_start(int* width, int* height) {
    host_sdl_catch_signals();
    const HostDevice* device = sdl_host.device;
    host_sdl_find_config();
    const HostConfig config =
        host_sdl_read_config(device->reads_format_keys ? HOST_CONFIG_ALL : HOST_CONFIG_WINDOW_ONLY);
    // After the shared keys, which keep the Windows programs' order of reads.
    const bool vsync = host_sdl_read_vsync();
    // A log that cannot be created costs nothing but the log.
    if (config.log) sdl_host.log = host_sdl_open_log();
    host_log_config(sdl_host.log, &config);

    // A window without OpenGL is handed its frames as plain pixels. An
    // accelerated window surface would make SDL replace the window with an
    // OpenGL one on the first frame, after it was shown.
    if (!device->opengl_window) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // SDL's video stands where the window class is registered on Windows.
    char reason[256] = {};
    if (!host_sdl_init(reason, sizeof reason)) host_sdl_no_display(reason);
    // No audio device means a silent game, never a failed start.
    sound_sdl_open();

    SDL_DisplayMode mode = {};
    const HostSdlPlacement placement = choose_placement(device, config, &mode);
    const bool fullscreen = placement == HOST_SDL_FULLSCREEN;
    // The window's size, which Alt+Enter comes back to; a mode is its own size.
    HostConfig window = config;
    if (!fullscreen) host_sdl_clamp_size(&window.width, &window.height, sdl_host.log);
    sdl_host.fullscreen = fullscreen;
    sdl_host.desktop_fullscreen = false;
    sdl_host.config_width = window.width;
    sdl_host.config_height = window.height;
    SDL_ShowCursor(SDL_DISABLE);

    HostWindow& view = sdl_host.view;
    view = host_config_window(&window, fullscreen);
    view.log = sdl_host.log;
    view.fatal = host_fatal;

    sdl_host.window = create_window(device, window, placement, fullscreen ? &mode : nullptr);
    if (placement == HOST_SDL_DESKTOP) sdl_host.desktop_fullscreen = true;
    view.native = sdl_host.window;
    view.id = SDL_GetWindowID(sdl_host.window);
    view.vsync = vsync && !sdl_host.unpaced;
    view.refresh_hz = host_sdl_refresh_hz(sdl_host.window);
    device->attach(&view);
    host_sdl_show(sdl_host.window);

    const char* frame_log = SDL_getenv("KOOLL_FRAME_LOG");
    if (frame_log && *frame_log) {
        sdl_host.frame_log = fopen(frame_log, "a");
        sdl_host.frame_log_ms = SDL_GetTicks();
    }
    const char* key_log = SDL_getenv("KOOLL_KEY_LOG");
    if (key_log && *key_log) sdl_host.key_log = fopen(key_log, "a");

    // The size the picture is laid out for: the window's, the drawable's on a
    // HiDPI display, the device's own when it draws one size (its picture is
    // scaled into the window).
    int shown_width = window.width, shown_height = window.height;
    if (sdl_host.desktop_fullscreen) SDL_GetWindowSize(sdl_host.window, &shown_width, &shown_height);
    *width = shown_width;
    *height = shown_height;
    host_sdl_layout_size(shown_width, shown_height, width, height);
    if (sdl_host.log) {
        fclose(sdl_host.log);
        sdl_host.log = nullptr;
    }
    view.log = nullptr;
    host_sdl_enter_frame_loop();
}

void host_present() {
    sdl_host.device->present();
    if (!sdl_host.frame_log) return;
    sdl_host.frames += 1;
    const uint32_t now = SDL_GetTicks();
    if (now - sdl_host.frame_log_ms >= 1000) {
        fprintf(sdl_host.frame_log, "%u frames in %u ms (%d Hz display)\n", sdl_host.frames,
                now - sdl_host.frame_log_ms, sdl_host.view.refresh_hz);
        fflush(sdl_host.frame_log);
        sdl_host.frames = 0;
        sdl_host.frame_log_ms = now;
    }
}

void host_shutdown() {
    if (sdl_host.device->sets_display_mode) {
        if (sdl_host.fullscreen) {
            // Leaving full screen puts the desktop's mode back.
            SDL_SetWindowFullscreen(sdl_host.window, 0);
            SDL_ShowCursor(SDL_ENABLE);
        }
        sdl_host.device->detach();
    } else {
        sdl_host.device->detach();
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (sdl_host.window) SDL_DestroyWindow(sdl_host.window);
    if (sdl_host.frame_log) fclose(sdl_host.frame_log);
    sdl_host.frame_log = nullptr;
    if (sdl_host.key_log) fclose(sdl_host.key_log);
    sdl_host.key_log = nullptr;
    sound_sdl_close();
    SDL_Quit();
    host_sdl_end_by_signal();
}
