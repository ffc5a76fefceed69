// The part of the Glide 2 interface that softglide offers, with the stdcall
// names and layouts of glide2x.dll so that Kooll's Glide program binds to it:
//   grGlideInit, grGlideShutdown, grSstQueryHardware, grSstSelect,
//   grSstWinOpen (640 x 480 only), grSstWinClose, grBufferClear, grBufferSwap,
//   grBufferNumPending, grLfbReadRegion, grDrawTriangle, grAlphaBlendFunction,
//   grDitherMode, grTexCombineFunction, guTexCombineFunction, guColorCombineFunction,
//   guAlphaSource, guTexMemReset, guTexAllocateMemory, guTexDownloadMipMap and
//   guTexSource, each with only the modes declared below.
// No other Glide 2 call is offered (no depth buffer, fog, chroma key, lines,
// points or linear frame buffer writes): a program that needs one will not bind.
#pragma once

#include <stddef.h>
#include <stdint.h>

// 32-bit Windows programs call Glide with stdcall and import the decorated names
// (_grDrawTriangle@12); elsewhere the platform's ordinary C convention holds.
#if defined(_WIN32) && !defined(_WIN64)
#define FX_CALL __stdcall
#else
#define FX_CALL
#endif

// The library itself exports through glide2x.def on Windows and through default
// visibility on Linux; programs import from glide2x.dll or libglide2x.so.
#if defined(SOFTGLIDE_BUILDING)
#if defined(_WIN32)
#define FX_ENTRY extern "C"
#else
#define FX_ENTRY extern "C" __attribute__((visibility("default")))
#endif
#elif defined(_WIN32)
#define FX_ENTRY extern "C" __declspec(dllimport)
#else
#define FX_ENTRY extern "C"
#endif

typedef uint8_t FxU8;
typedef uint16_t FxU16;
typedef uint32_t FxU32;
typedef int32_t FxI32;
typedef FxI32 FxBool;

inline constexpr FxBool FXFALSE = 0;
inline constexpr FxBool FXTRUE = 1;

typedef FxU32 GrColor_t;  // packed as the colour format of grSstWinOpen says
typedef FxU8 GrAlpha_t;
typedef FxI32 GrChipID_t;
typedef FxU32 GrMipMapId_t;
typedef FxI32 GrBuffer_t;
typedef FxI32 GrScreenResolution_t;
typedef FxI32 GrScreenRefresh_t;
typedef FxI32 GrColorFormat_t;
typedef FxI32 GrOriginLocation_t;
typedef FxI32 GrColorCombineFnc_t;
typedef FxI32 GrAlphaSource_t;
typedef FxI32 GrTextureCombineFnc_t;
typedef FxI32 GrAlphaBlendFnc_t;
typedef FxI32 GrDitherMode_t;
typedef FxI32 GrTextureFormat_t;
typedef FxI32 GrMipMapMode_t;
typedef FxI32 GrLOD_t;
typedef FxI32 GrAspectRatio_t;
typedef FxI32 GrTextureClampMode_t;
typedef FxI32 GrTextureFilterMode_t;

// Palette tables of compressed texture formats; softglide never reads one.
struct GuNccTable;

// Screen set-up for grSstWinOpen. The device is 640 x 480 only.
inline constexpr GrScreenResolution_t GR_RESOLUTION_640x480 = 7;
inline constexpr GrScreenRefresh_t GR_REFRESH_60Hz = 0;
inline constexpr GrColorFormat_t GR_COLORFORMAT_ARGB = 0;  // 0xAARRGGBB
inline constexpr GrColorFormat_t GR_COLORFORMAT_ABGR = 1;  // 0xAABBGGRR
inline constexpr GrOriginLocation_t GR_ORIGIN_UPPER_LEFT = 0;

// Which colour buffer grLfbReadRegion reads.
inline constexpr GrBuffer_t GR_BUFFER_FRONTBUFFER = 0;
inline constexpr GrBuffer_t GR_BUFFER_BACKBUFFER = 1;

