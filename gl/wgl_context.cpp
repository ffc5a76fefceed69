// The WGL context of the OpenGL program (gl/wgl_context.h) and its host_present
// and host_shutdown of host/host.h.

#include "gl/wgl_context.h"

#include <windows.h>
#include <GL/gl.h>

#include "host/common/host_config.h"
#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/win32/win32_state.h"

// Puts an OpenGL context on the window already held in host_state, swaps its buffers, and takes
// everything down again at the end. wgl_attach fills host_state.dc and host_state.gl_context,
// which host_present and host_shutdown then use, so it must run first. Along the way it writes the
// chosen pixel format and the context's properties to the log. Teardown goes from the context to
// the device context, the window and finally the window class.
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "the pixel format record has the documented size");

static PIXELFORMATDESCRIPTOR format_request(const HostConfig* config) {
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(request);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    // Only the low byte of each count fits the request.
    request.cColorBits = static_cast<BYTE>(config->bpp & 0xFF);
    // The defaults 32, 24 and 8 pass unchanged, while 256 would become 0 and 257 would become 1.
    request.cDepthBits = static_cast<BYTE>(config->depth & 0xFF);
    request.cStencilBits = static_cast<BYTE>(config->stencil & 0xFF);
    request.iLayerType = PFD_MAIN_PLANE;
    return request;
}

// Copies the descriptor field by field, without nSize and nVersion. The result starts
// uninitialised, so a field added to HostPixelFormat must also be set here or the log gets an
// indeterminate value.
static HostPixelFormat log_fields(const PIXELFORMATDESCRIPTOR* d) {
    HostPixelFormat f;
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

static const char* gl_text(GLenum name) {
    return reinterpret_cast<const char*>(glGetString(name));
}

void wgl_attach(const HostConfig* config) {
    host_state.dc = GetDC(host_state.window);
    if (!host_state.dc) {
        host_fatal(HOST_FAIL_GET_DC);
    }

    PIXELFORMATDESCRIPTOR descriptor = format_request(config);
    // Format numbers start at 1, so 0 can only mean failure. The match is the closest one found,
    // not necessarily an exact one.
    const int format = ChoosePixelFormat(host_state.dc, &descriptor);
    if (format == 0) {
        host_fatal(HOST_FAIL_CHOOSE_FORMAT);
    }
    host_log_chosen_format(host_log, static_cast<unsigned>(format));

    // Whatever was obtained is accepted; the log says what it is.
    DescribePixelFormat(host_state.dc, format, sizeof(descriptor), &descriptor);
    const HostPixelFormat fields = log_fields(&descriptor);
    host_log_pixel_format(host_log, &fields);

    // The format must be set before wglCreateContext, which builds the context for it, and Windows
    // lets a window's format be set only once.
    if (!SetPixelFormat(host_state.dc, format, &descriptor)) {
        host_fatal(HOST_FAIL_SET_FORMAT);
    }
    host_state.gl_context = wglCreateContext(host_state.dc);
    if (!host_state.gl_context) {
        host_fatal(HOST_FAIL_CREATE_CONTEXT);
    }
    // Current for the rest of the run, on the game thread.
    if (!wglMakeCurrent(host_state.dc, host_state.gl_context)) {
        host_fatal(HOST_FAIL_MAKE_CURRENT);
    }

    host_log_gl_header(host_log);
    if (host_log) {
        host_log_gl_strings(host_log, gl_text(GL_VENDOR), gl_text(GL_RENDERER), gl_text(GL_VERSION),
                            gl_text(GL_EXTENSIONS));
    }
    const GLenum names[HOST_GL_BIT_COUNTS] = {GL_RED_BITS,   GL_GREEN_BITS, GL_BLUE_BITS,
                                              GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    int bits[HOST_GL_BIT_COUNTS] = {};
    for (int i = 0; i < HOST_GL_BIT_COUNTS; ++i) {
        // A query that fails leaves the 0 in place, and bits[i] always belongs to names[i].
        GLint value = 0;
        glGetIntegerv(names[i], &value);
        bits[i] = value;
    }
    host_log_gl_bits(host_log, bits);
}

void host_present() {
    SwapBuffers(host_state.dc);
}

int host_shutdown() {
    // The display mode goes back before the cursor shows and the context goes.
    if (host_state.fullscreen) {
        ChangeDisplaySettingsA(NULL, 0);
        ShowCursor(TRUE);
    }
    if (host_state.gl_context) {
        wglMakeCurrent(NULL, NULL);
        wglDeleteContext(host_state.gl_context);
    }
    if (host_state.dc) {
        // Done while the window still exists, as the device context belongs to it.
        ReleaseDC(host_state.window, host_state.dc);
    }
    if (host_state.window) {
        DestroyWindow(host_state.window);
    }
    // Windows refuses to unregister a class while a window of it exists, so this comes last; the
    // result is nonzero on success.
    return UnregisterClassA(HOST_WINDOW_CLASS, host_state.instance);
}
