// The Windows host's process-wide record, the start-up log and the fatal
// start-up path; shared by both Windows programs and their back-ends.
#pragma once

#include <windows.h>

#include <cstdio>

// Zero at start; filled by host_start and used by the back-end's present and shutdown.
struct HostState {
    HINSTANCE instance;
    HWND window;
    HDC dc;              // OpenGL program only
    HGLRC gl_context;    // OpenGL program only
    bool fullscreen;     // as configured, cleared when the display mode was refused
};

extern HostState host_state;

// The start-up log: open only inside the OpenGL program's host_start, when asked for.
extern FILE* host_log;

// Warning box "Error" with the text, then the log line while the log is open,
// then exit status 1 through the normal process exit.
[[noreturn]] void host_fatal(const char* text);
