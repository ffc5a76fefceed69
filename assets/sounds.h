// The five embedded RIFF WAVE images, by sound slot (0 hit, 1..3 steps, 4 start).
#pragma once

#include <cstdint>

struct SoundAsset {
    const uint8_t* image;
    uint32_t size;
};

constexpr int SOUND_COUNT = 5;
extern const SoundAsset sound_assets[SOUND_COUNT];
