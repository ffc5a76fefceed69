// The text atlas's layout shared by the back-ends (text_atlas.h).
#include "draw/text_atlas.h"

#include "draw/render_list.h"

bool text_atlas_take(const TextImage& image, int32_t side, int32_t* rows) {
    if (image.width < 0 || image.height < 0 || image.width > side) return false;
    if (image.height > side - *rows) return false;   // rows + height > side
    *rows += image.height + 1;
    return true;
}

TextAtlasTexels text_atlas_texels(const TextImage& image, int32_t start, double span) {
    return {image.width * span, static_cast<double>(start), start + image.height * span};
}