inline constexpr GrChipID_t GR_TMU0 = 0;

// Colour combine presets: It is the iterated vertex colour, T the texel.
inline constexpr GrColorCombineFnc_t GR_COLORCOMBINE_ZERO = 0;
inline constexpr GrColorCombineFnc_t GR_COLORCOMBINE_ITRGB = 2;                         // It.rgb
inline constexpr GrColorCombineFnc_t GR_COLORCOMBINE_DECAL_TEXTURE = 4;                 // T.rgb
inline constexpr GrColorCombineFnc_t GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB = 6;           // T*It
inline constexpr GrColorCombineFnc_t GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB_ADD_ALPHA = 8; // T*It+It.a

// Where the blending alpha comes from.
inline constexpr GrAlphaSource_t GR_ALPHASOURCE_ITERATED_ALPHA = 1;
inline constexpr GrAlphaSource_t GR_ALPHASOURCE_TEXTURE_ALPHA = 2;
inline constexpr GrAlphaSource_t GR_ALPHASOURCE_TEXTURE_ALPHA_TIMES_ITERATED_ALPHA = 3;

// What the texture unit hands on: nothing, or its texel.
inline constexpr GrTextureCombineFnc_t GR_TEXTURECOMBINE_ZERO = 0;
inline constexpr GrTextureCombineFnc_t GR_TEXTURECOMBINE_DECAL = 1;

// Blend factors: result = source * sf + buffer * df.
inline constexpr GrAlphaBlendFnc_t GR_BLEND_ZERO = 0;
inline constexpr GrAlphaBlendFnc_t GR_BLEND_SRC_ALPHA = 1;
inline constexpr GrAlphaBlendFnc_t GR_BLEND_ONE = 4;
inline constexpr GrAlphaBlendFnc_t GR_BLEND_ONE_MINUS_SRC_ALPHA = 5;

// How colours are rounded to the buffer's 5, 6 and 5 bits.
inline constexpr GrDitherMode_t GR_DITHER_DISABLE = 0;  // truncated
inline constexpr GrDitherMode_t GR_DITHER_2x2 = 1;
inline constexpr GrDitherMode_t GR_DITHER_4x4 = 2;      // after grSstWinOpen

// Texture memory: formats, levels of detail (256 texels down to 1), aspect ratios.
inline constexpr FxU8 GR_MIPMAPLEVELMASK_EVEN = 1;
inline constexpr FxU8 GR_MIPMAPLEVELMASK_ODD = 2;
inline constexpr FxU8 GR_MIPMAPLEVELMASK_BOTH = 3;
inline constexpr GrTextureFormat_t GR_TEXFMT_RGB_565 = 0xA;
inline constexpr GrTextureFormat_t GR_TEXFMT_ARGB_1555 = 0xB;
inline constexpr GrTextureFormat_t GR_TEXFMT_ARGB_4444 = 0xC;
inline constexpr GrMipMapMode_t GR_MIPMAP_DISABLE = 0;
inline constexpr GrLOD_t GR_LOD_256 = 0;
inline constexpr GrLOD_t GR_LOD_1 = 8;
inline constexpr GrAspectRatio_t GR_ASPECT_8x1 = 0;  // eight times as wide as high
inline constexpr GrAspectRatio_t GR_ASPECT_1x1 = 3;
inline constexpr GrAspectRatio_t GR_ASPECT_1x8 = 6;
inline constexpr GrTextureClampMode_t GR_TEXTURECLAMP_WRAP = 0;
inline constexpr GrTextureClampMode_t GR_TEXTURECLAMP_CLAMP = 1;
inline constexpr GrTextureFilterMode_t GR_TEXTUREFILTER_POINT_SAMPLED = 0;

// What guTexAllocateMemory returns when texture memory is full.
inline constexpr GrMipMapId_t GR_NULL_MIPMAP_HANDLE = 0xFFFFFFFFu;

