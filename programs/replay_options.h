// The desktop programs' command line: the cheat word first, as ever, and
// --record FILE, --replay FILE and --fast anywhere after the program's name.
// Every other argument is ignored.
#pragma once

// Reads the options, opens the replay, runs game_main and returns its status
// (REPLAY_BAD_OPTIONS for options it cannot use, 5 for a replay that cannot
// be opened, 6 for a recording that cannot be created).
int program_run(int argc, char** argv);
