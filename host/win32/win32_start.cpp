// host_start, host_present and host_shutdown of host/host.h for both Windows
// programs: configuration, start-up log, display mode, window, then the
// program's device on it (host/device.h).

#include <windows.h>

#include <cstdint>
#include <cstdio>

#include "host/common/host_config.h"
#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/win32/win32_config.h"
#include "host/win32/win32_state.h"
#include "host/win32/win32_window.h"

static_assert(sizeof(DEVMODEA) == 156, "the display-mode record has the documented size");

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

void host_use_device(const HostDevice* device) {
    host_state.device = device;
}

void host_start(int* width, int* height) {
    const HostDevice* device = host_state.device;
    host_state.instance = GetModuleHandleA(NULL);
    const HostConfig config = host_config_read(
        &win32_config_source, device->reads_format_keys ? HOST_CONFIG_ALL : HOST_CONFIG_WINDOW_ONLY);

    // A log that cannot be created only means a start without one.
    if (config.log) {
        host_log = host_log_open(HOST_LOG_FILE);
    }
    host_log_config(host_log, &config);

    win32_register_class();

    // A device that takes the screen itself leaves the display mode alone.
    bool fullscreen = config.fullscreen;
    if (device->sets_display_mode && fullscreen && !set_display_mode(&config)) {
        host_log_fullscreen_failed(host_log);
        fullscreen = false;
    }
    host_state.fullscreen = fullscreen;

    ShowCursor(FALSE);
    win32_create_window(config.width, config.height, fullscreen);

    HostWindow& view = host_state.view;
    view = host_config_window(&config, fullscreen);
    view.native = host_state.window;
    view.id = reinterpret_cast<uintptr_t>(host_state.window);
    view.log = host_log;
    view.fatal = host_fatal;
    device->attach(&view);
    win32_show_window();

    // The configured size, not a measured one: the picture is laid out for it,
    // unless the device draws one size and scales it into the window.
    win32_layout_size(config.width, config.height, width, height);

    if (host_log) {
        fclose(host_log);
        host_log = nullptr;
    }
    view.log = nullptr;
}

void host_present() {
    host_state.device->present();
}

void host_shutdown() {
    if (host_state.device->sets_display_mode) {
        // The display mode goes back before the cursor shows and the device goes.
        if (host_state.fullscreen) {
            ChangeDisplaySettingsA(NULL, 0);
            ShowCursor(TRUE);
        }
        host_state.device->detach();
    } else {
        // The device closes first; the cursor comes back in both modes.
        host_state.device->detach();
        if (host_state.fullscreen) ChangeDisplaySettingsA(NULL, 0);
        ShowCursor(TRUE);
    }
    if (host_state.window) {
        DestroyWindow(host_state.window);
    }
    UnregisterClassA(HOST_WINDOW_CLASS, host_state.instance);
}
