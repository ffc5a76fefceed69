// A session's recording or playback (game/replay.h, game/replay_frame.h):
// the frame loop's ticks and callbacks to and from the replay's blocks, the
// checkpoints, and the verdict.
#include <chrono>
#include <cstdarg>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <thread>

#include "game/game.h"
#include "game/game_state.h"
#include "game/replay.h"
#include "game/replay_format.h"
#include "game/replay_frame.h"

#ifndef KOOLL_GAME_VERSION
// Stands in when the build defines no version. Keep a version to 15 characters: header.game holds
// no more, and playback compares it with the full text.
#define KOOLL_GAME_VERSION "unknown"
#endif

namespace {

// A recorded gap between two frames longer than this (a window held still by
// the desktop, a debugger) plays back as this long, so no file makes playback wait.
constexpr int32_t LONGEST_WAIT_MS = 250;

// One object serves both directions, and mode tells which half of the fields is in use. The frame
// loop drives it: replay_begin once, then replay_frame_tick, replay_frame_pump and
// replay_frame_end in that order for each frame, and replay_finish at the end. Recording gathers
// callbacks in staged and frames in block until the block is written. Playback goes through the
// file twice, first to check it and then to play it, with the same reader and block.
struct ReplaySession {
    ReplayMode mode;
    const HostReplayStream* stream;
    int fast;
    // REPLAY_MATCHED also stands for no failure so far: once it has changed, write_bytes sends
    // nothing and replay_finish gives no closing report.
    int status;
    int32_t frame;              // frames finished in this session
    int finished;               // replay_finish has run
    // Recording
    ReplayBlock block;          // the block being filled
    int32_t last_tick;          // the last frame's tick
    int32_t frame_tick;         // this frame's tick
    uint8_t staged[REPLAY_FRAME_CALLBACKS];
    int32_t staged_count;
    uint8_t bytes[REPLAY_BLOCK_BYTES + 32];
    uint32_t written;
    const HostCallbacks* game_callbacks;
    // Playing back
    ReplayReader reader;
    ReplayHeader header;
    int32_t whole_blocks;       // blocks the check found sound
    int32_t whole_frames;       // frames those blocks hold
    int whole_file;             // the last of them ends the file
    int32_t blocks_played;
    ReplayCursor cursor;
    int32_t block_frames_done;
    int32_t checkpoints;        // matched so far
    int32_t matched_frame;      // last frame known to match; -1 none
    int player_ended;
    int over;                   // nothing more to play
    int32_t pace_host;          // host tick and recorded tick of the first frame played
    int32_t pace_file;
};

ReplaySession session;

void report(const char* text) {
    if (session.stream && session.stream->report) session.stream->report(text);
}

void reportf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void reportf(const char* format, ...) {
    char line[320];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    report(line);
}

// --- recording ---

void write_bytes(const void* bytes, uint32_t size) {
    // Once a write has failed nothing more is sent, so no later block can follow a gap in the
    // file. The game itself runs on.
    if (session.status != REPLAY_MATCHED) return;
    if (!session.stream->write(bytes, size)) {
        session.status = REPLAY_NOT_WRITTEN;
        reportf("record: the replay could not be written; it ends before frame %d", session.frame);
        return;
    }
    session.written += size;
}

// Needs session.frame and last_tick to include the block's last frame already: the hash is of the
// game as it is now, and the emptied block starts from those two. Frames count from 0, so after
// 256 of them the next first_frame is 256.
void write_block(int last) {
    ReplayBlock& b = session.block;
    b.last = last;
    b.hash = game_state_hash(&game);
    int32_t size = replay_block_bytes(&b, session.bytes);
    write_bytes(session.bytes, static_cast<uint32_t>(size));
    b.first_frame = session.frame;
    b.base_tick = session.last_tick;
    b.frames = 0;
    b.size = 0;
}

void record_quit() {
    // Kept before the game sees it, so staged holds the delivery order. The bound is the one
    // decode_frame enforces when the frame is read back.
    if (session.staged_count < REPLAY_FRAME_CALLBACKS) {
        session.staged[session.staged_count++] = REPLAY_QUIT;
        session.game_callbacks->on_quit();
    }
}
// Callbacks past what a frame keeps never reach the game, so the run stays the recorded one.
void record_start() {
    if (session.staged_count < REPLAY_FRAME_CALLBACKS) {
        session.staged[session.staged_count++] = REPLAY_START;
        session.game_callbacks->on_start();
    }
}
void record_up() {
    if (session.staged_count < REPLAY_FRAME_CALLBACKS) {
        session.staged[session.staged_count++] = REPLAY_UP;
        session.game_callbacks->on_up();
    }
}
void record_down() {
    if (session.staged_count < REPLAY_FRAME_CALLBACKS) {
        session.staged[session.staged_count++] = REPLAY_DOWN;
        session.game_callbacks->on_down();
    }
}
// Sizes change pictures, not the run: they pass without being kept.
void pass_resize(int width, int height) {
    session.game_callbacks->on_resize(width, height);
}

// Filled by position, so the order must follow HostCallbacks, with the resize second. These
// functions reach the game through session.game_callbacks, which replay_frame_pump sets before it
// pumps.
const HostCallbacks record_table = {record_quit, pass_resize, record_start, record_up, record_down};

// --- playing back ---

void player_quit() {
    // The game's on_quit is not called here; it is kept for the quits in the recording.
    // player_ended makes replay_frame_end skip the checkpoint, as this quit is not part of the
    // recorded run.
    session.player_ended = 1;
    game.quit_requested = 1;
}
void ignore() {}

// Start, up and down from the host are dropped, so keys pressed while watching cannot change the
// run.
const HostCallbacks watch_table = {player_quit, pass_resize, ignore, ignore, ignore};

// The first pass: the whole file checked, block by block, before anything plays.
int check_file() {
    // Works in the session's own reader and block, so replay_begin has to start the reader again
    // before playing.
    ReplayReader& r = session.reader;
    replay_reader_start(&r, session.stream);
    if (!replay_read_header(&r, &session.header)) {
        reportf("replay: cannot be read: %s", r.error);
        return 0;
    }
    int32_t next_frame = 0;
    int32_t tick = 0;
    for (;;) {
        ReplayReadResult result = replay_read_block(&r, &session.block);
        // The order of these tests matters. END just stops the loop. After a last block any other
        // result means extra bytes, even a CUT. A CUT before that leaves the whole blocks
        // playable.
        if (result == REPLAY_READ_END) break;
        // Bytes after the last block are not of the recorder's making.
        if (session.whole_file) {
            report("replay: cannot be read: bytes follow the last block");
            return 0;
        }
        if (result == REPLAY_READ_CUT) break;
        if (result == REPLAY_READ_BAD) {
            reportf("replay: cannot be read: %s, in block %d", r.error, session.whole_blocks + 1);
            return 0;
        }
        const ReplayBlock& b = session.block;
        // Blocks must join without a gap: if the first holds 256 frames and ends at tick 4096, the
        // second must say frame 256 and base tick 4096. The first must say 0 and 0, as a recording
        // starts from a cleared session.
        if (b.first_frame != next_frame || b.base_tick != tick) {
            reportf("replay: cannot be read: block %d starts at frame %d and tick %d, not at frame %d and tick %d",
                    session.whole_blocks + 1, b.first_frame, b.base_tick, next_frame, tick);
            return 0;
        }
        ReplayCursor cursor;
        ReplayFrame frame;
        replay_cursor_start(&cursor, &b);
        while (replay_frame_read(&b, &cursor, &frame)) tick = frame.tick;
        next_frame += b.frames;
        session.whole_blocks += 1;
        session.whole_frames = next_frame;
        session.whole_file = b.last;
    }
    // This also makes sure that the first block has a frame, since only a last block may be empty.
    // replay_frame_end relies on it: its count goes from 0 to 1 and would step past an empty
    // block's 0. A file cut off before its first whole block is left to replay_begin.
    if (session.whole_frames == 0 && session.whole_file) {
        report("replay: cannot be read: the recording holds no frame");
        return 0;
    }
    return 1;
}

// The next block of the second pass; it was sound in the first.
int load_block() {
    ReplayReadResult result = replay_read_block(&session.reader, &session.block);
    if (result != REPLAY_READ_BLOCK) {
        report("replay: cannot be read: the file changed while it played");
        session.status = REPLAY_UNREADABLE;
        return 0;
    }
    // Counted on loading, not on finishing, so block_done can tell whether the current block is
    // the final one.
    session.blocks_played += 1;
    session.block_frames_done = 0;
    replay_cursor_start(&session.cursor, &session.block);
    return 1;
}

void stop_playing() {
    // over keeps replay_frame_end from counting or checking any further frame, should one still
    // run after the quit request.
    session.over = 1;
    game.quit_requested = 1;
}

// After a block's last frame: its checkpoint, then what comes next.
void block_done() {
    uint64_t now = game_state_hash(&game);
    if (now != session.block.hash) {
        session.status = REPLAY_DIFFERS;
        reportf("replay: checkpoint %d (after frame %d) differs: recorded %016" PRIx64 ", played %016" PRIx64
                "; the last frame known to match is %d",
                session.checkpoints + 1, session.frame - 1, session.block.hash, now, session.matched_frame);
        stop_playing();
        return;
    }
    session.checkpoints += 1;
    // session.frame was raised before this call, so the frame just finished is one less: 255 after
    // a first block of 256.
    session.matched_frame = session.frame - 1;
    // This also stops before a cut-off block, which load_block would report as a changed file.
    if (session.blocks_played == session.whole_blocks) {
        stop_playing();
        return;
    }
    if (!load_block()) {
        stop_playing();
        return;
    }
    // No frame's end would trigger this block's check, so it is compared at once, against the same
    // state. 512 frames in two full blocks thus give three checkpoints. The block is the last one,
    // so the call goes one level deep and no further.
    if (session.block.frames == 0) block_done();   // a last block with no frame of its own
}

void next_frame(ReplayFrame* frame) {
    if (!replay_frame_read(&session.block, &session.cursor, frame)) {
        frame->tick = session.cursor.tick;   // cannot happen after the check: an empty frame
        frame->callback_count = 0;
    }
}

// Filled by replay_frame_tick and delivered by replay_frame_pump in the same frame, so the tick
// must come first.
ReplayFrame play_frame;

}  // namespace

