// The Linux presenter in a real SDL window on an X server (run by in_x.sh):
// what the window shows, read back from the server, against the board's front
// buffer, at 1:1, stretched, kept 4:3 and after a resize. Run once with the
// server's shared memory and once without, where the window surface stands in.
#include <gtest/gtest.h>
// After GoogleTest: Xlib's macros (None, Bool) would break its templates.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

#include "softglide/glide.h"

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

// Shaded triangles covering the board, in colours that change with `n`, so a
// frame left over from before shows.
void draw_frame(int n) {
    grBufferClear(0xFF203040u + static_cast<unsigned>(n) * 0x10u, 0, 0xFFFF);
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
    GrVertex v[4] = {};
    const float corners[4][2] = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
    const float colours[4][3] = {{255, 0, 30}, {0, 255, 90}, {40, 10, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i][0];
        v[i].y = corners[i][1];
        v[i].r = colours[(i + n) % 4][0];
        v[i].g = colours[(i + n) % 4][1];
        v[i].b = colours[(i + n) % 4][2];
        v[i].a = 255;
    }
    grDrawTriangle(&v[0], &v[1], &v[2]);
    grDrawTriangle(&v[0], &v[2], &v[3]);
    grBufferSwap(1);
}

// The channel `mask` of an X pixel, as 8 bits.
int channel(unsigned long pixel, unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<int>((pixel >> shift) & mask);
}

// Every pixel of the window, read from the X server, against the front buffer
// stretched to (x, y, w, h) nearest-pixel, black around it.
void expect_picture(SDL_Window* window, int x0, int y0, int w, int h) {
    static uint16_t board[640 * 480];
    ASSERT_TRUE(grLfbReadRegion(GR_BUFFER_FRONTBUFFER, 0, 0, 640, 480, 640 * 2, board));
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
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = channel(pixel, image->red_mask), g = channel(pixel, image->green_mask),
                      b = channel(pixel, image->blue_mask);
            int er = 0, eg = 0, eb = 0;
            if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) {
                const unsigned p = board[(y - y0) * 480 / h * 640 + (x - x0) * 640 / w];
                er = (p >> 11) << 3 | (p >> 11) >> 2;
                eg = ((p >> 5) & 63) << 2 | ((p >> 5) & 63) >> 4;
                eb = (p & 31) << 3 | (p & 31) >> 2;
            }
            if ((r != er || g != eg || b != eb) && ++wrong <= 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << r << " " << g << " " << b << " against "
                              << er << " " << eg << " " << eb;
        }
    XDestroyImage(image);
    EXPECT_EQ(wrong, 0);
}

TEST_F(X11Present, TheWindowShowsTheFrontBuffer) {
    struct Case {
        int width, height;
        bool keep_aspect;
        int x, y, w, h;  // where the picture must be
    };
    const Case cases[] = {
        {640, 480, false, 0, 0, 640, 480},      {1920, 1080, false, 0, 0, 1920, 1080},
        {1920, 1080, true, 240, 0, 1440, 1080}, {800, 900, true, 0, 150, 800, 600},
        {333, 217, false, 0, 0, 333, 217},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.keep_aspect ? " kept 4:3" : ""));
        ASSERT_TRUE(open_on(c.width, c.height));
        if (c.keep_aspect) SDL_SetWindowData(window, "kooll.keep_aspect", window);
        // Three frames: each of the two images has been written once, and the
        // window must show the last frame, not the one before it.
        for (int n = 0; n < 3; ++n) draw_frame(n);
        expect_picture(window, c.x, c.y, c.w, c.h);
        close();
    }
}

TEST_F(X11Present, AResizedWindowIsFilledAgain) {
    ASSERT_TRUE(open_on(640, 480));
    draw_frame(0);
    draw_frame(1);
    SDL_SetWindowSize(window, 960, 720);
    for (int i = 0; i < 100; ++i) {
        SDL_PumpEvents();
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w == 960 && h == 720) break;
        SDL_Delay(10);
    }
    draw_frame(2);
    expect_picture(window, 0, 0, 960, 720);
    draw_frame(3);
    expect_picture(window, 0, 0, 960, 720);
}

}  // namespace
