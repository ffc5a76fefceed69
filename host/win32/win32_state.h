// The Windows host's process-wide record, the start-up log and the fatal
// start-up path; internal to host/win32.
#pragma once

#include <windows.h>

#include <cstdio>

#include "host/device.h"

// Zero at start; filled by host_start and undone by host_shutdown.
struct HostState {
    HINSTANCE instance;
    HWND window;
    bool fullscreen;            // as configured, cleared when the display mode was refused
    const HostDevice* device;   // the program's, from host_use_device
    HostWindow view;            // the window as the device sees it
    bool unpaced;               // from host_unpace_frames
};

extern HostState host_state;

// The start-up log: open only inside the OpenGL program's host_start, when asked for.
extern FILE* host_log;

// Warning box "Error" with the text, then the log line while the log is open,
// then exit status 1 through the normal process exit.
[[noreturn]] void host_fatal(const char* text);