// Call it before replay_begin, which keeps these three values and clears the rest. Without a
// stream the mode is off, whatever was asked for.
void game_replay_use(ReplayMode mode, const HostReplayStream* stream, int fast) {
    session.mode = stream ? mode : REPLAY_OFF;
    session.stream = stream;
    session.fast = fast;
}

int game_replay_status() {
    return session.status;
}

int replay_is_playing() {
    return session.mode == REPLAY_PLAY;
}

int replay_begin() {
    ReplayMode mode = session.mode;
    const HostReplayStream* stream = session.stream;
    int fast = session.fast;
    std::memset(&session, 0, sizeof session);
    session.mode = mode;
    session.stream = stream;
    session.fast = fast;
    // Zero would say that frame 0 had matched.
    session.matched_frame = -1;
    if (mode == REPLAY_RECORD) {
        ReplayHeader header = {};
        header.format = REPLAY_FORMAT_VERSION;
        std::snprintf(header.game, sizeof header.game, "%s", KOOLL_GAME_VERSION);
        // Taken now, so the start lives must be settled before this call.
        header.start_lives = game.start_lives;
        char text[REPLAY_HEADER_BYTES];
        int32_t length = replay_header_text(&header, text, sizeof text);
        write_bytes(text, static_cast<uint32_t>(length));
        return 1;
    }
    if (mode != REPLAY_PLAY) return 1;
    if (!check_file()) {
        session.status = REPLAY_UNREADABLE;
        return 0;
    }
    // Only a note: playing goes on, and the checkpoints decide whether the two versions behave
    // alike.
    if (std::strcmp(session.header.game, KOOLL_GAME_VERSION) != 0)
        reportf("replay: recorded by version %s of the game, played by %s", session.header.game, KOOLL_GAME_VERSION);
    if (session.whole_blocks == 0) {
        session.status = REPLAY_CUT_OFF;
        report("replay: the file is cut off before its first whole block; nothing to play");
        return 0;
    }
    // The first pass has used up the stream and may have left bytes in the buffer, so stream and
    // reader both go back to the start. The header is read again to bring the reader to the first
    // block.
    session.stream->rewind();
    replay_reader_start(&session.reader, session.stream);
    ReplayHeader again;
    if (!replay_read_header(&session.reader, &again) || !load_block()) {
        session.status = REPLAY_UNREADABLE;
        return 0;
    }
    // Set after both passes have succeeded, so a file that cannot be played leaves the game's
    // start lives alone.
    game.start_lives = session.header.start_lives;
    return 1;
}

