// The web page's graphics device: a WebGL 1 context on the web host's canvas
// (host/device.h), with the WebGL flush made ready on it.
#pragma once

#include "host/device.h"

// HostWindow::native is the canvas as a CSS selector (a const char*).
extern const HostDevice webgl_device;

// What the page says when the browser gives no WebGL context.
extern const char* const WEBGL_MISSING;

// The browser has taken the context away and not given it back yet: there is
// nothing to draw on, so the program holds its frames.
bool webgl_device_lost();
