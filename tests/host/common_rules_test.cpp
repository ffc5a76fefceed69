// The host rules both hosts share: flags, read order and defaults, log lines,
// key mapping and the tick arithmetic.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/common/host_config.h"
#include "host/common/host_keys.h"
#include "host/common/host_log.h"
#include "host/host.h"

namespace {

// The whole string must match: a prefix ("tru"), a longer word ("truee") or a space on either side
// turns the flag off. In the last case 0xD4 is 'T' (0x54) with the top bit set, which a case
// folding that drops or ignores high bits would wrongly accept.
TEST(HostFlag, OnlyOneOrTrueInAnyCase) {
    struct Case {
        const char* value;
        bool on;
    } cases[] = {
        {"1", true},     {"true", true},   {"TRUE", true},  {"True", true},  {"tRuE", true},
        {"0", false},    {"2", false},     {"yes", false},  {"on", false},   {"", false},
        {"01", false},   {"11", false},    {" 1", false},   {"1 ", false},   {"true ", false},
        {"tru", false},  {"truee", false}, {"false", false}, {"\xD4RUE", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host_flag_is_true(c.value), c.on) << '"' << c.value << '"';
    }
}

// A source that answers from a list of key = value pairs and records each read.
struct FakeSource {
    std::vector<std::pair<std::string, std::string>> values;
    // One entry per read, in call order, with section, key, type and fallback, so a test can
    // compare the whole sequence at once.
    std::vector<std::string> reads;

    // The first pair with the key wins, and the section plays no part. The pointer goes into
    // values, so it holds only until that list is changed. Null means the key is absent, which
    // differs from a key with an empty value.
    const std::string* find(const char* key) const {
        for (const auto& v : values) {
            if (v.first == key) return &v.second;
        }
        return nullptr;
    }
};

// The read is recorded before the lookup, so it shows up whether or not the key is found. A value
// that does not start with a number makes std::stoi throw, so tests must give integer keys numeric
// text.
int fake_int(void* context, const char* section, const char* key, int fallback) {
    auto* source = static_cast<FakeSource*>(context);
    source->reads.push_back(std::string(section) + "/" + key + " int " + std::to_string(fallback));
    const std::string* value = source->find(key);
    return value ? std::stoi(*value) : fallback;
}

void fake_string(void* context, const char* section, const char* key, const char* fallback,
                 char* out, int out_size) {
    auto* source = static_cast<FakeSource*>(context);
    source->reads.push_back(std::string(section) + "/" + key + " string \"" + fallback + "\" " +
                            std::to_string(out_size));
    const std::string* value = source->find(key);
    // out_size counts the terminator: snprintf cuts a longer value to out_size - 1 characters and
    // still ends it with a zero.
    snprintf(out, static_cast<size_t>(out_size), "%s", value ? value->c_str() : fallback);
}

// With no values in the source every read returns the fallback it was given, so the record shows
// the defaults. The vector comparison also fails on a changed order, an extra read or another
// buffer size.
TEST(HostConfigRead, ReadsEveryKeyInOrderWithItsDefault) {
    FakeSource fake;
    const ConfigSource source = {&fake, fake_int, fake_string};
    const HostConfig config = host_config_read(&source, HOST_CONFIG_ALL);
    EXPECT_EQ(fake.reads, (std::vector<std::string>{
                              "window/width int 640",
                              "window/height int 480",
                              "window/bpp int 32",
                              "window/depth int 24",
                              "window/stencil int 8",
                              "window/fullscreen string \"0\" 32",
                              "window/log string \"0\" 32",
                          }));
    EXPECT_EQ(config.width, 640);
    EXPECT_EQ(config.height, 480);
    EXPECT_EQ(config.bpp, 32);
    EXPECT_EQ(config.depth, 24);
    EXPECT_EQ(config.stencil, 8);
    EXPECT_FALSE(config.fullscreen);
    EXPECT_FALSE(config.log);
}

// Integers pass through unchecked: a height of -3 stays -3 and a depth of 0 does not fall back to
// 24. The flags go through the flag rule, so "yes" reads as false.
TEST(HostConfigRead, ValuesFlowIntoTheRecord) {
    FakeSource fake;
    fake.values = {{"width", "800"}, {"height", "-3"}, {"bpp", "16"},        {"depth", "0"},
                   {"stencil", "1"}, {"log", "TRUE"},  {"fullscreen", "yes"}};
    const ConfigSource source = {&fake, fake_int, fake_string};
    const HostConfig all = host_config_read(&source, HOST_CONFIG_ALL);
    EXPECT_EQ(all.width, 800);
    EXPECT_EQ(all.height, -3);
    EXPECT_EQ(all.bpp, 16);
    EXPECT_EQ(all.depth, 0);
    EXPECT_EQ(all.stencil, 1);
    EXPECT_FALSE(all.fullscreen);
    EXPECT_TRUE(all.log);

    // The Glide program reads the size and the full-screen flag only.
    fake.reads.clear();
    const HostConfig window = host_config_read(&source, HOST_CONFIG_WINDOW_ONLY);
    EXPECT_EQ(fake.reads, (std::vector<std::string>{"window/width int 640",
                                                    "window/height int 480",
                                                    "window/fullscreen string \"0\" 32"}));
    EXPECT_EQ(window.width, 800);
    // The source still holds bpp=16 and log=TRUE, so 32 and false show that keys left unread keep
    // their defaults.
    EXPECT_EQ(window.bpp, 32);
    EXPECT_FALSE(window.log);
}

// The rewind is required, not just convenient: a stream opened for update must be repositioned
// between writing and reading.
std::string read_back(FILE* file) {
    std::string text;
    rewind(file);
    char chunk[256];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0) text.append(chunk, n);
    return text;
}