// One texture unit's coordinates at a vertex, divided by w: s and t span 0..256
// along the longer side of the texture.
struct GrTmuVertex {
    float sow;
    float tow;
    float oow;
};

// A vertex in screen pixels; colour and alpha in 0..255.
struct GrVertex {
    float x, y, z;
    float r, g, b;
    float ooz;
    float a;
    float oow;
    GrTmuVertex tmuvtx[2];
};

// What grSstQueryHardware reports of one texture unit and one board.
struct GrTmuInfo {
    FxI32 revision;
    FxI32 ram_mb;
};
struct GrBoardInfo {
    FxI32 fb_ram_mb;
    FxI32 fbi_revision;
    FxI32 tmu_count;
    FxBool sli;
    GrTmuInfo tmu[2];
};
struct GrSstInfo {
    FxI32 type;  // 0: a Voodoo Graphics board
    GrBoardInfo board;
};
struct GrHwConfiguration {
    FxI32 num_sst;
    GrSstInfo sst[4];
};

// The layout Glide 2 programs were compiled against.
static_assert(sizeof(GrVertex) == 60);
static_assert(offsetof(GrVertex, y) == 4 && offsetof(GrVertex, z) == 8);
static_assert(offsetof(GrVertex, r) == 12 && offsetof(GrVertex, g) == 16 &&
              offsetof(GrVertex, b) == 20);
static_assert(offsetof(GrVertex, ooz) == 24 && offsetof(GrVertex, a) == 28 &&
              offsetof(GrVertex, oow) == 32);
static_assert(offsetof(GrVertex, tmuvtx) == 36 && sizeof(GrTmuVertex) == 12);
static_assert(sizeof(GrSstInfo) == 36);
static_assert(sizeof(GrHwConfiguration) == 148 && offsetof(GrHwConfiguration, sst) == 4);
static_assert(sizeof(FxU32) == 4 && sizeof(FxI32) == 4 && sizeof(FxBool) == 4 &&
              sizeof(GrColor_t) == 4 && sizeof(GrMipMapId_t) == 4 && sizeof(GrChipID_t) == 4);

// Starts the library; nothing is drawn until grSstWinOpen.
FX_ENTRY void FX_CALL grGlideInit(void);

// Fills the whole record with our one virtual board; false only for a null record.
FX_ENTRY FxBool FX_CALL grSstQueryHardware(GrHwConfiguration* config);

// Makes board `which` current; 0 is the only board.
FX_ENTRY void FX_CALL grSstSelect(int which);

// Opens the device on a window (HWND on Windows, SDL window id on Linux, 0 for
// none: an off-screen device). Both buffers start black. False when the window
// does not exist or the mode is not 640 x 480 at 60 Hz, two colour buffers, no
// auxiliary buffer, upper-left origin.
FX_ENTRY FxBool FX_CALL grSstWinOpen(FxU32 window, GrScreenResolution_t resolution,
                                     GrScreenRefresh_t refresh, GrColorFormat_t format,
                                     GrOriginLocation_t origin, int color_buffers,
                                     int aux_buffers);

// Closes the device and releases its buffers, texture memory and window hold.
FX_ENTRY void FX_CALL grSstWinClose(void);

// Swaps not yet shown; softglide shows every swap before grBufferSwap returns.
FX_ENTRY int FX_CALL grBufferNumPending(void);

// Waits for the interval-th next 60 Hz tick (by sleeping; not at all when
// SOFTGLIDE_NO_VSYNC=1), shows the back buffer and makes it the front buffer.
FX_ENTRY void FX_CALL grBufferSwap(int swap_interval);

// Closes the device if open and stops the library.
FX_ENTRY void FX_CALL grGlideShutdown(void);

// Fills the back buffer with the colour; there is no alpha or depth buffer.
FX_ENTRY void FX_CALL grBufferClear(GrColor_t color, GrAlpha_t alpha, FxU16 depth);

