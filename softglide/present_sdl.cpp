// The Linux window presenter: the handle is the SDL window id of the program's
// window (SDL_GetWindowID); each frame is stretched onto the window's surface.
#include <SDL.h>
#include <string.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "softglide/gr_device.h"

namespace {

SDL_Window* window;
SDL_Surface* frame;  // the 640 x 480 RGB 565 picture, pointed at the buffer being shown

// Window surfaces of 32-bit pixels (nearly all) are filled here, so that full
// 5- and 6-bit channels come out as 255 and the stretch is plain nearest-pixel.
// One table entry per 565 pixel: a single load a pixel, and 256 KiB stays in cache.
struct Stretch {
    uint32_t format;  // the surface format the table was made for, 0 for none yet
    uint32_t pixel[65536];
    int width;        // the stretch the columns and runs were made for
    int columns[8192];
    // Widening up to 4 times: how many window columns each board column
    // covers, and one row made here (4 pixels to spare) before it is copied.
    uint8_t runs[GR_SCREEN_WIDTH];
    uint32_t row[4 * GR_SCREEN_WIDTH + 4];
};
Stretch stretch;

// One channel of `bits` bits, widened to 8 as the device reads it, in the
// surface's place for that channel.
uint32_t channel(int value, int bits, uint32_t mask, int shift, int loss) {
    const int v8 = bits == 5 ? (value << 3 | value >> 2) : (value << 2 | value >> 4);
    return ((static_cast<uint32_t>(v8) >> loss) << shift) & mask;
}

void make_table(const SDL_PixelFormat* f) {
    uint32_t red[32], green[64], blue[32];
    for (int v = 0; v < 32; ++v) {
        red[v] = channel(v, 5, f->Rmask, f->Rshift, f->Rloss) | f->Amask;
        blue[v] = channel(v, 5, f->Bmask, f->Bshift, f->Bloss);
    }
    for (int v = 0; v < 64; ++v) green[v] = channel(v, 6, f->Gmask, f->Gshift, f->Gloss);
    for (unsigned p = 0; p < 65536; ++p)
        stretch.pixel[p] = red[p >> 11] | green[(p >> 5) & 63] | blue[p & 31];
    stretch.format = f->format;
}

// One board row widened into stretch.row: each pixel is stored four times and
// the next starts where its run ends, so no count is branched on.
void widen_row(const uint16_t* src) {
    const uint32_t* table = stretch.pixel;
    const uint8_t* runs = stretch.runs;
    uint32_t* dst = stretch.row;
    for (int x = 0; x < GR_SCREEN_WIDTH; ++x) {
        const uint32_t v = table[src[x]];
        dst[0] = v;
        dst[1] = v;
        dst[2] = v;
        dst[3] = v;
        dst += runs[x];
    }
}

// A row into the window's memory. Streamed past the cache where SSE2 has it:
// the window's megabytes are only read again by the X server, and plain
// stores first read each line in (at 1920 x 1080 unpaced, perf: the copy 55%
// of the process with memcpy, 30% streamed).
void put_row(uint32_t* dst, const uint32_t* src, int count) {
#if defined(__SSE2__)
    while (count > 0 && (reinterpret_cast<uintptr_t>(dst) & 15) != 0) {
        *dst++ = *src++;
        --count;
    }
    for (; count >= 4; count -= 4, dst += 4, src += 4)
        _mm_stream_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    while (count-- > 0) *dst++ = *src++;
#else
    memcpy(dst, src, static_cast<size_t>(count) * 4);
#endif
}

// Into the rectangle `to` of the target. Rows that show the same board row
// are copied rather than converted again.
bool show_direct(SDL_Surface* target, const SDL_Rect& to, const uint16_t* pixels) {
    const SDL_PixelFormat* f = target->format;
    if (f->BytesPerPixel != 4 || to.w > 8192) return false;
    if (stretch.format != f->format) make_table(f);
    if (stretch.width != to.w) {
        for (int x = 0; x < to.w; ++x)
            stretch.columns[x] = static_cast<int>(static_cast<int64_t>(x) * GR_SCREEN_WIDTH / to.w);
        for (int x = 0; x < GR_SCREEN_WIDTH; ++x) stretch.runs[x] = 0;
        for (int x = 0; x < to.w; ++x) stretch.runs[stretch.columns[x]] += 1;
        stretch.width = to.w;
    }
    const bool widen = to.w > GR_SCREEN_WIDTH && to.w <= 4 * GR_SCREEN_WIDTH;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return true;
    const uint32_t* table = stretch.pixel;
    const int* columns = stretch.columns;
    const uint32_t* previous = nullptr;
    int previous_sy = -1;
    for (int y = 0; y < to.h; ++y) {
        const int sy = static_cast<int>(static_cast<int64_t>(y) * GR_SCREEN_HEIGHT / to.h);
        uint8_t* line = static_cast<uint8_t*>(target->pixels) + (to.y + y) * target->pitch;
        uint32_t* dst = reinterpret_cast<uint32_t*>(line) + to.x;
        if (sy == previous_sy) {
            put_row(dst, previous, to.w);
            continue;
        }
        const uint16_t* src = pixels + sy * GR_SCREEN_WIDTH;
        if (widen) {
            widen_row(src);
            put_row(dst, stretch.row, to.w);
            previous = stretch.row;
            previous_sy = sy;
            continue;
        }
        if (to.w == GR_SCREEN_WIDTH) {
            for (int x = 0; x < GR_SCREEN_WIDTH; ++x) dst[x] = table[src[x]];
        } else {
            for (int x = 0; x < to.w; ++x) dst[x] = table[src[columns[x]]];
        }
        previous = dst;
        previous_sy = sy;
    }
#if defined(__SSE2__)
    _mm_sfence();
#endif
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

// Blackens the bars left and right of, or above and below, the picture.
void clear_bars(SDL_Surface* target, const SDL_Rect& to) {
    const SDL_Rect bars[4] = {
        {0, 0, target->w, to.y},
        {0, to.y + to.h, target->w, target->h - to.y - to.h},
        {0, to.y, to.x, to.h},
        {to.x + to.w, to.y, target->w - to.x - to.w, to.h},
    };
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, 0);
}

bool open_sdl(FxU32 id) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    window = SDL_GetWindowFromID(id);
    if (window == nullptr) return false;
    frame = SDL_CreateRGBSurfaceWithFormatFrom(nullptr, GR_SCREEN_WIDTH, GR_SCREEN_HEIGHT, 16,
                                               GR_SCREEN_WIDTH * 2, SDL_PIXELFORMAT_RGB565);
    if (frame == nullptr) {
        window = nullptr;
        return false;
    }
    return true;
}

