// The OpenGL device of koollwgl.exe: a WGL context on the host's window
// (host/device.h).
#pragma once

#include "host/device.h"

extern const HostDevice wgl_device;
