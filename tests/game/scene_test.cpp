// What the frames show: the queued triangles and texts of title, intro and
// in-run frames as the recording back-end receives them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <algorithm>
#include <climits>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/scene.h"
#include "host/headless/headless.h"
#include "host/headless/record.h"
#include "tests/game/session.h"
#include "tools/kooll_sim.h"

namespace {

int logo_triangles() {
    return 3 * static_cast<int>(logo_mesh_k.triangle_count + 2 * logo_mesh_o.triangle_count +
                                2 * logo_mesh_l.triangle_count);
}

struct TextCase {
    const char* text;
    float size, alpha, anchor_x, anchor_y, offset_x, offset_y;
};

// Where render_list_text puts a text of these arguments on a 960 x 540 window.
void expect_text(const TextImage& image, const TextCase& c) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(image_shows(image, c.text));
    const float W = 960.0f;
    const float H = 540.0f;
    float s = c.size;   // one texel per pixel at size 1 on this window
    float left = (W - s * image.width) * c.anchor_x + s * image.height * c.offset_x;
    float top = (H - s * image.height) * c.anchor_y + s * image.height * c.offset_y;
    EXPECT_NEAR(image.x, 2 * left / W - 1, 1e-5);
    EXPECT_NEAR(image.y, 1 - 2 * top / H, 1e-5);
    EXPECT_NEAR(image.w, 2 * s * image.width / W, 1e-5);
    EXPECT_NEAR(image.h, -2 * s * image.height / H, 1e-5);
    EXPECT_NEAR(image.alpha, c.alpha, 1e-6);
}

// A short session on a tick list: the title, Space at 3001, the intro half
// way, the frame the intro completes (row 1 entered at speed 0), then moving.
struct ShortSession : ::testing::Test {
    void SetUp() override {
        Session s;
        s.ticks = {0, 16, 2500, 3000, 3016, 4316, 5616, 5700};
        s.events = {{3001, HEADLESS_START, 0, 0}};
        s.config.quit_after_frames = 8;
        s.keep_pixels = 1;
        s.run();
        ASSERT_EQ(record_frame_count(), 8);
    }
    void TearDown() override { record_reset(RECORD_NONE, 0); }
};

TEST_F(ShortSession, QueuesTheTrianglesAndTextsOfEachKindOfFrame) {
    struct Case {
        int frame;
        const char* what;
        int triangles;
        int images;
    };
    const int board = 36 * 4;   // two bands of two triangles per cell; no holes yet
    const Case cases[] = {
        {1, "title", 70 + logo_triangles() + board + 2, 4},
        {5, "intro half way", 70 + logo_triangles() + board + 2, 4},
        {6, "intro complete, at rest", 70 + board + 2, 3},
        {7, "moving: the lane hint shows", 70 + board + 2 + 2, 3},
    };
    for (const Case& c : cases) {
        const RecordedFrame* f = record_frame(c.frame);
        EXPECT_EQ(f->triangle_count, c.triangles) << c.what;
        EXPECT_EQ(f->image_count, c.images) << c.what;
    }
}

TEST_F(ShortSession, PlacesTheTitleTextsAndHidesThemForTwoSeconds) {
    const char* version = "v1.2 (Oct 2021) headless";
    const RecordedFrame* early = record_frame(1);   // tick 16: the fade-in weight is negative
    expect_text(early->images[0], {"Press SPACE to begin", 2, 0, 0.5f, 1, 0, -1});
    expect_text(early->images[1], {credit_lines[0], 3, 0, 0.5f, 0.6f, 0, 0});
    expect_text(early->images[2], {version, 3, 0, 0, 0, 1, 1});
    expect_text(early->images[3], {"0", 3, 1, 1, 0, -1, 1});

    const RecordedFrame* later = record_frame(2);   // tick 2500: half faded in
    expect_text(later->images[0], {"Press SPACE to begin", 2, 0.5f, 0.5f, 1, 0, -1});
    expect_text(later->images[1], {credit_lines[0], 3, 0.4f, 0.5f, 0.6f, 0, 0});
    expect_text(later->images[2], {version, 3, 0.4f, 0, 0, 1, 1});
}

TEST_F(ShortSession, PlacesTheInRunTextsInTheBottomCorners) {
    const RecordedFrame* f = record_frame(6);
    expect_text(f->images[0], {"score 0", 3, 1, 0, 1, 1, -1});
    expect_text(f->images[1], {"life 8", 3, 1, 1, 1, -1, -1});
    expect_text(f->images[2], {"1", 3, 1, 1, 0, -1, 1});   // 1000 / 1300 ms rounds to 1
}

