// The one virtual board behind the Glide calls: its frame buffers, render state
// and texture memory, and the seams to the presenters and the clock.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include "softglide/glide.h"
#include "softglide/gr_pixel.h"

inline constexpr int GR_SCREEN_WIDTH = 640;
inline constexpr int GR_SCREEN_HEIGHT = 480;
inline constexpr int GR_SCREEN_PIXELS = GR_SCREEN_WIDTH * GR_SCREEN_HEIGHT;

// Texture memory of the one texture unit, as much as the boards had.
inline constexpr uint32_t GR_TEXTURE_MEMORY = 4u << 20;
inline constexpr int GR_MAX_TEXTURES = 1024;

// A texture placed in texture memory by guTexAllocateMemory.
struct GrTexture {
    uint32_t offset;        // into texture memory, largest level first
    uint32_t bytes;         // all levels
    int width, height;      // of the largest level, the one sampled
    GrTextureFormat_t format;
    bool clamp_s, clamp_t;  // otherwise wrap
};

// Where finished frames go. open takes the handle handed to grSstWinOpen.
struct GrPresenter {
    bool (*open)(FxU32 window);
    void (*show)(const uint16_t* pixels);  // 640 x 480 RGB 565, rows top down
    void (*close)();
};

// Off-screen: nothing is shown.
extern const GrPresenter gr_present_none;
// The platform's window presenter (GDI on Windows, SDL2 on Linux).
extern const GrPresenter gr_present_window;

struct GrDevice {
    bool initialised;
    int selected;            // board chosen by grSstSelect
    bool open;
    bool vsync;              // grBufferSwap waits for the 60 Hz tick
    GrColorFormat_t color_format;
    uint16_t* buffer[2];     // RGB 565 colour buffers
    int back;                // index of the back buffer
    const GrPresenter* presenter;
    uint64_t epoch_ns;       // the first 60 Hz tick
    // SOFTGLIDE_SWAP_LOG's file, for measurements of input lag: a line for
    // each frame handed to the window, with the clock's time. Null when not asked for.
    FILE* swap_log;

    GrColorCombineFnc_t color_combine;
    GrAlphaSource_t alpha_source;
    GrTextureCombineFnc_t texture_combine;
    GrAlphaBlendFnc_t blend_src, blend_dst;
    GrDither dither;         // as grDitherMode set it

    uint8_t* texture_memory;
    uint32_t texture_used;
    GrTexture textures[GR_MAX_TEXTURES];
    int texture_count;
    int texture_source;      // -1: none chosen
};

extern GrDevice gr_device;

// Monotonic clock and absolute sleep of the platform, for the swap pacing.
uint64_t gr_clock_ns();
void gr_sleep_until_ns(uint64_t when);
// Brackets the device's life, for platforms whose sleep needs a finer timer.
void gr_clock_begin();
void gr_clock_end();
