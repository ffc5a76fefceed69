// The desktop programs' replay options (replay_options.h).
#include "programs/replay_options.h"

#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "game/replay.h"
#include "host/common/replay_file.h"

namespace {

// Turns the command line into a replay mode around one run of the game. program_run parses into
// this struct, opens the file for recording or playback, hands its stream to the game and closes
// it after game_main returns. Bad options or a file that cannot be opened end the program before
// the game starts.
struct ProgramOptions {
    const char* record;
    const char* replay;
    int fast;
};

int read_options(int argc, char** argv, ProgramOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const char** path = nullptr;
        if (std::strcmp(argv[i], "--record") == 0) path = &options->record;
        if (std::strcmp(argv[i], "--replay") == 0) path = &options->replay;
        if (std::strcmp(argv[i], "--fast") == 0) options->fast = 1;
        if (!path) continue;
        // An empty name is refused like a missing one.
        if (i + 1 >= argc || !*argv[i + 1]) {
            std::fprintf(stderr, "kooll: %s needs a file name\n", argv[i]);
            return 0;
        }
        *path = argv[++i];
    }
    if (options->record && options->replay) {
        std::fputs("kooll: --record and --replay cannot be used together\n", stderr);
        return 0;
    }
    return 1;
}

}  // namespace

int program_run(int argc, char** argv) {
    ProgramOptions options = {};
    if (!read_options(argc, argv, &options)) return REPLAY_BAD_OPTIONS;
    char why[128] = "";
    if (options.record) {
        if (!replay_file_create(options.record, why, sizeof why)) {
            std::fprintf(stderr, "record: cannot create %s: %s\n", options.record, why);
            return REPLAY_NOT_WRITTEN;
        }
        game_replay_use(REPLAY_RECORD, &replay_file_stream, 0);
    } else if (options.replay) {
        if (!replay_file_open(options.replay, why, sizeof why)) {
            std::fprintf(stderr, "replay: cannot open %s: %s\n", options.replay, why);
            return REPLAY_UNREADABLE;
        }
        // Only playback receives the fast flag; --fast with --record or alone changes nothing.
        game_replay_use(REPLAY_PLAY, &replay_file_stream, options.fast);
    }
    int status = game_main(argc, argv);
    replay_file_close();
    return status;
}
