// The WGL context of the OpenGL program (gl/wgl_device.h): device context,
// pixel format and context on the host's window, its swap and its release.

#include "gl/wgl_device.h"

#include <windows.h>
#include <GL/gl.h>

#include "gl/gl_log.h"

static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the pixel format record has the documented size");

namespace {

struct WglDevice {
    const HostWindow* window;
    HDC dc;
    HGLRC gl_context;
};

WglDevice device;

// WGL_EXT_swap_control's two calls, when the driver offers them.
using SwapIntervalSet = BOOL(WINAPI*)(int interval);
using SwapIntervalGet = int(WINAPI*)();

// An extension's entry point on the current context, or null. Some drivers
// answer a name they do not know with a small number rather than null.
void (*extension_call(const char* name))() {
    const PROC found = wglGetProcAddress(name);
    const intptr_t value = reinterpret_cast<intptr_t>(found);
    if (value >= -1 && value <= 3) return nullptr;
    // Through void (*)(), which any function pointer converts to and back.
    return reinterpret_cast<void (*)()>(found);
}

// Frames not paced to the display: the swap does not wait for the retrace.
// Without the extension the driver's own interval stays.
void unpace_swaps(FILE* log) {
    const auto set = reinterpret_cast<SwapIntervalSet>(extension_call("wglSwapIntervalEXT"));
    const auto get = reinterpret_cast<SwapIntervalGet>(extension_call("wglGetSwapIntervalEXT"));
    if (!set) {
        gl_log_unpaced(log, false, 0);
        return;
    }
    set(0);
    // The getter comes with the setter; without it, the interval asked for.
    gl_log_unpaced(log, true, get ? get() : 0);
}

HWND window_handle() {
    return static_cast<HWND>(device.window->native);
}

PIXELFORMATDESCRIPTOR format_request(const HostWindow* config) {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(request);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    // Only the low byte of each count fits the request.
    request.cColorBits = static_cast<BYTE>(config->bpp & 0xFF);
    request.cDepthBits = static_cast<BYTE>(config->depth & 0xFF);
    request.cStencilBits = static_cast<BYTE>(config->stencil & 0xFF);
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

GlPixelFormat log_fields(const PIXELFORMATDESCRIPTOR* d) {
    GlPixelFormat f;
    f.flags = d->dwFlags;
    f.pixel_type = d->iPixelType;
    f.color_bits = d->cColorBits;
    f.red_bits = d->cRedBits;
    f.red_shift = d->cRedShift;
    f.green_bits = d->cGreenBits;
    f.green_shift = d->cGreenShift;
    f.blue_bits = d->cBlueBits;
    f.blue_shift = d->cBlueShift;
    f.alpha_bits = d->cAlphaBits;
    f.alpha_shift = d->cAlphaShift;
    f.accum_bits = d->cAccumBits;
    f.accum_red_bits = d->cAccumRedBits;
    f.accum_green_bits = d->cAccumGreenBits;
    f.accum_blue_bits = d->cAccumBlueBits;
    f.accum_alpha_bits = d->cAccumAlphaBits;
    f.depth_bits = d->cDepthBits;
    f.stencil_bits = d->cStencilBits;
    f.aux_buffers = d->cAuxBuffers;
    f.layer_type = d->iLayerType;
    f.reserved = d->bReserved;
    f.layer_mask = d->dwLayerMask;
    f.visible_mask = d->dwVisibleMask;
    f.damage_mask = d->dwDamageMask;
    return f;
}

void attach(const HostWindow* window) {
    device.window = window;
    device.dc = GetDC(window_handle());
    if (!device.dc) {
        window->fatal(GL_FAIL_GET_DC);
    }

    PIXELFORMATDESCRIPTOR descriptor = format_request(window);
    const int format = ChoosePixelFormat(device.dc, &descriptor);
    if (format == 0) {
        window->fatal(GL_FAIL_CHOOSE_FORMAT);
    }
    gl_log_chosen_format(window->log, static_cast<unsigned>(format));

    // Whatever was obtained is accepted; the log says what it is.
    DescribePixelFormat(device.dc, format, sizeof(descriptor), &descriptor);
    const GlPixelFormat fields = log_fields(&descriptor);
    gl_log_pixel_format(window->log, &fields);

    if (!SetPixelFormat(device.dc, format, &descriptor)) {
        window->fatal(GL_FAIL_SET_FORMAT);
    }
    device.gl_context = wglCreateContext(device.dc);
    if (!device.gl_context) {
        window->fatal(GL_FAIL_CREATE_CONTEXT);
    }
    // Current for the rest of the run, on the game thread.
    if (!wglMakeCurrent(device.dc, device.gl_context)) {
        window->fatal(GL_FAIL_MAKE_CURRENT);
    }
    gl_log_context(window->log);
    if (!window->vsync) unpace_swaps(window->log);
}

void present() {
    SwapBuffers(device.dc);
}

// The host has put the display mode back already.
void detach() {
    if (device.gl_context) {
        wglMakeCurrent(NULL, NULL);
        wglDeleteContext(device.gl_context);
    }
    if (device.dc) {
        ReleaseDC(window_handle(), device.dc);
    }
}

}  // namespace

const HostDevice wgl_device = {
    /*reads_format_keys=*/true,
    /*sets_display_mode=*/true,
    /*opengl_window=*/true,
    // The pixel format is chosen on the window once it exists.
    nullptr,
    GL_FAIL_CHOOSE_FORMAT,
    attach,
    present,
    detach,
    0,
    0,
};
