// Fuzz target: any text, size, alpha, anchors and offsets through
// render_list_text on any viewport size (0 and negative included), over the
// recording back-end. A queued image is always finite, clamped and the text's own.
// Input: a viewport byte (even: two 16-bit sides, odd: two raw 32-bit ones),
// the sides, six raw floats, then the text.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "draw/font.h"
#include "draw/render_list.h"
#include "host/headless/record.h"
#include "host/host.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr size_t MAX_TEXT = 256;

RenderList* list;

// Sizes and places a player could meet: nothing about them may lose a text.
bool ordinary(float v) {
    return std::isfinite(v) && std::fabs(v) <= 1.0e6f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    record_reset(RECORD_NONE, 0);
    list = render_list_create(960, 540);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    int32_t width, height;
    if (in.u8() & 1) {
        width = in.i32();
        height = in.i32();
    } else {
        width = in.u8() | (in.u8() << 8);
        height = in.u8() | (in.u8() << 8);
    }
    const float text_size = in.f32(), alpha = in.f32();
    const float anchor_x = in.f32(), anchor_y = in.f32();
    const float offset_x = in.f32(), offset_y = in.f32();
    char text[MAX_TEXT + 1];
    in.text(text, MAX_TEXT);

    backend_set_viewport(list, width, height);
    render_list_text(list, text, text_size, alpha, anchor_x, anchor_y, offset_x, offset_y);
    fuzz_check(list->image_count <= 1, "one text queues at most one image");
    fuzz_check(list->triangle_count == 0, "a text queues no triangles");

    const bool plain = width > 0 && height > 0 && ordinary(text_size) && ordinary(anchor_x) &&
                       ordinary(anchor_y) && ordinary(offset_x) && ordinary(offset_y);
    if (plain) fuzz_check(list->image_count == 1, "an ordinary text on a real viewport is queued");

    if (list->image_count == 1) {
        const TextImage& image = list->images[0];
        fuzz_check(std::isfinite(image.x) && std::isfinite(image.y) && std::isfinite(image.w) &&
                       std::isfinite(image.h),
                   "a queued image has finite coordinates");
        fuzz_check(image.alpha >= 0.0f && image.alpha <= 1.0f, "a queued image's alpha is clamped");
        int w = 0, h = 0;
        uint8_t* expected = font_render_rgba(list->font, text, &w, &h);
        fuzz_check(image.width == w && image.height == h, "the image has the text's size");
        const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
        fuzz_check((image.pixels == nullptr) == (bytes == 0), "texels are queued exactly when there are any");
        fuzz_check(bytes == 0 || std::memcmp(image.pixels, expected, bytes) == 0,
                   "the queued texels are the text's");
        font_free_pixels(list->font, expected);
    }

    backend_flush(list);
    fuzz_check(list->image_count == 0 && list->triangle_count == 0, "the flush empties the list");
    return 0;
}
