// kooll-sim: plays whole runs of the unchanged game on the headless host at a
// steady frame rate and prints one line per finished run.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/course.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/replay.h"
#include "host/common/replay_file.h"
#include "host/headless/headless.h"
#include "host/headless/record.h"
#include "host/host.h"
#include "tools/key_script.h"
#include "tools/kooll_sim.h"

// Plays the game until the asked number of runs has ended and prints a result line for each. The
// headless host calls sim_pump, which compares game.run_start with its own in_run flag to notice a
// start or an end, and copies the game's values on each frame of a run. When a run ends,
// report_run sets the last copy against game.last_score to tell how it ended. main only sets this
// up, then prints the sounds and picks the exit code.
constexpr int MAX_KEYS = 256;
constexpr int32_t STALL_MS = 600000;   // no run started or ended for this long: give up

struct SimOptions {
    int32_t fps = 60;
    int32_t runs = 1;
    int cheat = 0;
    int autopilot = 0;
    int sounds = 0;            // --sounds: one line per sound played, after the runs
    int keys_start_runs = 0;   // the key script holds a Space: leave starting to it
    HeadlessEvent keys[MAX_KEYS];
    int32_t key_count = 0;
    const char* record = nullptr;   // --record FILE: the session as a replay
    const char* replay = nullptr;   // --replay FILE: verify a replay instead of playing
};

struct SimState {
    SimOptions options;
    int32_t runs_done;
    int in_run;
    int32_t run_frames;
    int32_t seen_score;       // the last frame's state before the run ended
    int32_t seen_lives;
    int32_t seen_phase;
    int32_t seen_now;
    int32_t seen_run_start;
    // Starts at 0, so the wait for the first run also counts towards the stall limit.
    int32_t last_change;      // tick of the last run start or end
    int stalled;
};

static SimState sim;

static void usage() {
    std::fputs("usage: kooll-sim [--fps N] [--runs N] [--cheat] [--autopilot] [--keys SPEC] [--sounds]\n"
               "                 [--record FILE]\n"
               "       kooll-sim --replay FILE [--sounds]\n"
               "  SPEC: key@tick,... with key space, up, down or quit (e.g. space@3100,up@5000)\n"
               "  --replay plays a recording as fast as it can and checks it (status 0 matched,\n"
               "  3 differs, 4 cut off, 5 unreadable)\n",
               stderr);
}

static int parse_int(const char* text, int32_t low, int32_t high, int32_t* out) {
    if (!text || !*text) return 0;
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // The whole text must be used up, so 60x is refused; errno catches numbers too large for a
    // long.
    if (errno != 0 || *end != '\0' || value < low || value > high) return 0;
    *out = static_cast<int32_t>(value);
    return 1;
}

static int parse_options(int argc, char** argv, SimOptions* options) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(arg, "--fps") == 0) {
            if (!parse_int(value, 1, 10000, &options->fps)) return 0;
            ++i;
        } else if (std::strcmp(arg, "--runs") == 0) {
            if (!parse_int(value, 1, 1000000, &options->runs)) return 0;
            ++i;
        } else if (std::strcmp(arg, "--keys") == 0) {
            if (!key_script_parse(value, options->keys, MAX_KEYS, &options->key_count, &options->keys_start_runs))
                return 0;
            ++i;
        } else if (std::strcmp(arg, "--cheat") == 0) {
            options->cheat = 1;
        } else if (std::strcmp(arg, "--autopilot") == 0) {
            options->autopilot = 1;
        } else if (std::strcmp(arg, "--sounds") == 0) {
            options->sounds = 1;
        } else if (std::strcmp(arg, "--record") == 0 || std::strcmp(arg, "--replay") == 0) {
            if (!value || !*value) return 0;
            (arg[4] == 'c' ? options->record : options->replay) = value;
            ++i;
        } else {
            return 0;
        }
    }
    // A recording is of a session the tool plays; a playback steers nothing.
    if (options->record && !options->autopilot && options->key_count == 0) return 0;
    if (options->replay && (options->record || options->autopilot || options->key_count || options->cheat))
        return 0;
    return 1;
}

