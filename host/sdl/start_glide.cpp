// host_start, host_present, host_shutdown and host_renderer_tag of host/host.h
// for the Linux koollglide: the SDL window with a Glide 2 device opened on it.
#include "glide/glide_device.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_sound.h"
#include "softglide/glide.h"

const char* host_renderer_tag() {
    return HOST_TAG_GLIDE;
}

int host_start(int* width, int* height) {
    const HostConfig config = host_sdl_read_config(HOST_CONFIG_WINDOW_ONLY);
    // The device's frames go to the window as plain pixels. An accelerated
    // window surface would make SDL replace the window with an OpenGL one on
    // the first frame, after it was shown.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!host_sdl_init()) host_fatal(HOST_FAIL_REGISTER_CLASS);
    // No audio device means a silent game, never a failed start.
    sound_sdl_open();
    // The device takes the screen itself: the display mode is never changed here.
    sdl_host.fullscreen = config.fullscreen;

    SDL_ShowCursor(SDL_DISABLE);
    sdl_host.window = host_sdl_create_window(config.width, config.height,
                                             config.fullscreen ? HOST_SDL_POPUP : HOST_SDL_WINDOWED,
                                             nullptr, 0);
    if (!sdl_host.window) host_fatal(HOST_FAIL_CREATE_WINDOW);
    // The device is handed the SDL window by its id.
    glide_device_open(static_cast<FxU32>(SDL_GetWindowID(sdl_host.window)));
    host_sdl_show(sdl_host.window);

    *width = config.width;
    *height = config.height;
    return 0;
}

void host_present() {
    glide_device_present();
}

int host_shutdown() {
    grGlideShutdown();
    SDL_ShowCursor(SDL_ENABLE);
    if (sdl_host.window) SDL_DestroyWindow(sdl_host.window);
    sound_sdl_close();
    SDL_Quit();
    return 1;
}
