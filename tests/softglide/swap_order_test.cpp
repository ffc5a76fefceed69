// The swap's order of showing and waiting, on a clock of the test's own: a key
// that arrives while the board waits for its 60 Hz tick must show in the very
// next frame handed to the window. The device's sources are built into this
// test with a fake clock and a window presenter that records what it is handed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <vector>

#include "softglide/gr_device.h"

namespace {

constexpr uint64_t PERIOD_NS = 1000000000u / 60;
constexpr uint64_t COMPOSE_NS = 3000000;  // a frame's drawing, 3 ms

struct FakeClock {
    uint64_t now;
    uint64_t key_at;     // when the key arrives; 0 for none pending
    bool key_queued;     // arrived, not yet read by the program's pump
};
FakeClock fake;

struct Shown {
    uint64_t at;
    uint16_t pixel;  // the picture's first pixel: whether the frame saw the key
};
std::vector<Shown> shown;

// Time passes: a key due by then arrives into the program's queue.
void advance_to(uint64_t when) {
    if (when > fake.now) fake.now = when;
    if (fake.key_at != 0 && fake.key_at <= fake.now) {
        fake.key_queued = true;
        fake.key_at = 0;
    }
}

bool record_open(FxU32) {
    return true;
}
void record_show(const uint16_t* pixels) {
    shown.push_back({fake.now, pixels[0]});
}
void record_close() {}

constexpr uint16_t KEY_SEEN = 0xFFFF;

// The device's ticks: 60 a second from the moment it was opened.
uint64_t tick_at(uint64_t tick) {
    return gr_device.epoch_ns + tick * 1000000000u / 60;
}
uint64_t since_tick(uint64_t t) {
    return t - tick_at((t - gr_device.epoch_ns) * 60 / 1000000000u);
}

// One frame in the order of the game's loop: ticks, pump, compose, flush, present.
void frame(bool* key_seen) {
    if (fake.key_queued) *key_seen = true;  // the pump
    fake.key_queued = false;
    // White where the key was seen: 0xFFFF packs and dithers to itself, as black does.
    grBufferClear(*key_seen ? 0xFFFFFFu : 0u, 0, 0);
    advance_to(fake.now + COMPOSE_NS);
    grBufferSwap(1);
}

class SwapOrder : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("SOFTGLIDE_NO_VSYNC");
        unsetenv("SOFTGLIDE_SWAP_LOG");
        fake = {1000000000u, 0, false};
        shown.clear();
        grGlideInit();
        grSstSelect(0);
        ASSERT_TRUE(grSstWinOpen(1, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                                 GR_ORIGIN_UPPER_LEFT, 2, 0));
    }
    void TearDown() override { grGlideShutdown(); }
};

}  // namespace

uint64_t gr_clock_ns() {
    return fake.now;
}
void gr_sleep_until_ns(uint64_t when) {
    advance_to(when);
}
void gr_clock_begin() {}
void gr_clock_end() {}

const GrPresenter gr_present_window = {record_open, record_show, record_close};

// Keys at several moments of the swap's wait: just after it began, in the
// middle, just before the tick.
TEST_F(SwapOrder, KeyDuringTheWaitShowsInTheNextFrameHandedOver) {
    for (uint64_t into_wait : {uint64_t{1}, (PERIOD_NS - COMPOSE_NS) / 2, PERIOD_NS - COMPOSE_NS - 1}) {
        SCOPED_TRACE(into_wait);
        bool key_seen = false;
        fake.key_queued = false;
        for (int i = 0; i < 3; ++i) frame(&key_seen);
        // This frame starts on a tick; the key arrives once it is drawn and its swap waits.
        const uint64_t key_at = fake.now + COMPOSE_NS + into_wait;
        fake.key_at = key_at;
        shown.clear();
        for (int i = 0; i < 3; ++i) frame(&key_seen);
        size_t next = 0;
        while (next < shown.size() && shown[next].at < key_at) ++next;
        ASSERT_LT(next, shown.size());
        EXPECT_EQ(shown[next].pixel, KEY_SEEN) << "the first frame handed over after the key does not show it";
        // Handed over as soon as it was drawn: one frame's drawing after its tick.
        EXPECT_EQ(since_tick(shown[next].at), COMPOSE_NS);
        EXPECT_LT(shown[next].at - key_at, PERIOD_NS);
    }
}

// Paced: one frame a tick, each handed over one drawing after its tick.
TEST_F(SwapOrder, OneFrameATick) {
    bool key_seen = false;
    for (int i = 0; i < 60; ++i) frame(&key_seen);
    ASSERT_EQ(shown.size(), 60u);
    // The first frame too is shown when it is finished, not at the next tick.
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i].at, tick_at(i) + COMPOSE_NS) << i;
}

// Unpaced (interval 0): no wait at all.
TEST_F(SwapOrder, IntervalZeroNeverWaits) {
    for (int i = 0; i < 5; ++i) {
        const uint64_t before = fake.now;
        grBufferSwap(0);
        EXPECT_EQ(fake.now, before);
    }
    EXPECT_EQ(shown.size(), 5u);
}
