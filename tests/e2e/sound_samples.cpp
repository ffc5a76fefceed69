// Writes the samples (the data chunk) of one embedded sound image to standard
// output, so that the end-to-end test can look for them in what the program's
// audio device was given.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/sounds.h"

namespace {
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s SLOT\n", argv[0]);
        return 2;
    }
    const int slot = atoi(argv[1]);
    if (slot < 0 || slot >= SOUND_COUNT) return 2;
    const SoundAsset& sound = sound_assets[slot];
    // The chunks after the 12-byte RIFF header, each padded to an even length.
    uint32_t at = 12;
    while (at <= sound.size && sound.size - at >= 8) {
        const uint32_t length = le32(sound.image + at + 4);
        if (length > sound.size - at - 8) return 1;
        if (memcmp(sound.image + at, "data", 4) == 0) {
            return fwrite(sound.image + at + 8, 1, length, stdout) == length ? 0 : 1;
        }
        at += 8 + length + (length & 1);
    }
    return 1;
}
