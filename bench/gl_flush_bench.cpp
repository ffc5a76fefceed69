// Benchmark of the OpenGL flush on Mesa's off-screen context: a title frame
// and an in-run frame of the real game, against a bare clear-and-read floor.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/render_list.h"
#include "game/game.h"
#include "gl/gl_flush.h"
#include "gl/offscreen_gl.h"
#include "host/headless/headless.h"
#include "host/host.h"

// Linked with --wrap=malloc: counts the heap blocks our code asks for while a
// flush runs (Mesa's own allocations are not ours and are not seen).
extern "C" void* __real_malloc(size_t size);

namespace {
bool counting;
int64_t blocks;
}  // namespace

extern "C" void* __wrap_malloc(size_t size) {
    if (counting) blocks += 1;
    return __real_malloc(size);
}

namespace {

constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;

// One frame's requests as the game queued them, pixel blocks included.
struct FrameCopy {
    bool taken;
    float clear[4];
    std::vector<ColoredTriangle> triangles;
    std::vector<TextImage> images;
    std::vector<std::vector<uint8_t>> texels;
};

struct Capture {
    int32_t ticks[2];     // title, in run
    FrameCopy frames[2];
};
Capture capture = {{1000, 6000}, {}};

void keep(const RenderList* list, FrameCopy* copy) {
    copy->taken = true;
    std::memcpy(copy->clear, list->clear_color, sizeof copy->clear);
    copy->triangles.assign(list->triangles, list->triangles + list->triangle_count);
    copy->images.assign(list->images, list->images + list->image_count);
    for (const TextImage& image : copy->images) {
        size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
        copy->texels.emplace_back(image.pixels, image.pixels + bytes);
    }
}

// Queues the kept frame again through the render list's own operations.
void queue(RenderList* list, const FrameCopy& copy) {
    render_list_set_clear(list, copy.clear[0], copy.clear[1], copy.clear[2], copy.clear[3]);
    for (const ColoredTriangle& t : copy.triangles)
        render_list_triangle(list, t.red, t.green, t.blue, t.alpha, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
    for (size_t i = 0; i < copy.images.size(); ++i) {
        const TextImage& m = copy.images[i];
        render_list_image(list, m.alpha, copy.texels[i].data(), m.width, m.height, m.x, m.y, m.w, m.h);
    }
}

// Plays the opening of a session (Space after the cooldown) once, keeping the
// frames at the chosen ticks.
bool take_frames() {
    if (capture.frames[0].taken) return true;
    if (!offscreen_gl_open(WIDTH, HEIGHT)) return false;
    static const HeadlessEvent keys[] = {{3100, HEADLESS_START, 0, 0}};
    HeadlessConfig config = headless_default_config();
    config.width = WIDTH;
    config.height = HEIGHT;
    config.events = keys;
    config.event_count = 1;
    config.quit_after_frames = 6000 * 60 / 1000 + 2;
    config.keep_sounds = 0;
    headless_configure(&config);
    char program[] = "gl-flush-bench";
    char* argv[] = {program, nullptr};
    game_main(1, argv);
    return capture.frames[0].taken && capture.frames[1].taken;
}

void flush_frame(benchmark::State& state, int which) {
    if (!take_frames()) {
        state.SkipWithError("no off-screen OpenGL context or no frames");
        return;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    RenderList* list = render_list_create(WIDTH, HEIGHT);
    const FrameCopy& copy = capture.frames[which];
    int64_t flushes = 0;
    blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        queue(list, copy);
        state.ResumeTiming();
        counting = true;
        backend_flush(list);
        counting = false;
        offscreen_gl_read(pixels.data());
        benchmark::DoNotOptimize(pixels.data());
        flushes += 1;
    }
    state.counters["triangles"] = static_cast<double>(copy.triangles.size());
    state.counters["texts"] = static_cast<double>(copy.images.size());
    state.counters["blocks_per_flush"] = flushes ? static_cast<double>(blocks) / flushes : 0.0;
    render_list_destroy(list);
}

void BM_FlushTitleFrame(benchmark::State& state) {
    flush_frame(state, 0);
}

void BM_FlushInRunFrame(benchmark::State& state) {
    flush_frame(state, 1);
}

// The floor: what clearing and reading back the context costs by itself.
void BM_ClearAndRead(benchmark::State& state) {
    if (!take_frames()) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(WIDTH) * HEIGHT * 4);
    for (auto _ : state) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        offscreen_gl_read(pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

}  // namespace

// The game's frames pass through here while they are being kept, and the
// benchmark's own frames afterwards; both draw through the real flush.
void backend_set_viewport(RenderList* list, int width, int height) {
    backend_gl_set_viewport(list, width, height);
}

void backend_flush(RenderList* list) {
    for (int i = 0; i < 2; ++i)
        if (!capture.frames[i].taken && tick_diff(headless_now(), capture.ticks[i]) >= 0)
            keep(list, &capture.frames[i]);
    backend_gl_flush(list);
}

BENCHMARK(BM_ClearAndRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushTitleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushInRunFrame)->Unit(benchmark::kMicrosecond);
