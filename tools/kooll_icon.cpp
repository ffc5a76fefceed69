// kooll-icon: the desktop icon, the title's "K" in its own colours with its
// shadow, drawn by the game's own logo mesh at 4x the size and scaled down, so
// that its edges are smooth at every size a menu asks for.
//   kooll-icon SIZE OUT.png
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game_state.h"
#include "host/headless/record.h"
#include "tools/png_write.h"
#include "tools/sheet_canvas.h"

namespace {

constexpr int OVERSAMPLE = 4;

// The mean of each OVERSAMPLE x OVERSAMPLE block.
void shrink(const Canvas& big, uint8_t* out, int size) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int j = 0; j < OVERSAMPLE; ++j)
                    for (int i = 0; i < OVERSAMPLE; ++i)
                        sum += big.rgba[((y * OVERSAMPLE + j) * big.width + x * OVERSAMPLE + i) * 4 + c];
                out[(y * size + x) * 4 + c] = static_cast<uint8_t>(sum / (OVERSAMPLE * OVERSAMPLE));
            }
}

// A rounded black tile, transparent outside its corners.
void round_corners(Canvas* canvas) {
    const int n = canvas->width;
    const double radius = n * 0.18;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const double dx = std::fmax(0.0, std::fabs(x + 0.5 - n / 2.0) - (n / 2.0 - radius));
            const double dy = std::fmax(0.0, std::fabs(y + 0.5 - n / 2.0) - (n / 2.0 - radius));
            if (dx * dx + dy * dy > radius * radius) canvas->rgba[(y * n + x) * 4 + 3] = 0;
        }
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "usage: kooll-icon SIZE OUT.png (SIZE 8 to 1024)\n");
        return 2;
    }
    const int big_size = size * OVERSAMPLE;
    record_reset(RECORD_NONE, 0);
    RenderList* list = render_list_create(big_size, big_size);
    game.width = big_size;
    game.height = big_size;
    game.now = 0;
    Canvas big = canvas_create(big_size, big_size, 0);
    // The first letter as the title colours it: hue 0.1, its shadow a little right.
    const Rgb c = hsv_to_rgb(0.1f, 0.6f, 0.8f);
    draw_mesh(list, c.red, c.green, c.blue, 0.25f, 0.06f, -0.04f, 1.15f, &logo_mesh_k);
    draw_mesh(list, 0, 0, 0, 1, 0, 0, 0.95f, &logo_mesh_k);
    draw_mesh(list, c.red, c.green, c.blue, 1, 0, 0, 0.92f, &logo_mesh_k);
    canvas_triangles(&big, list, 0, 0, big_size, big_size, false);
    round_corners(&big);
    uint8_t* small = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) * size * 4));
    shrink(big, small, size);
    const bool ok = png_write_rgba(argv[2], small, size, size);
    std::free(small);
    canvas_destroy(&big);
    render_list_destroy(list);
    if (!ok) {
        std::fprintf(stderr, "kooll-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
