// The five embedded RIFF WAVE images, by sound slot (0 hit, 1..3 steps, 4 start).
#pragma once

#include <cstdint>

#include "host/host.h"

struct SoundAsset {
    const uint8_t* image;
    uint32_t size;
};

// One image for every sound slot of the host.
constexpr int SOUND_COUNT = HOST_SOUND_SLOTS;
extern const SoundAsset sound_assets[SOUND_COUNT];
