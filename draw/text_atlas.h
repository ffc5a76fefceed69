// The per-frame text atlas as both back-ends lay it out: the frame's texts
// stacked in queue order from row 0 down, each from column 0, with one empty
// row after each, and where each text's texels lie in it.
#pragma once

#include <cstdint>

struct TextImage;

// Whether the image gets a place in an atlas `side` texels wide and high
// below the `*rows` already taken; if so, takes its rows and its empty row.
// Its own rows must fit; the empty row after the last one may fall past the
// atlas. A text that does not fit takes no rows, so the texts after it keep
// their places. Both passes over a frame's texts ask in the same order and so
// agree on which are left out.
bool text_atlas_take(const TextImage& image, int32_t side, int32_t* rows);

// The part of the atlas a text placed at row `start` is drawn from, in texels:
// columns 0 to `right`, rows `top` to `bottom`. Its first column and row lie
// along the text's left and top edges in every back-end; the far edges lie
// its width and height times `span` beyond them.
struct TextAtlasTexels {
    double right;
    double top;
    double bottom;
};
TextAtlasTexels text_atlas_texels(const TextImage& image, int32_t start, double span);

// The span each back-end takes, since their samplers differ:
// - OpenGL samples the nearest texel at pixel centres, which never reach the
//   far edge: the whole span, the text drawn 1 : 1;
// - the Glide board iterates its coordinates in fixed point from the corners,
//   and a last sample rounded onto the far edge would take a texel of the
//   empty row or column after the text: 255/256 of the span keeps every
//   sample inside, as the game's Glide picture has always been drawn.
constexpr double TEXT_ATLAS_SPAN_OPENGL = 1.0;
constexpr double TEXT_ATLAS_SPAN_GLIDE = 255.0 / 256.0;
