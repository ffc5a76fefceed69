// The private-profile reader of profile_reader.h: lines, sections and keys read
// the way Windows reads kooll.ini, on at most 64 KiB of any input.
#include "host/common/profile_reader.h"

#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Code page 1252 bytes 0x80..0x9F; every other byte is its own code point.
const uint16_t cp1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

uint16_t ansi_to_wide(uint8_t byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? cp1252_high[byte - 0x80] : byte;
}

// Characters that code page 1252 cannot show come out as '?', as on Windows.
char wide_to_ansi(uint16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; i++) {
        if (cp1252_high[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

// Ctrl-Z counts as blank: old files end with it.
bool is_blank(uint16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x20;
}

uint16_t fold(uint16_t c) {
    return (c >= 'a' && c <= 'z') ? static_cast<uint16_t>(c - 'a' + 'A') : c;
}

// A run of code units; names and values end at their first NUL.
struct Span {
    const uint16_t* start;
    uint32_t length;
};

Span up_to_nul(const uint16_t* start, uint32_t length) {
    uint32_t n = 0;
    while (n < length && start[n] != 0) n++;
    return {start, n};
}

bool same_name(Span stored, Span wanted) {
    stored = up_to_nul(stored.start, stored.length);
    if (stored.length != wanted.length) return false;
    for (uint32_t i = 0; i < stored.length; i++) {
        if (fold(stored.start[i]) != fold(wanted.start[i])) return false;
    }
    return true;
}

// A query name, widened and trimmed of blanks at both ends. Longer names than
// the buffer cannot match any stored name we keep, so they are cut there.
constexpr uint32_t QUERY_NAME_LIMIT = PROFILE_MAX_BYTES;

struct WideName {
    uint16_t* chars;
    Span span;
};

WideName widen_name(const char* name) {
    size_t length = strlen(name);
    if (length > QUERY_NAME_LIMIT) length = QUERY_NAME_LIMIT;
    WideName out;
    out.chars = static_cast<uint16_t*>(malloc((length + 1) * sizeof(uint16_t)));
    for (size_t i = 0; i < length; i++) out.chars[i] = ansi_to_wide(static_cast<uint8_t>(name[i]));
    uint32_t begin = 0, end = static_cast<uint32_t>(length);
    while (begin < end && is_blank(out.chars[begin])) begin++;
    while (end > begin && is_blank(out.chars[end - 1])) end--;
    out.span = {out.chars + begin, end - begin};
    return out;
}

// Finds the key in the first section of that name; keys under a later header
// of the same name are not seen. `has_value` is false for a key line without "=".
bool find_key(const ProfileText* text, Span section, Span key, Span* value, bool* has_value) {
    const uint16_t* chars = text->chars;
    const uint32_t count = text->count;
    bool in_section = section.length == 0;  // lines before any header form the unnamed section
    uint32_t next = 0;
    while (next < count) {
        uint32_t start = next;
        // A line ends after its line feed; only a file without any line feed
        // from here on is split at carriage returns.
        uint32_t stop = start;
        while (stop < count && chars[stop] != '\n') stop++;
        if (stop == count) {
            stop = start;
            while (stop < count && chars[stop] != '\r') stop++;
        }
        next = stop < count ? stop + 1 : count;
        uint32_t end = next;
        while (start < end && is_blank(chars[start])) start++;
        while (end > start && is_blank(chars[end - 1])) end--;
        if (start >= end) continue;

        if (chars[start] == '[') {
            uint32_t close = end;
            while (close > start && chars[close - 1] != ']') close--;
            if (close > start + 1) {
                uint32_t name_start = start + 1, name_end = close - 1;
                while (name_start < name_end && is_blank(chars[name_start])) name_start++;
                while (name_end > name_start && is_blank(chars[name_end - 1])) name_end--;
                if (in_section) return false;  // the first section of that name is over
                in_section = same_name({chars + name_start, name_end - name_start}, section);
                continue;
            }
            // no closing bracket: an ordinary key line
        }
        if (!in_section) continue;

        uint32_t name_end = end;
        uint32_t value_start = end;
        bool equals = false;
        for (uint32_t i = start; i < end; i++) {
            if (chars[i] == '=') {
                equals = true;
                name_end = i;
                value_start = i + 1;
                break;
            }
        }
        if (equals) {
            while (name_end > start && is_blank(chars[name_end - 1])) name_end--;
            while (value_start < end && is_blank(chars[value_start])) value_start++;
        }
        if (!same_name({chars + start, name_end - start}, key)) continue;
        *has_value = equals;
        if (equals) *value = up_to_nul(chars + value_start, end - value_start);
        return true;
    }
    return false;
}

// Copies at most size - 1 units and a NUL. A value quoted at both ends with the
// same quote loses its opening quote, and, when the buffer holds at least the
// rest, its last copied character (the closing quote once it fits), as on
// Windows. Returns the units copied.
uint32_t copy_entry(Span value, uint16_t* out, uint32_t size) {
    bool quoted = false;
    if (value.length >= 2 && (value.start[0] == '"' || value.start[0] == '\'') &&
        value.start[value.length - 1] == value.start[0]) {
        quoted = true;
        value.start++;
        value.length--;
    }
    uint32_t n = value.length < size - 1 ? value.length : size - 1;
    memcpy(out, value.start, n * sizeof(uint16_t));
    out[n] = 0;
    if (quoted && size >= value.length && n > 0) out[--n] = 0;
    return n;
}

// The default loses its trailing spaces, but keeps its first character.
Span default_span(const WideName& def) {
    Span s = def.span;
    while (s.length > 1 && s.start[s.length - 1] == ' ') s.length--;
    return s;
}

WideName widen_raw(const char* text) {
    size_t length = strlen(text);
    if (length > QUERY_NAME_LIMIT) length = QUERY_NAME_LIMIT;
    WideName out;
    out.chars = static_cast<uint16_t*>(malloc((length + 1) * sizeof(uint16_t)));
    for (size_t i = 0; i < length; i++) out.chars[i] = ansi_to_wide(static_cast<uint8_t>(text[i]));
    out.chars[length] = 0;
    out.span = {out.chars, static_cast<uint32_t>(length)};
    return out;
}

// The wide lookup behind both public reads: value or default into out[size].
uint32_t lookup_wide(const ProfileText* text, const char* section, const char* key,
                     const char* default_value, uint16_t* out, uint32_t size) {
    WideName def = widen_raw(default_value ? default_value : "");
    Span fallback = default_span(def);
    uint32_t n = 0;
    if (!text || !text->present) {
        n = fallback.length < size - 1 ? fallback.length : size - 1;
        memcpy(out, fallback.start, n * sizeof(uint16_t));
        out[n] = 0;
    } else if (!key || !key[0] || !section) {
        out[0] = 0;
    } else {
        WideName wanted_section = widen_name(section);
        WideName wanted_key = widen_name(key);
        Span value = {nullptr, 0};
        bool has_value = false;
        bool found = find_key(text, wanted_section.span, wanted_key.span, &value, &has_value);
        n = copy_entry(found && has_value ? value : fallback, out, size);
        free(wanted_key.chars);
        free(wanted_section.chars);
    }
    free(def.chars);
    return n;
}

bool is_digit_in(uint16_t c, uint32_t base, uint32_t* digit) {
    uint32_t d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'Z') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'z') d = c - 'a' + 10;
    else return false;
    if (d >= base) return false;
    *digit = d;
    return true;
}

// The integer rule of Windows: control characters and blanks skipped, one sign,
// "0x", "0o" or "0b" for another base, digits up to the first other character,
// all in unsigned 32-bit arithmetic (so "-1" is 4294967295 and big values wrap).
unsigned parse_int(const uint16_t* s, uint32_t length) {
    uint32_t i = 0;
    while (i < length && s[i] <= ' ') i++;
    bool minus = false;
    if (i < length && (s[i] == '+' || s[i] == '-')) {
        minus = s[i] == '-';
        i++;
    }
    uint32_t base = 10;
    if (length - i >= 2 && s[i] == '0') {
        if (s[i + 1] == 'x') base = 16;
        else if (s[i + 1] == 'o') base = 8;
        else if (s[i + 1] == 'b') base = 2;
        if (base != 10) i += 2;
    }
    uint32_t total = 0, digit = 0;
    while (i < length && is_digit_in(s[i], base, &digit)) {
        total = total * base + digit;
        i++;
    }
    return minus ? 0u - total : total;
}

void decode_bytes(const uint8_t* bytes, size_t length, ProfileText* text) {
    if (length > PROFILE_MAX_BYTES) length = PROFILE_MAX_BYTES;
    text->chars = nullptr;
    text->count = 0;
    text->present = 1;
    if (length == 0) return;
    uint16_t* chars = static_cast<uint16_t*>(malloc(length * sizeof(uint16_t)));
    uint32_t n = 0;
    if (length >= 2 && (bytes[0] == 0xFF && bytes[1] == 0xFE)) {
        for (size_t i = 2; i + 1 < length; i += 2) chars[n++] = static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8);
    } else if (length >= 2 && (bytes[0] == 0xFE && bytes[1] == 0xFF)) {
        for (size_t i = 2; i + 1 < length; i += 2) chars[n++] = static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]);
    } else if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        // UTF-8: each malformed byte becomes one replacement character.
        size_t i = 3;
        while (i < length) {
            uint8_t b = bytes[i];
            size_t extra = 0;
            uint32_t value = 0, least = 0;
            if (b < 0x80) {
                chars[n++] = b;
                i++;
                continue;
            }
            if (b >= 0xC2 && b <= 0xDF) extra = 1, value = b & 0x1Fu, least = 0x80;
            else if (b >= 0xE0 && b <= 0xEF) extra = 2, value = b & 0x0Fu, least = 0x800;
            else if (b >= 0xF0 && b <= 0xF4) extra = 3, value = b & 0x07u, least = 0x10000;
            bool good = extra > 0 && i + extra < length;
            for (size_t k = 1; good && k <= extra; k++) {
                if ((bytes[i + k] & 0xC0) != 0x80) good = false;
                else value = value << 6 | (bytes[i + k] & 0x3Fu);
            }
            if (good && (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)) good = false;
            if (!good) {
                chars[n++] = 0xFFFD;
                i++;
                continue;
            }
            if (value >= 0x10000) {
                // two units from four bytes: the output never outgrows the input
                value -= 0x10000;
                chars[n++] = static_cast<uint16_t>(0xD800 + (value >> 10));
                chars[n++] = static_cast<uint16_t>(0xDC00 + (value & 0x3FF));
            } else {
                chars[n++] = static_cast<uint16_t>(value);
            }
            i += extra + 1;
        }
    } else {
        for (size_t i = 0; i < length; i++) chars[n++] = ansi_to_wide(bytes[i]);
    }
    text->chars = chars;
    text->count = n;
}

