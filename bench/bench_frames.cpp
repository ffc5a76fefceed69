// The suite's frames and its empty back-end (bench_frames.h): a session on the
// headless host with kooll-sim's careful player at the keys for the first
// minute of a run, then no one steering until the run is lost; then Space on
// the title again and again, each run lost unsteered, for more game overs.
#include "bench/bench_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/headless/headless.h"
#include "host/host.h"
#include "tools/kooll_sim.h"

namespace {

constexpr int32_t SESSION_FPS = 60;
constexpr int32_t START_TICK = 3100;        // Space, once the first cooldown is over
constexpr int32_t IN_RUN_MS = 60000;        // the in-run frame: a minute into the run
constexpr int32_t MOST_FRAMES = 60 * 60 * 20;   // twenty minutes of play at most

BenchFrameRecord frames[BENCH_FRAME_COUNT] = {
    {"title", false, {}, {}, {}, {}},   {"intro", false, {}, {}, {}, {}},
    {"in_run", false, {}, {}, {}, {}},  {"flash", false, {}, {}, {}, {}},
    {"title_flash", false, {}, {}, {}, {}},
};

// Game overs played for their warped title frames: one a run, so the session
// starts this many runs and lets each be lost.
constexpr int GAME_OVERS = 4;

bool steering;
bool replaying;            // Space on the title as soon as a run may start
bool recording;            // the session's flushes copy each frame into `last`
FrameRequests last;
bool failed;

FrameStart take() {
    return {game, fps_meter, frame_values, headless_frame_count()};
}

void record(const RenderList* list, FrameRequests* copy) {
    std::memcpy(copy->clear, list->clear_color, sizeof copy->clear);
    copy->triangles.assign(list->triangles, list->triangles + list->triangle_count);
    copy->images.assign(list->images, list->images + list->image_count);
    copy->texels.resize(copy->images.size());
    for (size_t i = 0; i < copy->images.size(); ++i) {
        const TextImage& image = copy->images[i];
        const size_t bytes = static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4;
        copy->texels[i].assign(image.pixels, image.pixels + (image.pixels ? bytes : 0));
    }
}

// The images point into the record's own texel copies.
void point_into(FrameRequests* r) {
    for (size_t i = 0; i < r->images.size(); ++i)
        r->images[i].pixels = r->texels[i].empty() ? nullptr : r->texels[i].data();
}

int kept(int which) {
    return static_cast<int>(frames[which].sequence.size());
}

void keep(int which, const FrameStart& start) {
    BenchFrameRecord& f = frames[which];
    if (kept(which) >= BENCH_SEQUENCE_MOST) return;
    if (f.sequence.empty()) {
        f.sequence.reserve(BENCH_SEQUENCE_MOST);
        f.sequence_requests.reserve(BENCH_SEQUENCE_MOST);
        f.taken = true;
        f.start = start;
        f.requests = last;
        point_into(&f.requests);
    }
    f.sequence.push_back(start);
    f.sequence_requests.push_back(last);
    point_into(&f.sequence_requests.back());
}

// Which of the wanted kinds the frame just composed is, judged by what it
// showed. Each kind keeps the frames that show it as they come: consecutive
// frames for the title, the fly-in and the run, every hit's and every game
// over's frame for the two warped kinds.
void sort_frame(const FrameStart& start) {
    const bool in_run = game.run_start != -1;
    const bool flash = frame_values.flash != 0;
    if (in_run && !flash && game.intro >= 0.5f && game.intro < 1.0f) {
        if (!frames[FRAME_IN_RUN].taken) keep(FRAME_INTRO, start);
    } else if (in_run && frame_values.elapsed >= IN_RUN_MS && !flash) {
        keep(FRAME_IN_RUN, start);
        steering = false;   // from here the board's holes take their lives
    } else if (frames[FRAME_IN_RUN].taken && in_run && flash && game.intro >= 1.0f) {
        keep(FRAME_FLASH, start);
    } else if (frames[FRAME_FLASH].taken && !in_run && flash && game.intro == 0.0f &&
               game.last_score != -1) {
        keep(FRAME_TITLE_FLASH, start);
    } else if (frames[FRAME_TITLE_FLASH].taken && !in_run && !flash && game.cooldown == 0.0f &&
               game.shown_last_score == game.last_score) {
        if (kept(FRAME_TITLE) < BENCH_SEQUENCE_MOST)
            keep(FRAME_TITLE, start);
        else
            replaying = true;   // the title is kept: more game overs
    }
}

// Every kind is kept once the title is and enough game overs were played.
bool all_taken() {
    return kept(FRAME_TITLE) >= BENCH_SEQUENCE_MOST && kept(FRAME_TITLE_FLASH) >= GAME_OVERS;
}

bool play_session() {
    static const HeadlessEvent keys[] = {{START_TICK, HEADLESS_START, 0, 0}};
    HeadlessConfig config = headless_default_config();
    config.width = BENCH_WIDTH;
    config.height = BENCH_HEIGHT;
    config.fps = SESSION_FPS;
    config.events = keys;
    config.event_count = 1;
    config.keep_sounds = 0;
    config.pump_hook = [](const HostCallbacks* callbacks) {
        if (steering && game.run_start != -1) sim_autopilot_steer(callbacks);
        if (replaying && game.run_start == -1) callbacks->on_start();
    };
    headless_configure(&config);

    // game_main's start-up, then its loop by hand so that each frame can be kept.
    game = GameState{};
    fps_meter = FrameRateMeter{};
    frame_values = FrameValues{};
    const Backend* was = backend_current();
    backend_use(&bench_empty_backend);
    host_start(&game.width, &game.height);
    game_list = render_list_create(game.width, game.height);
    game_reset();
    steering = true;
    replaying = false;
    recording = true;
    for (int n = 0; n < MOST_FRAMES && !all_taken(); ++n) {
        const FrameStart start = take();
        game_frame(&game_callbacks);
        sort_frame(start);
    }
    recording = false;
    steering = false;
    replaying = false;
    backend_use(was);
    // The game's list stays: composing a kept frame again uses it.
    for (const BenchFrameRecord& f : frames)
        if (!f.taken) return false;
    return true;
}

}  // namespace

