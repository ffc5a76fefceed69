// The render list: creation, growth by one record, exact triangles and
// images, text placement and clamping, and the hit warp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "draw/font.h"
#include "draw/render_list.h"
#include "host/host.h"
#include "host/headless/record.h"

namespace {

class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        record_reset(RECORD_NONE, 0);
        list = render_list_create(960, 540);
    }
    void TearDown() override { render_list_destroy(list); }

    void triangles(int count) {
        for (int i = 0; i < count; ++i)
            render_list_triangle(list, 1, 1, 1, 1, 0, 0, 1, 0, 0, float(i));
    }

    RenderList* list = nullptr;
};

TEST_F(RenderListTest, CreationSetsTheViewportThroughTheBackEndAndLoadsBlocky) {
    EXPECT_EQ(record_viewport_count(), 1);
    EXPECT_EQ(list->width, 960);
    EXPECT_EQ(list->height, 540);
    ASSERT_NE(list->font, nullptr);
    EXPECT_STREQ(list->font->name, "Blocky");
    EXPECT_EQ(list->triangle_count, 0);
    EXPECT_EQ(list->triangle_capacity, 0);
    EXPECT_EQ(list->image_count, 0);
    EXPECT_EQ(list->image_capacity, 0);
    for (float c : list->clear_color) EXPECT_EQ(c, 0.0f);
}

