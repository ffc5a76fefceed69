// The key mapping both hosts share: Windows virtual-key codes to game slots.
// The SDL host translates its key codes to these first.
#pragma once

struct HostCallbacks;

constexpr unsigned HOST_VK_ESCAPE = 27;
constexpr unsigned HOST_VK_SPACE = 32;
constexpr unsigned HOST_VK_UP = 38;
constexpr unsigned HOST_VK_DOWN = 40;
constexpr unsigned HOST_VK_Q = 81;

enum HostKeySlot {
    HOST_SLOT_NONE,   // not a game key: swallowed
    HOST_SLOT_QUIT,
    HOST_SLOT_START,
    HOST_SLOT_UP,
    HOST_SLOT_DOWN,
};

// The slot a virtual key triggers.
HostKeySlot host_key_slot(unsigned virtual_key);

// Calls the slot of the key in the table, if it has one; true when one was called.
bool host_key_press(const HostCallbacks* callbacks, unsigned virtual_key);