bool bench_frames_ready() {
    static int state = 0;   // 0 not played, 1 ready, -1 a frame is missing
    if (state == 0) {
        state = play_session() ? 1 : -1;
        if (state < 0) {
            for (const BenchFrameRecord& f : frames)
                if (!f.taken) std::fprintf(stderr, "kooll-bench: the session never showed a %s frame\n", f.name);
            bench_fail("a frame of the session is missing");
        }
    }
    return state > 0;
}

const BenchFrameRecord& bench_frame(int which) {
    return frames[which];
}

const char* bench_frame_name(int which) {
    return frames[which].name;
}

int bench_frame_sequence_length(int which) {
    return std::max(kept(which), 1);
}

void bench_frame_restore(int which, int n) {
    const BenchFrameRecord& f = frames[which];
    const FrameStart& s = f.sequence.empty() ? f.start : f.sequence[static_cast<size_t>(n) % f.sequence.size()];
    game = s.state;
    fps_meter = s.meter;
    frame_values = s.values;
    headless_set_frame(s.frame_index);
}

void bench_frame_queue(RenderList* list, int which, int n) {
    const BenchFrameRecord& f = frames[which];
    const FrameRequests& r = f.sequence_requests.empty()
                                 ? f.requests
                                 : f.sequence_requests[static_cast<size_t>(n) % f.sequence_requests.size()];
    render_list_set_clear(list, r.clear[0], r.clear[1], r.clear[2], r.clear[3]);
    for (const ColoredTriangle& t : r.triangles)
        render_list_triangle(list, t.red, t.green, t.blue, t.alpha, t.x0, t.y0, t.x1, t.y1, t.x2, t.y2);
    for (const TextImage& m : r.images)
        render_list_image(list, m.alpha, m.pixels, m.width, m.height, m.x, m.y, m.w, m.h);
}

int64_t bench_frame_texels(int which) {
    int64_t texels = 0;
    for (const TextImage& m : frames[which].requests.images) texels += static_cast<int64_t>(m.width) * m.height;
    return texels;
}

namespace {

// Pixel centres inside one triangle given in normalized device coordinates,
// either winding, edges counted in; clipped to the picture.
int64_t triangle_fragments(const ColoredTriangle& t) {
    const double w = BENCH_WIDTH, h = BENCH_HEIGHT;
    const double x[3] = {(t.x0 + 1.0) * w / 2, (t.x1 + 1.0) * w / 2, (t.x2 + 1.0) * w / 2};
    const double y[3] = {(1.0 - t.y0) * h / 2, (1.0 - t.y1) * h / 2, (1.0 - t.y2) * h / 2};
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (!(area != 0.0)) return 0;   // no area, or not a number
    const double low_x = std::max(0.0, std::min({x[0], x[1], x[2]}));
    const double high_x = std::min(w, std::max({x[0], x[1], x[2]}));
    const double low_y = std::max(0.0, std::min({y[0], y[1], y[2]}));
    const double high_y = std::min(h, std::max({y[0], y[1], y[2]}));
    if (!(low_x < high_x && low_y < high_y)) return 0;
    const double sign = area > 0.0 ? 1.0 : -1.0;
    int64_t inside = 0;
    for (int py = static_cast<int>(low_y); py < static_cast<int>(std::ceil(high_y)); ++py)
        for (int px = static_cast<int>(low_x); px < static_cast<int>(std::ceil(high_x)); ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            bool in = true;
            for (int e = 0; e < 3 && in; ++e) {
                const int f = (e + 1) % 3;
                in = sign * ((x[f] - x[e]) * (cy - y[e]) - (cx - x[e]) * (y[f] - y[e])) >= 0.0;
            }
            inside += in;
        }
    return inside;
}

}  // namespace

int64_t bench_frame_fragments(int which) {
    int64_t fragments = 0;
    for (const ColoredTriangle& t : frames[which].requests.triangles) fragments += triangle_fragments(t);
    for (const TextImage& m : frames[which].requests.images)
        fragments += static_cast<int64_t>(std::fabs(m.w) * BENCH_WIDTH / 2 * std::fabs(m.h) * BENCH_HEIGHT / 2);
    return fragments;
}

void bench_fail(const char* what) {
    std::fprintf(stderr, "kooll-bench: %s\n", what);
    failed = true;
}

bool bench_failed() {
    return failed;
}

namespace {

void empty_set_viewport(RenderList* list, int width, int height) {
    list->width = width;
    list->height = height;
}

void empty_flush(RenderList* list) {
    if (recording) record(list, &last);
    for (int32_t i = 0; i < list->image_count; ++i) std::free(list->images[i].pixels);
    list->triangle_count = 0;
    list->image_count = 0;
}

}  // namespace

const Backend bench_empty_backend = {"native-gl", empty_set_viewport, empty_flush};
