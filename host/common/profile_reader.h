// Our reader of Windows private-profile (.ini) files for hosts without Windows:
// it gives the values GetPrivateProfileIntA and GetPrivateProfileStringA give.
#pragma once

#include <cstddef>
#include <cstdint>

// Only this much of a file is read; the rest is ignored.
constexpr uint32_t PROFILE_MAX_BYTES = 64 * 1024;

// A profile file held as UTF-16 code units (ANSI files are taken as code page 1252).
struct ProfileText {
    uint16_t* chars;   // owned, malloc'ed; null when empty
    uint32_t count;
    int present;       // 0: no readable file, so every read gives its default
};

// Reads a file ("\" separators allowed, as in ".\\kooll.ini"). A missing file, a
// directory, anything not a regular file or an unreadable one leaves `present` 0.
void profile_open(const char* path, ProfileText* text);
// The same for a path as the system spells it, "\" a character like any other.
void profile_open_native(const char* path, ProfileText* text);

// The same from bytes already in memory (at most PROFILE_MAX_BYTES are used).
void profile_from_bytes(const uint8_t* bytes, size_t length, ProfileText* text);

void profile_close(ProfileText* text);

// As GetPrivateProfileStringA: copies the value (or the default) into buffer,
// truncated to size - 1 characters and terminated; returns the characters copied.
unsigned profile_string(const ProfileText* text, const char* section, const char* key,
                        const char* default_value, char* buffer, unsigned size);

// As GetPrivateProfileIntA: the value's leading integer, or the default when the
// key is missing or empty.
unsigned profile_int(const ProfileText* text, const char* section, const char* key,
                     int default_value);
