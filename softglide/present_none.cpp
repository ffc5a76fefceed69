// The off-screen presenter (window handle 0): frames stay in the device's
// buffers, where grLfbReadRegion finds them.
#include "softglide/gr_device.h"

namespace {
bool open_none(FxU32) {
    return true;
}
void show_none(const uint16_t*) {}
void close_none() {}
}  // namespace

const GrPresenter gr_present_none = {open_none, show_none, close_none};