static void report_run() {
    int32_t result = game.last_score;
    // A finished course shows only indirectly: last phase, lives left, and a result that is
    // exactly the seen score plus the bonus. With a score of 1000 and 3 lives, the result must be
    // 1000 + 3 * LIFE_BONUS; anything else is reported as lives.
    bool course = sim.seen_phase == PHASE_COUNT - 1 && sim.seen_lives > 0 &&
                  result == sim.seen_score + LIFE_BONUS * sim.seen_lives;
    int32_t lives = course ? sim.seen_lives : 0;
    int32_t bonus = LIFE_BONUS * lives;
    // The bonus is taken off again here, so score and bonus add up to result on each line.
    std::printf("reason=%s score=%d bonus=%d result=%d lives=%d run_ms=%d frames=%d\n",
                course ? "course" : "lives", result - bonus, bonus, result, lives,
                tick_diff(sim.seen_now, sim.seen_run_start), sim.run_frames);
    std::fflush(stdout);
}

// A run that ended in the previous frame: its line, and the count.
static void note_run_end() {
    if (sim.in_run && game.run_start == -1) {
        report_run();
        sim.in_run = 0;
        sim.runs_done += 1;
        sim.last_change = game.now;
    }
}

// A run that started, and what a run's frame shows; false off a run.
static bool note_run_frame() {
    if (!sim.in_run && game.run_start != -1) {
        sim.in_run = 1;
        sim.run_frames = 0;
        sim.last_change = game.now;
    }
    if (!sim.in_run) return false;
    sim.run_frames += 1;
    sim.seen_score = game.score;
    sim.seen_lives = game.lives;
    sim.seen_phase = game.phase;
    sim.seen_now = game.now;
    sim.seen_run_start = game.run_start;
    return true;
}

// A playback: the recording's runs reported, nothing steered.
static void replay_pump(const HostCallbacks*) {
    note_run_end();
    note_run_frame();
}

// Runs inside every host_pump, after the scripted keys: sees the state the
// previous frame left, as a player sees the screen.
static void sim_pump(const HostCallbacks* callbacks) {
    note_run_end();
    if (sim.runs_done >= sim.options.runs) {
        callbacks->on_quit();
        return;
    }
    if (tick_diff(game.now, sim.last_change) > STALL_MS) {
        sim.stalled = 1;
        callbacks->on_quit();
        return;
    }
    if (!sim.in_run && !sim.options.keys_start_runs) callbacks->on_start();   // refused until the cooldown ends
    if (note_run_frame() && sim.options.autopilot) sim_autopilot_steer(callbacks);
}

int main(int argc, char** argv) {
    sim = SimState{};
    if (!parse_options(argc, argv, &sim.options)) {
        usage();
        return 2;
    }
    HeadlessConfig config = headless_default_config();
    config.fps = sim.options.fps;
    config.events = sim.options.keys;
    config.event_count = sim.options.key_count;
    config.keep_sounds = sim.options.sounds;
    config.pump_hook = sim.options.replay ? replay_pump : sim_pump;
    headless_configure(&config);
    record_reset(RECORD_NONE, 0);

    char why[128] = "";
    const char* path = sim.options.record ? sim.options.record : sim.options.replay;
    if (sim.options.record && !replay_file_create(path, why, sizeof why)) {
        std::fprintf(stderr, "record: cannot create %s: %s\n", path, why);
        return REPLAY_NOT_WRITTEN;
    }
    if (sim.options.replay && !replay_file_open(path, why, sizeof why)) {
        std::fprintf(stderr, "replay: cannot open %s: %s\n", path, why);
        return REPLAY_UNREADABLE;
    }
    if (path) game_replay_use(sim.options.record ? REPLAY_RECORD : REPLAY_PLAY, &replay_file_stream, 1);

    char program[] = "kooll-sim";
    char cheat[] = "kavrot";
    char* game_argv[] = {program, cheat, nullptr};
    int status = game_main(sim.options.cheat ? 2 : 1, game_argv);
    replay_file_close();

    if (sim.options.sounds) {
        int32_t count = 0;
        const HeadlessSound* sounds = headless_sounds(&count);
        for (int32_t i = 0; i < count; ++i)
            std::printf("sound tick=%d slot=%d\n", sounds[i].tick, sounds[i].slot);
    }
    if (sim.stalled) {
        std::fprintf(stderr, "kooll-sim: no run started or ended within %d ms of game time\n", STALL_MS);
        return 1;
    }
    return status;
}
