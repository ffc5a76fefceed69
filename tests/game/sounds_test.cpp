// The embedded sound images: made from their recipes, readable as WAV files,
// and of the character the game wants from each slot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "assets/sounds.h"
#include "assets/sounds/sound_recipe.h"

namespace {

// Reads the embedded sound images the way a player would and measures their samples. A small WAV
// parser, built on little-endian readers, checks the layout and hands out the sample block, and
// slot_samples wraps it as a span for the loudness and frequency measurements. All spans point
// into the embedded images and own nothing. An image that fails to parse gives a span of count 0,
// which is why several tests assert a count above 0 before indexing.
uint32_t u16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }

// What a WAV reader takes from an image: the format fields and the samples.
struct Wav {
    bool ok = false;
    uint32_t format = 0, channels = 0, rate = 0, byte_rate = 0, align = 0, bits = 0;
    const uint8_t* data = nullptr;
    uint32_t data_bytes = 0;
};

// ok stays false on each early return and is set only when both chunks were found and the chunks
// fill the image exactly.
Wav read_wav(const uint8_t* image, uint32_t size) {
    Wav w;
    if (size < 12 || memcmp(image, "RIFF", 4) != 0 || memcmp(image + 8, "WAVE", 4) != 0) return w;
    // The size field of a RIFF file leaves out its own first 8 bytes.
    if (u32(image + 4) != size - 8) return w;
    bool have_fmt = false;
    // Kept in 64 bits so that a huge chunk length cannot wrap the bounds check below.
    uint64_t at = 12;
    while (at + 8 <= size) {
        const uint8_t* chunk = image + at;
        uint32_t bytes = u32(chunk + 4);
        if (at + 8 + bytes > size) return w;
        if (memcmp(chunk, "fmt ", 4) == 0 && bytes == 16) {
            w.format = u16(chunk + 8);
            w.channels = u16(chunk + 10);
            w.rate = u32(chunk + 12);
            w.byte_rate = u32(chunk + 16);
            w.align = u16(chunk + 20);
            w.bits = u16(chunk + 22);
            have_fmt = true;
        } else if (memcmp(chunk, "data", 4) == 0) {
            w.data = chunk + 8;
            w.data_bytes = bytes;
        }
        // Chunks of odd length are followed by a pad byte their length does not count: 44 + 3905 +
        // 1 gives the 3950 bytes of slot 0.
        at += 8 + uint64_t(bytes) + (bytes & 1);
    }
    w.ok = have_fmt && w.data && at == size;
    return w;
}

struct Span {
    const uint8_t* bytes;
    uint32_t count;
};

Span slot_samples(int slot) {
    Wav w = read_wav(sound_assets[slot].image, sound_assets[slot].size);
    return {w.data, w.ok ? w.data_bytes : 0};
}

Span window(Span s, double from_ms, double to_ms) {
    // 22.05 samples make a millisecond. Ends past the data are clamped: 2612 ms would be sample
    // 57594, but slot 4 stops at 57586.
    uint32_t a = uint32_t(from_ms * 22.05), b = uint32_t(to_ms * 22.05);
    if (b > s.count) b = s.count;
    if (a > b) a = b;
    return {s.bytes + a, b - a};
}

double rms(Span s) {
    double sum = 0;
    // 128 is silence in unsigned 8-bit samples, so it is subtracted before squaring.
    for (uint32_t i = 0; i < s.count; ++i) sum += (s.bytes[i] - 128.0) * (s.bytes[i] - 128.0);
    return s.count ? std::sqrt(sum / s.count) : 0;
}

int peak(Span s) {
    int p = 0;
    for (uint32_t i = 0; i < s.count; ++i) p = std::max(p, std::abs(s.bytes[i] - 128));
    return p;
}

// The strongest frequency from 20 Hz to 2 kHz, by a coarse DFT in 5 Hz steps.
int dominant_hz(Span s) {
    int best_hz = 0;
    // Below any possible power, so the first frequency is always taken; an empty span therefore
    // yields 20.
    double best = -1;
    for (int hz = 20; hz <= 2000; hz += 5) {
        double re = 0, im = 0, w = 2 * M_PI * hz / 22050.0;
        for (uint32_t i = 0; i < s.count; ++i) {
            re += (s.bytes[i] - 128.0) * std::cos(w * i);
            im += (s.bytes[i] - 128.0) * std::sin(w * i);
        }
        if (re * re + im * im > best) {
            best = re * re + im * im;
            best_hz = hz;
        }
    }
    return best_hz;
}

