// The OpenGL context of the Linux koollwgl on its SDL window: the request made
// before the window exists, the context and its log lines after.
#pragma once

#include <cstdio>

#include "host/common/host_config.h"

// Asks for a double-buffered compatibility context with colour, depth and
// stencil sizes from bpp, depth and stencil (each its low 8 bits). Before the window.
void host_sdl_gl_request(const HostConfig* config);

// The loosest request, for when no visual meets the configured one: like a
// chosen pixel format, whatever the system has is taken and logged.
void host_sdl_gl_request_any();

// Creates the context on sdl_host.window and makes it current; logs the
// attributes obtained, the context strings and the six bit counts. Failures
// end through host_fatal.
void host_sdl_gl_attach(FILE* log);
