// The Linux programs' own command-line options, --help and --version; every
// other argument (the cheat word) stays the game's.
#pragma once

enum HostSdlProgram {
    HOST_SDL_KOOLLWGL,
    HOST_SDL_KOOLLGLIDE,
};

// Prints the help or the version when asked for and returns the exit status
// (0); returns -1 when the game is to start.
int host_sdl_options(int argc, char** argv, HostSdlProgram program);
