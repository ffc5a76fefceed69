// The OpenGL program's WGL context on the game window: attach, present, shutdown.
#pragma once

struct HostConfig;

// Device context, pixel format from bpp/depth/stencil, current OpenGL context,
// and their start-up log lines. Runs inside host_start once the window exists;
// every failure is fatal.
void wgl_attach(const HostConfig* config);
