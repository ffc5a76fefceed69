// The canvas's real pixel size: the CSS box the page gives it, at the device's
// pixel ratio, so a sharp screen gets every one of its pixels.
#include <emscripten/html5.h>

#include <cmath>

#include "host/web/web_host.h"

int32_t host_web_pixels(double css, double ratio) {
    double pixels = css * ratio;
    // NaN fails both tests; anything below half a pixel is no picture.
    if (!(pixels >= 0.5)) return 0;
    if (pixels >= 16384.0) return 16384;
    return static_cast<int32_t>(std::lround(pixels));
}

void host_web_canvas_size(int32_t* width, int32_t* height) {
    double css_width = 0.0, css_height = 0.0;
    if (emscripten_get_element_css_size(HOST_WEB_CANVAS, &css_width, &css_height) !=
        EMSCRIPTEN_RESULT_SUCCESS) {
        css_width = css_height = 0.0;
    }
    double ratio = emscripten_get_device_pixel_ratio();
    if (!(ratio > 0.0)) ratio = 1.0;
    *width = host_web_pixels(css_width, ratio);
    *height = host_web_pixels(css_height, ratio);
    int buffer_width = 0, buffer_height = 0;
    emscripten_get_canvas_element_size(HOST_WEB_CANVAS, &buffer_width, &buffer_height);
    if (buffer_width != *width || buffer_height != *height)
        emscripten_set_canvas_element_size(HOST_WEB_CANVAS, *width, *height);
}
