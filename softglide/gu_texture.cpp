// Texture memory of the one texture unit, handed out by the utility calls:
// guTexMemReset, guTexAllocateMemory, guTexDownloadMipMap, guTexSource (softglide/glide.h).
#include <string.h>

#include "softglide/gr_device.h"

namespace {

// Works as a range test because the level numbers rise from the 256 level to the 1 level, so a
// larger number means a smaller picture.
bool is_lod(GrLOD_t lod) {
    return lod >= GR_LOD_256 && lod <= GR_LOD_1;
}

// Width and height of one level: the longer side is 256 >> lod, the shorter
// one follows from the aspect ratio, never below one texel.
void level_size(GrLOD_t lod, GrAspectRatio_t aspect, int* width, int* height) {
    const int side = 256 >> lod;
    // Steps away from square, each halving the shorter side: 8x1 is three steps, so a 256 level is
    // 256 x 32, and a level of side 4 would reach 0 without the clamp to 1.
    const int narrow_shift = aspect < GR_ASPECT_1x1 ? GR_ASPECT_1x1 - aspect : aspect - GR_ASPECT_1x1;
    int narrow = side >> narrow_shift;
    if (narrow < 1) narrow = 1;
    *width = aspect <= GR_ASPECT_1x1 ? side : narrow;
    *height = aspect <= GR_ASPECT_1x1 ? narrow : side;
}

// Ids are indices into the texture list, so after a reset an old id fails here until a new
// allocation reuses its number.
bool valid_id(GrMipMapId_t id) {
    return gr_device.open && id < static_cast<GrMipMapId_t>(gr_device.texture_count);
}

}  // namespace

// Only the counters go back; texels and records stay until later allocations and downloads
// overwrite them.
void FX_CALL guTexMemReset(void) {
    gr_device.texture_used = 0;
    gr_device.texture_count = 0;
    gr_device.texture_source = -1;
}

// Hands out memory front to back. Every check comes before the first write to the device, so a
// refused call changes nothing.
GrMipMapId_t FX_CALL guTexAllocateMemory(GrChipID_t tmu, FxU8, int, int, GrTextureFormat_t format,
                                         GrMipMapMode_t mipmap_mode, GrLOD_t smallest_lod,
                                         GrLOD_t largest_lod, GrAspectRatio_t aspect,
                                         GrTextureClampMode_t s_clamp,
                                         GrTextureClampMode_t t_clamp, GrTextureFilterMode_t,
                                         GrTextureFilterMode_t, float, FxBool) {
    if (!gr_device.open || tmu != GR_TMU0 || gr_device.texture_count >= GR_MAX_TEXTURES)
        return GR_NULL_MIPMAP_HANDLE;
    if (format != GR_TEXFMT_RGB_565 && format != GR_TEXFMT_ARGB_1555 &&
        format != GR_TEXFMT_ARGB_4444)
        return GR_NULL_MIPMAP_HANDLE;
    if (!is_lod(largest_lod) || aspect < GR_ASPECT_8x1 || aspect > GR_ASPECT_1x8)
        return GR_NULL_MIPMAP_HANDLE;
    // Without mipmapping only the largest level is stored.
    if (mipmap_mode == GR_MIPMAP_DISABLE) smallest_lod = largest_lod;
    if (!is_lod(smallest_lod) || smallest_lod < largest_lod) return GR_NULL_MIPMAP_HANDLE;

    uint32_t bytes = 0;
    for (GrLOD_t lod = largest_lod; lod <= smallest_lod; ++lod) {
        int w, h;
        level_size(lod, aspect, &w, &h);
        // Two bytes a texel holds for all three accepted formats. A square 256 texture with levels
        // down to 1 takes 87381 texels, 174762 bytes.
        bytes += static_cast<uint32_t>(w * h * 2);
    }
    // Rounded up to a multiple of 8: after those 174762 bytes the next texture starts at 174768.
    const uint32_t offset = (gr_device.texture_used + 7u) & ~7u;
    // Testing the offset first keeps the unsigned subtraction from wrapping.
    if (offset > GR_TEXTURE_MEMORY || bytes > GR_TEXTURE_MEMORY - offset) return GR_NULL_MIPMAP_HANDLE;

    GrTexture& texture = gr_device.textures[gr_device.texture_count];
    texture.offset = offset;
    texture.bytes = bytes;
    level_size(largest_lod, aspect, &texture.width, &texture.height);
    texture.format = format;
    texture.clamp_s = s_clamp == GR_TEXTURECLAMP_CLAMP;
    texture.clamp_t = t_clamp == GR_TEXTURECLAMP_CLAMP;
    gr_device.texture_used = offset + bytes;
    return static_cast<GrMipMapId_t>(gr_device.texture_count++);
}

// Copies all levels in one go, so the source must hold the full byte count worked out at
// allocation.
void FX_CALL guTexDownloadMipMap(GrMipMapId_t id, const void* src, const GuNccTable*) {
    if (!valid_id(id) || src == nullptr) return;
    const GrTexture& texture = gr_device.textures[id];
    memcpy(gr_device.texture_memory + texture.offset, src, texture.bytes);
}

void FX_CALL guTexSource(GrMipMapId_t id) {
    // An invalid id deselects the current texture, leaving the same -1 as a reset.
    gr_device.texture_source = valid_id(id) ? static_cast<int>(id) : -1;
}
