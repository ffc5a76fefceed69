// The SDL2 sound bank through SDL's disk audio driver: the file it writes holds
// exactly the samples the device was given, so it shows what a player hears.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/sounds.h"
#include "host/host.h"
#include "host/sdl/sdl_sound.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Cuts the bare samples out of a WAV image with the plain 44-byte header, whose data length is
// stored at offset 40, low byte first. Bytes 0x10, 0x27, 0x00 give 0x2710, so 10000 samples from
// offset 44. The fourth length byte is not read, which limits this helper to data under 16 MiB.
Bytes samples_of(int slot) {
    const uint8_t* image = sound_assets[slot].image;
    uint32_t bytes = uint32_t(image[40]) | uint32_t(image[41]) << 8 | uint32_t(image[42]) << 16;
    return Bytes(image + 44, image + 44 + bytes);
}

// Where `part` first occurs in `all`, or -1.
long find(const Bytes& all, const uint8_t* part, size_t count) {
    auto at = std::search(all.begin(), all.end(), part, part + count);
    return at == all.end() ? -1 : long(at - all.begin());
}

// Unsigned 8-bit audio rests at 128, not 0. The range excludes `to`, and an empty range counts as
// silent, which covers sounds that follow each other directly.
bool silent(const Bytes& all, size_t from, size_t to) {
    return std::all_of(all.begin() + from, all.begin() + to, [](uint8_t b) { return b == 128; });
}

// Every test gets a freshly filled bank and its own output file. Tests open the device themselves,
// and the file is read back only after the device has been closed.
class SdlSound : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from writing to the same file.
        path_ = testing::TempDir() + "kooll_sound_" + std::to_string(getpid()) + ".raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        // The broken-image test leaves slot 2 empty, so all slots are registered again each time.
        for (int slot = 0; slot < SOUND_COUNT; ++slot)
            sound_register(slot, sound_assets[slot].image, sound_assets[slot].size);
    }
    void TearDown() override {
        sound_sdl_close();
        remove(path_.c_str());
    }
    static void wait_until_quiet() {
        // Gives up after 1000 waits of 20 ms, about 20 seconds, so a sound that never ends fails
        // the test instead of hanging it.
        for (int i = 0; i < 1000 && sound_sdl_playing(); ++i) SDL_Delay(20);
        ASSERT_FALSE(sound_sdl_playing());
    }
    // Closes the device, which writes out everything it was given.
    Bytes written() {
        sound_sdl_close();
        Bytes all;
        // If no file was written the result is empty, and the searches in the tests then report
        // -1.
        if (FILE* f = fopen(path_.c_str(), "rb")) {
            int c;
            while ((c = fgetc(f)) != EOF) all.push_back(uint8_t(c));
            fclose(f);
        }
        return all;
    }
    std::string path_;
};

TEST_F(SdlSound, EverySoundReachesTheDeviceWholeAndAlone) {
    ASSERT_TRUE(sound_sdl_open());
    const int order[] = {4, 1, 2, 3, 0};  // the swell, the three steps, a hit
    for (int slot : order) {
        sound_play(slot);
        // Starting the next sound would cut this one off, so each has to run out first.
        wait_until_quiet();
    }
    Bytes all = written();
    size_t end = 0;
    for (int slot : order) {
        SCOPED_TRACE(slot);
        Bytes want = samples_of(slot);
        // Searching only behind the previous sound checks the order too, and keeps an earlier
        // match from being counted twice.
        Bytes rest(all.begin() + end, all.end());
        long at = find(rest, want.data(), want.size());
        ASSERT_GE(at, 0);
        // Only silence between sounds: no header, pad byte or stale samples.
        EXPECT_TRUE(silent(all, end, end + at));
        // `at` counts from the old end: with end 100, a sound found at 30 and 500 samples long,
        // the next search starts at 630.
        end += at + want.size();
    }
    EXPECT_TRUE(silent(all, end, all.size()));
}

