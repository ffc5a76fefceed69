// The web page: the web host (host/web) drawing through the WebGL flush on a
// WebGL context on its canvas, the game's frames driven by the browser. Built
// twice: the page a player gets, and with KOOLL_WEB_TEST the tests' page,
// which adds their clock and a look at the memory the game holds.
#include <emscripten/emmalloc.h>
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>

#include "draw/render_list.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/replay.h"
#include "game/replay_format.h"
#include "gl/webgl_device.h"
#include "gl/webgl_flush.h"
#include "host/device.h"
#include "host/web/web_loop.h"
#include "host/web/web_replay.h"

namespace {

struct WebSession {
    int started;    // game_start went through
    int playing;    // a replay file plays back
};

WebSession web_session;

// Every session on the page is recorded, unless it plays a file the page was given.
void start() {
    web_session.playing = host_web_replay_take_file();
    if (web_session.playing) {
        game_replay_use(REPLAY_PLAY, &host_web_play_stream, 1);
    } else {
        host_web_recording_clear();
        game_replay_use(REPLAY_RECORD, &host_web_record_stream, 1);
    }
    // No command line on a page, so no cheat word either.
    char program[] = "kooll";
    char* argv[] = {program, nullptr};
    web_session.started = game_start(1, argv);
}

void frame() {
    // Without a context the game waits, and carries on when it is back.
    if (!web_session.started || webgl_device_lost()) return;
    game_frame(&game_callbacks);
    host_web_playing(game.run_start != -1);
}

bool finished() {
    return !web_session.started || game_quit_requested();
}

void stop() {
    if (web_session.started) game_stop();
    web_session.started = 0;
    if (web_session.playing) host_web_replay_done(game_replay_status());
}

const HostWebProgram kooll_web = {start, frame, finished, stop};

// The whole file of the last recorded session, built on asking.
struct WebReplayFile {
    uint8_t* bytes;
    uint32_t size;
};
WebReplayFile web_file;

}  // namespace

#ifdef KOOLL_WEB_TEST
// What a long session holds on to, for the page's memory benchmark: 0 the
// bytes of heap blocks in use, with their headers (free regions not at all),
// 1 and 2 the render list's triangle and text capacities (0 before the game
// made its list); and for the tests that play by touch and mouse: 3 whether a
// run is on, 4 the lane chosen, 5 the last score (-1 before the first game
// over); 6 the heap bytes the session's recording holds, which alone is meant
// to grow; -1 for any other figure.
extern "C" EMSCRIPTEN_KEEPALIVE int kooll_web_test_memory(int figure) {
    switch (figure) {
    case 0: {
        // The allocator counts a free region's 8-byte header as in use, so a
        // hole that a grown block left behind would look like a leak: the
        // headers of the free regions are taken off too.
        size_t sizes[32];
        const size_t holes = emmalloc_compute_free_dynamic_memory_fragmentation_map(sizes);
        return static_cast<int>(emmalloc_dynamic_heap_size() - emmalloc_free_dynamic_memory() - 8 * holes);
    }
    case 1:
        return game_list ? game_list->triangle_capacity : 0;
    case 2:
        return game_list ? game_list->image_capacity : 0;
    case 3:
        return game.run_start != -1 ? 1 : 0;
    case 4:
        return game.target_lane;
    case 5:
        return game.last_score;
    case 6:
        return static_cast<int>(host_web_recording_held());
    default:
        return -1;
    }
}

#endif

// The page's "Save replay": whether there is a run to save (one has ended, in
// the session being recorded or the last one), and the file's bytes.
extern "C" EMSCRIPTEN_KEEPALIVE int kooll_web_replay_ready() {
    uint32_t size = 0;
    host_web_recording(&size);
    return size > 0 && !web_session.playing && game.last_score >= 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* kooll_web_replay_file() {
    uint32_t size = 0;
    const uint8_t* recorded = host_web_recording(&size);
    std::free(web_file.bytes);
    web_file.size = 0;
    web_file.bytes = static_cast<uint8_t*>(std::malloc(size + REPLAY_BLOCK_BYTES + 32));
    if (!web_file.bytes) return nullptr;
    std::memcpy(web_file.bytes, recorded, size);
    // A session still going ends its file with the frames not yet in a full block.
    web_file.size = size + static_cast<uint32_t>(game_replay_tail(web_file.bytes + size));
    return web_file.bytes;
}

extern "C" EMSCRIPTEN_KEEPALIVE int kooll_web_replay_file_size() {
    return static_cast<int>(web_file.size);
}

int main() {
    backend_use(&webgl_backend);
    host_use_device(&webgl_device);
#ifdef KOOLL_WEB_TEST
    host_web_run_for_tests(&kooll_web);
#else
    host_web_run(&kooll_web);
#endif
    return 0;
}
