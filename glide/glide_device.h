// The Glide device of koollglide, on either host's window (host/device.h): the
// board opened on the window, swapped once a frame, shut down at the end.
#pragma once

#include "host/device.h"

extern const HostDevice glide_device;