int32_t replay_frame_tick() {
    if (session.mode == REPLAY_RECORD) {
        // Held until replay_frame_end stores it; the staged callbacks are emptied for the pump
        // that follows.
        session.frame_tick = host_ticks();
        session.staged_count = 0;
        return session.frame_tick;
    }
    if (session.mode != REPLAY_PLAY) return host_ticks();
    next_frame(&play_frame);
    if (!session.fast) {
        if (session.frame == 0) {
            session.pace_host = host_ticks();
            session.pace_file = play_frame.tick;
        } else {
            // At the recording's own pace: this frame waits for its tick, a long gap shortened.
            int32_t due = tick_diff(play_frame.tick, session.pace_file);
            // Say the first frame had file tick 100 at host tick 5000. A frame with tick 1100 is
            // due after 1000 ms; at host tick 5980, 980 have passed, so it is 20 early and sleeps
            // 20.
            int32_t early = due - tick_diff(host_ticks(), session.pace_host);
            if (early > LONGEST_WAIT_MS) {
                // A frame 1000 early moves the host's starting point back by 750 and sleeps 250.
                // The cut 750 then counts as passed, so the frames after it keep their usual
                // spacing instead of waiting for it.
                session.pace_host = static_cast<int32_t>(static_cast<uint32_t>(session.pace_host) -
                                                         static_cast<uint32_t>(early - LONGEST_WAIT_MS));
                early = LONGEST_WAIT_MS;
            }
            // A late frame does not sleep and the starting points stay, so the frames after it
            // catch up.
            if (early > 0) std::this_thread::sleep_for(std::chrono::milliseconds(early));
        }
    }
    return play_frame.tick;
}

