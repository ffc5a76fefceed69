// Writing and reading the replay file's header, blocks and frame codes
// (replay_format.h, docs/replay.md).
#include "game/replay_format.h"

#include <cstdio>
#include <cstring>

namespace {

// Turns a replay into bytes and back. Reading pulls one byte at a time through next_byte, which
// keeps the buffer, offset and running CRC in step; the varint, fixed-width and header-line
// readers are built on it. replay_reader_start comes first, then replay_read_header, then
// replay_read_block for as long as it gives blocks; a block it accepts can be walked again with a
// cursor. Writing works on plain byte arrays: replay_frame_write appends frames to a body and
// replay_block_bytes wraps that body with its counts, hash and CRC. The two directions mirror each
// other and must change together.
constexpr uint8_t BLOCK_KIND = 'b';
constexpr uint8_t LAST_BLOCK_KIND = 'e';
constexpr const char* MAGIC = "kooll replay ";

enum ByteResult { BYTE_OK, BYTE_END };

// Refills when the buffer is used up, so a read that gives 0 is the end of the stream. Offset and
// CRC move only when a byte is handed out; reading the stream past this function would put both
// out of step with the file.
ByteResult next_byte(ReplayReader* r, uint8_t* out) {
    if (r->at == r->filled) {
        r->at = 0;
        r->filled = r->stream->read(r->buffer, sizeof r->buffer);
        if (r->filled > sizeof r->buffer) r->filled = 0;   // a stream that overstates is at its end
        if (r->filled == 0) return BYTE_END;
    }
    *out = r->buffer[r->at++];
    r->offset += 1;
    r->crc = replay_crc32(r->crc, out, 1);
    return BYTE_OK;
}

// Gives back 0 so that readers returning 0 on failure can end with one call. The offset counts
// bytes already consumed, so it lies just past the byte read last.
int fail(ReplayReader* r, const char* text) {
    std::snprintf(r->error, sizeof r->error, "%s (at byte %llu)", text, static_cast<unsigned long long>(r->offset));
    return 0;
}

// A little-endian unsigned integer of at most five 7-bit groups that fits 32 bits.
enum VarResult { VAR_OK, VAR_END, VAR_BAD };

VarResult read_varint(ReplayReader* r, uint32_t* out) {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        uint8_t b = 0;
        if (next_byte(r, &b) != BYTE_OK) return VAR_END;
        // The fifth group starts at bit 28, so only its low four bits fit; 0x70 covers bits 32 to
        // 34. The largest value is ff ff ff ff 0f, which gives 0xffffffff.
        if (shift == 28 && (b & 0x70) != 0) return VAR_BAD;
        value |= static_cast<uint32_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0) {
            *out = value;
            return VAR_OK;
        }
    }
    return VAR_BAD;
}

int read_fixed(ReplayReader* r, uint8_t* out, int count) {
    for (int i = 0; i < count; ++i)
        if (next_byte(r, &out[i]) != BYTE_OK) return 0;
    return 1;
}

// Low seven bits first, with 0x80 on every byte but the last. 300 becomes ac 02: 300 | 0x80 is cut
// to 0xac, then 300 >> 7 is 2. Reading joins 0x2c and 2 << 7, 44 + 256. The value 0 still takes
// one byte.
int32_t put_varint(uint8_t* out, int32_t at, uint32_t value) {
    while (value >= 0x80) {
        out[at++] = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    out[at++] = static_cast<uint8_t>(value);
    return at;
}

int32_t put_le(uint8_t* out, int32_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(value >> (8 * i));
    return at;
}

uint64_t get_le(const uint8_t* in, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(in[i]) << (8 * i);
    return value;
}

// A body varint, bounded by the body's end.
int body_varint(const ReplayBlock* block, int32_t* at, uint32_t* out) {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        // The bound is the block's size, not the array's: bytes past it may be left from a block
        // read earlier.
        if (*at >= block->size) return 0;
        uint8_t b = block->body[(*at)++];
        if (shift == 28 && (b & 0x70) != 0) return 0;
        value |= static_cast<uint32_t>(b & 0x7f) << shift;
        if ((b & 0x80) == 0) {
            *out = value;
            return 1;
        }
    }
    return 0;
}

