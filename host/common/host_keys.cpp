// The shared key mapping of host_keys.h.

#include "host/common/host_keys.h"

#include "host/host.h"

// Turns a virtual-key code into a slot, then calls that slot's entry in the callback table,
// keeping nothing between calls.
enum HostKeySlot {
    HOST_SLOT_NONE,   // not a game key: swallowed
    HOST_SLOT_QUIT,
    HOST_SLOT_START,
    HOST_SLOT_UP,
    HOST_SLOT_DOWN,
};

// The slot a virtual key triggers.
static HostKeySlot host_key_slot(unsigned virtual_key) {
    switch (virtual_key) {
    // Two codes share this slot: 27 and 81 both end in on_quit.
    case HOST_VK_ESCAPE:
    case HOST_VK_Q:
        return HOST_SLOT_QUIT;
    case HOST_VK_SPACE:
        return HOST_SLOT_START;
    case HOST_VK_UP:
        return HOST_SLOT_UP;
    case HOST_VK_DOWN:
        return HOST_SLOT_DOWN;
    default:
        return HOST_SLOT_NONE;
    }
}

bool host_key_press(const HostCallbacks* callbacks, unsigned virtual_key) {
    // The table and the entry called must be non-null; for a key without a slot, such as 65, the
    // table is not touched.
    switch (host_key_slot(virtual_key)) {
    case HOST_SLOT_QUIT:
        callbacks->on_quit();
        return true;
    case HOST_SLOT_START:
        callbacks->on_start();
        return true;
    case HOST_SLOT_UP:
        callbacks->on_up();
        return true;
    case HOST_SLOT_DOWN:
        callbacks->on_down();
        return true;
    case HOST_SLOT_NONE:
        break;
    }
    return false;
}