// Sets how drawn pixels mix with the buffer. Only the colour factors matter.
FX_ENTRY void FX_CALL grAlphaBlendFunction(GrAlphaBlendFnc_t rgb_sf, GrAlphaBlendFnc_t rgb_df,
                                           GrAlphaBlendFnc_t alpha_sf, GrAlphaBlendFnc_t alpha_df);

// Sets how every colour written to the buffer (clears, triangles, blended
// results) becomes RGB 565. GR_DITHER_4x4, the mode grSstWinOpen sets, dithers
// by the 4 x 4 Bayer matrix {{0,8,2,10},{12,4,14,6},{3,11,1,9},{15,7,13,5}}
// at (y & 3, x & 3) of the screen: with b that matrix value, the threshold is
// t = (2b + 1) * 255 / 32 and an 8-bit channel c becomes (c * 31 + t) / 255 in
// 5 bits and (c * 63 + t) / 255 in 6 bits, in integers, so that 0 and 255 stay
// exact. GR_DITHER_2x2 is the same with the 2 x 2 Bayer matrix {{0,2},{3,1}} at
// (y & 1, x & 1) and t = (2b + 1) * 255 / 8. GR_DITHER_DISABLE truncates:
// c >> 3 and c >> 2. Any other mode leaves the mode as it was.
FX_ENTRY void FX_CALL grDitherMode(GrDitherMode_t mode);

// Draws one triangle into the back buffer, either winding.
FX_ENTRY void FX_CALL grDrawTriangle(const GrVertex* a, const GrVertex* b, const GrVertex* c);

// Sets what texture unit `tmu` hands on (grTexCombineFunction and
// guTexCombineFunction are the same operation under two names).
FX_ENTRY void FX_CALL grTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t fnc);
FX_ENTRY void FX_CALL guTexCombineFunction(GrChipID_t tmu, GrTextureCombineFnc_t fnc);

// Chooses the colour combine preset for the following triangles.
FX_ENTRY void FX_CALL guColorCombineFunction(GrColorCombineFnc_t fnc);

// Chooses where the blending alpha comes from.
FX_ENTRY void FX_CALL guAlphaSource(GrAlphaSource_t source);

// Frees all texture memory handed out; earlier ids become invalid.
FX_ENTRY void FX_CALL guTexMemReset(void);

// Reserves room for a texture in the unit's 4 MB of texture memory (its size
// follows from the levels, the aspect ratio and 16-bit texels: RGB 565, ARGB
// 1555, ARGB 4444); GR_NULL_MIPMAP_HANDLE when it does not fit. Only the
// largest level is sampled, point-sampled whatever the filters say.
FX_ENTRY GrMipMapId_t FX_CALL guTexAllocateMemory(
    GrChipID_t tmu, FxU8 odd_even_mask, int width, int height, GrTextureFormat_t format,
    GrMipMapMode_t mipmap_mode, GrLOD_t smallest_lod, GrLOD_t largest_lod,
    GrAspectRatio_t aspect, GrTextureClampMode_t s_clamp, GrTextureClampMode_t t_clamp,
    GrTextureFilterMode_t min_filter, GrTextureFilterMode_t mag_filter, float lod_bias,
    FxBool trilinear);

// Copies all levels of the texture from src (largest level first, rows top down).
FX_ENTRY void FX_CALL guTexDownloadMipMap(GrMipMapId_t id, const void* src,
                                          const GuNccTable* ncc_table);

// Makes the texture the one the following triangles sample.
FX_ENTRY void FX_CALL guTexSource(GrMipMapId_t id);

// Copies a width x height block of RGB 565 pixels of a colour buffer into data,
// rows `stride` bytes apart. False when the block leaves the screen.
FX_ENTRY FxBool FX_CALL grLfbReadRegion(GrBuffer_t buffer, FxU32 x, FxU32 y, FxU32 width,
                                        FxU32 height, FxU32 stride, void* data);
