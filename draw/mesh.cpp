// A logo letter drawn as render-list triangles (shapes.h: draw_mesh), with a
// brightness that pulses over time and rises along the triangle order.
#include <algorithm>
#include <cmath>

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
    for (uint32_t t = 0; t < mesh->triangle_count; ++t) {
        // The capped colour carries over, so triangle k is pulse^k brighter.
        red = static_cast<float>(std::min(1.0, red * pulse));
        green = static_cast<float>(std::min(1.0, green * pulse));
        blue = static_cast<float>(std::min(1.0, blue * pulse));
        const uint32_t* index = mesh->indices + 3 * t;
        float p[6];
        for (int k = 0; k < 3; ++k) {
            const float* v = mesh->vertices + 3 * index[k];
            p[2 * k] = static_cast<float>(x + v[0] * sx);
            p[2 * k + 1] = static_cast<float>(y + v[1] * sy);
        }
        render_list_triangle(list, red, green, blue, alpha, p[0], p[1], p[2], p[3], p[4], p[5]);
    }
}
