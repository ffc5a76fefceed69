// The glyph sheet's drawing surface (sheet_canvas.h): a tiny software
// rasterizer that is good enough to look at fonts and logo meshes.
#include "tools/sheet_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "draw/font.h"
#include "draw/render_list.h"

// Rasterizes straight into one malloc'd RGBA block, which canvas_create fills with an opaque grey
// and canvas_destroy frees. Text goes glyph by glyph through canvas_glyph, and glyphs, triangles
// and wire lines all end in blend, which drops pixels outside the canvas; canvas_fill instead
// clips its rectangle first and overwrites. Nothing after creation writes the alpha byte, so the
// picture stays opaque. Drawing is immediate, so later calls cover earlier ones.
Canvas canvas_create(int width, int height, uint8_t grey) {
    Canvas c{width, height, static_cast<uint8_t*>(std::malloc(static_cast<size_t>(width) * height * 4))};
    if (!c.rgba) std::abort();
    for (int i = 0; i < width * height; ++i) {
        c.rgba[4 * i] = c.rgba[4 * i + 1] = c.rgba[4 * i + 2] = grey;
        c.rgba[4 * i + 3] = 255;
    }
    return c;
}

// Clearing the pointer makes a second call harmless, since free accepts null.
void canvas_destroy(Canvas* canvas) {
    std::free(canvas->rgba);
    canvas->rgba = nullptr;
}

// Clamps to 0..1; NaN counts as 0, so every value below converts safely.
static float unit_clamp(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }

// Mixes source over destination, with colours in 0..1 and bytes in 0..255. White at alpha 0.5 over
// 100 gives 127.5 + 50 = 177.5, and the added half rounds it to 178.
static void blend(Canvas* c, int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= c->width || y >= c->height) return;
    a = unit_clamp(a);
    uint8_t* p = c->rgba + (static_cast<size_t>(y) * c->width + x) * 4;
    const float src[3] = {r, g, b};
    for (int k = 0; k < 3; ++k) {
        const float v = unit_clamp(src[k]) * 255.0f * a + p[k] * (1.0f - a);
        p[k] = static_cast<uint8_t>(std::min(v + 0.5f, 255.0f));
    }
}

// The loop bounds are clipped to the canvas, so the writes need no test of their own; a zero or
// negative size draws nothing.
void canvas_fill(Canvas* c, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    for (int j = std::max(0, y); j < std::min(c->height, y + h); ++j)
        for (int i = std::max(0, x); i < std::min(c->width, x + w); ++i) {
            uint8_t* p = c->rgba + (static_cast<size_t>(j) * c->width + i) * 4;
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
}

void canvas_glyph(Canvas* c, const Font* font, int code, int x, int y, int scale) {
    if (code < 0 || code > 255 || font->glyph_index[code] < 0) return;
    const uint8_t* px = font->pixels + font->glyph_index[code];
    const int w = font->widths[code];
    for (int row = 0; row < font->heights[code]; ++row)
        for (int col = 0; col < w; ++col) {
            // Font pixels are coverage levels with 3 as fully opaque, so a 2 blends white at about
            // 0.67.
            const float a = px[row * w + col] / 3.0f;
            if (a <= 0.0f) continue;
            for (int j = 0; j < scale; ++j)
                for (int i = 0; i < scale; ++i)
                    blend(c, x + col * scale + i, y + row * scale + j, 1, 1, 1, a);
        }
}

int canvas_text(Canvas* c, const Font* font, const char* text, int x, int y, int scale) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        int code = *p;
        // Substituted before drawing, so the pen advances by the width of the glyph shown in place
        // of the absent one.
        if (font->glyph_index[code] < 0) code = 26;
        canvas_glyph(c, font, code, x, y, scale);
        x += (font->widths[code] + font->spacings[code]) * scale;
    }
    return x;
}

namespace {

struct Point {
    double x, y;
};

// Twice the signed area of a, b, p; with y pointing down, (0,0), (4,0), (0,4) gives +16.
double edge(Point a, Point b, Point p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

void line(Canvas* c, Point a, Point b) {
    // Only lines near the canvas are drawn, so every position fits an int.
    const double limit = 1e6;
    for (double v : {a.x, a.y, b.x, b.y})
        if (!(std::fabs(v) < limit)) return;
    // One step per pixel along the longer axis, plus one so that a zero-length line never divides
    // by zero.
    const double steps = std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)) + 1.0;
    for (int s = 0; s <= static_cast<int>(steps); ++s) {
        const double t = s / steps;
        blend(c, static_cast<int>(std::floor(a.x + (b.x - a.x) * t)),
              static_cast<int>(std::floor(a.y + (b.y - a.y) * t)), 1, 1, 1, 0.8f);
    }
}

}  // namespace

void canvas_triangles(Canvas* c, const RenderList* list, int x, int y, int w, int h, bool wire) {
    for (int32_t t = 0; t < list->triangle_count; ++t) {
        const ColoredTriangle& tri = list->triangles[t];
        // Normalized coordinates to canvas pixels: y points up in the list.
        auto to_px = [&](float nx, float ny) {
            return Point{x + (nx + 1.0) * 0.5 * w, y + (1.0 - ny) * 0.5 * h};
        };
        Point p[3] = {to_px(tri.x0, tri.y0), to_px(tri.x1, tri.y1), to_px(tri.x2, tri.y2)};
        double area = edge(p[0], p[1], p[2]);
        // Swapping two corners makes the winding positive, so the inside test can require all
        // three edge values to be at least 0.
        if (area < 0) {
            std::swap(p[1], p[2]);
            area = -area;
        }
        // Skips flat triangles and any whose area is NaN; they get no wire either.
        if (!(area > 0)) continue;
        // The box is clipped to the panel while still in doubles, so the later casts to int stay
        // in range even for huge coordinates.
        const double lo_x = std::max<double>(x, std::floor(std::min({p[0].x, p[1].x, p[2].x})));
        const double hi_x = std::min<double>(x + w - 1, std::ceil(std::max({p[0].x, p[1].x, p[2].x})));
        const double lo_y = std::max<double>(y, std::floor(std::min({p[0].y, p[1].y, p[2].y})));
        const double hi_y = std::min<double>(y + h - 1, std::ceil(std::max({p[0].y, p[1].y, p[2].y})));
        if (!(lo_x <= hi_x && lo_y <= hi_y)) continue;
        for (int j = static_cast<int>(lo_y); j <= static_cast<int>(hi_y); ++j)
            for (int i = static_cast<int>(lo_x); i <= static_cast<int>(hi_x); ++i) {
                const Point centre{i + 0.5, j + 0.5};
                if (edge(p[0], p[1], centre) >= 0 && edge(p[1], p[2], centre) >= 0 &&
                    edge(p[2], p[0], centre) >= 0)
                    blend(c, i, j, tri.red, tri.green, tri.blue, tri.alpha);
            }
        if (wire) {
            line(c, p[0], p[1]);
            line(c, p[1], p[2]);
            line(c, p[2], p[0]);
        }
    }
}
