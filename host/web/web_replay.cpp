// The page's replay streams (web_replay.h).
#include "host/web/web_replay.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>

namespace {

// About fifteen hours at 60 frames a second: past that the recording stops.
constexpr uint32_t MOST_RECORDED = 64u << 20;

// Bytes below size are recorded, those up to capacity are allocated; size never exceeds capacity
// or MOST_RECORDED.
struct WebRecording {
    uint8_t* bytes;
    uint32_t size;
    uint32_t capacity;
};

WebRecording recording;

// clang-format off
EM_JS(int, web_replay_file_read, (uint8_t* bytes, int size), {
    var r = window.koollReplay;
    if (!r || !r.file) return 0;
    var n = Math.max(0, Math.min(size, r.file.length - r.at));
    HEAPU8.set(r.file.subarray(r.at, r.at + n), bytes);
    r.at += n;
    return n;
});
EM_JS(void, web_replay_file_rewind, (), {
    if (window.koollReplay) window.koollReplay.at = 0;
});
// Moves pending into file and rewinds, so a second call returns 0 until the page sets pending
// again.
EM_JS(int, web_replay_take, (), {
    var r = window.koollReplay;
    if (!r || !r.pending) return 0;
    r.file = r.pending;
    r.pending = null;
    r.at = 0;
    return 1;
});
EM_JS(void, web_replay_say, (const char* line), {
    if (window.koollReplay) window.koollReplay.line(UTF8ToString(line));
});
EM_JS(void, web_replay_done, (int status), {
    if (window.koollReplay) window.koollReplay.done(status);
});
// clang-format on

int record_write(const void* bytes, uint32_t size) {
    if (size == 0) return 1;   // nothing to copy, and no buffer may be there yet
    // Subtracting cannot wrap, while adding a huge size to recording.size could. A write that does
    // not fit is refused whole.
    if (size > MOST_RECORDED - recording.size) return 0;
    if (recording.size + size > recording.capacity) {
        // With 16000 bytes held, a write of 1000 needs 17000, so 16384 doubles to 32768. Doubling
        // from 16384 lands exactly on MOST_RECORDED, so it cannot overflow.
        uint32_t capacity = recording.capacity ? recording.capacity : 16384;
        while (capacity < recording.size + size) capacity *= 2;
        void* grown = std::realloc(recording.bytes, capacity);
        // A failed realloc leaves the old block alive, so the bytes recorded so far stay valid.
        if (!grown) return 0;
        recording.bytes = static_cast<uint8_t*>(grown);
        recording.capacity = capacity;
    }
    std::memcpy(recording.bytes + recording.size, bytes, size);
    recording.size += size;
    return 1;
}

uint32_t no_read(void*, uint32_t) {
    return 0;
}
void no_rewind() {}

int no_write(const void*, uint32_t) {
    return 0;
}

uint32_t file_read(void* bytes, uint32_t size) {
    // A request for 100000 bytes yields at most 65536, so a short read does not mean the end.
    int n = web_replay_file_read(static_cast<uint8_t*>(bytes), static_cast<int>(size > 65536 ? 65536 : size));
    return n > 0 ? static_cast<uint32_t>(n) : 0;
}

void say(const char* line) {
    web_replay_say(line);
}

}  // namespace

const HostReplayStream host_web_record_stream = {record_write, no_read, no_rewind, say};
const HostReplayStream host_web_play_stream = {no_write, file_read, web_replay_file_rewind, say};

// Null before the first write; a later write may move the buffer, so the pointer must not be kept
// across one.
const uint8_t* host_web_recording(uint32_t* size) {
    *size = recording.size;
    return recording.bytes;
}

uint32_t host_web_recording_held() {
    return recording.capacity;
}

// The buffer and its capacity stay for the next recording to overwrite.
void host_web_recording_clear() {
    recording.size = 0;
}

bool host_web_replay_take_file() {
    return web_replay_take() != 0;
}

void host_web_replay_done(int status) {
    web_replay_done(status);
}
