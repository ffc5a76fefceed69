// Reading the tools' key scripts (key_script.h).
#include "tools/key_script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Turns a comma-separated key script into an array of events in tick order. key_script_parse cuts
// the text at the commas, parse_key splits each part at its first '@' into a name and a tick, and
// tool_parse_digits reads the number. Each returns 1 or 0; after a 0 from key_script_parse, events
// from earlier parts stay in the array and the count.
int parse_key(const char* text, size_t length, HeadlessEvent* event) {
    const char* sign = static_cast<const char*>(std::memchr(text, '@', length));
    if (!sign) return 0;
    const size_t name_length = static_cast<size_t>(sign - text);
    if (!tool_parse_digits(sign + 1, length - name_length - 1, 0, INT32_MAX, &event->tick)) return 0;
    struct Name {
        const char* name;
        HeadlessEventKind kind;
    };
    static const Name names[] = {{"space", HEADLESS_START}, {"up", HEADLESS_UP},   {"down", HEADLESS_DOWN},
                                 {"quit", HEADLESS_QUIT},   {"esc", HEADLESS_QUIT}, {"q", HEADLESS_QUIT}};
    for (const Name& n : names)
        if (std::strlen(n.name) == name_length && std::memcmp(n.name, text, name_length) == 0) {
            event->kind = n.kind;
            return 1;
        }
    return 0;
}

}  // namespace

int tool_parse_digits(const char* text, size_t length, int32_t low, int32_t high, int32_t* out) {
    char digits[16];
    // The terminator takes one of the 16 bytes, so 15 digits is the longest number accepted,
    // leading zeros included.
    if (length == 0 || length >= sizeof digits) return 0;
    // strtol alone would let a sign or leading spaces through.
    for (size_t i = 0; i < length; ++i)
        if (text[i] < '0' || text[i] > '9') return 0;
    std::memcpy(digits, text, length);
    digits[length] = '\0';
    errno = 0;
    const long value = std::strtol(digits, nullptr, 10);
    if (errno != 0 || value < low || value > high) return 0;
    *out = static_cast<int32_t>(value);
    return 1;
}

int key_script_parse(const char* spec, HeadlessEvent* events, int32_t capacity, int32_t* count, int* starts) {
    if (!spec || !*spec) return 0;
    const char* at = spec;
    for (;;) {
        const char* comma = std::strchr(at, ',');
        const size_t length = comma ? static_cast<size_t>(comma - at) : std::strlen(at);
        HeadlessEvent event = {};
        if (length == 0 || *count >= capacity || !parse_key(at, length, &event)) return 0;
        if (event.kind == HEADLESS_START) *starts = 1;
        int32_t slot = (*count)++;
        // Only strictly later events move up, so equal ticks keep script order: with
        // space@100,down@500 stored, up@500 stays in slot 2.
        while (slot > 0 && events[slot - 1].tick > event.tick) {
            events[slot] = events[slot - 1];
            --slot;
        }
        events[slot] = event;
        if (!comma) return 1;
        at = comma + 1;
    }
}
