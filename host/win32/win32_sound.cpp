// The sound bank of host/host.h on the Windows multimedia player.

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

#include "host/host.h"

struct SoundSlot {
    const void* image;
    uint32_t size;   // kept for the record; the player reads the length from the RIFF header
};

static SoundSlot sound_bank[HOST_SOUND_SLOTS];

static bool slot_valid(int slot) {
    return slot >= 0 && slot < HOST_SOUND_SLOTS;
}

void sound_register(int slot, const void* image, unsigned size) {
    if (!slot_valid(slot)) {
        return;
    }
    sound_bank[slot].image = image;
    sound_bank[slot].size = size;
}

void sound_play(int slot) {
    if (!slot_valid(slot)) {
        return;
    }
    // One sound per process: starting this one cuts off the one still playing,
    // and a slot never registered only stops it.
    PlaySoundA(static_cast<LPCSTR>(sound_bank[slot].image), NULL, SND_MEMORY | SND_ASYNC);
}