TEST(Sounds, EmbeddedBytesAreTheRecipesOutput) {
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        uint32_t size = sound_gen_image_size(sound_recipes[slot]);
        // Must hold before the comparison below, which reads this many bytes from both blocks.
        ASSERT_EQ(sound_assets[slot].size, size);
        uint8_t* made = static_cast<uint8_t*>(malloc(size));
        sound_gen_image(sound_recipes[slot], made);
        EXPECT_EQ(memcmp(made, sound_assets[slot].image, size), 0);
        free(made);
    }
}

TEST(Sounds, EachImageReadsAsPcmMono22050Unsigned8) {
    struct Expect {
        uint32_t image, data, ms;
    };
    const Expect expect[SOUND_COUNT] = {
        {3950, 3905, 177}, {3904, 3859, 175}, {2500, 2455, 111}, {1850, 1805, 82}, {57630, 57586, 2612},
    };
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        const SoundAsset& a = sound_assets[slot];
        ASSERT_EQ(a.size, expect[slot].image);
        Wav w = read_wav(a.image, a.size);
        ASSERT_TRUE(w.ok);
        EXPECT_EQ(w.format, 1u);
        EXPECT_EQ(w.channels, 1u);
        EXPECT_EQ(w.rate, 22050u);
        EXPECT_EQ(w.byte_rate, 22050u);
        EXPECT_EQ(w.align, 1u);
        EXPECT_EQ(w.bits, 8u);
        EXPECT_EQ(w.data_bytes, expect[slot].data);
        // 12 bytes of RIFF header, 8 + 16 of the format chunk and 8 of the data chunk's header.
        EXPECT_EQ(w.data - a.image, 44);
        if (w.data_bytes & 1) {
            EXPECT_EQ(a.image[a.size - 1], 0);
        }
        // Slot 4 has 57586 samples, or 2611.6 ms, which is within the one millisecond allowed
        // around 2612.
        EXPECT_NEAR(w.data_bytes * 1000.0 / w.rate, expect[slot].ms, 1.0);
    }
}

TEST(Sounds, HitIsLoudestAndEverySoundStartsAndEndsInSilence) {
    Span hit = slot_samples(0);
    ASSERT_GT(hit.count, 0u);
    for (int slot = 0; slot < SOUND_COUNT; ++slot) {
        SCOPED_TRACE(slot);
        Span s = slot_samples(slot);
        ASSERT_GT(s.count, 0u);
        // Slot 0 is the hit itself and cannot be louder than itself.
        if (slot != 0) {
            EXPECT_GT(peak(hit), peak(s));
            EXPECT_GT(rms(hit), rms(s));
        }
        EXPECT_GT(rms(s), 10.0);  // audible
        EXPECT_EQ(s.bytes[0], 128);
        EXPECT_EQ(s.bytes[s.count - 1], 128);
        // The last 5 ms fade into silence, so a cut-off leaves no click.
        Span tail = window(s, s.count / 22.05 - 5, s.count / 22.05);
        // Sample values from 126 to 130 pass.
        EXPECT_LE(peak(tail), 2);
    }
}

TEST(Sounds, StepsAreLowThumpsAndABrighterTick) {
    EXPECT_LT(dominant_hz(slot_samples(1)), 200);
    EXPECT_LT(dominant_hz(slot_samples(2)), 200);
    EXPECT_GT(dominant_hz(slot_samples(3)), 600);
}

TEST(Sounds, StartSwellFallsFrom550To50HzGrowingThenFades) {
    Span s = slot_samples(4);
    ASSERT_GT(s.count, 0u);
    // The search moves in 5 Hz steps, so the tolerance accepts 520 to 580 Hz.
    EXPECT_NEAR(dominant_hz(window(s, 0, 200)), 550, 30);
    EXPECT_NEAR(dominant_hz(window(s, 1900, 2100)), 50, 10);
    EXPECT_GT(rms(window(s, 1800, 2000)), 3 * rms(window(s, 0, 200)));
    // The last 112 ms must have dropped below a quarter of the level reached around 1.9 s.
    EXPECT_LT(rms(window(s, 2500, 2612)), rms(window(s, 1800, 2000)) / 4);
}

}  // namespace