TEST_F(ShortSession, AFlashFrameIsGreyWithABlackMarkerAndUnchangedTexts) {
    const RecordedFrame* flash = record_frame(0);
    const RecordedFrame* plain = record_frame(1);
    EXPECT_EQ(flash->clear_color[0] + flash->clear_color[1] + flash->clear_color[2], 3.0f);
    EXPECT_EQ(plain->clear_color[0] + plain->clear_color[1] + plain->clear_color[2], 0.0f);
    int coloured = 0;
    for (int32_t i = 0; i < flash->triangle_count; ++i) {
        const ColoredTriangle& t = flash->triangles[i];
        EXPECT_TRUE(t.red == t.green && t.green == t.blue) << i;
    }
    for (int32_t i = 0; i < plain->triangle_count; ++i)
        coloured += plain->triangles[i].red != plain->triangles[i].green;
    EXPECT_GT(coloured, 0);
    // The marker is last (no hint at rest): black on the flash, white after.
    const ColoredTriangle& flash_marker = flash->triangles[flash->triangle_count - 1];
    const ColoredTriangle& plain_marker = plain->triangles[plain->triangle_count - 1];
    EXPECT_EQ(flash_marker.red, 0.0f);
    EXPECT_EQ(plain_marker.red, 1.0f);
    EXPECT_EQ(plain_marker.alpha, 0.9f);
    // The warp leaves the texts where the same texts stand in the next frame.
    ASSERT_EQ(flash->image_count, plain->image_count);
    for (int32_t i = 0; i < flash->image_count; ++i) {
        const TextImage& a = flash->images[i];
        const TextImage& b = plain->images[i];
        EXPECT_EQ(a.width, b.width);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.w, b.w);
        EXPECT_EQ(a.h, b.h);
        EXPECT_EQ(a.alpha, b.alpha);
    }
}

TEST(Scene, TheCreditLineChangesEveryFourSecondsOfTheTickCounter) {
    Session s;
    s.ticks = {0, 6599, 6600, 10599, 10600, 14599, 14600, 18600};
    s.config.quit_after_frames = 8;
    s.keep_pixels = 1;
    s.run();
    const int expected[] = {0, 0, 1, 1, 2, 2, 0, 1};
    for (int frame = 0; frame < 8; ++frame)
        EXPECT_TRUE(image_shows(record_frame(frame)->images[1], credit_lines[expected[frame]])) << frame;
    record_reset(RECORD_NONE, 0);
}

TEST(Scene, TheCreditLineStaysInRangeForEveryTick) {
    struct Case {
        int32_t now;
        int line;
    };
    const Case cases[] = {{0, 0}, {2599, 0}, {6599, 0}, {6600, 1}, {10600, 2}, {14600, 0}, {INT32_MAX, 2}};
    for (const Case& c : cases) EXPECT_EQ(scene_credit_index(c.now), c.line) << c.now;
    // Past 2^31 ms the counter reads negative; the line must still be one of the three.
    for (int32_t now : {-1, -4000, -4001, -13000, INT32_MIN, INT32_MIN + 2599}) {
        int line = scene_credit_index(now);
        EXPECT_GE(line, 0) << now;
        EXPECT_LT(line, CREDIT_LINE_COUNT) << now;
    }
}

// The five letters' colours of the logo at one tick (from the glow pass,
// which comes first).
std::vector<Rgb> logo_colours(int32_t now) {
    RenderList list = {};
    list.width = 640;
    list.height = 480;
    RenderList* kept = game_list;
    game_list = &list;
    game.now = now;
    game.intro = 0.0f;
    game.cooldown = 0.0f;
    scene_logo();
    game_list = kept;
    const Mesh2D* meshes[5] = {&logo_mesh_k, &logo_mesh_o, &logo_mesh_o, &logo_mesh_l, &logo_mesh_l};
    std::vector<Rgb> colours;
    int at = 0;
    // The first triangle of a letter is its colour brightened once by the pulse.
    const double pulse = 1.012 + 0.005 * std::sin(0.001 * now);
    for (const Mesh2D* mesh : meshes) {
        const ColoredTriangle& t = list.triangles[at];
        colours.push_back({float(t.red / pulse), float(t.green / pulse), float(t.blue / pulse)});
        at += static_cast<int>(mesh->triangle_count);
    }
    std::free(list.triangles);
    return colours;
}

