// The rules every back-end's flush shares: the colour byte of a component and
// the text atlas's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "draw/colour_byte.h"
#include "draw/render_list.h"
#include "draw/text_atlas.h"

namespace {

// The low eight bits of the truncated 255 x c, unclamped, and one answer (0)
// for what has no integer part.
TEST(ColourByte, LowEightBitsOfTheTruncatedProduct) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const struct {
        float c;
        int byte;
    } cases[] = {
        {1.0f, 255}, {0.5f, 127}, {0.2f, 51}, {0.0f, 0}, {-0.0f, 0}, {0.999f, 254},
        {1.2f, 50},             // 306 wraps
        {-0.1f, 231},           // -25 wraps
        {-0.001f, 0},           // -0.255 truncates to 0
        {-1.0f, 1}, {2.0f, 254}, {4.0f, 252},
        {1e7f, 128}, {-1e7f, 128},  // 2,550,000,000: beyond a 32-bit int, still exact
        {16777216.0f, 0},       // 2^24 x 255: a multiple of 256
        {1e30f, 0}, {-1e30f, 0}, {big, 0}, {-big, 0}, {tiny, 0}, {-tiny, 0},
        {inf, 0}, {-inf, 0}, {nan, 0}, {-nan, 0},
    };
    for (const auto& k : cases) EXPECT_EQ(colour_byte(k.c), k.byte) << "component " << k.c;
}

TextImage image_of(int32_t width, int32_t height) {
    TextImage image = {};
    image.width = width;
    image.height = height;
    return image;
}

// Texts stack from row 0 with an empty row after each; a text's own rows must
// fit, the empty row after the last may not; one that does not fit takes nothing.
TEST(TextAtlas, TakesRowsInQueueOrderAndLeavesOutWhatDoesNotFit) {
    const struct {
        const char* name;
        int32_t rows_before, width, height;
        bool fits;
        int32_t rows_after;
    } cases[] = {
        {"the first text", 0, 8, 8, true, 9},
        {"the second starts after the empty row", 9, 8, 8, true, 18},
        {"an empty text still takes its empty row", 18, 0, 0, true, 19},
        {"as wide as the atlas", 0, 256, 8, true, 9},
        {"one texel wider", 0, 257, 8, false, 0},
        {"ends on the last row", 252, 1, 4, true, 257},
        {"one row too many", 252, 1, 5, false, 252},
        {"as tall as the atlas", 0, 1, 256, true, 257},
        {"nothing after the last row", 257, 0, 0, false, 257},
        {"negative width", 0, -1, 8, false, 0},
        {"negative height", 0, 8, -1, false, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        int32_t rows = k.rows_before;
        EXPECT_EQ(text_atlas_take(image_of(k.width, k.height), 256, &rows), k.fits);
        EXPECT_EQ(rows, k.rows_after);
    }
}

// Both back-ends draw a text from its first row and column; the far edges
// differ by each back-end's span.
TEST(TextAtlas, TexelsSpanTheTextFromItsFirstRow) {
    const TextImage image = image_of(40, 8);
    const TextAtlasTexels gl = text_atlas_texels(image, 27, TEXT_ATLAS_SPAN_OPENGL);
    EXPECT_EQ(gl.right, 40.0);
    EXPECT_EQ(gl.top, 27.0);
    EXPECT_EQ(gl.bottom, 35.0);
    const TextAtlasTexels glide = text_atlas_texels(image, 27, TEXT_ATLAS_SPAN_GLIDE);
    EXPECT_EQ(glide.right, 255.0 * 40 / 256);
    EXPECT_EQ(glide.top, 27.0);
    EXPECT_EQ(glide.bottom, 27 + 255.0 * 8 / 256);
}

}  // namespace