// One frame from the body; 0 with a reason when the codes are not a frame.
int decode_frame(const ReplayBlock* block, ReplayCursor* cursor, ReplayFrame* frame, const char** why) {
    frame->callback_count = 0;
    if (cursor->at >= block->size) {
        *why = "a block holds fewer frames than it counts";
        return 0;
    }
    // The bytes f3 10 after tick 1000 give one callback, 0xf3 - 0xf1 = slot 2 (REPLAY_UP), and
    // then tick 1016. Callback codes go round the loop; a tick code is the only way out that
    // succeeds.
    for (;;) {
        if (cursor->at >= block->size) {
            *why = "a frame's callbacks without its tick";
            return 0;
        }
        uint8_t code = block->body[cursor->at++];
        uint32_t delta = code;
        if (code >= REPLAY_ON_QUIT && code <= REPLAY_ON_DOWN) {
            // 255 callbacks are accepted; the next one is refused before it could land past the
            // array.
            if (frame->callback_count == REPLAY_FRAME_CALLBACKS) {
                *why = "more callbacks in one frame than a recording keeps";
                return 0;
            }
            frame->callbacks[frame->callback_count++] = static_cast<uint8_t>(code - REPLAY_ON_QUIT);
            continue;
        }
        if (code == REPLAY_TICK_WIDE) {
            if (!body_varint(block, &cursor->at, &delta)) {
                *why = "a tick delta that does not fit 32 bits";
                return 0;
            }
        } else if (code > REPLAY_TICK_WIDE) {
            *why = "a callback code out of range";
            return 0;
        }
        // Added as unsigned, so a tick that goes back or wraps round causes no signed overflow: a
        // delta of -1 is stored as 0xffffffff and takes 1000 to 999.
        cursor->tick = static_cast<int32_t>(static_cast<uint32_t>(cursor->tick) + delta);
        frame->tick = cursor->tick;
        return 1;
    }
}

// Reads the rest of a header line after its first byte; the text without the newline.
int read_line(ReplayReader* r, char* line, int32_t capacity, uint8_t first) {
    int32_t length = 0;
    uint8_t b = first;
    for (;;) {
        if (b == '\n') break;
        if (b < 0x20 || b > 0x7e) return fail(r, "the header holds a byte that is not text");
        if (length + 1 >= capacity) return fail(r, "a header line is too long");
        line[length++] = static_cast<char>(b);
        // Tested before the next read, so a file with no newline is given up early instead of
        // being read to its end.
        if (r->offset >= static_cast<uint64_t>(REPLAY_HEADER_BYTES))
            return fail(r, "the header is longer than 256 bytes");
        if (next_byte(r, &b) != BYTE_OK) return fail(r, "the file ends inside its header");
    }
    line[length] = '\0';
    return 1;
}

int parse_count(const char* text, int32_t low, int32_t high, int32_t* out) {
    // Nine digits stay below 2^31, so the sum cannot overflow before the range is tested. Empty
    // text and signs are refused, leading zeros pass, and out is left alone on failure.
    if (!*text || std::strlen(text) > 9) return 0;
    int32_t value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9') return 0;
        value = value * 10 + (*c - '0');
    }
    if (value < low || value > high) return 0;
    *out = value;
    return 1;
}

}  // namespace

