// OpenGL context setup and teardown of the Linux koollwgl: the SDL GL context
// on the game window, host_present and host_shutdown of host/host.h.
#include "gl/sdl_gl_context.h"

#include <GL/gl.h>

#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/host.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_sound.h"

namespace {

// Tested from the largest depth down, so a depth in between takes the sizes of the next lower
// step: 32 gives 8, 8, 8, while 12 falls through to 3, 3, 2. Below 8 the sizes are 0, which sets
// no minimum.
void colour_sizes(int bits, int* red, int* green, int* blue) {
    if (bits >= 24) *red = 8, *green = 8, *blue = 8;
    else if (bits >= 16) *red = 5, *green = 6, *blue = 5;
    else if (bits == 15) *red = 5, *green = 5, *blue = 5;
    else if (bits >= 8) *red = 3, *green = 3, *blue = 2;
    else *red = 0, *green = 0, *blue = 0;
}

// SDL treats the sizes as minimums and uses them when it creates the window and context, so a
// later call does not change an existing window. Each call sets the same full list, so a second
// request leaves nothing of the first behind. The double buffer is what host_present swaps.
void request(int red, int green, int blue, int depth, int stencil) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, stencil);
}

struct NamedAttribute {
    SDL_GLattr attribute;
    const char* name;
};

// The log lists the attributes in this order. Each name is typed by hand beside its attribute, so
// the two must be changed together.
const NamedAttribute logged_attributes[] = {
    {SDL_GL_RED_SIZE, "SDL_GL_RED_SIZE"},
    {SDL_GL_GREEN_SIZE, "SDL_GL_GREEN_SIZE"},
    {SDL_GL_BLUE_SIZE, "SDL_GL_BLUE_SIZE"},
    {SDL_GL_ALPHA_SIZE, "SDL_GL_ALPHA_SIZE"},
    {SDL_GL_BUFFER_SIZE, "SDL_GL_BUFFER_SIZE"},
    {SDL_GL_DEPTH_SIZE, "SDL_GL_DEPTH_SIZE"},
    {SDL_GL_STENCIL_SIZE, "SDL_GL_STENCIL_SIZE"},
    {SDL_GL_DOUBLEBUFFER, "SDL_GL_DOUBLEBUFFER"},
    {SDL_GL_ACCELERATED_VISUAL, "SDL_GL_ACCELERATED_VISUAL"},
    {SDL_GL_CONTEXT_MAJOR_VERSION, "SDL_GL_CONTEXT_MAJOR_VERSION"},
    {SDL_GL_CONTEXT_MINOR_VERSION, "SDL_GL_CONTEXT_MINOR_VERSION"},
    {SDL_GL_CONTEXT_PROFILE_MASK, "SDL_GL_CONTEXT_PROFILE_MASK"},
};

// Needs a current context. The cast only changes GLubyte to char; a null answer is passed on to
// the log writer.
const char* gl_text(GLenum name) {
    return reinterpret_cast<const char*>(glGetString(name));
}

}  // namespace

// The mask comes before the choice of sizes: a bpp of 288 becomes 32 and so asks for 8, 8, 8.
void host_sdl_gl_request(const HostConfig* config) {
    int red = 0, green = 0, blue = 0;
    colour_sizes(config->bpp & 0xFF, &red, &green, &blue);
    request(red, green, blue, config->depth & 0xFF, config->stencil & 0xFF);
}

// Only the sizes are loosened; the double buffer and the compatibility profile are still asked
// for.
void host_sdl_gl_request_any() {
    request(0, 0, 0, 0, 0);
}

// The context must be current before the queries below, which all ask about the current one. The
// steps after each host_fatal rely on it not returning.
void host_sdl_gl_attach(FILE* log) {
    sdl_host.gl_context = SDL_GL_CreateContext(sdl_host.window);
    if (!sdl_host.gl_context) host_fatal(HOST_FAIL_CREATE_CONTEXT);
    if (SDL_GL_MakeCurrent(sdl_host.window, sdl_host.gl_context) != 0) host_fatal(HOST_FAIL_MAKE_CURRENT);

    if (log) {
        fprintf(log, "= GL attributes =\n");
        for (const NamedAttribute& entry : logged_attributes) {
            int value = 0;
            // -1 marks a failed query, which a plain 0 could not be told from.
            if (SDL_GL_GetAttribute(entry.attribute, &value) != 0) value = -1;
            fprintf(log, " %s = %d\n", entry.name, value);
        }
    }
    host_log_gl_header(log);
    if (log) {
        // The strings are asked for only when there is a log to hold them.
        host_log_gl_strings(log, gl_text(GL_VENDOR), gl_text(GL_RENDERER), gl_text(GL_VERSION),
                            gl_text(GL_EXTENSIONS));
    }
    // The bit counts are asked for in every start, logged or not.
    const GLenum bit_queries[HOST_GL_BIT_COUNTS] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS,
                                                    GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    int bits[HOST_GL_BIT_COUNTS] = {};
    for (int i = 0; i < HOST_GL_BIT_COUNTS; i++) {
        // A query that raises an OpenGL error leaves value untouched, so 0 is logged for it.
        GLint value = 0;
        glGetIntegerv(bit_queries[i], &value);
        bits[i] = value;
    }
    host_log_gl_bits(log, bits);
}

void host_present() {
    // The swap interval stays at the driver's setting.
    SDL_GL_SwapWindow(sdl_host.window);
}

// Takes things down in reverse order of dependence: full screen is left while the window still
// exists, the context goes before its window, and SDL_Quit comes last.
int host_shutdown() {
    if (sdl_host.fullscreen) {
        // Leaving full screen puts the desktop's mode back.
        SDL_SetWindowFullscreen(sdl_host.window, 0);
        SDL_ShowCursor(SDL_ENABLE);
    }
    if (sdl_host.gl_context) {
        SDL_GL_MakeCurrent(sdl_host.window, nullptr);
        SDL_GL_DeleteContext(sdl_host.gl_context);
    }
    if (sdl_host.window) SDL_DestroyWindow(sdl_host.window);
    sound_sdl_close();
    SDL_Quit();
    return 1;
}
