// Every text whole inside the window and apart from the others and from the
// logo's letters, at the band's edges and outside it: the lit texels of each
// queued text and the letters' triangles of real frames, through a title, a
// run to its game over and the title after it with both score lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/scene.h"
#include "host/headless/headless.h"
#include "host/headless/record.h"
#include "tests/game/session.h"

namespace {

struct Box {
    double left, top, right, bottom;   // window pixels, y down
    bool meets(const Box& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
};

double px_x(double ndc, int32_t W) { return (ndc + 1.0) * 0.5 * W; }
double px_y(double ndc, int32_t H) { return (1.0 - ndc) * 0.5 * H; }

// The box of a text's lit texels on the window; false for a text with none.
bool lit_box(const TextImage& image, int32_t W, int32_t H, Box* box) {
    if (!image.pixels || image.width <= 0 || image.height <= 0 || image.alpha <= 0.0f) return false;
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[4 * (y * image.width + x) + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    double left = px_x(image.x, W), top = px_y(image.y, H);
    double texel_w = image.w * 0.5 * W / image.width, texel_h = -image.h * 0.5 * H / image.height;
    *box = {left + x0 * texel_w, top + y0 * texel_h, left + (x1 + 1) * texel_w, top + (y1 + 1) * texel_h};
    return true;
}

// The letters of the logo (not their faint glow or black shadow) on a title frame.
bool logo_box(const RecordedFrame& f, Box* box) {
    const int per_pass = static_cast<int>(logo_mesh_k.triangle_count + 2 * logo_mesh_o.triangle_count +
                                          2 * logo_mesh_l.triangle_count);
    const int first = 70 + per_pass, end = 70 + 3 * per_pass;
    if (f.triangle_count < end) return false;
    *box = {1e9, 1e9, -1e9, -1e9};
    for (int i = first; i < end; ++i) {
        const ColoredTriangle& t = f.triangles[i];
        if (t.red + t.green + t.blue == 0.0f) continue;
        const float xs[3] = {t.x0, t.x1, t.x2}, ys[3] = {t.y0, t.y1, t.y2};
        for (int k = 0; k < 3; ++k) {
            box->left = std::min(box->left, px_x(xs[k], f.width));
            box->right = std::max(box->right, px_x(xs[k], f.width));
            box->top = std::min(box->top, px_y(ys[k], f.height));
            box->bottom = std::max(box->bottom, px_y(ys[k], f.height));
        }
    }
    return true;
}

struct Seen {
    int titles = 0;          // settled title frames checked
    int with_scores = 0;     // of them, with both score lines
    int runs = 0;            // in-run frames checked
    int failures = 0;
    std::string first_failure;
};

void check_frame(const RecordedFrame& f, bool title, Seen* seen) {
    std::vector<Box> boxes;
    for (int32_t i = 0; i < f.image_count; ++i) {
        Box b;
        if (lit_box(f.images[i], f.width, f.height, &b)) boxes.push_back(b);
    }
    Box logo;
    bool has_logo = title && logo_box(f, &logo);
    char what[160];
    auto fail = [&](const char* why, size_t a, size_t b) {
        if (seen->failures++ == 0) {
            std::snprintf(what, sizeof what, "%s at tick %d: %s (texts %zu and %zu of %zu)", title ? "title" : "run",
                          game.now, why, a, b, boxes.size());
            seen->first_failure = what;
        }
    };
    for (size_t a = 0; a < boxes.size(); ++a) {
        const Box& b = boxes[a];
        if (b.left < 0 || b.top < 0 || b.right > f.width || b.bottom > f.height) fail("a text leaves the window", a, a);
        if (has_logo && b.meets(logo)) fail("a text meets the logo", a, a);
        for (size_t c = a + 1; c < boxes.size(); ++c)
            if (b.meets(boxes[c])) fail("two texts meet", a, c);
    }
    if (title) {
        seen->titles += 1;
        seen->with_scores += boxes.size() == 6;
    } else {
        seen->runs += 1;
    }
}

// A title, a run that steers into the holes until its game over, and the title
// after it long enough to show every credit line with both scores.
Seen play_at(int32_t width, int32_t height) {
    Seen seen;
    Session s;
    s.config.width = width;
    s.config.height = height;
    s.config.fps = 30;
    s.mode = RECORD_LAST;
    s.keep_pixels = 1;
    struct Watch {
        int32_t over_at = -1;
    } watch;
    s.config.pump_hook = [&watch](const HostCallbacks* callbacks) {
        if (game.now >= 3100 && game.run_start == -1 && game.last_score == -1) callbacks->on_start();
        if (game.run_start != -1) steer_into_holes(callbacks);
        if (game.last_score != -1 && watch.over_at == -1) watch.over_at = game.now;
        if (watch.over_at != -1 && game.now - watch.over_at > 16000) callbacks->on_quit();
        if (game.now > 400000) callbacks->on_quit();
    };
    s.config.present_hook = [&seen](int32_t, int32_t) {
        const RecordedFrame* f = record_last_frame();
        if (game.intro == 0.0f && game.cooldown <= 0.0f) check_frame(*f, true, &seen);
        else if (game.intro >= 1.0f) check_frame(*f, false, &seen);
    };
    s.run();
    record_reset(RECORD_NONE, 0);
    return seen;
}

TEST(TextFit, EveryTextIsWholeAndApartAtTheBandsEdgesAndOutsideIt) {
    const struct {
        int32_t width, height;
        const char* what;
    } sizes[] = {
        {640, 480, "4:3, the band's narrow edge"},
        {1920, 1080, "16:9, the band's wide edge"},
        {1170, 2532, "a phone upright"},
        {2532, 1170, "a phone on its side"},
        {768, 1024, "a tablet upright"},
        {844, 390, "a phone on its side, one pixel a point"},
        {2560, 1080, "a wide monitor"},
        {1000, 3000, "a strip"},
        {1000, 1000, "a square"},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.what);
        Seen seen = play_at(size.width, size.height);
        EXPECT_EQ(seen.failures, 0) << size.width << "x" << size.height << ": " << seen.first_failure;
        EXPECT_GT(seen.titles, 200) << size.width << "x" << size.height;
        EXPECT_GT(seen.with_scores, 100) << size.width << "x" << size.height;
        EXPECT_GT(seen.runs, 100) << size.width << "x" << size.height;
    }
}

// Inside the band the texts keep their sizes; outside it they shrink with the
// aspect, as a 4:3 window of the same width or a 16:9 one of the same height.
TEST(TextFit, TheSizeFactorIsOneInsideTheBandOnly) {
    const struct {
        int32_t width, height;
        float size;
        bool wide;
    } cases[] = {
        {640, 480, 1.0f, false}, {800, 600, 1.0f, false}, {1280, 720, 1.0f, false}, {1920, 1080, 1.0f, false},
        {1280, 800, 1.0f, false}, {639, 480, 0.75f * 639 / 480, false}, {1921, 1080, 16.0f / 9 * 1080 / 1921, true},
        {390, 844, 0.75f * 390 / 844, false}, {844, 390, 16.0f / 9 * 390 / 844, true}, {0, 0, 1.0f, false},
    };
    const int32_t kept_w = game.width, kept_h = game.height;
    for (const auto& c : cases) {
        game.width = c.width;
        game.height = c.height;
        SceneTextFit fit = scene_text_fit();
        EXPECT_FLOAT_EQ(fit.size, c.size) << c.width << "x" << c.height;
        EXPECT_EQ(fit.wide, c.wide) << c.width << "x" << c.height;
    }
    game.width = kept_w;
    game.height = kept_h;
}

}  // namespace