TEST_F(SdlSound, ANewSoundCutsOffTheOneStillPlaying) {
    ASSERT_TRUE(sound_sdl_open());
    sound_play(4);
    SDL_Delay(300);
    ASSERT_TRUE(sound_sdl_playing());
    sound_play(1);
    wait_until_quiet();
    Bytes all = written();

    Bytes swell = samples_of(4), step = samples_of(1);
    // The swell is cut short, so only its first 500 samples can be searched for.
    long start = find(all, swell.data(), 500);
    long cut = find(all, step.data(), step.size());
    ASSERT_GE(start, 0);
    ASSERT_GT(cut, start + 500);
    // The swell up to the cut, then at once the whole step from its beginning.
    size_t heard = size_t(cut - start);
    EXPECT_LT(heard, swell.size());
    // Every sample from the start up to the cut must belong to the swell, so no gap is allowed
    // between the two sounds.
    EXPECT_TRUE(std::equal(all.begin() + start, all.begin() + cut, swell.begin()));
    EXPECT_TRUE(silent(all, 0, start));
    EXPECT_TRUE(silent(all, cut + step.size(), all.size()));
}

TEST_F(SdlSound, AnEmptySlotOrABrokenImageOnlyStopsTheSound) {
    const SoundAsset& good = sound_assets[4];
    // Copies the good image and overwrites n bytes at one offset. The length is passed along
    // because some patches contain zero bytes, where a string length would stop.
    auto patched = [&](size_t at, const char* bytes, size_t n) {
        Bytes image(good.image, good.image + good.size);
        std::copy(bytes, bytes + n, image.begin() + long(at));
        return image;
    };
    // A well-formed image with an extra chunk before its samples plays.
    Bytes with_list(good.image, good.image + 36);
    // The chunk says 3 bytes but takes up 4, since RIFF pads chunks to an even length. A reader
    // that steps by 3 would miss the data chunk behind it.
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    with_list.insert(with_list.end(), list, list + sizeof list);
    with_list.insert(with_list.end(), good.image + 36, good.image + good.size);
    // The RIFF length counts everything after its own first 8 bytes.
    uint32_t riff = uint32_t(with_list.size() - 8);
    memcpy(with_list.data() + 4, &riff, 4);

    struct Case {
        const char* what;
        Bytes image;
        uint32_t size;
        bool plays;
    };
    const Case cases[] = {
        {"well formed", Bytes(good.image, good.image + good.size), good.size, true},
        {"extra chunk", with_list, uint32_t(with_list.size()), true},
        {"shorter than a header", Bytes(good.image, good.image + 8), 8, false},
        {"not RIFF", patched(0, "RIFX", 4), good.size, false},
        {"not WAVE", patched(8, "AVI ", 4), good.size, false},
        {"data past the stored size", Bytes(good.image, good.image + 2000), 2000, false},
        {"data past the RIFF length", patched(4, "\x00\x04\x00\x00", 4), good.size, false},
        {"huge data length", patched(40, "\xf0\xff\xff\xff", 4), good.size, false},
        {"chunk length that wraps", patched(16, "\xff\xff\xff\xff", 4), good.size, false},
        {"16-bit samples", patched(34, "\x10\x00", 2), good.size, false},
        {"no fmt chunk", patched(12, "junk", 4), good.size, false},
        {"no data chunk", patched(36, "date", 4), good.size, false},
    };
    ASSERT_TRUE(sound_sdl_open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sound_play(0);
        // With a sound surely running, a false result below means that the bad image stopped it,
        // not that nothing had been playing.
        ASSERT_TRUE(sound_sdl_playing());
        sound_register(2, c.image.data(), c.size);
        sound_play(2);
        EXPECT_EQ(sound_sdl_playing(), c.plays);
    }
    sound_play(0);
    sound_register(2, nullptr, 0);
    sound_play(2);
    EXPECT_FALSE(sound_sdl_playing());
}

TEST_F(SdlSound, NoAudioDeviceMeansASilentGame) {
    // Replaces the driver chosen in SetUp; the next test's SetUp puts the disk driver back.
    setenv("SDL_AUDIODRIVER", "nonexistent", 1);
    EXPECT_FALSE(sound_sdl_open());
    sound_play(4);
    sound_play(0);
    EXPECT_FALSE(sound_sdl_playing());
    // Without an explicit open, the first cue tries the device itself.
    sound_sdl_close();
    sound_play(1);
    EXPECT_FALSE(sound_sdl_playing());
}

}  // namespace
