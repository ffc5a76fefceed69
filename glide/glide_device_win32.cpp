// host_start, host_present, host_shutdown and host_renderer_tag of host/host.h
// for koollglide.exe: the Windows window with a Glide 2 device opened on it.

#include <windows.h>

#include "glide/glide_device.h"
#include "host/common/host_config.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/win32/win32_config.h"
#include "host/win32/win32_state.h"
#include "host/win32/win32_window.h"
#include "softglide/glide.h"

const char* host_renderer_tag() {
    return HOST_TAG_GLIDE;
}

int host_start(int* width, int* height) {
    host_state.instance = GetModuleHandleA(NULL);
    const HostConfig config = host_config_read(&win32_config_source, HOST_CONFIG_WINDOW_ONLY);

    win32_register_class();
    // The device takes the screen itself: the display mode is never changed here.
    host_state.fullscreen = config.fullscreen;

    ShowCursor(FALSE);
    win32_create_window(config.width, config.height, config.fullscreen);
    glide_device_open(reinterpret_cast<FxU32>(host_state.window));
    win32_show_window();

    *width = config.width;
    *height = config.height;
    return 0;
}

void host_present() {
    glide_device_present();
}

int host_shutdown() {
    grGlideShutdown();
    if (host_state.fullscreen) ChangeDisplaySettingsA(NULL, 0);
    ShowCursor(TRUE);
    if (host_state.window) DestroyWindow(host_state.window);
    return UnregisterClassA(HOST_WINDOW_CLASS, host_state.instance);
}
