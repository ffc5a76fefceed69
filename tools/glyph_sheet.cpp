// glyph-sheet: writes a PNG of the built-in font's 97 glyphs on a labelled
// grid, sample lines at the game's 3x, and the logo meshes as the title draws
// them and as wireframes. The tool reads the render list's triangles itself,
// with the recording back-end behind the list.
#include <cmath>
#include <cstdio>

#include "draw/font.h"
#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game_state.h"
#include "host/headless/record.h"
#include "tools/png_write.h"
#include "tools/sheet_canvas.h"

namespace {

constexpr int SHEET_W = 960;
constexpr int CELL = 52;         // one glyph at 6x plus a margin
constexpr int GLYPH_SCALE = 6;
constexpr int GRID_X = 64;       // left of the first glyph column
constexpr int GRID_Y = 56;       // top of the first glyph row
constexpr int LOGO_H = 300;      // each logo panel

// Row n of the grid holds codes 16 n .. 16 n + 15, from 0x20; row 6 holds 26.
void draw_grid(Canvas* sheet, const Font* font) {
    char label[8];
    for (int col = 0; col < 16; ++col) {
        std::snprintf(label, sizeof label, "%X", col);
        canvas_text(sheet, font, label, GRID_X + col * CELL + 18, GRID_Y - 24, 2);
    }
    for (int row = 0; row < 7; ++row) {
        const int top = GRID_Y + row * CELL;
        const int base = row < 6 ? 0x20 + 16 * row : 0x10;
        std::snprintf(label, sizeof label, "%02X", base);
        canvas_text(sheet, font, label, 16, top + 18, 2);
        for (int col = 0; col < 16; ++col) {
            const int code = base + col;
            const bool present = row < 6 || code == 26;
            const int x = GRID_X + col * CELL;
            // The 8 x 8 cell is shaded so that the empty column and row show.
            if (present) {
                canvas_fill(sheet, x, top, 8 * GLYPH_SCALE, 8 * GLYPH_SCALE, 40, 44, 56);
                canvas_glyph(sheet, font, code, x, top, GLYPH_SCALE);
            }
        }
    }
}

void draw_samples(Canvas* sheet, const Font* font, int top) {
    static const char* const lines[] = {
        "SCORE 0123456789  LIVES 8  FPS 59.9",
        "PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS",
        "pack my box with five dozen liquor jugs",
        "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
        "DEL \x7f  missing \xc8  Press SPACE",
    };
    for (const char* line : lines) {
        canvas_text(sheet, font, line, 16, top, 3);
        top += 30;
    }
}

// The five letters as the title screen's letter pass queues them, at rest.
void draw_logo(Canvas* sheet, RenderList* list, int top) {
    const Mesh2D* meshes[5] = {&logo_mesh_k, &logo_mesh_o, &logo_mesh_o, &logo_mesh_l, &logo_mesh_l};
    const float lx[5] = {-0.65f, -0.35f, -0.05f, 0.25f, 0.55f};
    game.width = SHEET_W;
    game.height = LOGO_H;
    game.now = 0;
    list->triangle_count = 0;
    for (int k = 0; k < 5; ++k) {
        const Rgb c = hsv_to_rgb(std::fmod(0.1f + 0.2f * k, 1.0f), 0.6f, 0.8f);
        const float y = 0.1f * std::sin(1.0f + k);
        draw_mesh(list, c.red, c.green, c.blue, 0.1f, lx[k] + 0.02f, y, 0.39f, meshes[k]);
        draw_mesh(list, 0, 0, 0, 1, lx[k], y, 0.31f, meshes[k]);
        draw_mesh(list, c.red, c.green, c.blue, 1, lx[k], y, 0.3f, meshes[k]);
    }
    canvas_triangles(sheet, list, 0, top, SHEET_W, LOGO_H, false);
}

// K, O and L large, every triangle outlined, in the order draw_mesh brightens them.
void draw_wireframes(Canvas* sheet, RenderList* list, int top) {
    const Mesh2D* meshes[3] = {&logo_mesh_k, &logo_mesh_o, &logo_mesh_l};
    game.width = SHEET_W;
    game.height = LOGO_H;
    list->triangle_count = 0;
    for (int k = 0; k < 3; ++k)
        draw_mesh(list, 0.2f, 0.35f, 0.6f, 1, -0.6f + 0.6f * k, 0, 0.24f, meshes[k]);
    canvas_triangles(sheet, list, 0, top, SHEET_W, LOGO_H, true);
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "glyph-sheet.png";
    record_reset(RECORD_NONE, 0);
    RenderList* list = render_list_create(SHEET_W, LOGO_H);
    const Font* font = list->font;

    const int samples_top = GRID_Y + 7 * CELL + 12;
    const int logo_top = samples_top + 5 * 30 + 10;
    const int height = logo_top + 2 * LOGO_H;
    Canvas sheet = canvas_create(SHEET_W, height, 24);
    canvas_text(&sheet, font, "Blocky 8x8", 16, 8, 2);
    draw_grid(&sheet, font);
    draw_samples(&sheet, font, samples_top);
    canvas_fill(&sheet, 0, logo_top, SHEET_W, 2 * LOGO_H, 0, 0, 0);
    draw_logo(&sheet, list, logo_top);
    draw_wireframes(&sheet, list, logo_top + LOGO_H);

    const bool ok = png_write_rgba(path, sheet.rgba, sheet.width, sheet.height);
    canvas_destroy(&sheet);
    render_list_destroy(list);
    if (!ok) {
        std::fprintf(stderr, "glyph-sheet: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