// crc is the result for the bytes before these, 0 for none. Undoing the last inversion on entry
// lets a run be split anywhere: next_byte feeds single bytes, replay_block_bytes a whole block,
// and both reach the same value.
uint32_t replay_crc32(uint32_t crc, const uint8_t* bytes, uint32_t size) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    crc = ~crc;
    for (uint32_t i = 0; i < size; ++i) crc = table[(crc ^ bytes[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

int32_t replay_header_text(const ReplayHeader* header, char* out, int32_t capacity) {
    int n = std::snprintf(out, static_cast<size_t>(capacity),
                          "%s%d\ngame %s\nlives %d\nnote blocks of up to %d frames follow, see docs/replay.md\n\n",
                          MAGIC, header->format, header->game, header->start_lives, REPLAY_BLOCK_FRAMES);
    // snprintf returns the length it wanted, so a text that does not fit gives 0 and not the
    // length of a cut header.
    return n < 0 || n >= capacity ? 0 : n;
}

// Forgets buffered bytes, offset and error but does not move the stream; a second pass has to
// rewind that as well.
void replay_reader_start(ReplayReader* reader, const HostReplayStream* stream) {
    std::memset(reader, 0, sizeof *reader);
    reader->stream = stream;
}

int replay_read_header(ReplayReader* r, ReplayHeader* header) {
    std::memset(header, 0, sizeof *header);
    char line[REPLAY_HEADER_BYTES];
    uint8_t b = 0;
    if (next_byte(r, &b) != BYTE_OK) return fail(r, "the file is empty");
    if (!read_line(r, line, sizeof line, b)) return 0;
    size_t magic = std::strlen(MAGIC);
    if (std::strncmp(line, MAGIC, magic) != 0) return fail(r, "not a Kooll replay");
    if (!parse_count(line + magic, 0, 999999999, &header->format))
        return fail(r, "the format version is not a number");
    // Judged before the other lines are read, so a different version is reported as such and not
    // as a broken line.
    if (header->format != REPLAY_FORMAT_VERSION) {
        char text[96];
        std::snprintf(text, sizeof text, "format version %d is not one this game reads (it reads %d)",
                      header->format, REPLAY_FORMAT_VERSION);
        return fail(r, text);
    }
    int have_game = 0, have_lives = 0;
    for (;;) {
        if (next_byte(r, &b) != BYTE_OK) return fail(r, "the file ends inside its header");
        if (b == '\n') break;   // the empty line ends the header
        if (!read_line(r, line, sizeof line, b)) return 0;
        // Only the first space splits the line, so a value may hold spaces. For "lives 3" the key
        // length is 5 and the value "3"; testing the length too keeps a longer key from matching.
        // When a key is repeated, the later value stands.
        const char* space = std::strchr(line, ' ');
        if (!space) return fail(r, "a header line has no value");
        size_t key = static_cast<size_t>(space - line);
        const char* value = space + 1;
        if (key == 4 && std::strncmp(line, "game", 4) == 0) {
            if (std::strlen(value) >= sizeof header->game || !*value) return fail(r, "the game version is too long");
            std::strcpy(header->game, value);
            have_game = 1;
        } else if (key == 5 && std::strncmp(line, "lives", 5) == 0) {
            if (!parse_count(value, 1, 1 << 20, &header->start_lives))
                return fail(r, "the start lives are not a count from 1 to 1048576");
            have_lives = 1;
        }
        // Other keys are notes for people.
    }
    if (!have_game || !have_lives) return fail(r, "the header lacks the game version or the start lives");
    return 1;
}

// Use the block only after REPLAY_READ_BLOCK; the other results may leave it partly overwritten. A
// missing first byte is an END, a missing byte after that a CUT.
ReplayReadResult replay_read_block(ReplayReader* r, ReplayBlock* block) {
    r->crc = 0;
    uint8_t kind = 0;
    if (next_byte(r, &kind) != BYTE_OK) return REPLAY_READ_END;
    if (kind != BLOCK_KIND && kind != LAST_BLOCK_KIND) {
        fail(r, "not the start of a block");
        return REPLAY_READ_BAD;
    }
    uint8_t fixed[8];
    uint32_t first = 0, frames = 0, size = 0;
    VarResult v = read_varint(r, &first);
    if (v == VAR_OK) {
        if (!read_fixed(r, fixed, 4)) return REPLAY_READ_CUT;
        block->base_tick = static_cast<int32_t>(get_le(fixed, 4));
        v = read_varint(r, &frames);
    }
    if (v == VAR_OK) v = read_varint(r, &size);
    if (v == VAR_END) return REPLAY_READ_CUT;
    if (v == VAR_BAD) {
        fail(r, "a block count that does not fit 32 bits");
        return REPLAY_READ_BAD;
    }
    // Only the last block may be empty, because a session can end right after a full block was
    // written.
    if (frames > static_cast<uint32_t>(REPLAY_BLOCK_FRAMES) || (kind == BLOCK_KIND && frames == 0)) {
        fail(r, "a block's frame count is out of range");
        return REPLAY_READ_BAD;
    }
    // Tested as unsigned, before the cast and the body read: body has room for REPLAY_BLOCK_BYTES,
    // and 0xffffffff would become a negative size.
    if (size > static_cast<uint32_t>(REPLAY_BLOCK_BYTES)) {
        fail(r, "a block's size is out of range");
        return REPLAY_READ_BAD;
    }
    if (first > static_cast<uint32_t>(REPLAY_MAX_FRAMES)) {
        fail(r, "a block's first frame is out of range");
        return REPLAY_READ_BAD;
    }
    block->last = kind == LAST_BLOCK_KIND;
    block->first_frame = static_cast<int32_t>(first);
    block->frames = static_cast<int32_t>(frames);
    block->size = static_cast<int32_t>(size);
    if (!read_fixed(r, block->body, block->size) || !read_fixed(r, fixed, 8)) return REPLAY_READ_CUT;
    block->hash = get_le(fixed, 8);
    // Taken before the stored CRC is read, since those four bytes also pass through next_byte and
    // change r->crc.
    uint32_t crc = r->crc;
    if (!read_fixed(r, fixed, 4)) return REPLAY_READ_CUT;
    if (static_cast<uint32_t>(get_le(fixed, 4)) != crc) {
        fail(r, "a block's checksum does not match (the file is damaged)");
        return REPLAY_READ_BAD;
    }
    // A matching checksum only shows that the bytes are as they were summed, so every frame is
    // decoded once here as well.
    ReplayCursor cursor;
    replay_cursor_start(&cursor, block);
    ReplayFrame frame;
    const char* why = nullptr;
    for (int32_t i = 0; i < block->frames; ++i) {
        if (!decode_frame(block, &cursor, &frame, &why)) {
            fail(r, why);
            return REPLAY_READ_BAD;
        }
    }
    // The frames must use up the body exactly. replay_frame_read stops by body size and not by the
    // count, so leftovers would come out as extra frames.
    if (cursor.at != block->size) {
        fail(r, "a block holds more frames than it counts");
        return REPLAY_READ_BAD;
    }
    return REPLAY_READ_BLOCK;
}

void replay_cursor_start(ReplayCursor* cursor, const ReplayBlock* block) {
    cursor->at = 0;
    cursor->tick = block->base_tick;
}

int replay_frame_read(const ReplayBlock* block, ReplayCursor* cursor, ReplayFrame* frame) {
    const char* why = nullptr;
    if (cursor->at >= block->size) return 0;
    return decode_frame(block, cursor, frame, &why);
}

int32_t replay_frame_write(uint8_t* body, int32_t at, int32_t tick_delta, const uint8_t* callbacks,
                           int32_t callback_count) {
    for (int32_t i = 0; i < callback_count; ++i) body[at++] = static_cast<uint8_t>(REPLAY_ON_QUIT + callbacks[i]);
    uint32_t delta = static_cast<uint32_t>(tick_delta);
    // Deltas up to 239 are their own code. 240 would read as REPLAY_TICK_WIDE, so it is written f0
    // f0 01. A negative delta becomes a large unsigned one and takes six bytes, the most a tick
    // needs.
    if (delta < REPLAY_TICK_WIDE) {
        body[at++] = static_cast<uint8_t>(delta);
    } else {
        body[at++] = REPLAY_TICK_WIDE;
        at = put_varint(body, at, delta);
    }
    return at;
}

// The field order is the one replay_read_block expects. Around the body go at most 1 + 5 + 4 + 5 +
// 5 + 8 + 4 = 32 bytes, which is the extra room out needs.
int32_t replay_block_bytes(const ReplayBlock* block, uint8_t* out) {
    int32_t at = 0;
    out[at++] = block->last ? LAST_BLOCK_KIND : BLOCK_KIND;
    at = put_varint(out, at, static_cast<uint32_t>(block->first_frame));
    at = put_le(out, at, static_cast<uint32_t>(block->base_tick), 4);
    at = put_varint(out, at, static_cast<uint32_t>(block->frames));
    at = put_varint(out, at, static_cast<uint32_t>(block->size));
    std::memcpy(out + at, block->body, static_cast<size_t>(block->size));
    at += block->size;
    at = put_le(out, at, block->hash, 8);
    uint32_t crc = replay_crc32(0, out, static_cast<uint32_t>(at));
    return put_le(out, at, crc, 4);
}
