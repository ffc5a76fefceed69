// Text placement of the render list (render_list_text): rasterize with the
// list's font, scale with the window, queue as an image.
#include <cmath>

#include "draw/font.h"
#include "draw/render_list.h"

void render_list_text(RenderList* list, const char* text, float size, float alpha,
                      float anchor_x, float anchor_y, float offset_x, float offset_y) {
    const int W = list->width;
    const int H = list->height;
    // A minimised window has no area: every coordinate below would divide by
    // zero, so the text is not queued at all.
    if (W <= 0 || H <= 0) return;

    int w = 0;
    int h = 0;
    uint8_t* block = font_render_rgba(list->font, text, &w, &h);

    // One texel per pixel on 960 x 540; elsewhere the larger of the two ratios.
    const float s = size * std::fmax(static_cast<float>(W) * 0.0010416667f,
                                     static_cast<float>(H) * 0.0018518518f);
    const double sw = static_cast<double>(s) * w;
    const double sh = static_cast<double>(s) * h;
    const double left = (W - sw) * anchor_x + sh * offset_x;
    const double top = (H - sh) * anchor_y + sh * offset_y;

    const float x = static_cast<float>(2.0 * left / W - 1.0);
    const float y = static_cast<float>(1.0 - 2.0 * top / H);
    const float w_ndc = static_cast<float>(2.0 * sw / W);
    const float h_ndc = static_cast<float>(-2.0 * sh / H);

    if (!(alpha >= 0.0f)) alpha = 0.0f;  // NaN counts as below
    if (alpha > 1.0f) alpha = 1.0f;

    // A non-finite size or anchor would hand the back-end an unplaceable image.
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(w_ndc) && std::isfinite(h_ndc))
        render_list_image(list, alpha, block, w, h, x, y, w_ndc, h_ndc);
    font_free_pixels(list->font, block);
}
