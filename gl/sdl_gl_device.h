// The OpenGL device of the Linux koollwgl: an SDL GL context on the host's
// SDL window (host/device.h).
#pragma once

#include "host/device.h"

extern const HostDevice sdl_gl_device;
