// How the Linux programs end from outside: Ctrl+C and SIGTERM at any moment,
// the X server closing the connection (the window killed, the server gone) and
// the window destroyed by another client.
#include <X11/Xlib.h>
#include <signal.h>

#include <cstdio>
#include <unistd.h>

#include "host/sdl/sdl_host.h"

namespace {

volatile sig_atomic_t in_frame_loop = 0;
volatile sig_atomic_t pending_signal = 0;

// In the frame loop the game finishes its frame and puts the screen back
// first; anywhere else (start-up, the box "Error") there is nothing of ours
// to wait for. A second signal never waits.
void on_signal(int sig) {
    if (in_frame_loop && pending_signal == 0) {
        pending_signal = sig;
        return;
    }
    signal(sig, SIG_DFL);
    raise(sig);
}

// The connection is gone (the window was killed from outside, or the server
// went away): nothing can be drawn or put back. Not the player's quit, so a
// launcher must see a failure.
int on_connection_lost(Display*) {
    static const char line[] = "kooll: display connection lost\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    _exit(HOST_SDL_LOST_DISPLAY_STATUS);
}

// An X error that no call was waiting for (those that expect one set their
// own handler for the while) ends the game, as Xlib's own handler would, but
// in one line. Most often it is the window destroyed by another client.
int on_x_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        fprintf(stderr, "kooll: display connection lost: the window was destroyed from outside\n");
        _exit(HOST_SDL_LOST_DISPLAY_STATUS);
    }
    char text[160] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "kooll: X error: %s (request %d.%d)\n", text, error->request_code, error->minor_code);
    _exit(1);
}

}  // namespace

void host_sdl_catch_signals() {
    // SDL would turn them into a quit event that nobody reads while a box is up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A write to a closed connection must end through on_connection_lost.
    signal(SIGPIPE, SIG_IGN);
    XSetIOErrorHandler(on_connection_lost);
    XSetErrorHandler(on_x_error);
}

void host_sdl_enter_frame_loop() {
    in_frame_loop = 1;
}

bool host_sdl_signal_pending() {
    return pending_signal != 0;
}

void host_sdl_end_by_signal() {
    const int sig = pending_signal;
    if (sig == 0) return;
    // Ends with the signal itself, so the shell sees 130 or 143.
    signal(sig, SIG_DFL);
    raise(sig);
}