// Past 2^31 ms the signed tick reads negative: the hue runs on from where it
// was, so the letters keep colours in range and their rainbow as before.
TEST(Scene, TheLogoKeepsItsColoursWhenTheTickCounterTurnsNegative) {
    const int32_t flip = INT32_MIN;   // the tick after 2^31 - 1
    const struct {
        int32_t before, after;
    } pairs[] = {
        {INT32_MAX, flip},
        {INT32_MAX - 16, flip + 16},
        {INT32_MAX - 1000, flip + 1000},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.after);
        std::vector<Rgb> before = logo_colours(p.before), after = logo_colours(p.after);
        const double hue_step = (static_cast<double>(p.after) - p.before + 4294967296.0) * 0.0002;
        for (int k = 0; k < 5; ++k) {
            for (float c : {after[k].red, after[k].green, after[k].blue}) {
                EXPECT_GE(c, 0.0f) << k;
                EXPECT_LE(c, 1.0f) << k;
            }
            // At most the hue's change of those ticks, as any two frames that far apart.
            const float near = static_cast<float>(hue_step * 6 * 0.48 + 1e-4);
            EXPECT_NEAR(after[k].red, before[k].red, near) << k;
            EXPECT_NEAR(after[k].green, before[k].green, near) << k;
            EXPECT_NEAR(after[k].blue, before[k].blue, near) << k;
        }
    }
    // Far into the negative half the five letters still differ from each other.
    for (int32_t now : {flip + 3600000, -1000000, -1}) {
        std::vector<Rgb> c = logo_colours(now);
        for (int k = 0; k < 4; ++k) {
            const float d = std::fabs(c[k].red - c[k + 1].red) + std::fabs(c[k].green - c[k + 1].green) +
                            std::fabs(c[k].blue - c[k + 1].blue);
            EXPECT_GT(d, 0.05f) << now << " letters " << k << " and " << k + 1;
            EXPECT_GE(std::min({c[k].red, c[k].green, c[k].blue}), 0.0f) << now;
        }
    }
}

// The 70 streaks as plain arithmetic, one by one: what the front of every
// frame must hold bit for bit.
void plain_streaks(RenderList* list) {
    const float g = float(1.0 / (double(game.width) / game.height));
    const double tens = std::fmod(game.now * 0.001 + game.distance, 10.0);
    const float d = float(tens * 0.1);
    for (int i = 0; i < 70; ++i) {
        const float a = float(i * 0.4);
        const float r = float(std::fmod(i * 0.11 + (1.0 - d), 1.0) * 2.0);
        const float big_r = float(r * 1.025);
        const float alpha = float((r < 1.0f ? r : 1.0f) * double(game.intro));
        render_list_triangle(list, 0.8f, 0.8f, 0.8f, alpha, std::sin(a) * r * g, std::cos(a) * r,
                             float(std::sin(a - 0.01) * big_r * g), float(std::cos(a - 0.01) * big_r),
                             float(std::sin(a + 0.01) * big_r * g), float(std::cos(a + 0.01) * big_r));
    }
}

// Every frame of the first 16 rows, checked as it reaches the back-end.
struct TailWatch {
    int frames = 0;
    int bad_count = 0;
    int bad_streaks = 0;
    int bad_marker = 0;
    int hint_forward = 0;
    int hint_backward = 0;
    int no_hint_in_run = 0;
};

void check_frame(TailWatch& w) {
    const RecordedFrame* f = record_last_frame();
    w.frames += 1;
    int track = 0;
    for (auto& lane : game.cells)
        for (int32_t cell : lane) track += cell == 0;
    int hint = frame_values.speed != 0.0f;
    int expected = 70 + (game.intro < 1.0f ? logo_triangles() : 0) + 4 * track + 2 + 2 * hint;
    w.bad_count += f->triangle_count != expected;

    // The marker and hint as the shape helper draws them for this frame's state.
    RenderList scratch = {};
    scratch.width = game.width;
    scratch.height = game.height;
    const float* m = frame_values.marker_colour;
    draw_ring_segment(&scratch, game.lane, game.step, m[0], m[1], m[2], 1, 0.9f, frame_values.zoom, 1.0f);
    if (frame_values.speed > 0.0f)
        draw_ring_segment(&scratch, game.target_lane, (game.step + 1) % 12, m[0], m[1], m[2], 1, 0.3f,
                          frame_values.zoom, 1.0f);
    if (frame_values.speed < 0.0f)
        draw_ring_segment(&scratch, game.target_lane, game.step - 1 < 0 ? 11 : game.step - 1, m[0], m[1], m[2], 1,
                          0.3f, frame_values.zoom, 1.0f);
    if (frame_values.flash) render_list_warp(&scratch);
    int tail = scratch.triangle_count;
    // A hit that ends the run moves the board after the streaks were drawn.
    if (game.reset_time != game.now) {
        RenderList head = {};
        head.width = game.width;
        head.height = game.height;
        plain_streaks(&head);
        if (frame_values.flash) render_list_warp(&head);
        if (f->triangle_count < 70 || std::memcmp(f->triangles, head.triangles, sizeof(ColoredTriangle) * 70) != 0)
            w.bad_streaks += 1;
        std::free(head.triangles);
    }
    if (f->triangle_count < tail ||
        std::memcmp(f->triangles + f->triangle_count - tail, scratch.triangles, sizeof(ColoredTriangle) * tail) != 0)
        w.bad_marker += 1;
    std::free(scratch.triangles);

    if (game.run_start != -1) {
        w.hint_forward += frame_values.speed > 0.0f;
        w.hint_backward += frame_values.speed < 0.0f;
        w.no_hint_in_run += frame_values.speed == 0.0f;
    }
}

