// Fuzz target: softglide's off-screen device fed any vertex records (NaN,
// infinities, huge and tiny values) through grDrawTriangle, in the game's two
// combine set-ups and in raw ones, over any texture download. A triangle changes
// no pixel outside its own bounding box, and the front buffer, the canary
// beside the back buffer, never changes while the back buffer is drawn.
// Input: a combine byte, a texture byte with its fields, a buffer byte, a clear
// colour, then up to 6 triangles of three raw 60-byte GrVertex records.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "softglide/glide.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr int W = 640;
constexpr int H = 480;
constexpr int MAX_TRIANGLES = 6;
// Every level of the largest texture (256 x 256 down to 1 x 1, 16-bit texels):
// no texture can need more, so a download reading past this block is caught.
constexpr size_t MAX_TEXTURE_BYTES = 2 * (65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 1);

uint16_t* texture_source;
uint16_t* before;
uint16_t* after;
uint16_t* front_before;
int back_parity;  // which of the two buffers is the back one, counted by our swaps

void read_buffer(GrBuffer_t which, uint16_t* out) {
    fuzz_check(grLfbReadRegion(which, 0, 0, W, H, W * 2, out) == FXTRUE, "the whole buffer reads back");
}

// Each input starts from the plain-triangle state, so it runs the same alone.
void set_combine(FuzzInput& in) {
    // The plain triangles of the Glide flush.
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    grTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_ZERO);
    guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
    grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA,
                         GR_BLEND_ONE_MINUS_SRC_ALPHA);
    grDitherMode(GR_DITHER_4x4);
    switch (in.u8() % 3) {
    case 0:
        break;
    case 1:  // its text quads over the atlas
        guTexCombineFunction(GR_TMU0, GR_TEXTURECOMBINE_DECAL);
        guColorCombineFunction(GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA);
        guAlphaSource(GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA);
        grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_SRC_ALPHA,
                             GR_BLEND_ONE_MINUS_SRC_ALPHA);
        break;
    default: {  // any values at all; those the device lacks leave the state alone
        const int32_t tmu = in.i32() % 3, texture = in.i32(), colour = in.i32(), alpha = in.i32();
        const int32_t src = in.i32(), dst = in.i32();
        guTexCombineFunction(tmu, texture);
        guColorCombineFunction(colour);
        guAlphaSource(alpha);
        grAlphaBlendFunction(src, dst, src, dst);
        grDitherMode(in.i32());
        break;
    }
    }
}

// A small signed value around the valid range of a Glide enum.
int32_t near(FuzzInput& in, int low, int high) {
    const int span = high - low + 5;
    return low - 2 + static_cast<int32_t>(in.u8() % span);
}

void set_texture(FuzzInput& in) {
    guTexMemReset();
    const uint8_t what = in.u8();
    GrMipMapId_t id = GR_NULL_MIPMAP_HANDLE;
    if (what & 2) {
        static const GrTextureFormat_t formats[] = {GR_TEXFMT_ARGB_1555, GR_TEXFMT_RGB_565,
                                                    GR_TEXFMT_ARGB_4444};
        const uint8_t f = in.u8();
        const GrTextureFormat_t format = f < 240 ? formats[f % 3] : static_cast<GrTextureFormat_t>(f - 240);
        const int32_t mipmap = near(in, 0, 2);
        const int32_t smallest = near(in, GR_LOD_256, GR_LOD_1);
        const int32_t largest = near(in, GR_LOD_256, GR_LOD_1);
        const int32_t aspect = near(in, GR_ASPECT_8x1, GR_ASPECT_1x8);
        const int32_t clamp_s = in.u8() & 1, clamp_t = in.u8() & 1;
        // Allocations pile up until texture memory or the id table is full.
        const int repeat = 1 + 5 * in.u8();
        for (int i = 0; i < repeat; ++i)
            id = guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 256, 256, format, mipmap,
                                     smallest, largest, aspect, clamp_s, clamp_t,
                                     GR_TEXTUREFILTER_POINT_SAMPLED, GR_TEXTUREFILTER_POINT_SAMPLED,
                                     0.0f, FXFALSE);
        // Texels from the input, repeated over the whole block.
        const size_t pattern = 1 + in.u8();
        const uint8_t* from = in.data;
        const size_t have = in.size < pattern ? in.size : pattern;
        uint8_t* texels = reinterpret_cast<uint8_t*>(texture_source);
        std::memset(texels, 0, MAX_TEXTURE_BYTES);
        if (have) std::memcpy(texels, from, have);
        for (size_t done = have; have && done < MAX_TEXTURE_BYTES; done *= 2)
            std::memcpy(texels + done, texels, done < MAX_TEXTURE_BYTES - done ? done : MAX_TEXTURE_BYTES - done);
        in.data += have;
        in.size -= have;
        guTexDownloadMipMap(id, texture_source, nullptr);
    }
    if (what & 4) id = in.u32();  // any id, valid or not
    if (what & 8) guTexSource(id);
}

