// The game's own frames for every benchmark of the suite: one scripted session
// is played once, and for each chosen frame it keeps what composing it starts
// from (to compose it again) and what it queued (to flush it again). Also the
// back-end switch of the suite's one program and its failure flag.
#pragma once

#include "host/backend.h"

#include <cstdint>
#include <vector>

#include "draw/render_list.h"
#include "game/game.h"
#include "game/game_state.h"

// The picture size of every frame: the game's default window and the Glide screen.
constexpr int BENCH_WIDTH = 640;
constexpr int BENCH_HEIGHT = 480;

enum BenchFrame {
    FRAME_TITLE,         // the title after a run: logo, six texts, scores counted up
    FRAME_INTRO,         // halfway through a run's fly-in: logo dropping, board arriving
    FRAME_IN_RUN,        // a minute into a run: the full board with its holes
    FRAME_FLASH,         // the frame after a hit in a run: grey and warped on white
    FRAME_TITLE_FLASH,   // the frame after a reset: the whole title warped, the heaviest
    BENCH_FRAME_COUNT
};

// Everything a frame starts from, so that it can be composed again and again.
struct FrameStart {
    GameState state;
    FrameRateMeter meter;
    FrameValues values;
    int32_t frame_index;   // the headless clock's frame number
};

// One frame's requests as the game queued them, pixel blocks included.
struct FrameRequests {
    float clear[4];
    std::vector<ColoredTriangle> triangles;
    std::vector<TextImage> images;        // pixels point into texels
    std::vector<std::vector<uint8_t>> texels;
};

// Up to this many frames of each kind are kept, in the order the session showed
// them, so that composition goes through consecutive frames in turn.
constexpr int BENCH_SEQUENCE_MOST = 16;

struct BenchFrameRecord {
    const char* name;
    bool taken;
    FrameStart start;          // the first frame of the kind
    FrameRequests requests;
    // Every kept frame of the kind, the first one included.
    std::vector<FrameStart> sequence;
    std::vector<FrameRequests> sequence_requests;
};

// Plays the session once (later calls return at once). False when a frame
// could not be found; the failure flag is set then.
bool bench_frames_ready();
const BenchFrameRecord& bench_frame(int which);
// "title", "intro", "in_run", "flash", "title_flash"; known before the session is played.
const char* bench_frame_name(int which);

// Puts the game back to the start of the frame (the n-th of its kind, taken
// modulo the kept ones); game_frame then composes it again.
void bench_frame_restore(int which, int n = 0);
// Frames of the kind kept, at least 1 once the session is played.
int bench_frame_sequence_length(int which);
// Queues the frame's requests (the n-th of its kind, modulo the kept ones)
// into `list` through the render list's own operations.
void bench_frame_queue(RenderList* list, int which, int n = 0);
// Texels the frame's texts hold.
int64_t bench_frame_texels(int which);
// Pixels a back-end must shade for the frame at BENCH_WIDTH x BENCH_HEIGHT:
// every pixel centre inside a triangle, once per triangle that covers it, and
// every pixel of the text quads. The work beyond a bare clear.
int64_t bench_frame_fragments(int which);

// A back-end that draws nothing: it frees the queued pixel blocks and empties
// the list (the session's flushes also keep each frame's requests). The
// flush benchmarks choose gl_backend or glide_backend instead (host/backend.h).
extern const Backend bench_empty_backend;

// A check of the suite failed (a count off its budget, a frame not found):
// the benchmark is marked and the program ends with status 1.
void bench_fail(const char* what);
bool bench_failed();
