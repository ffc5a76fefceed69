// Fuzz target: any bytes as a replay file for the reader: its header, then
// every block to the end, and every frame of each sound block, as a playback
// reads them. Nothing it allocates depends on the input.
#include <cstdint>
#include <cstring>

#include "game/replay_format.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

const uint8_t* input;
size_t input_size;
size_t input_at;

uint32_t read_input(void* bytes, uint32_t size) {
    size_t left = input_size - input_at;
    // Short reads, as a pipe gives them, as well as whole ones.
    uint32_t n = static_cast<uint32_t>(left < size ? left : size);
    if (n > 7 && (input_at & 1)) n = 7;
    std::memcpy(bytes, input + input_at, n);
    input_at += n;
    return n;
}
int no_write(const void*, uint32_t) { return 0; }
void rewind_input() { input_at = 0; }
void no_report(const char*) {}

const HostReplayStream stream = {no_write, read_input, rewind_input, no_report};

ReplayReader reader;
ReplayBlock block;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    input = data;
    input_size = size;
    input_at = 0;
    replay_reader_start(&reader, &stream);
    ReplayHeader header;
    if (!replay_read_header(&reader, &header)) {
        if (reader.error[0] == '\0') fuzz_fail("a refused header without a reason");
        return 0;
    }
    if (header.format != REPLAY_FORMAT_VERSION || header.start_lives < 1) fuzz_fail("a header out of range passed");
    for (int blocks = 0;; ++blocks) {
        if (blocks > static_cast<int>(size)) fuzz_fail("more blocks than bytes");
        ReplayReadResult result = replay_read_block(&reader, &block);
        if (result == REPLAY_READ_BAD && reader.error[0] == '\0') fuzz_fail("a refused block without a reason");
        if (result != REPLAY_READ_BLOCK) return 0;
        if (block.frames < 0 || block.frames > REPLAY_BLOCK_FRAMES || block.size > REPLAY_BLOCK_BYTES)
            fuzz_fail("a block out of range passed");
        ReplayCursor cursor;
        ReplayFrame frame;
        replay_cursor_start(&cursor, &block);
        int32_t frames = 0;
        while (replay_frame_read(&block, &cursor, &frame)) {
            frames += 1;
            if (frame.callback_count > REPLAY_FRAME_CALLBACKS) fuzz_fail("too many callbacks in a frame");
            for (int32_t i = 0; i < frame.callback_count; ++i)
                if (frame.callbacks[i] > REPLAY_DOWN) fuzz_fail("a callback out of range");
        }
        if (frames != block.frames) fuzz_fail("a sound block's frames differ from its count");
    }
}
