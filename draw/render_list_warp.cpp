// The hit picture (render_list_warp): queued triangles turn grey and each
// vertex slot wobbles with its own frequency, so shared edges tear apart.
#include <cmath>
#include <cstdint>

#include "draw/render_list.h"

void render_list_warp(RenderList* list) {
    for (int32_t i = 0; i < list->triangle_count; ++i) {
        ColoredTriangle& t = list->triangles[i];
        const float grey = (t.red + t.green + t.blue) * 0.33333334f;
        t.red = t.green = t.blue = grey;
        t.x0 = static_cast<float>(t.x0 + 0.03 * std::sin(3.3 * t.y0));
        t.x1 = static_cast<float>(t.x1 + 0.03 * std::sin(4.4 * t.y1));
        t.x2 = static_cast<float>(t.x2 + 0.03 * std::sin(5.5 * t.y2));
    }
}