// Pixels a triangle may touch lie within a pixel of its corners' bounds.
struct Box {
    double x0, y0, x1, y1;
};

Box bounds(const GrVertex* v) {
    Box b = {v[0].x, v[0].y, v[0].x, v[0].y};
    for (int i = 1; i < 3; ++i) {
        b.x0 = std::fmin(b.x0, v[i].x), b.x1 = std::fmax(b.x1, v[i].x);
        b.y0 = std::fmin(b.y0, v[i].y), b.y1 = std::fmax(b.y1, v[i].y);
    }
    b.x0 = std::floor(b.x0) - 1.0, b.y0 = std::floor(b.y0) - 1.0;
    b.x1 = std::ceil(b.x1) + 1.0, b.y1 = std::ceil(b.y1) + 1.0;
    return b;
}

bool finite_corners(const GrVertex* v) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y)) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Swaps need not wait for the 60 Hz tick here.
    setenv("SOFTGLIDE_NO_VSYNC", "1", 1);
    grGlideInit();
    GrHwConfiguration hardware;
    if (!grSstQueryHardware(&hardware)) fuzz_fail("the board is found");
    grSstSelect(0);
    if (!grSstWinOpen(0, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ABGR,
                      GR_ORIGIN_UPPER_LEFT, 2, 0))
        fuzz_fail("the off-screen device opens");
    texture_source = static_cast<uint16_t*>(std::malloc(MAX_TEXTURE_BYTES));
    before = static_cast<uint16_t*>(std::malloc(W * H * 2));
    after = static_cast<uint16_t*>(std::malloc(W * H * 2));
    front_before = static_cast<uint16_t*>(std::malloc(W * H * 2));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in{data, size};
    set_combine(in);
    set_texture(in);

    // The input chooses which of the two buffers is drawn, so both serve as canary.
    if ((in.u8() & 1) != back_parity) {
        grBufferSwap(0);
        back_parity ^= 1;
    }
    grBufferClear(in.u32(), 0, 0xFFFF);
    read_buffer(GR_BUFFER_FRONTBUFFER, front_before);

    GrVertex v[3];
    for (int n = 0; n < MAX_TRIANGLES && in.size >= sizeof v; ++n) {
        std::memcpy(v, in.data, sizeof v);
        in.data += sizeof v;
        in.size -= sizeof v;
        read_buffer(GR_BUFFER_BACKBUFFER, before);
        grDrawTriangle(&v[0], &v[1], &v[2]);
        read_buffer(GR_BUFFER_BACKBUFFER, after);
        if (!finite_corners(v)) {
            fuzz_check(std::memcmp(before, after, W * H * 2) == 0,
                       "a triangle with a corner off the number line draws nothing");
            continue;
        }
        // Per row: the part left of the box and the part right of it, the
        // whole row above or below it.
        const Box box = bounds(v);
        const int left = box.x0 < 0 ? 0 : (box.x0 > W ? W : static_cast<int>(box.x0));
        const int right = box.x1 < -1 ? 0 : (box.x1 >= W ? W : static_cast<int>(box.x1) + 1);
        for (int y = 0; y < H; ++y) {
            const uint16_t* a = before + y * W;
            const uint16_t* b = after + y * W;
            const bool row_out = y < box.y0 || y > box.y1;
            const bool same = row_out ? std::memcmp(a, b, W * 2) == 0
                                      : std::memcmp(a, b, left * 2) == 0 &&
                                            std::memcmp(a + right, b + right, (W - right) * 2) == 0;
            fuzz_check(same, "a triangle changes no pixel outside its bounds");
        }
    }
    read_buffer(GR_BUFFER_FRONTBUFFER, after);
    fuzz_check(std::memcmp(front_before, after, W * H * 2) == 0,
               "drawing into the back buffer leaves the front buffer alone");
    return 0;
}