// Frames of growing and shrinking size: the capacity follows the largest frame
// one record at a time and a frame within it moves nothing.
TEST_F(RenderListTest, CapacityGrowsByExactlyOneAndNeverShrinks) {
    triangles(1);
    EXPECT_EQ(list->triangle_capacity, 1);
    triangles(2);
    EXPECT_EQ(list->triangle_capacity, 3);
    backend_flush(list);
    EXPECT_EQ(list->triangle_capacity, 3);

    struct Frame {
        int triangles;
        int capacity_after;
    };
    const Frame frames[] = {{2, 3}, {4, 4}, {4, 4}, {1, 4}, {5, 5}, {0, 5}};
    for (const Frame& f : frames) {
        const ColoredTriangle* before = list->triangles;
        const int capacity_before = list->triangle_capacity;
        for (int i = 0; i < f.triangles; ++i) {
            triangles(1);
            // Never more room than the records queued or seen before.
            EXPECT_EQ(list->triangle_capacity, std::max(capacity_before, list->triangle_count));
        }
        EXPECT_EQ(list->triangle_capacity, f.capacity_after) << f.triangles;
        if (f.triangles <= capacity_before) {
            EXPECT_EQ(list->triangles, before) << f.triangles;
        }
        backend_flush(list);
        EXPECT_EQ(list->triangle_count, 0);
    }

    for (int i = 0; i < 3; ++i) render_list_image(list, 1, nullptr, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(list->image_capacity, 3);
    backend_flush(list);
    render_list_image(list, 1, nullptr, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(list->image_capacity, 3);
}

TEST_F(RenderListTest, TrianglesAreQueuedExactlyAsGivenInOrder) {
    render_list_triangle(list, 1.5f, -0.25f, 0.5f, 2.0f, -1, 1, 0.25f, -0.75f, 3, -4);
    render_list_triangle(list, 0, 0, 0, 0, 9, 8, 7, 6, 5, 4);
    ASSERT_EQ(list->triangle_count, 2);
    const ColoredTriangle& t = list->triangles[0];
    const float expected[10] = {1.5f, -0.25f, 0.5f, 2.0f, -1, 1, 0.25f, -0.75f, 3, -4};
    EXPECT_EQ(std::memcmp(&t, expected, sizeof expected), 0);
    EXPECT_EQ(list->triangles[1].x0, 9);
    EXPECT_EQ(list->triangles[1].y2, 4);
}

TEST_F(RenderListTest, ImagesKeepTheirOwnCopyAndUnclampedValues) {
    uint8_t block[2 * 3 * 4];
    for (size_t i = 0; i < sizeof block; ++i) block[i] = uint8_t(i * 7);
    render_list_image(list, 1.7f, block, 2, 3, -0.5f, 0.25f, 0.125f, -0.0625f);
    std::memset(block, 0, sizeof block);

    ASSERT_EQ(list->image_count, 1);
    const TextImage& image = list->images[0];
    EXPECT_EQ(image.alpha, 1.7f);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.x, -0.5f);
    EXPECT_EQ(image.y, 0.25f);
    EXPECT_EQ(image.w, 0.125f);
    EXPECT_EQ(image.h, -0.0625f);
    ASSERT_NE(image.pixels, nullptr);
    EXPECT_NE(image.pixels, block);
    for (int i = 0; i < 24; ++i) EXPECT_EQ(image.pixels[i], uint8_t(i * 7)) << i;
}

// Seven glyphs at size 3, anchored bottom-left and moved one text height in
// from both edges: 24 pixels from the left and from the bottom border.
TEST_F(RenderListTest, TextPlacementMatchesTheWorkedExample) {
    render_list_text(list, "SCORE 7", 3, 1, 0, 1, 1, -1);
    ASSERT_EQ(list->image_count, 1);
    const TextImage& image = list->images[0];
    EXPECT_EQ(image.width, 56);
    EXPECT_EQ(image.height, 8);
    EXPECT_NEAR(image.x, -0.95f, 1e-6);
    EXPECT_NEAR(image.y, -0.8222f, 1e-4);
    EXPECT_NEAR(image.w, 0.35f, 1e-6);
    EXPECT_NEAR(image.h, -0.0889f, 1e-4);
    // In pixels: left edge at 24, bottom edge 24 above the bottom border.
    EXPECT_NEAR((image.x + 1) * 0.5 * 960, 24, 1e-3);
    EXPECT_NEAR((1 - (image.y + image.h)) * 0.5 * 540, 540 - 24, 1e-3);

    // The pixels are the font's rasterization of the text.
    int w = 0, h = 0;
    uint8_t* expected = font_render_rgba(list->font, "SCORE 7", &w, &h);
    EXPECT_EQ(std::memcmp(image.pixels, expected, size_t(w) * h * 4), 0);
    font_free_pixels(list->font, expected);
}

TEST_F(RenderListTest, TextScalesWithTheLargerWindowRatioAndAnchors) {
    struct Case {
        int width, height;
        float size, anchor_x, anchor_y, offset_x, offset_y;
        float x, y, w, h;  // expected, normalized
    };
    // s = size * max(W / 960, H / 540); 1280 x 1024 takes the height ratio 1.8963.
    const double s = 3 * (1024 * 0.0018518518);
    const Case cases[] = {
        {1280, 1024, 3, 0, 1, 1, -1, float(2 * (s * 8) / 1280 - 1),
         float(1 - 2 * ((1024 - s * 8) - s * 8) / 1024), float(2 * s * 56 / 1280),
         float(-2 * s * 8 / 1024)},
        // Centred on 960 x 540 at size 1: one texel per pixel.
        {960, 540, 1, 0.5f, 0.5f, 0, 0, float(2 * 452.0 / 960 - 1), float(1 - 2 * 266.0 / 540),
         float(2 * 56.0 / 960), float(-2 * 8.0 / 540)},
        // Right and top edges; offsets count in text heights, positive right and down.
        {960, 540, 2, 1, 0, -1, 2, float(2 * (960 - 112 - 16.0) / 960 - 1),
         float(1 - 2 * 32.0 / 540), float(2 * 112.0 / 960), float(-2 * 16.0 / 540)},
        // 1920 x 540: the width ratio 2 wins.
        {1920, 540, 1, 0, 0, 0, 0, -1, 1, float(2 * 112.0 / 1920), float(-2 * 16.0 / 540)},
    };
    for (const Case& c : cases) {
        backend_set_viewport(list, c.width, c.height);
        render_list_text(list, "SCORE 7", c.size, 1, c.anchor_x, c.anchor_y, c.offset_x, c.offset_y);
        const TextImage& image = list->images[list->image_count - 1];
        EXPECT_NEAR(image.x, c.x, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(image.y, c.y, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(image.w, c.w, 1e-5) << c.width << "x" << c.height;
        EXPECT_NEAR(image.h, c.h, 1e-5) << c.width << "x" << c.height;
    }
}

TEST_F(RenderListTest, TextAlphaIsClampedAndTheEmptyTextHasNoPixels) {
    const float alphas[][2] = {{-0.5f, 0}, {1.7f, 1}, {0.25f, 0.25f}, {0, 0}, {1, 1}, {NAN, 0}};
    for (const auto& a : alphas) render_list_text(list, "A", 1, a[0], 0, 0, 0, 0);
    ASSERT_EQ(list->image_count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list->images[i].alpha, alphas[i][1]) << alphas[i][0];

    render_list_text(list, "", 3, 1, 0.5f, 0.5f, 0, 0);
    ASSERT_EQ(list->image_count, 7);
    const TextImage& empty = list->images[6];
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    EXPECT_EQ(empty.pixels, nullptr);
    EXPECT_EQ(empty.w, 0.0f);
    EXPECT_EQ(empty.h, 0.0f);
}

TEST_F(RenderListTest, ResizingScalesLaterTextsAndLeavesQueuedOnesAlone) {
    render_list_text(list, "AB", 1, 1, 0, 0, 0, 0);
    const TextImage before = list->images[0];
    backend_set_viewport(list, 1920, 1080);
    render_list_text(list, "AB", 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(list->images[0].x, before.x);
    EXPECT_EQ(list->images[0].w, before.w);
    EXPECT_EQ(list->images[0].h, before.h);
    // Twice the pixels at twice the window: the same share of the window.
    EXPECT_FLOAT_EQ(list->images[1].w, before.w);
    EXPECT_FLOAT_EQ(list->images[1].h, before.h);
    EXPECT_EQ(list->images[1].width, before.width);
}

// A minimised window reports 0 x 0: placement would divide by zero, so no
// text is queued; neither is one whose size is not a number.
TEST_F(RenderListTest, TextsWithoutAFinitePlaceAreNotQueued) {
    const int sizes[][2] = {{0, 0}, {0, 540}, {960, 0}};
    for (const auto& size : sizes) {
        backend_set_viewport(list, size[0], size[1]);
        render_list_text(list, "LIVES 8", 3, 1, 1, 1, -1, -1);
        EXPECT_EQ(list->image_count, 0) << size[0] << "x" << size[1];
    }
    backend_set_viewport(list, 960, 540);
    render_list_text(list, "LIVES 8", NAN, 1, 1, 1, -1, -1);
    render_list_text(list, "LIVES 8", INFINITY, 1, 0, 0, 0, 0);
    render_list_text(list, "LIVES 8", 1, 1, NAN, 0, 0, 0);
    EXPECT_EQ(list->image_count, 0);
}

TEST_F(RenderListTest, WarpTurnsTrianglesGreyAndMovesEachSlotByItsOwnSine) {
    render_list_triangle(list, 0.9f, 0.3f, 0.0f, 0.8f, 0.1f, 0.0f, 0.2f, 0.0f, 0.3f, 0.0f);
    render_list_triangle(list, 0.2f, 0.4f, 0.6f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f, 0.5f);
    render_list_triangle(list, 1, 1, 1, 1, 0.0f, -0.25f, 0.0f, -0.25f, 0.0f, -0.25f);
    render_list_text(list, "A", 1, 1, 0, 0, 0, 0);
    const TextImage image = list->images[0];
    render_list_warp(list);

    const ColoredTriangle* t = list->triangles;
    EXPECT_NEAR(t[0].red, 0.4f, 1e-6);
    EXPECT_EQ(t[0].red, t[0].green);
    EXPECT_EQ(t[0].red, t[0].blue);
    EXPECT_EQ(t[0].alpha, 0.8f);
    // At y = 0 every slot keeps its x.
    EXPECT_EQ(t[0].x0, 0.1f);
    EXPECT_EQ(t[0].x1, 0.2f);
    EXPECT_EQ(t[0].x2, 0.3f);

    // At y = 0.5: 0.03 sin(1.65), 0.03 sin(2.2), 0.03 sin(2.75); y stays.
    EXPECT_NEAR(t[1].red, 0.4f, 1e-6);
    EXPECT_NEAR(t[1].x0, 0.0299060, 1e-6);
    EXPECT_NEAR(t[1].x1, 0.0242549, 1e-6);
    EXPECT_NEAR(t[1].x2, 0.0114498, 1e-6);
    EXPECT_EQ(t[1].y0, 0.5f);
    EXPECT_EQ(t[1].y1, 0.5f);
    EXPECT_EQ(t[1].y2, 0.5f);
    // At y = -0.25 the shifts turn negative.
    EXPECT_NEAR(t[2].x0, -0.0220364, 1e-6);
    EXPECT_NEAR(t[2].x1, -0.0267362, 1e-6);
    EXPECT_NEAR(t[2].x2, -0.0294268, 1e-6);
    EXPECT_NEAR(t[2].red, 1.0f, 1e-6);

    EXPECT_EQ(std::memcmp(&list->images[0], &image, sizeof image), 0);
}

// Under the sanitizer build LeakSanitizer fails this if a queued block leaks.
TEST(RenderListLifetime, DestroyFreesImagesStillQueued) {
    record_reset(RECORD_NONE, 0);
    RenderList* list = render_list_create(640, 480);
    render_list_text(list, "LEFT OVER", 2, 1, 0, 0, 0, 0);
    render_list_text(list, "", 2, 1, 0, 0, 0, 0);
    render_list_triangle(list, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(list->image_count, 2);
    render_list_destroy(list);
    render_list_destroy(nullptr);
}

}  // namespace
