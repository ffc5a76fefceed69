// The Linux presenter: a device opened on an SDL window's id shows each swapped
// frame on that window's surface, scaled into it with its 4:3 kept (SDL's dummy driver).
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "softglide/glide.h"
#include "tests/softglide/present_picture.h"

namespace {

class SdlPresent : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SOFTGLIDE_NO_VSYNC", "1", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        grGlideInit();
    }
    void TearDown() override {
        grGlideShutdown();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    bool open_on(int width, int height) {
        window = SDL_CreateWindow("Kooll", 100, 100, width, height, SDL_WINDOW_HIDDEN);
        if (window == nullptr) return false;
        return grSstWinOpen(SDL_GetWindowID(window), GR_RESOLUTION_640x480, GR_REFRESH_60Hz,
                            GR_COLORFORMAT_ABGR, GR_ORIGIN_UPPER_LEFT, 2, 0) != FXFALSE;
    }

    // The colour of one pixel of the window's surface.
    SDL_Color shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        EXPECT_NE(s, nullptr);
        SDL_Color c = {0, 0, 0, 0};
        if (s == nullptr) return c;
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint32_t value = 0;
        SDL_memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_GetRGB(value, s->format, &c.r, &c.g, &c.b);
        return c;
    }

    // A red frame with a white triangle over its upper-left quarter.
    void draw_frame() {
        grBufferClear(0xFF0000FFu, 0, 0xFFFF);
        GrVertex v[3] = {};
        v[1].x = 320;
        v[2].y = 240;
        for (GrVertex& c : v) c.r = c.g = c.b = c.a = 255;
        guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
        grDrawTriangle(&v[0], &v[1], &v[2]);
        grBufferSwap(1);
    }

    SDL_Window* window = nullptr;
};

void expect_colour(SDL_Color c, int r, int g, int b) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
}

TEST_F(SdlPresent, SwappedFrameAppearsInTheWindow) {
    ASSERT_TRUE(open_on(640, 480));
    draw_frame();
    expect_colour(shown(10, 10), 255, 255, 255);
    expect_colour(shown(600, 400), 255, 0, 0);
    expect_colour(shown(319, 10), 255, 0, 0);  // beyond the diagonal
}

TEST_F(SdlPresent, FrameIsStretchedOverASmallerWindow) {
    ASSERT_TRUE(open_on(320, 240));
    draw_frame();
    expect_colour(shown(5, 5), 255, 255, 255);
    expect_colour(shown(300, 200), 255, 0, 0);
}

// Every pixel of the window's surface against the front buffer.
void expect_surface(SDL_Window* window, const PresentCase& c) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    ASSERT_NE(s, nullptr);
    expect_picture(s->w, s->h, c.x, c.y, c.w, c.h, [s](int x, int y, int* r, int* g, int* b) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        uint32_t value = 0;
        SDL_memcpy(&value, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        uint8_t cr, cg, cb;
        SDL_GetRGB(value, s->format, &cr, &cg, &cb);
        *r = cr, *g = cg, *b = cb;
    });
}

TEST_F(SdlPresent, EveryPixelIsTheNearestBoardPixel) {
    for (const PresentCase& c : present_cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_TRUE(open_on(c.width, c.height));
        // Leftovers in the bars must not survive a frame.
        SDL_Surface* s = SDL_GetWindowSurface(window);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 9, 200, 9));
        draw_shaded_frame(0);
        draw_shaded_frame(0);  // the second frame, once the tables are made
        expect_surface(window, c);
        grSstWinClose();
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

TEST_F(SdlPresent, UnknownWindowIdIsRefused) {
    window = SDL_CreateWindow("Kooll", 100, 100, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(grSstWinOpen(SDL_GetWindowID(window) + 1000, 7, 0, 1, 0, 2, 0));
    // The off-screen device still opens afterwards.
    EXPECT_TRUE(grSstWinOpen(0, 7, 0, 1, 0, 2, 0));
}

}  // namespace
