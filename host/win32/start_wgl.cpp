// host_start and host_renderer_tag of host/host.h for the OpenGL program:
// configuration, start-up log, display mode, window, then the WGL context.

#include <windows.h>

#include <cstdio>

#include "gl/wgl_context.h"
#include "host/common/host_config.h"
#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/win32/win32_config.h"
#include "host/win32/win32_state.h"
#include "host/win32/win32_window.h"

static_assert(sizeof(DEVMODEA) == 156, "the display-mode record has the documented size");

const char* host_renderer_tag() {
    return HOST_TAG_NATIVE_GL;
}

static bool set_display_mode(const HostConfig* config) {
    DEVMODEA mode = {};
    mode.dmSize = sizeof(mode);
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    // Negative values from the file become huge words, which the system refuses.
    mode.dmBitsPerPel = static_cast<DWORD>(config->bpp);
    mode.dmPelsWidth = static_cast<DWORD>(config->width);
    mode.dmPelsHeight = static_cast<DWORD>(config->height);
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

int host_start(int* width, int* height) {
    host_state.instance = GetModuleHandleA(NULL);
    const HostConfig config = host_config_read(&win32_config_source, HOST_CONFIG_ALL);

    // A log that cannot be created only means a start without one.
    if (config.log) {
        host_log = fopen(HOST_LOG_FILE, "w");
    }
    host_log_config(host_log, &config);

    win32_register_class();

    bool fullscreen = config.fullscreen;
    if (fullscreen && !set_display_mode(&config)) {
        host_log_fullscreen_failed(host_log);
        fullscreen = false;
    }
    host_state.fullscreen = fullscreen;

    ShowCursor(FALSE);
    win32_create_window(config.width, config.height, fullscreen);
    wgl_attach(&config);
    win32_show_window();

    // The configured size, not a measured one: the picture is laid out for it.
    *width = config.width;
    *height = config.height;

    if (host_log) {
        fclose(host_log);
        host_log = nullptr;
    }
    return 0;
}
