// --help and --version of the Linux programs. The help names the places this
// player's kooll.ini and koollwgl.log would have, as host_sdl_find_config and
// host_sdl_open_log choose them.
#include <cstdio>
#include <cstring>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_options.h"

#ifndef KOOLL_VERSION
// Stands in only when the build defines no KOOLL_VERSION; a value from the build must be a string
// literal too, since --version prints it with %s.
#define KOOLL_VERSION "unknown"
#endif

namespace {

void print_help(HostSdlProgram program) {
    // Every value but HOST_SDL_KOOLLWGL gets koollglide's name and text, so a third program would
    // need its own case here and in the --version line.
    const bool gl = program == HOST_SDL_KOOLLWGL;
    const char* name = gl ? "koollwgl" : "koollglide";
    char config[4096] = "(no HOME: none)", state[4096] = "(no HOME: none)";
    // The 16 bytes held back leave room for "/kooll.ini", 10 characters and the closing zero, even
    // after a path that fills the size passed. On false nothing is appended, so the "(no HOME:
    // none)" text gets no file name.
    if (host_sdl_config_folder(config, sizeof config - 16)) strcat(config, "/kooll.ini");
    host_sdl_state_folder(state, sizeof state);
    printf("Usage: %s [--help | --version | kavrot] [--record FILE | --replay FILE [--fast]]\n", name);
    printf("Kooll, a small arcade game: ride the rings of a turning board and dodge the holes.\n");
    printf("%s\n\n", gl ? "This program draws with OpenGL."
                        : "This program draws through a 3dfx Glide 2 library, libglide2x.so.");
    printf("  --help     show this text and end\n");
    printf("  --version  show the version and end\n");
    printf("  kavrot     start with 128 lives\n");
    printf("  --record FILE  keep the session as a replay in FILE\n");
    printf("  --replay FILE  play a replay back and check it (Escape ends it; --fast: at once)\n\n");
    printf("Keys: Space starts a run, Up and Down choose the ring, Escape or Q quits,\n");
    printf("Alt+Enter switches between the window and the full screen.\n\n");
    printf("Settings come from the first kooll.ini of:\n");
    printf("  ./kooll.ini  (the folder the game is started in)\n");
    printf("  %s  ($XDG_CONFIG_HOME/kooll, else ~/.config/kooll)\n", config);
    if (gl) {
        printf("With log=1 the start-up log koollwgl.log is written beside ./kooll.ini,\n");
        printf("or, for the config folder's kooll.ini, into %s/\n", state);
        printf("($XDG_STATE_HOME/kooll, else ~/.local/state/kooll).\n");
    } else {
        printf("libglide2x.so is looked for in LD_LIBRARY_PATH first, then where the\n");
        printf("game installed its own (/usr/lib/kooll for the Debian package).\n");
    }
}

}  // namespace

// Looks at argv[1] alone: "kavrot --help" returns -1 and leaves both words to the game. Callers
// must compare with -1, because the 0 of a printed text is false in a plain test.
int host_sdl_options(int argc, char** argv, HostSdlProgram program) {
    // Without arguments argv[1] is null, which strcmp must not be given.
    if (argc < 2) return -1;
    if (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0) {
        print_help(program);
        return 0;
    }
    if (strcmp(argv[1], "--version") == 0) {
        printf("%s %s\n", program == HOST_SDL_KOOLLWGL ? "koollwgl" : "koollglide", KOOLL_VERSION);
        return 0;
    }
    return -1;
}
