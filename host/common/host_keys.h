// The key mapping both hosts share: Windows virtual-key codes to game slots.
// The SDL host translates its key codes to these first.
#pragma once

struct HostCallbacks;

constexpr unsigned HOST_VK_ESCAPE = 27;
constexpr unsigned HOST_VK_SPACE = 32;
constexpr unsigned HOST_VK_UP = 38;
constexpr unsigned HOST_VK_DOWN = 40;
constexpr unsigned HOST_VK_Q = 81;

// Calls the slot of the key in the table, if it has one; true when one was called.
bool host_key_press(const HostCallbacks* callbacks, unsigned virtual_key);
