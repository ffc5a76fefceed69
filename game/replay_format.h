// The replay file's layout (docs/replay.md): the text header, the blocks and
// the frame codes in a block's body, written and read over HostReplayStream.
// Knows nothing of the game's state but the hash it is handed; every size it
// reads is checked against the fixed limits below before it is used, so a
// hostile file costs no more memory than a good one.
#pragma once

#include <cstdint>

#include "host/host.h"

constexpr int REPLAY_FORMAT_VERSION = 1;
constexpr int32_t REPLAY_BLOCK_FRAMES = 256;       // frames of a full block
constexpr int32_t REPLAY_BLOCK_BYTES = 8192;       // most body bytes of any block
constexpr int32_t REPLAY_FRAME_CALLBACKS = 255;    // most callbacks one frame keeps
constexpr int32_t REPLAY_FRAME_BYTES = REPLAY_FRAME_CALLBACKS + 6;   // one frame's codes at most
constexpr int32_t REPLAY_HEADER_BYTES = 256;       // most bytes of the text header
constexpr int32_t REPLAY_MAX_FRAMES = 0x7fffff00;  // frame indices stay within int32

// Frame codes of a body: a frame is its callbacks in delivery order, then one
// tick code that ends it.
enum ReplayCode : uint8_t {
    REPLAY_TICK_WIDE = 0xf0,   // tick delta follows as a varint (any 32-bit value)
    REPLAY_ON_QUIT = 0xf1,
    REPLAY_ON_START = 0xf2,
    REPLAY_ON_UP = 0xf3,
    REPLAY_ON_DOWN = 0xf4,     // 0x00..0xef: a tick delta of that many ms; 0xf5..0xff: none
};

// The callbacks a frame delivers, by slot, as replay_frame_read returns them.
enum ReplayCallback : uint8_t { REPLAY_QUIT, REPLAY_START, REPLAY_UP, REPLAY_DOWN };

struct ReplayHeader {
    int32_t format;
    char game[16];          // the game's version that recorded it
    int32_t start_lives;
};

// One frame: the tick host_ticks gave and the callbacks host_pump delivered.
struct ReplayFrame {
    int32_t tick;
    int32_t callback_count;
    uint8_t callbacks[REPLAY_FRAME_CALLBACKS];
};

// One block as it is in the file. `last` marks the block written at the end
// of the session; every other block holds REPLAY_BLOCK_FRAMES or fewer frames.
struct ReplayBlock {
    int32_t last;
    int32_t first_frame;     // index of the block's first frame in the session
    int32_t base_tick;       // the tick of the frame before it (0 before the first)
    int32_t frames;
    int32_t size;            // body bytes
    uint64_t hash;           // the state after the block's last frame
    uint8_t body[REPLAY_BLOCK_BYTES];
};

// Reading position inside a block's body.
struct ReplayCursor {
    int32_t at;
    int32_t tick;
};

enum ReplayReadResult {
    REPLAY_READ_BLOCK,   // a whole, sound block
    REPLAY_READ_END,     // no byte left: the file ends between blocks
    REPLAY_READ_CUT,     // the file ends inside a block
    REPLAY_READ_BAD,     // damaged or hostile: `error` says why
};

// Reads through a stream with a small buffer of its own, counting bytes.
struct ReplayReader {
    const HostReplayStream* stream;
    uint8_t buffer[4096];
    uint32_t filled;
    uint32_t at;
    uint64_t offset;         // bytes consumed from the start of the file
    uint32_t crc;            // of the bytes consumed since the block began
    char error[160];
};

// Text of the header, for the writer; returns its length (below REPLAY_HEADER_BYTES).
int32_t replay_header_text(const ReplayHeader* header, char* out, int32_t capacity);

void replay_reader_start(ReplayReader* reader, const HostReplayStream* stream);
// The text header; 0 with reader->error on anything but a header this reader knows.
int replay_read_header(ReplayReader* reader, ReplayHeader* header);
// The next block, checked whole: its checksum, its counts and every frame of its body.
ReplayReadResult replay_read_block(ReplayReader* reader, ReplayBlock* block);

// The frames of a block read by replay_read_block, one by one from a cursor
// that starts at {0, block->base_tick}. 0 when the body is used up.
void replay_cursor_start(ReplayCursor* cursor, const ReplayBlock* block);
int replay_frame_read(const ReplayBlock* block, ReplayCursor* cursor, ReplayFrame* frame);

// Writing: one frame's codes appended to a body, and a whole block as bytes.
// The frame must fit: a body with REPLAY_FRAME_BYTES left always has room.
int32_t replay_frame_write(uint8_t* body, int32_t at, int32_t tick_delta, const uint8_t* callbacks,
                           int32_t callback_count);
// The block's bytes into `out` (room for REPLAY_BLOCK_BYTES + 32); returns how many.
int32_t replay_block_bytes(const ReplayBlock* block, uint8_t* out);

// The CRC-32 a block ends with (the zlib and PNG one).
uint32_t replay_crc32(uint32_t crc, const uint8_t* bytes, uint32_t size);
