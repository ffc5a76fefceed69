// A logo letter drawn as render-list triangles (shapes.h: draw_mesh), with a
// brightness that pulses over time and rises along the triangle order.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game_state.h"

void draw_mesh(RenderList* list, float red, float green, float blue, float alpha, float x, float y,
               float scale, const Mesh2D* mesh) {
    // The vertical scale follows W / H; a window without area has no picture.
    if (game.width <= 0 || game.height <= 0) return;

    const double sx = scale;
    const double sy = static_cast<double>(game.width) / game.height * scale * 0.6;
    const double pulse = 1.012 + 0.005 * std::sin(0.001 * game.now);
    // A letter is a few dozen triangles: room for all of them at once, then
    // each written in place.
    const int count = mesh->triangle_count > INT32_MAX ? INT32_MAX : static_cast<int>(mesh->triangle_count);
    ColoredTriangle* out = render_list_add_triangles(list, count);
    for (int t = 0; t < count; ++t, ++out) {
        // The capped colour carries over, so triangle k is pulse^k brighter.
        red = static_cast<float>(std::min(1.0, red * pulse));
        green = static_cast<float>(std::min(1.0, green * pulse));
        blue = static_cast<float>(std::min(1.0, blue * pulse));
        const uint32_t* index = mesh->indices + 3 * static_cast<size_t>(t);
        const float* v0 = mesh->vertices + 3 * static_cast<size_t>(index[0]);
        const float* v1 = mesh->vertices + 3 * static_cast<size_t>(index[1]);
        const float* v2 = mesh->vertices + 3 * static_cast<size_t>(index[2]);
        *out = ColoredTriangle{red,
                               green,
                               blue,
                               alpha,
                               static_cast<float>(x + v0[0] * sx),
                               static_cast<float>(y + v0[1] * sy),
                               static_cast<float>(x + v1[0] * sx),
                               static_cast<float>(y + v1[1] * sy),
                               static_cast<float>(x + v2[0] * sx),
                               static_cast<float>(y + v2[1] * sy)};
    }
}
