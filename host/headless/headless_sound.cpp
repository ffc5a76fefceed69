// The headless host's sound bank of host/host.h: sound_register and
// sound_play, recorded instead of played.
#include <cstdlib>

#include "host/headless/headless_state.h"
#include "host/host.h"

// Registrations fill a slot of the shared `headless` record and count up, while plays raise a
// total and, if `keep_sounds` is set, append a record stamped with the current frame and tick. The
// accessors at the end read both back.
void sound_register(int slot, const void* image, unsigned size) {
    if (slot < 0 || slot >= HOST_SOUND_SLOTS) return;
    headless.slots[slot].image = image;
    headless.slots[slot].size = size;
    headless.slots[slot].registered += 1;
}

void sound_play(int slot) {
    headless.sound_total += 1;
    if (!headless.config.keep_sounds) return;
    // Full, or still unallocated: capacity goes 0, 256, 512 and so on. Growth may move the array,
    // so a pointer from headless_sounds can go stale here.
    if (headless.sound_count == headless.sound_capacity) {
        int32_t capacity = headless.sound_capacity ? headless.sound_capacity * 2 : 256;
        void* grown = std::realloc(headless.sounds, sizeof(HeadlessSound) * capacity);
        if (!grown) std::abort();
        headless.sounds = static_cast<HeadlessSound*>(grown);
        headless.sound_capacity = capacity;
    }
    // frame_count is already 1 during the first frame, hence the minus 1.
    headless.sounds[headless.sound_count++] = {headless.frame_count - 1, headless.now, slot};
}

const HeadlessSound* headless_sounds(int32_t* count) {
    *count = headless.sound_count;
    return headless.sounds;
}

int32_t headless_sound_total() {
    return headless.sound_total;
}

const HeadlessSoundSlot* headless_sound_slot(int32_t slot) {
    return slot >= 0 && slot < HOST_SOUND_SLOTS ? &headless.slots[slot] : nullptr;
}
