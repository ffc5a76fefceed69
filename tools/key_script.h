// The --keys script of kooll-sim and kooll-shot: "key@tick,..." with key
// space, up, down, or quit (also esc or q), ticks in milliseconds of game time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/headless/headless.h"

// Adds the script's keys to events[0..*count), kept sorted by tick (the host
// delivers them in order); *starts becomes 1 when it holds a Space. Returns 0
// for an empty script, a malformed part, or more keys than `capacity`.
// A tool's whole number: `length` digits and nothing else, within low..high.
int tool_parse_digits(const char* text, size_t length, int32_t low, int32_t high, int32_t* out);

int key_script_parse(const char* spec, HeadlessEvent* events, int32_t capacity, int32_t* count, int* starts);
