// Benchmark of one composed frame: the rules, the scene and the render list,
// over a back-end that only empties the list, for a title and an in-run frame;
// and the heap blocks a steady in-run frame asks for.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "draw/render_list.h"
#include "game/game.h"
#include "game/game_state.h"
#include "host/headless/headless.h"
#include "host/host.h"
#include "tools/kooll_sim.h"

// The malloc family of the whole binary goes through here, so every block
// the frame asks for is seen, whoever asks.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* block, size_t size);
extern "C" void __libc_free(void* block);

namespace {
bool counting;
int64_t blocks;   // new blocks: malloc, calloc, and realloc from null
int64_t regrown;  // realloc of a block already held
}  // namespace

extern "C" void* malloc(size_t size) {
    if (counting) blocks += 1;
    return __libc_malloc(size);
}

extern "C" void* calloc(size_t count, size_t size) {
    if (counting) blocks += 1;
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* block, size_t size) {
    if (counting) (block ? regrown : blocks) += 1;
    return __libc_realloc(block, size);
}

extern "C" void free(void* block) {
    __libc_free(block);
}

// The back-end of this benchmark: draws nothing, frees what a flush frees.
void backend_set_viewport(RenderList* list, int width, int height) {
    list->width = width;
    list->height = height;
}

namespace {
int32_t flushed_triangles;
int32_t flushed_texts;
}  // namespace

void backend_flush(RenderList* list) {
    flushed_triangles = list->triangle_count;
    flushed_texts = list->image_count;
    for (int32_t i = 0; i < list->image_count; ++i) free(list->images[i].pixels);
    list->triangle_count = 0;
    list->image_count = 0;
}

namespace {

// Everything one frame starts from, so the same frame can be composed again.
struct Snapshot {
    GameState state;
    FrameRateMeter meter;
    FrameValues values;
    int32_t frame_index;
    int32_t triangles;
    int32_t texts;
};

Snapshot title;
Snapshot in_run;

Snapshot take() {
    return {game, fps_meter, frame_values, headless_frame_count(), 0, 0};
}

void restore(const Snapshot& s) {
    game = s.state;
    fps_meter = s.meter;
    frame_values = s.values;
    headless_set_frame(s.frame_index);
}

bool steering;

// Starts the game as game_main does and plays to a title frame (4 s in) and
// to an in-run frame (60 s into a run, holes on the board), 60 frames a second,
// with kooll-sim's careful player at the keys.
void prepare() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    HeadlessConfig config = headless_default_config();
    config.keep_sounds = 0;
    config.pump_hook = [](const HostCallbacks* callbacks, void*) {
        if (steering) sim_autopilot_steer(callbacks);
    };
    headless_configure(&config);
    game = GameState{};
    fps_meter = FrameRateMeter{};
    host_start(&game.width, &game.height);
    game_list = render_list_create(game.width, game.height);
    game_reset();
    while (game.now < 4000) game_frame(&game_callbacks);
    title = take();
    on_start();   // Space, once the cooldown is over
    steering = true;
    while (game.run_start != -1 && game.now - game.run_start < 60000) game_frame(&game_callbacks);
    steering = false;
    if (game.run_start == -1) std::abort();   // the player lost the run: no in-run frame to compose
    in_run = take();
    // Each frame once more, so the list's arrays have grown to what it needs.
    for (Snapshot* s : {&title, &in_run}) {
        restore(*s);
        game_frame(&game_callbacks);
        s->triangles = flushed_triangles;
        s->texts = flushed_texts;
    }
}

void compose(benchmark::State& state, const Snapshot& snapshot) {
    prepare();
    for (auto _ : state) {
        restore(snapshot);
        game_frame(&game_callbacks);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["triangles"] = snapshot.triangles;
    state.counters["texts"] = snapshot.texts;
}

void BM_ComposeTitleFrame(benchmark::State& state) {
    compose(state, title);
}

void BM_ComposeInRunFrame(benchmark::State& state) {
    compose(state, in_run);
}

// Heap blocks of one steady in-run frame; the texts' two pixel blocks each
// (the rasterized text and the list's copy) are all there should be.
void BM_InRunFrameHeapBlocks(benchmark::State& state) {
    prepare();
    int64_t frames = 0;
    blocks = 0;
    regrown = 0;
    for (auto _ : state) {
        restore(in_run);
        counting = true;
        game_frame(&game_callbacks);
        counting = false;
        frames += 1;
    }
    state.counters["blocks_per_frame"] = static_cast<double>(blocks) / static_cast<double>(frames);
    state.counters["regrown_per_frame"] = static_cast<double>(regrown) / static_cast<double>(frames);
    state.counters["texts"] = in_run.texts;
    state.counters["expected_blocks"] = 2.0 * in_run.texts;
    if (blocks != 2 * in_run.texts * frames || regrown != 0) state.SkipWithError("a steady frame allocated more than its texts");
}

}  // namespace

BENCHMARK(BM_ComposeTitleFrame);
BENCHMARK(BM_ComposeInRunFrame);
BENCHMARK(BM_InRunFrameHeapBlocks);
BENCHMARK_MAIN();
