// Where the scene's texts go in windows outside the 4:3 to 16:9 band. Inside
// it every text keeps the place its size and anchors give it. A narrower
// window (a phone held upright) sizes its texts as a 4:3 window of its width
// would, so the long lines fit across it. A wider one sizes them as a 16:9
// window of its height would, and since the logo grows with the width there,
// the middle lines step down below its letters and the top line keeps above
// them.
#include "game/scene.h"

#include <algorithm>

#include "draw/font.h"
#include "draw/render_list.h"
#include "draw/shapes.h"
#include "game/game.h"
#include "game/game_state.h"

namespace {

// The letters' reach above and below their centre line, in mesh units.
void logo_mesh_reach(double* up, double* down) {
    static const Mesh2D* const meshes[3] = {&logo_mesh_k, &logo_mesh_o, &logo_mesh_l};
    double high = 0.0, low = 0.0;
    for (const Mesh2D* mesh : meshes) {
        for (uint32_t i = 0; i < 3 * mesh->triangle_count; ++i) {
            double y = mesh->vertices[3 * mesh->indices[i] + 1];
            high = std::max(high, y);
            low = std::min(low, y);
        }
    }
    *up = high;
    *down = -low;
}

// A text's scaled height in pixels, as render_list_text will draw it.
double scaled_height(const char* text, float size) {
    int w = 0, h = 0;
    font_measure(game_list->font, text, &w, &h);
    double W = game.width, H = game.height;
    return size * std::max(W * 0.0010416667, H * 0.0018518518) * h;
}

}  // namespace

SceneTextFit scene_text_fit() {
    SceneTextFit fit = {};
    fit.size = 1.0f;
    const int64_t W = game.width, H = game.height;
    if (W <= 0 || H <= 0) return fit;
    if (3 * W < 4 * H) {
        fit.size = static_cast<float>(0.75 * static_cast<double>(W) / static_cast<double>(H));
    } else if (9 * W > 16 * H) {
        fit.size = static_cast<float>(16.0 / 9.0 * static_cast<double>(H) / static_cast<double>(W));
        fit.wide = true;
    }
    return fit;
}

void scene_fit_title(SceneTextFit* fit, const char* credit, const char* score, const char* version) {
    if (!fit->wide) return;
    const double W = game.width, H = game.height;
    // The letters at rest (the bob of a settled title, 0.1 and its wobble),
    // in pixels from the top; the shadow pass is the largest letter.
    double up = 0.0, down = 0.0;
    logo_mesh_reach(&up, &down);
    const double tall = W / H * 0.31 * 0.6;
    const double logo_top = (1.0 - (0.3 + 0.102 + tall * up)) * 0.5 * H;
    const double logo_bottom = (1.0 - (0.3 - 0.102 - tall * down)) * 0.5 * H;

    // The top line: its usual margin of one height, less when the logo is near.
    const double version_h = scaled_height(version, 3.0f * fit->size);
    if (version_h > 0.0) {
        double room = (logo_top - 0.25 * version_h) / version_h - 1.0;
        fit->top_offset = static_cast<float>(std::clamp(room, 0.25, 1.0));
    } else {
        fit->top_offset = 1.0f;
    }

    // The credit line below the letters, the scores below the credit line.
    const double credit_h = scaled_height(credit, 3.0f * fit->size);
    double credit_top = std::max((H - credit_h) * 0.6, logo_bottom + 0.25 * credit_h);
    fit->credit_anchor = H > credit_h ? static_cast<float>(credit_top / (H - credit_h)) : 0.6f;
    const double score_h = scaled_height(score, 3.5f * fit->size);
    double score_top = std::max((H - score_h) * 0.75, credit_top + credit_h + 0.25 * score_h);
    fit->score_anchor = H > score_h ? static_cast<float>(score_top / (H - score_h)) : 0.75f;
}
