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

// Creates the start-up log at `path` (null when it cannot be created) and
// keeps the path, so that later lines such as a replay's verdict go to the
// same file: host_log_path() gives it, null while no log was written.
FILE* host_log_open(const char* path);
const char* host_log_path();