TEST(HostLog, LinesAreWrittenExactly) {
    FILE* log = tmpfile();
    ASSERT_NE(log, nullptr);
    HostConfig config = host_config_defaults();
    config.fullscreen = true;
    config.width = -1;
    host_log_config(log, &config);
    host_log_fullscreen_failed(log);
    // "(exiting)" is only text in the line. The call returns, and the checks below depend on that.
    host_log_fatal(log, "Could not get DC");
    EXPECT_EQ(read_back(log),
              "== Configuration from kooll.ini ==\n"
              "Size: width=-1, height=480, fullscreen=true\n"
              "Bits: color=32, depth=24, stencil=8\n"
              "Failed to set fullscreen mode (ChangeDisplaySettings)\n"
              "Fatal error: Could not get DC (exiting)\n");
    fclose(log);

    // A closed log takes every line silently.
    host_log_config(nullptr, &config);
    host_log_fullscreen_failed(nullptr);
    host_log_fatal(nullptr, "x");
}

// The callbacks get no context argument, so they record here at namespace scope. The list outlives
// a single key press and has to be cleared before each one.
std::vector<std::string> pressed;
// The entries are matched to the callbacks by position, so their order must follow the fields of
// HostCallbacks. Resize records as well, so a key that reached it by mistake would show up.
const HostCallbacks press_recorder = {
    [] { pressed.push_back("quit"); },
    [](int, int) { pressed.push_back("resize"); },
    [] { pressed.push_back("start"); },
    [] { pressed.push_back("up"); },
    [] { pressed.push_back("down"); },
};

// Codes are compared in full: 27 + 256 has the same low byte as 27 and must still be swallowed. 81
// quits, but 113, the ASCII code of the lower-case letter, does not.
TEST(HostKeys, FiveKeysReachTheirSlots) {
    struct Case {
        unsigned key;
        const char* slot;   // null: swallowed
    } cases[] = {
        {27, "quit"}, {81, "quit"}, {32, "start"}, {38, "up"},   {40, "down"}, {113, nullptr},
        {0, nullptr}, {13, nullptr}, {37, nullptr}, {39, nullptr}, {27 + 256, nullptr},
        {0xFFFFFFFFu, nullptr},
    };
    for (const Case& c : cases) {
        pressed.clear();
        const bool called = host_key_press(&press_recorder, c.key);
        EXPECT_EQ(called, c.slot != nullptr) << c.key;
        // Comparing the whole list also catches a key that calls two slots, or the right slot
        // twice.
        EXPECT_EQ(pressed, c.slot ? std::vector<std::string>{c.slot} : std::vector<std::string>{})
            << c.key;
    }
}

// The counter's arithmetic as the hosts and the game use it, on raw counter words.
int32_t counter_diff(uint32_t now, uint32_t base) {
    return tick_diff(static_cast<int32_t>(now), static_cast<int32_t>(base));
}

// The signed result is right while the two ticks lie less than 2^31 ms apart, about 24.8 days. One
// step further it turns negative, so a longer wait looks like a time in the past.
TEST(HostTicks, UnsignedDifferenceWrapsLikeTheCounter) {
    EXPECT_EQ(counter_diff(5000, 5000), 0);
    EXPECT_EQ(counter_diff(6000, 5000), 1000);
    EXPECT_EQ(counter_diff(3, 0xFFFFFFFEu), 5);                  // counter wrapped past 2^32
    EXPECT_EQ(counter_diff(0x80000000u, 0), -2147483647 - 1);   // 2^31 ms: negative
    // The sum is 0x80000063, which is negative as a signed tick, yet the difference from 100 is
    // still the largest positive value.
    EXPECT_EQ(counter_diff(0x7FFFFFFFu + 100u, 100u), 2147483647);
    EXPECT_EQ(counter_diff(99, 100), -1);                        // 2^32 - 1 ms
    EXPECT_EQ(tick_span(3, -2), 5u);                             // never earlier: across the wrap
}

}  // namespace
