// host_fatal for the Linux programs: the start-up failure ends as on Windows,
// box first, then the log line, then exit status 1.
#include <cstdlib>

#include "host/common/host_log.h"
#include "host/common/host_texts.h"
#include "host/sdl/sdl_host.h"

namespace {

// The start-up log's last line, and the log closed.
void log_fatal(const char* line) {
    if (sdl_host.log == nullptr) return;
    host_log_fatal(sdl_host.log, line);
    fclose(sdl_host.log);
    sdl_host.log = nullptr;
}

}  // namespace

void host_fatal(const char* text) {
    // Blocks until the player closes it; without a display the text goes to stderr.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, HOST_ERROR_CAPTION, text, nullptr) != 0) {
        fprintf(stderr, "Error: %s\n", text);
    }
    log_fatal(text);
    // A normal exit, so open files are flushed; the window is left to the system.
    exit(1);
}

void host_sdl_no_display(const char* reason) {
    fprintf(stderr, "no display: %s\n", reason);
    log_fatal(HOST_FAIL_REGISTER_CLASS);
    exit(1);
}
