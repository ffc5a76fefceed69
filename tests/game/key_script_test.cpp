// The --keys script both tools read: keys sorted by tick, every name, and the
// malformed scripts each refused.
#include <gtest/gtest.h>

#include <string>

#include "tools/key_script.h"

namespace {

// Each script goes through parse(), which hands the parser room for four events and returns its
// verdict, event count, start count and events by value. The tests then compare these with
// hand-written expectations.
struct Parsed {
    int ok;
    int starts;
    int32_t count;
    HeadlessEvent events[4];
};

Parsed parse(const char* spec) {
    // Zeroed first, so fields the parser leaves unwritten read as 0 rather than garbage.
    Parsed p = {};
    p.ok = key_script_parse(spec, p.events, 4, &p.count, &p.starts);
    return p;
}

TEST(KeyScript, KeysComeOutSortedByTickWithTheirKinds) {
    const Parsed p = parse("down@900,space@3100,q@50,up@900");
    ASSERT_EQ(p.ok, 1);
    EXPECT_EQ(p.starts, 1);
    ASSERT_EQ(p.count, 4);
    const int32_t ticks[] = {50, 900, 900, 3100};
    const HeadlessEventKind kinds[] = {HEADLESS_QUIT, HEADLESS_DOWN, HEADLESS_UP, HEADLESS_START};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.events[i].tick, ticks[i]) << i;
        EXPECT_EQ(p.events[i].kind, kinds[i]) << i;   // equal ticks keep their order
    }
    // 2147483647 is the largest int32_t tick and still parses; without a space key the start count
    // is 0.
    EXPECT_EQ(parse("up@0,esc@2147483647").starts, 0);
    EXPECT_EQ(parse("quit@7").events[0].kind, HEADLESS_QUIT);
}

TEST(KeyScript, MalformedScriptsAreRefused) {
    // The last script is well formed but holds five keys, one more than parse() has room for.
    const char* bad[] = {"",           "up",        "up@",         "@100",     "jump@10",  "up@10,",
                         ",up@10",     "up@10,,down@20", "up@-5",  "up@+5",    "up@ 5",    "up@5x",
                         "up@2147483648", "upp@1",  "Up@1",        "up@1,up@2,up@3,up@4,up@5"};
    for (const char* spec : bad) EXPECT_EQ(parse(spec).ok, 0) << '"' << spec << '"';
    EXPECT_EQ(key_script_parse(nullptr, nullptr, 0, nullptr, nullptr), 0);
}

}  // namespace
