// softglide against llvmpipe on the game's own frames: a title and an in-run
// frame drawn through the Glide flush on softglide's off-screen device, the
// same frames through the OpenGL flush on Mesa's OSMesa (llvmpipe, one thread),
// and each device's bare clear-and-present as its floor. All at 640 x 480.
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
#include "glide/glide_flush.h"
#include "host/headless/headless.h"
#include "host/host.h"
#include "softglide/glide.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;

// One frame's requests as the game queued them, pixel blocks included.
struct FrameCopy {
    bool taken;
    float clear[4];
    std::vector<ColoredTriangle> triangles;
    std::vector<TextImage> images;
    std::vector<std::vector<uint8_t>> texels;
};

enum Frame { TITLE, IN_RUN, FRAME_COUNT };
const int32_t frame_ticks[FRAME_COUNT] = {2900, 9000};
FrameCopy frames[FRAME_COUNT];

enum Renderer { NONE, GLIDE, GL };
Renderer current = NONE;

void keep(const RenderList* list, FrameCopy* copy) {
    copy->taken = true;
    std::memcpy(copy->clear, list->clear_color, sizeof copy->clear);
    copy->triangles.assign(list->triangles, list->triangles + list->triangle_count);
    copy->images.assign(list->images, list->images + list->image_count);
    for (const TextImage& image : copy->images) {
        const size_t bytes = static_cast<size_t>(image.width) * image.height * 4;
        copy->texels.emplace_back(image.pixels, image.pixels + bytes);
    }
}

// Queues a kept frame again through the render list's own operations.
void queue(RenderList* list, const FrameCopy& copy) {
    render_list_set_clear(list, copy.clear[0], copy.clear[1], copy.clear[2], copy.clear[3]);
    for (const ColoredTriangle& t : copy.triangles)
        render_list_triangle(list, t.red, t.green, t.blue, t.alpha, t.x0, t.y0, t.x1, t.y1, t.x2,
                             t.y2);
    for (size_t i = 0; i < copy.images.size(); ++i) {
        const TextImage& m = copy.images[i];
        render_list_image(list, m.alpha, copy.texels[i].data(), m.width, m.height, m.x, m.y, m.w,
                          m.h);
    }
}

bool open_glide() {
    static bool open = false;
    if (open) return true;
    grGlideInit();
    GrHwConfiguration hardware = {};
    if (!grSstQueryHardware(&hardware)) return false;
    grSstSelect(0);
    open = grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                        GR_ORIGIN_UPPER_LEFT, 2, 0) != 0;
    return open;
}

bool open_gl() {
    static bool open = false;
    if (!open) open = offscreen_gl_open(WIDTH, HEIGHT);
    return open;
}

// Plays the opening of a session (Space after the cooldown) once through the
// Glide flush, keeping the frames at the chosen ticks.
bool take_frames() {
    if (frames[TITLE].taken) return frames[IN_RUN].taken;
    if (!open_glide()) return false;
    static const HeadlessEvent keys[] = {{3100, HEADLESS_START, 0, 0}};
    HeadlessConfig config = headless_default_config();
    config.width = WIDTH;
    config.height = HEIGHT;
    config.events = keys;
    config.event_count = 1;
    config.quit_after_frames = frame_ticks[IN_RUN] * 60 / 1000 + 2;
    config.keep_sounds = 0;
    config.renderer_tag = "glide";
    headless_configure(&config);
    current = GLIDE;
    char program[] = "glide-bench";
    char* argv[] = {program, nullptr};
    game_main(1, argv);
    current = NONE;
    return frames[TITLE].taken && frames[IN_RUN].taken;
}

void flush_frame(benchmark::State& state, Renderer renderer, Frame which) {
    if (!take_frames() || (renderer == GL ? !open_gl() : !open_glide())) {
        state.SkipWithError("no off-screen device or no frames");
        return;
    }
    current = renderer;
    RenderList* list = render_list_create(WIDTH, HEIGHT);
    const FrameCopy& copy = frames[which];
    for (auto _ : state) {
        state.PauseTiming();
        queue(list, copy);
        state.ResumeTiming();
        backend_flush(list);
        // Both finish the frame: softglide has drawn it already, llvmpipe
        // draws when asked to finish.
        if (renderer == GL)
            glFinish();
        else
            grBufferSwap(1);
    }
    state.counters["triangles"] = static_cast<double>(copy.triangles.size());
    state.counters["texts"] = static_cast<double>(copy.images.size());
    render_list_destroy(list);
    current = NONE;
}

void BM_SoftglideClearAndSwap(benchmark::State& state) {
    if (!open_glide()) {
        state.SkipWithError("no off-screen Glide device");
        return;
    }
    for (auto _ : state) {
        grBufferClear(0xFF000000u, 0, 0xFFFF);
        grBufferSwap(1);
    }
}

void BM_LlvmpipeClearAndFinish(benchmark::State& state) {
    if (!open_gl()) {
        state.SkipWithError("no off-screen OpenGL context");
        return;
    }
    for (auto _ : state) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    }
}

void BM_SoftglideTitleFrame(benchmark::State& state) {
    flush_frame(state, GLIDE, TITLE);
}
void BM_LlvmpipeTitleFrame(benchmark::State& state) {
    flush_frame(state, GL, TITLE);
}
void BM_SoftglideInRunFrame(benchmark::State& state) {
    flush_frame(state, GLIDE, IN_RUN);
}
void BM_LlvmpipeInRunFrame(benchmark::State& state) {
    flush_frame(state, GL, IN_RUN);
}

}  // namespace

// The session's frames and the benchmark's own go to the renderer in use; the
// session's frames are kept on the way.
void backend_set_viewport(RenderList* list, int width, int height) {
    if (current == GL)
        backend_gl_set_viewport(list, width, height);
    else
        backend_glide_set_viewport(list, width, height);
}

void backend_flush(RenderList* list) {
    for (int i = 0; i < FRAME_COUNT; ++i)
        if (current == GLIDE && !frames[i].taken &&
            tick_diff(headless_now(), frame_ticks[i]) >= 0)
            keep(list, &frames[i]);
    if (current == GL)
        backend_gl_flush(list);
    else
        backend_glide_flush(list);
}

BENCHMARK(BM_SoftglideClearAndSwap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LlvmpipeClearAndFinish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftglideTitleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LlvmpipeTitleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoftglideInRunFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LlvmpipeInRunFrame)->Unit(benchmark::kMicrosecond);

// llvmpipe on one thread, softglide's swap without the 60 Hz wait: both set
// before either device starts.
int main(int argc, char** argv) {
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("SOFTGLIDE_NO_VSYNC", "1", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
