// The off-screen OSMesa context of offscreen_gl.h: a context and the block of
// memory it draws into; reads go through glReadPixels like a real window's.
#include "gl/offscreen_gl.h"

#include <GL/osmesa.h>

#include <cstdlib>
#include <cstring>

namespace {

struct OffscreenGl {
    OSMesaContext context;
    uint8_t* buffer;
    int width;
    int height;
};

OffscreenGl offscreen;

}  // namespace

// Mesa keeps the record of every buffer it was made current on until the
// process ends; under LeakSanitizer those blocks are Mesa's, not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libOSMesa.so\n";
}

bool offscreen_gl_open(int width, int height) {
    offscreen_gl_close();
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    OSMesaContext context = OSMesaCreateContextExt(OSMESA_RGBA, 0, 0, 0, nullptr);
    if (!context) return false;
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    uint8_t* buffer = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (!buffer || !OSMesaMakeCurrent(context, buffer, GL_UNSIGNED_BYTE, width, height)) {
        std::free(buffer);
        OSMesaDestroyContext(context);
        return false;
    }
    offscreen = OffscreenGl{context, buffer, width, height};
    return true;
}

void offscreen_gl_read(uint8_t* rgba) {
    int w = offscreen.width, h = offscreen.height;
    if (!offscreen.context) return;
    glFinish();
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // OpenGL hands the bottom row first; turn the picture upright.
    size_t row = static_cast<size_t>(w) * 4;
    uint8_t* top = rgba;
    uint8_t* bottom = rgba + row * static_cast<size_t>(h - 1);
    for (; top < bottom; top += row, bottom -= row) {
        uint8_t swap[1024];
        for (size_t done = 0; done < row; done += sizeof swap) {
            size_t part = row - done < sizeof swap ? row - done : sizeof swap;
            std::memcpy(swap, top + done, part);
            std::memcpy(top + done, bottom + done, part);
            std::memcpy(bottom + done, swap, part);
        }
    }
}

void offscreen_gl_close() {
    if (!offscreen.context) return;
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
    OSMesaDestroyContext(offscreen.context);
    std::free(offscreen.buffer);
    offscreen = OffscreenGl{};
}