TEST(Scene, EveryFrameQueuesTheBoardItsTrackAndTheMarkerWithItsHint) {
    TailWatch watch;
    Session s;
    s.mode = RECORD_LAST;
    s.config.keep_sounds = 0;
    s.config.present_hook = [&watch](int32_t, int32_t) { check_frame(watch); };
    s.config.pump_hook = [](const HostCallbacks* callbacks) {
        callbacks->on_start();
        if (game.phase >= 16) callbacks->on_quit();
        if (game.run_start != -1) sim_autopilot_steer(callbacks);
    };
    s.run();
    EXPECT_GT(watch.frames, 5000);
    EXPECT_EQ(watch.bad_count, 0);
    EXPECT_EQ(watch.bad_streaks, 0);
    EXPECT_EQ(watch.bad_marker, 0);
    EXPECT_GT(watch.hint_forward, 0);
    EXPECT_GT(watch.hint_backward, 0);   // rows 13 and 14 turn the board backwards
    EXPECT_GT(watch.no_hint_in_run, 0);  // row 0, row 15 and the first frame of rows from rest
}

// After a game over: the last score counts up, and the high score appears
// only in the frame after the count has reached the result.
struct TallyWatch {
    int game_over = 0;
    int32_t shown_before = 0;
    int title_frames = 0;
    int wrong = 0;
    int high_shown_frames = 0;
    int counted_values = 0;
};

TEST(Scene, TheHighScoreShowsOnlyOnceTheLastScoreHasCountedUp) {
    TallyWatch watch;
    Session s;
    s.mode = RECORD_LAST;
    s.keep_pixels = 1;
    s.config.pump_hook = [&w = watch](const HostCallbacks* callbacks) {
        if (w.game_over) {
            if (w.title_frames > 600) callbacks->on_quit();
            return;
        }
        callbacks->on_start();
        if (game.run_start != -1) steer_into_holes(callbacks);
    };
    s.config.present_hook = [&w = watch](int32_t, int32_t) {
        if (!w.game_over && game.last_score == -1) return;
        if (!w.game_over) {   // the frame of the hit itself shows the in-run texts
            w.game_over = 1;
            w.shown_before = game.shown_last_score;
            return;
        }
        w.title_frames += 1;
        const RecordedFrame* f = record_last_frame();
        bool high = w.shown_before == game.last_score;
        char text[64];
        int i = 3;
        if (f->image_count != (high ? 6 : 5)) {
            w.wrong += 1;
        } else {
            if (high) {
                std::snprintf(text, sizeof text, "high score: %d", game.high_score);
                w.wrong += !image_shows(f->images[i++], text);
                w.high_shown_frames += 1;
            }
            std::snprintf(text, sizeof text, "last score: %d", w.shown_before);
            w.wrong += !image_shows(f->images[i], text);
        }
        w.counted_values += game.shown_last_score != w.shown_before;
        w.shown_before = game.shown_last_score;
    };
    s.run();
    ASSERT_EQ(watch.game_over, 1);
    EXPECT_GT(game.last_score, 0);
    EXPECT_EQ(watch.wrong, 0);
    EXPECT_GT(watch.counted_values, 1);
    EXPECT_GT(watch.high_shown_frames, 0);
    EXPECT_LT(watch.high_shown_frames, watch.title_frames);
}

}  // namespace
