// The sound images' format as the hosts that play samples themselves read it:
// RIFF WAVE, PCM, mono, 8-bit, 22050 Hz.
#pragma once

#include <cstdint>

constexpr uint32_t HOST_WAVE_RATE = 22050;
constexpr uint8_t HOST_WAVE_SILENCE = 128;   // unsigned 8-bit samples

// Finds the samples of an image in that format. Every chunk must lie inside
// both the RIFF length and the stored size; anything else is not a sound we
// can play (false).
bool host_wave_samples(const uint8_t* image, uint32_t size, const uint8_t** data, uint32_t* bytes);
