// The Linux presenter in a real SDL window on an X server (run by in_x.sh):
// what the window shows, read back from the server, against the board's front
// buffer, at 1:1 and scaled with its 4:3 kept, and after a resize. Run once with the
// server's shared memory and once without, where the window surface stands in.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool) would break its templates.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include "softglide/glide.h"
#include "tests/softglide/present_picture.h"

namespace {

class X11Present : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SOFTGLIDE_NO_VSYNC", "1", 1);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        grGlideInit();
    }
    void TearDown() override {
        grGlideShutdown();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    bool open_on(int width, int height) {
        window = SDL_CreateWindow("Kooll", 0, 0, width, height, SDL_WINDOW_SHOWN);
        if (window == nullptr) return false;
        SDL_PumpEvents();
        return grSstWinOpen(SDL_GetWindowID(window), GR_RESOLUTION_640x480, GR_REFRESH_60Hz,
                            GR_COLORFORMAT_ABGR, GR_ORIGIN_UPPER_LEFT, 2, 0) != FXFALSE;
    }

    void close() {
        grSstWinClose();
        SDL_DestroyWindow(window);
        window = nullptr;
    }

    SDL_Window* window = nullptr;
};

// The channel `mask` of an X pixel, as 8 bits.
int channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<int>((pixel >> shift) & mask);
}

// Every pixel of the window, read from the X server, against the front buffer.
void expect_window(SDL_Window* window, int x0, int y0, int w, int h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // On the presenter's own connection: read after every request it sent.
    XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    expect_picture(width, height, x0, y0, w, h, [image](int x, int y, int* r, int* g, int* b) {
        const unsigned long pixel = XGetPixel(image, x, y);
        *r = channel(pixel, image->red_mask);
        *g = channel(pixel, image->green_mask);
        *b = channel(pixel, image->blue_mask);
    });
    XDestroyImage(image);
}

TEST_F(X11Present, TheWindowShowsTheFrontBuffer) {
    for (const PresentCase& c : present_cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ASSERT_TRUE(open_on(c.width, c.height));
        // Three frames: each of the two images has been written once, and the
        // window must show the last frame, not the one before it.
        for (int n = 0; n < 3; ++n) draw_shaded_frame(n);
        expect_window(window, c.x, c.y, c.w, c.h);
        close();
    }
}

TEST_F(X11Present, AResizedWindowIsFilledAgain) {
    ASSERT_TRUE(open_on(640, 480));
    draw_shaded_frame(0);
    draw_shaded_frame(1);
    SDL_SetWindowSize(window, 960, 720);
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == 960 && h == 720) break;
        SDL_Delay(10);
    }
    draw_shaded_frame(2);
    expect_window(window, 0, 0, 960, 720);
    draw_shaded_frame(3);
    expect_window(window, 0, 0, 960, 720);
}

}  // namespace
