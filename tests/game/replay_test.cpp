// Replays through the real frame loop on the headless host: a session
// recorded into memory plays back to the same state, its blocks are written
// only when full, and a table of damaged and hostile files each end with one
// message and their status. KOOLL_HOSTILE_DIR=DIR writes the table's files
// there (the reader fuzzer's seeds).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/game.h"
#include "game/game_state.h"
#include "game/replay.h"
#include "game/replay_format.h"
#include "host/headless/headless.h"
#include "host/headless/record.h"

namespace {

// A replay stream over a byte vector, with every verdict line kept.
struct Memory {
    // The file under test. A recording appends to it, and play() and take_apart() replace it
    // whole, so a caller that needs it later copies it first.
    std::vector<uint8_t> bytes;
    // Read position, which must stay within bytes. Whoever replaces bytes sets it back to 0 before
    // the next read.
    size_t at = 0;
    std::vector<std::string> lines;
    std::vector<int32_t> write_frames;   // the frame count at each write
};
// The stream functions take no context pointer, so every test works through this one object and
// each session overwrites the lines and frames of the one before.
Memory memory;

int memory_write(const void* bytes, uint32_t size) {
    const uint8_t* b = static_cast<const uint8_t*>(bytes);
    memory.bytes.insert(memory.bytes.end(), b, b + size);
    memory.write_frames.push_back(headless_frame_count());
    return 1;
}
uint32_t memory_read(void* bytes, uint32_t size) {
    // Gives what is left when less remains than was asked for, then 0 at the end: a 120-byte file
    // asked for 4096 bytes yields 120, then 0. If at were past the end, the unsigned subtraction
    // would wrap and the copy would run outside the vector.
    size_t n = std::min<size_t>(size, memory.bytes.size() - memory.at);
    std::memcpy(bytes, memory.bytes.data() + memory.at, n);
    memory.at += n;
    return static_cast<uint32_t>(n);
}
void memory_rewind() {
    memory.at = 0;
}
void memory_report(const char* line) {
    memory.lines.push_back(line);
}
const HostReplayStream memory_stream = {memory_write, memory_read, memory_rewind, memory_report};

// The scripted session every case starts from: a run started after the
// refusal, ring changes, holes until the lives are gone, the title, a quit.
const HeadlessEvent script[] = {
    {3100, HEADLESS_START, 0, 0}, {5000, HEADLESS_UP, 0, 0},     {6000, HEADLESS_UP, 0, 0},
    {8000, HEADLESS_DOWN, 0, 0},  {12000, HEADLESS_DOWN, 0, 0}, {41000, HEADLESS_QUIT, 0, 0},
};

struct Outcome {
    int status;
    uint64_t hash;   // of the state when the session ended
    int32_t frames;
};

// Runs one whole game session, from configuration to exit, and returns how it ended. REPLAY_PLAY
// reads whatever memory.bytes holds on entry; REPLAY_RECORD leaves the new file there. The verdict
// lines and write frames stay in memory until the next session.
Outcome run_session(ReplayMode mode, int cheat = 0, std::function<void(const HostCallbacks*)> pump = nullptr) {
    HeadlessConfig config = headless_default_config();
    config.fps = 60;
    // A playback gets no script, so the inputs it acts on have to come from the file. With the
    // script left in, a playback that ignored its file could still reach the right state.
    if (mode != REPLAY_PLAY) {
        config.events = script;
        config.event_count = sizeof script / sizeof script[0];
    }
    config.pump_hook = pump;
    headless_configure(&config);
    record_reset(RECORD_NONE, 0);
    memory.lines.clear();
    memory.write_frames.clear();
    memory.at = 0;
    // Only a recording starts from an empty file. Clearing in the other modes would throw away the
    // bytes that play() has just put there.
    if (mode == REPLAY_RECORD) memory.bytes.clear();
    game_replay_use(mode, &memory_stream, 1);
    char program[] = "kooll-test";
    char word[] = "kavrot";
    char* argv[] = {program, word, nullptr};
    Outcome outcome;
    // The argument count alone decides whether the game sees the second word, since argv holds it
    // either way.
    outcome.status = game_main(cheat ? 2 : 1, argv);
    // Read after game_main returns and before any other session runs, because game is a global
    // that the next session changes.
    outcome.hash = game_state_hash(&game);
    outcome.frames = headless_frame_count();
    // The replay mode outlives game_main, so it is switched off here and a later session does not
    // record or play by accident.
    game_replay_use(REPLAY_OFF, nullptr, 0);
    return outcome;
}

// The good recording, made once.
const std::vector<uint8_t>& recording() {
    // Kept for the life of the process. The first call runs a session and so overwrites memory;
    // later calls only return the bytes. Callers change a copy, never this vector.
    static std::vector<uint8_t> bytes;
    if (bytes.empty()) {
        EXPECT_EQ(run_session(REPLAY_RECORD).status, 0);
        bytes = memory.bytes;
    }
    return bytes;
}

// A file taken apart into its header and blocks, to be changed and put together again.
struct Parts {
    std::string header;
    std::vector<ReplayBlock> blocks;
};

// Parses a file with the game's own reader, going through the shared memory stream, so the
// previous contents of memory.bytes are lost. The input has to have a good header.
Parts take_apart(const std::vector<uint8_t>& file) {
    memory.bytes = file;
    memory.at = 0;
    static ReplayReader reader;
    replay_reader_start(&reader, &memory_stream);
    ReplayHeader header;
    EXPECT_TRUE(replay_read_header(&reader, &header));
    Parts parts;
    // Once the header is read, the reader's offset is the header's length, so this keeps its exact
    // bytes, including lines the tests do not know about.
    parts.header.assign(file.begin(), file.begin() + static_cast<long>(reader.offset));
    ReplayBlock block;
    while (replay_read_block(&reader, &block) == REPLAY_READ_BLOCK) parts.blocks.push_back(block);
    // The loop ends at the first result that is not a block, whether that is the end of the file
    // or an error, so a damaged input would give fewer blocks without a failure here.
    return parts;
}

std::vector<uint8_t> put_together(const Parts& parts) {
    std::vector<uint8_t> file(parts.header.begin(), parts.header.end());
    static uint8_t out[REPLAY_BLOCK_BYTES + 32];
    for (const ReplayBlock& b : parts.blocks) {
        // Each block is encoded afresh, checksum included. That is why an edited block gets past
        // the checksum and reaches the check its case is about; only bit_flipped, which edits the
        // raw bytes, stops at the checksum.
        int32_t n = replay_block_bytes(&b, out);
        file.insert(file.end(), out, out + n);
    }
    return file;
}

// Swaps the whole header and leaves the blocks as recorded, so a refusal can only come from the
// header text given.
std::vector<uint8_t> with_header(const std::string& header) {
    Parts parts = take_apart(recording());
    parts.header = header;
    return put_together(parts);
}

// Lets change edit one decoded block of a fresh copy of the recording. The index is not checked:
// with the 10 blocks recorded here, 0 to 9 and -10 to -1 are valid, and -1 becomes 10 - 1 = 9.
std::vector<uint8_t> with_block(int index, const std::function<void(ReplayBlock*)>& change) {
    Parts parts = take_apart(recording());
    // A negative index counts from the end: -1 the last block.
    size_t at = static_cast<size_t>(index < 0 ? static_cast<int>(parts.blocks.size()) + index : index);
    change(&parts.blocks[at]);
    return put_together(parts);
}

// Raw bytes after a block's fixed fields, for counts no writer would make.
std::vector<uint8_t> raw_block(const std::vector<uint8_t>& fields) {
    // Only the header of the recording is used; the given bytes take the place of all its blocks.
    Parts parts = take_apart(recording());
    std::vector<uint8_t> file(parts.header.begin(), parts.header.end());
    file.insert(file.end(), fields.begin(), fields.end());
    return file;
}

Outcome play(const std::vector<uint8_t>& file) {
    memory.bytes = file;
    return run_session(REPLAY_PLAY);
}

TEST(Replay, PlaysBackToTheRecordedStateWithFewBytesAFrame) {
    // Records anew instead of using recording(), because the hash and frame count of the recorded
    // session are needed for the comparison.
    Outcome made = run_session(REPLAY_RECORD);
    ASSERT_EQ(made.status, 0);
    std::vector<uint8_t> file = memory.bytes;
    EXPECT_EQ(std::string(file.begin(), file.begin() + 24), "kooll replay 1\ngame 1.2\n");
    // For the 2461 frames of this script the limit is 3691 bytes.
    EXPECT_LE(static_cast<double>(file.size()), 1.5 * made.frames);
    Outcome played = play(file);
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.hash, made.hash);
    EXPECT_EQ(game.last_score, 100);   // the run ended on the holes, as it was recorded
    // An assertion that stops the test, since the next check indexes the first line.
    ASSERT_EQ(memory.lines.size(), 1u);
    EXPECT_NE(memory.lines[0].find("whole, all 10 checkpoints matched over 2461 frames"), std::string::npos)
        << memory.lines[0];
}