void replay_frame_pump(const HostCallbacks* callbacks) {
    if (session.mode == REPLAY_RECORD) {
        session.game_callbacks = callbacks;
        host_pump(&record_table);
        return;
    }
    if (session.mode != REPLAY_PLAY) {
        host_pump(callbacks);
        return;
    }
    session.game_callbacks = callbacks;
    // Recorded callbacks go straight to the game in their recorded order, before the host is
    // pumped.
    for (int32_t i = 0; i < play_frame.callback_count; ++i) {
        switch (play_frame.callbacks[i]) {
        case REPLAY_QUIT: callbacks->on_quit(); break;
        case REPLAY_START: callbacks->on_start(); break;
        case REPLAY_UP: callbacks->on_up(); break;
        case REPLAY_DOWN: callbacks->on_down(); break;
        default: break;
        }
    }
    // The player's Escape ends the playback once this frame is done.
    host_pump(&watch_table);
}

void replay_frame_end() {
    if (session.mode == REPLAY_RECORD) {
        ReplayBlock& b = session.block;
        // The first frame's delta is counted from a last_tick of 0, so it carries the whole tick.
        b.size = replay_frame_write(b.body, b.size, tick_diff(session.frame_tick, session.last_tick), session.staged,
                                    session.staged_count);
        b.frames += 1;
        session.last_tick = session.frame_tick;
        session.frame += 1;
        // 8192 - 261 = 7931: at that size the largest frame still fits, at 7932 it does not, so
        // many callbacks can close a block before 256 frames. last_tick and frame are updated
        // above because write_block starts the next block from them.
        if (b.frames == REPLAY_BLOCK_FRAMES || b.size > REPLAY_BLOCK_BYTES - REPLAY_FRAME_BYTES) write_block(0);
        return;
    }
    if (session.mode != REPLAY_PLAY || session.over) return;
    session.frame += 1;
    if (session.player_ended) {
        session.over = 1;
        return;
    }
    session.block_frames_done += 1;
    if (session.block_frames_done == session.block.frames) block_done();
}

void replay_finish() {
    session.finished = 1;
    if (session.mode == REPLAY_RECORD) {
        // Written even when it holds no frame, because playback takes a file without a last block
        // as cut off. The status is tested afterwards, since this write may be the one that fails.
        write_block(1);
        if (session.status == REPLAY_MATCHED)
            reportf("record: %d frames in %u bytes, final hash %016" PRIx64, session.frame, session.written,
                    game_state_hash(&game));
        return;
    }
    // Any other status was reported where it arose.
    if (session.mode != REPLAY_PLAY || session.status != REPLAY_MATCHED) return;
    if (session.player_ended) {
        if (session.matched_frame < 0)
            reportf("replay: stopped by the player after frame %d of %d, before its first checkpoint",
                    session.frame - 1, session.whole_frames);
        else
            reportf("replay: stopped by the player after frame %d of %d; every checkpoint up to frame %d matched",
                    session.frame - 1, session.whole_frames, session.matched_frame);
    } else if (!session.whole_file) {
        // The status changes though every checkpoint matched, so game_replay_status tells a
        // partial recording from a whole one.
        session.status = REPLAY_CUT_OFF;
        reportf("replay: the file is cut off after frame %d (block %d); all %d checkpoints up to there matched, "
                "final hash %016" PRIx64,
                session.matched_frame, session.whole_blocks, session.checkpoints, game_state_hash(&game));
    } else {
        reportf("replay: whole, all %d checkpoints matched over %d frames, final hash %016" PRIx64,
                session.checkpoints, session.frame, game_state_hash(&game));
    }
}

// Builds the block that would end the recording now, without writing it or emptying the open one,
// so recording goes on as before. Call it between frames: the hash is of the present state, while
// the body holds finished frames only. out needs REPLAY_BLOCK_BYTES + 32 bytes. The result is 0
// when nothing is being recorded or replay_finish has run.
int32_t game_replay_tail(uint8_t* out) {
    if (session.mode != REPLAY_RECORD || session.finished) return 0;
    ReplayBlock& b = session.block;
    b.last = 1;
    b.hash = game_state_hash(&game);
    int32_t size = replay_block_bytes(&b, out);
    b.last = 0;
    return size;
}