char* local_path(const char* path) {
    size_t length = strlen(path);
    char* copy = static_cast<char*>(malloc(length + 1));
    for (size_t i = 0; i <= length; i++) copy[i] = path[i] == '\\' ? '/' : path[i];
    return copy;
}

}  // namespace

void profile_from_bytes(const uint8_t* bytes, size_t length, ProfileText* text) {
    decode_bytes(bytes, length, text);
}

void profile_open(const char* path, ProfileText* text) {
    text->chars = nullptr;
    text->count = 0;
    text->present = 0;
    if (!path) return;
    char* name = local_path(path);
    profile_open_native(name, text);
    free(name);
}

void profile_open_native(const char* path, ProfileText* text) {
    text->chars = nullptr;
    text->count = 0;
    text->present = 0;
    if (!path) return;
    // Non-blocking, so that a named pipe in the file's place cannot stall the start.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return;
    }
    uint8_t* bytes = static_cast<uint8_t*>(malloc(PROFILE_MAX_BYTES));
    size_t got = 0;
    bool failed = false;
    while (got < PROFILE_MAX_BYTES) {
        ssize_t r = read(fd, bytes + got, PROFILE_MAX_BYTES - got);
        if (r < 0) {
            failed = true;
            break;
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    close(fd);
    if (!failed) decode_bytes(bytes, got, text);
    free(bytes);
}

void profile_close(ProfileText* text) {
    free(text->chars);
    text->chars = nullptr;
    text->count = 0;
    text->present = 0;
}

unsigned profile_string(const ProfileText* text, const char* section, const char* key,
                        const char* default_value, char* buffer, unsigned size) {
    if (!buffer || size == 0) return 0;
    // No value or default is longer than what is read of a file or a name, so
    // a larger buffer changes nothing and needs no wide copy of its size.
    const uint32_t wide_size = size < PROFILE_MAX_BYTES + 1 ? size : PROFILE_MAX_BYTES + 1;
    uint16_t* wide = static_cast<uint16_t*>(malloc(wide_size * sizeof(uint16_t)));
    uint32_t n = lookup_wide(text, section, key, default_value, wide, wide_size);
    for (uint32_t i = 0; i < n; i++) buffer[i] = wide_to_ansi(wide[i]);
    buffer[n] = 0;
    free(wide);
    return n;
}

unsigned profile_int(const ProfileText* text, const char* section, const char* key,
                     int default_value) {
    // Windows reads the value into 30 characters first, so only 29 count.
    uint16_t wide[30];
    uint32_t n = lookup_wide(text, section, key, "", wide, 30);
    if (n == 0) return static_cast<unsigned>(default_value);
    return parse_int(wide, n);
}