TEST(Replay, WritesOnlyWhenABlockIsFull) {
    run_session(REPLAY_RECORD);
    // The header before the first frame, a block each 256 frames, the last at the end.
    ASSERT_GE(memory.write_frames.size(), 3u);
    EXPECT_EQ(memory.write_frames.front(), 0);
    // The last write is left out because it comes at the end of the session, not at a multiple of
    // 256. For 2461 frames the full blocks are written at 256, 512 and so on up to 2304, and the
    // remaining 157 frames go into the tenth block.
    for (size_t i = 1; i + 1 < memory.write_frames.size(); ++i)
        EXPECT_EQ(memory.write_frames[i], static_cast<int32_t>(256 * i));
}

TEST(Replay, TakesTheStartLivesFromTheFile) {
    Outcome made = run_session(REPLAY_RECORD, 1);
    std::vector<uint8_t> file = memory.bytes;
    EXPECT_NE(std::string(file.begin(), file.end()).find("lives 128\n"), std::string::npos);
    Outcome played = play(file);   // no cheat word on this command line
    EXPECT_EQ(played.status, 0);
    EXPECT_EQ(played.hash, made.hash);
}

TEST(Replay, ThePlayerEndsAPlaybackWithStatusZero) {
    // The recording is fetched before the playback starts, because the first call of recording()
    // runs a session of its own through the same memory.
    memory.bytes = recording();
    int32_t frames = 0;
    Outcome played = run_session(REPLAY_PLAY, 0, [&](const HostCallbacks* callbacks) {
        // The 600th call falls in frame 599, counted from 0. That is inside the third block, so
        // only the checkpoints of the first two blocks, up to frame 511, have been compared by
        // then.
        if (++frames == 600) callbacks->on_quit();
    });
    EXPECT_EQ(played.status, 0);
    ASSERT_EQ(memory.lines.size(), 1u);
    EXPECT_EQ(memory.lines[0],
              "replay: stopped by the player after frame 599 of 2461; every checkpoint up to frame 511 matched");
}

