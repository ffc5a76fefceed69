// Fuzz target: any bytes as a glyph pack through glyph_pack_open and font_load,
// then font_measure and both renders of a few texts with whatever font loads.
// Input: a flags byte (bit 0: fold case), a name length (0..32), the name,
// then the pack itself.
#include <cstdint>
#include <cstdlib>

#include "draw/font.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr size_t MAX_NAME = 32;

// Every palette texel is transparent black or white with one of four alphas,
// and the grey block is that same alpha, pixel for pixel.
void check_render(const Font* font, const char* text) {
    int mw = -1, mh = -1;
    font_measure(font, text, &mw, &mh);
    fuzz_check(mw >= 0 && mh >= 0 && mh <= 255, "a text measures a sane size");

    int rw = -1, rh = -1;
    uint8_t* rgba = font_render_rgba(font, text, &rw, &rh);
    fuzz_check(rgba != nullptr, "the RGBA render is never null");
    fuzz_check(rw == mw && rh == mh, "the RGBA render has the measured size");

    int gw = -1, gh = -1;
    uint8_t* gray = font_render_gray(font, text, &gw, &gh);
    fuzz_check(gw == mw && gh == mh, "the grey render has the measured size");
    fuzz_check((gray == nullptr) == (mw == 0 || mh == 0), "the grey render is null only when empty");

    const size_t pixels = static_cast<size_t>(mw) * static_cast<size_t>(mh);
    for (size_t i = 0; i < pixels; ++i) {
        const uint8_t* t = rgba + 4 * i;
        const uint8_t a = t[3];
        fuzz_check(a == 0 || a == 85 || a == 170 || a == 255, "texel alpha is one of the four levels");
        const uint8_t c = a == 0 ? 0 : 255;
        fuzz_check(t[0] == c && t[1] == c && t[2] == c, "texel colour is white, or black when clear");
        fuzz_check(gray[i] == a, "grey level equals the texel alpha");
    }
    font_free_pixels(font, rgba);
    font_free_pixels(font, gray);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    const int fold = in.u8() & 1;
    char name[MAX_NAME + 1];
    const size_t name_length = in.u8() % (MAX_NAME + 1);
    size_t n = 0;
    for (; n < name_length && in.size > 0; ++n) {
        name[n] = static_cast<char>(in.u8());
        if (name[n] == '\0') name[n] = '?';
    }
    name[n] = '\0';

    // The pack as its own heap block, so a read past its end is caught.
    const uint32_t length = static_cast<uint32_t>(in.size);
    uint8_t* pack = static_cast<uint8_t*>(std::malloc(length ? length : 1));
    if (length) std::memcpy(pack, in.data, length);

    GlyphPack* view = glyph_pack_open(pack, length);
    if (view) {
        fuzz_check(view->start == pack && view->length == length, "the view covers the pack");
        Font* font = font_load(view, name, fold);
        if (font) {
            static const char* const texts[] = {
                "", "score 1195", "Press SPACE to begin", "AaBbZz", "\x01\x1a\x7f\x80\xc8\xff",
            };
            for (const char* text : texts) check_render(font, text);
            check_render(font, name);
            font_destroy(font);
        }
        // The empty name picks the first font of any readable pack that has one.
        const int fonts = pack[36] | (pack[37] << 8);
        Font* first = font_load(view, nullptr, fold);
        fuzz_check((first != nullptr) == (fonts > 0), "a readable pack yields its first font");
        if (first) font_destroy(first);
        glyph_pack_close(view);
    }
    std::free(pack);
    return 0;
}
