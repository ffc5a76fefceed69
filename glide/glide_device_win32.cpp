// host_start, host_present, host_shutdown and host_renderer_tag of host/host.h
// for koollglide.exe: the Windows window with a Glide 2 device opened on it.

#include <windows.h>

#include "glide/glide_fail.h"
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

// The board always runs 640 x 480 at 60 Hz, double-buffered, upper-left origin;
// the configured size only sets how the picture is laid out.
static void glide_open(HWND window) {
    grGlideInit();
    GrHwConfiguration hardware = {};
    if (!grSstQueryHardware(&hardware)) backend_glide_fail("grQuery failed!");
    grSstSelect(0);
    if (!grSstWinOpen(reinterpret_cast<FxU32>(window), GR_RESOLUTION_640x480, GR_REFRESH_60Hz,
                      GR_COLORFORMAT_ABGR, GR_ORIGIN_UPPER_LEFT, 2, 0))
        backend_glide_fail("grOpen failed!");
}

int host_start(int* width, int* height) {
    host_state.instance = GetModuleHandleA(NULL);
    const HostConfig config = host_config_read(&win32_config_source, HOST_CONFIG_WINDOW_ONLY);

    win32_register_class();
    // The device takes the screen itself: the display mode is never changed here.
    host_state.fullscreen = config.fullscreen;

    ShowCursor(FALSE);
    win32_create_window(config.width, config.height, config.fullscreen);
    glide_open(host_state.window);
    win32_show_window();

    *width = config.width;
    *height = config.height;
    return 0;
}

void host_present() {
    // Busy on purpose: the swap itself waits for the retrace.
    while (grBufferNumPending() != 0) {
    }
    grBufferSwap(1);
}

int host_shutdown() {
    grGlideShutdown();
    if (host_state.fullscreen) ChangeDisplaySettingsA(NULL, 0);
    ShowCursor(TRUE);
    if (host_state.window) DestroyWindow(host_state.window);
    return UnregisterClassA(HOST_WINDOW_CLASS, host_state.instance);
}