void show_sdl(const uint16_t* pixels) {
    // Taken again each frame: SDL makes a new surface after the window is resized.
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (target == nullptr || target->w <= 0 || target->h <= 0) return;
    // A window sized by the program is filled; one whose owner set this datum
    // (the Kooll host in its Alt+Enter full screen) keeps the board's 4:3.
    SDL_Rect to = {0, 0, target->w, target->h};
    if (SDL_GetWindowData(window, "kooll.keep_aspect") != nullptr) {
        const int64_t w = target->w, h = target->h;
        if (w * GR_SCREEN_HEIGHT > h * GR_SCREEN_WIDTH)
            to.w = static_cast<int>(h * GR_SCREEN_WIDTH / GR_SCREEN_HEIGHT);
        else
            to.h = static_cast<int>(w * GR_SCREEN_HEIGHT / GR_SCREEN_WIDTH);
        to.x = (target->w - to.w) / 2;
        to.y = (target->h - to.h) / 2;
        clear_bars(target, to);
        if (to.w <= 0 || to.h <= 0) return;
    }
    if (!show_direct(target, to, pixels)) {
        frame->pixels = const_cast<uint16_t*>(pixels);
        SDL_BlitScaled(frame, nullptr, target, &to);
    }
    SDL_UpdateWindowSurface(window);
}

void close_sdl() {
    if (frame != nullptr) {
        frame->pixels = nullptr;
        SDL_FreeSurface(frame);
    }
    frame = nullptr;
    window = nullptr;
    stretch.format = 0;
    stretch.width = 0;
}

}  // namespace

const GrPresenter gr_present_window = {open_sdl, show_sdl, close_sdl};