// One damaged file and its expected end. Status 5 means the file is refused as unreadable, 4 that
// it is cut off, and 3 that it plays but a checkpoint differs.
struct Hostile {
    const char* name;
    // A function, not the bytes, so that building the table at program start runs no game session;
    // the file is made when its case comes up.
    std::function<std::vector<uint8_t>()> file;
    int status;
    const char* message;   // the whole verdict line
};

std::vector<uint8_t> text(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The offsets in the messages count the bytes read so far: "kooll replay 2" and its newline make
// 15. Those inside blocks also depend on the recording's header and encoding, so a change to the
// script or the format moves them.
const Hostile hostile[] = {
    {"empty", [] { return std::vector<uint8_t>(); }, 5, "replay: cannot be read: the file is empty (at byte 0)"},
    {"not_a_replay", [] { return text("\x89PNG\r\n\x1a\n"); }, 5,
     "replay: cannot be read: the header holds a byte that is not text (at byte 1)"},
    {"other_file", [] { return text("[window]\nwidth=640\n"); }, 5,
     "replay: cannot be read: not a Kooll replay (at byte 9)"},
    {"unknown_version", [] { return with_header("kooll replay 2\ngame 1.2\nlives 8\n\n"); }, 5,
     "replay: cannot be read: format version 2 is not one this game reads (it reads 1) (at byte 15)"},
    {"huge_version", [] { return with_header("kooll replay 99999999999999\ngame 1.2\nlives 8\n\n"); }, 5,
     "replay: cannot be read: the format version is not a number (at byte 28)"},
    {"no_lives", [] { return with_header("kooll replay 1\ngame 1.2\n\n"); }, 5,
     "replay: cannot be read: the header lacks the game version or the start lives (at byte 25)"},
    {"huge_lives", [] { return with_header("kooll replay 1\ngame 1.2\nlives 4294967296\n\n"); }, 5,
     "replay: cannot be read: the start lives are not a count from 1 to 1048576 (at byte 41)"},
    {"endless_header", [] { return with_header("kooll replay 1\nnote " + std::string(400, 'x') + "\n\n"); }, 5,
     "replay: cannot be read: the header is longer than 256 bytes (at byte 256)"},
    {"header_cut", [] { return text("kooll replay 1\ngame 1.2\nli"); }, 5,
     "replay: cannot be read: the file ends inside its header (at byte 26)"},
    {"huge_frame_count", [] { return raw_block({'b', 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0x0f, 0x10}); }, 5,
     "replay: cannot be read: a block's frame count is out of range (at byte 104), in block 1"},
    {"huge_size", [] { return raw_block({'b', 0, 0, 0, 0, 0, 0x10, 0xff, 0xff, 0xff, 0xff, 0x0f}); }, 5,
     "replay: cannot be read: a block's size is out of range (at byte 104), in block 1"},
    {"endless_varint", [] { return raw_block({'b', 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}); }, 5,
     "replay: cannot be read: a block count that does not fit 32 bits (at byte 98), in block 1"},
    {"huge_first_frame", [] { return with_block(0, [](ReplayBlock* b) { b->first_frame = 0x7fffffff; }); }, 5,
     "replay: cannot be read: a block's first frame is out of range (at byte 106), in block 1"},
    {"frame_count_short", [] { return with_block(1, [](ReplayBlock* b) { b->frames = 200; }); }, 5,
     "replay: cannot be read: a block holds more frames than it counts (at byte 653), in block 2"},
    {"frame_count_long", [] { return with_block(1, [](ReplayBlock* b) { b->frames = 256; b->size -= 3; }); }, 5,
     "replay: cannot be read: a block holds fewer frames than it counts (at byte 650), in block 2"},
    {"callback_out_of_range", [] { return with_block(2, [](ReplayBlock* b) { b->body[10] = 0xf9; }); }, 5,
     "replay: cannot be read: a callback code out of range (at byte 933), in block 3"},
    {"callback_flood", [] {
         return with_block(2, [](ReplayBlock* b) {
             // The old contents move up first, using the size before it grows, and memmove is
             // needed because the two ranges can overlap. The 300 callbacks then all stand ahead
             // of the block's first tick and so fall in one frame.
             std::memmove(b->body + 300, b->body, static_cast<size_t>(b->size));
             std::memset(b->body, REPLAY_ON_UP, 300);
             b->size += 300;
         });
     }, 5, "replay: cannot be read: more callbacks in one frame than a recording keeps (at byte 1233), in block 3"},
    {"bit_flipped", [] {
         std::vector<uint8_t> f = recording();
         // Changes one bit of the encoded file directly, so the stored checksum stays as it was
         // and no longer fits.
         f[f.size() / 2] ^= 0x10;
         return f;
     }, 5, "replay: cannot be read: a block's checksum does not match (the file is damaged) (at byte 1491), in block 5"},
    {"blocks_swapped", [] {
         Parts p = take_apart(recording());
         // Both blocks are still whole and pass their checksums; only the chain of start frames
         // and ticks shows the exchange. A block's tick is that of the frame before it: frame 255
         // at 60 frames a second gives 4250.
         std::swap(p.blocks[1], p.blocks[2]);
         return put_together(p);
     }, 5, "replay: cannot be read: block 2 starts at frame 512 and tick 8516, not at frame 256 and tick 4250"},
    {"padded", [] {
         std::vector<uint8_t> f = recording();
         f.resize(f.size() + 100, 0);
         return f;
     }, 5, "replay: cannot be read: bytes follow the last block"},
    {"padded_with_a_copy", [] {
         std::vector<uint8_t> f = recording();
         // Inserting a vector's own range into itself is not allowed, so the bytes come from a
         // second copy.
         std::vector<uint8_t> copy = f;
         f.insert(f.end(), copy.begin() + 80, copy.end());
         return f;
     }, 5, "replay: cannot be read: bytes follow the last block"},
    {"no_frames", [] {
         Parts p = take_apart(recording());
         // The real last block is reused because it carries the mark that ends a file; without
         // that mark the verdict would be a cut file, as in cut_at_a_block.
         ReplayBlock last = p.blocks.back();
         last.first_frame = 0;
         last.base_tick = 0;
         last.frames = 0;
         last.size = 0;
         p.blocks = {last};
         return put_together(p);
     }, 5, "replay: cannot be read: the recording holds no frame"},
    {"cut_in_a_block", [] {
         std::vector<uint8_t> f = recording();
         // The loss covers all of the short last block and part of the ninth, so 8 whole blocks of
         // 256 frames remain and frame 2047 is the last one played.
         f.resize(f.size() - 400);
         return f;
     }, 4, "replay: the file is cut off after frame 2047 (block 8); all 8 checkpoints up to there matched, "
           "final hash "},
    {"cut_at_a_block", [] {
         Parts p = take_apart(recording());
         p.blocks.pop_back();
         return put_together(p);
     }, 4, "replay: the file is cut off after frame 2303 (block 9); all 9 checkpoints up to there matched, "
           "final hash "},
    {"cut_before_a_block", [] {
         std::vector<uint8_t> f = recording();
         // Leaves the whole header and only the beginning of the first block.
         f.resize(120);
         return f;
     }, 4, "replay: the file is cut off before its first whole block; nothing to play"},
    {"hash_differs", [] { return with_block(3, [](ReplayBlock* b) { b->hash ^= 1; }); }, 3,
     "replay: checkpoint 4 (after frame 1023) differs: recorded "},
    // A tick moved inside a block: the next block no longer starts where it ends.
    {"tick_chain_broken", [] { return with_block(4, [](ReplayBlock* b) { b->body[20] += 1; }); }, 5,
     "replay: cannot be read: block 6 starts at frame 1280 and tick 21316, not at frame 1280 and tick 21317"},
    // In the last block: the game sees the moved tick, and the checkpoint differs.
    {"tick_moved", [] { return with_block(-1, [](ReplayBlock* b) { b->body[20] += 1; }); }, 3,
     "replay: checkpoint 10 (after frame 2460) differs: recorded "},
    {"huge_tick_gap", [] {
         return with_block(-1, [](ReplayBlock* b) {
             // One frame's delta of 2^31 - 1 ms.
             uint8_t wide[] = {REPLAY_TICK_WIDE, 0xff, 0xff, 0xff, 0xff, 0x07};
             // The first frame's tick takes one byte in the recording and six here, so the rest
             // moves from offset 1 to offset 6 and the size grows by 5. The move has to come
             // before the copy, which would overwrite the five bytes after the first.
             std::memmove(b->body + 6, b->body + 1, static_cast<size_t>(b->size - 1));
             std::memcpy(b->body, wide, sizeof wide);
             b->size += 5;
         });
     }, 3, "replay: checkpoint 10 (after frame 2460) differs: recorded "},
};

TEST(Replay, HostileFilesEndWithOneMessageAndTheirStatus) {
    const char* dir = std::getenv("KOOLL_HOSTILE_DIR");
    for (const Hostile& h : hostile) {
        SCOPED_TRACE(h.name);
        // Made before play(), because building a file may itself run through memory.
        std::vector<uint8_t> file = h.file();
        if (dir) {
            std::string path = std::string(dir) + "/" + h.name;
            // The directory has to exist already, as fopen does not create it. Binary mode keeps
            // newline bytes unchanged. The file is written before the playback, so a failing case
            // still leaves its file behind.
            FILE* out = std::fopen(path.c_str(), "wb");
            ASSERT_TRUE(out);
            std::fwrite(file.data(), 1, file.size(), out);
            std::fclose(out);
        }
        Outcome played = play(file);
        EXPECT_EQ(played.status, h.status);
        ASSERT_EQ(memory.lines.size(), 1u) << (memory.lines.empty() ? "" : memory.lines[1]);
        // Compares only as many characters as the message has, because some entries stop just
        // before a hash.
        EXPECT_EQ(memory.lines[0].compare(0, std::strlen(h.message), h.message), 0) << memory.lines[0];
        // A file that cannot be read opens no window.
        if (h.status == 5) {
            EXPECT_EQ(headless_start_count(), 0);
        }
        std::printf("%-22s status %d  %s\n", h.name, played.status, memory.lines[0].c_str());
    }
}

}  // namespace
