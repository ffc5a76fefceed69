// The host's lines of the OpenGL program's start-up log, in their exact text
// (the context's own lines are the OpenGL device's). Each writer does nothing
// while the log is closed (a null stream).
#pragma once

#include <cstdio>

struct HostConfig;

// The three configuration lines, with the full-screen flag as configured.
void host_log_config(FILE* log, const HostConfig* config);
void host_log_fullscreen_failed(FILE* log);
void host_log_fatal(FILE* log, const char* text);

// Whether this process wrote a start-up log (host_log_config with a stream):
// later lines such as a replay's verdict are appended to the same file.
bool host_log_written();
