// kooll-shot: runs the unchanged game on the headless host with scripted keys,
// draws every frame through the chosen renderer and writes the frames at the
// asked ticks as PNG files.
#include "tools/kooll_shot.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "game/game_state.h"
#include "game/replay.h"
#include "host/common/replay_file.h"
#include "host/headless/headless.h"
#include "host/host.h"
#include "tools/key_script.h"
#include "tools/png_write.h"

constexpr int MAX_KEYS = 256;
constexpr int MAX_SHOTS = 256;
// At the limit a frame takes 16384 x 16384 x 4 bytes, which is 1 GiB for the one pixel buffer.
constexpr int32_t MAX_SIDE = 16384;

// The parsed command line. Keys and ticks pile up over repeated --keys and --at options, while for
// the other options the last one given wins.
struct ShotOptions {
    int32_t fps = 60;
    int32_t width = 640;
    int32_t height = 480;
    const char* out = ".";
    const char* renderer = "gl";
    HeadlessEvent keys[MAX_KEYS];
    int32_t key_count = 0;
    int32_t ticks[MAX_SHOTS];   // ascending, no repeats
    int32_t tick_count = 0;
    const char* replay = nullptr;   // --replay FILE: the recording's frames instead of keys
};

// Shared by main and the two host hooks, whose parameters carry no context of the tool's own. main
// fills it before game_main runs; from then on the hooks only advance next_shot, set failed and
// overwrite pixels.
struct ShotState {
    ShotOptions options;
    const ShotRenderer* renderer;
    // Starts as the asked size and may be changed by the renderer's open, while options keeps what
    // was asked.
    int32_t width;              // the device's size
    int32_t height;
    uint8_t* pixels;
    int32_t next_shot;          // first tick not yet captured
    int failed;
};

static ShotState shot;

static void usage() {
    std::fputs("usage: kooll-shot --at TICK,... [--keys SPEC | --replay FILE] [--size WxH] [--fps N]\n"
               "                  [--out DIR] [--renderer NAME]\n"
               "  FILE: a recording (--record of the programs and kooll-sim), played with its own ticks\n"
               "  TICK: milliseconds of game time; each frame at or just past it is written\n"
               "        to DIR/NAME-TICK.png (TICK with six digits)\n"
               "  SPEC: key@tick,... with key space, up, down or quit (e.g. space@3100,up@5000)\n"
               "  defaults: --size 640x480 --fps 60 --out . --renderer gl\n",
               stderr);
}

// A missing value arrives here as null and is turned down before strlen can read it.
static int parse_whole_int(const char* text, int32_t low, int32_t high, int32_t* out) {
    return text && tool_parse_digits(text, std::strlen(text), low, high, out);
}

// Calls `item` for each comma-separated part; an empty part is an error.
template <typename Item>
static int each_item(const char* list, Item item) {
    if (!list || !*list) return 0;
    const char* at = list;
    for (;;) {
        const char* comma = std::strchr(at, ',');
        size_t length = comma ? static_cast<size_t>(comma - at) : std::strlen(at);
        // This also refuses a trailing comma: after "100," the last part starts at the terminating
        // zero and has length 0.
        if (length == 0 || !item(at, length)) return 0;
        if (!comma) return 1;
        at = comma + 1;
    }
}

// Inserts one asked tick in its sorted place, since shot_present walks the array once from the
// front. With 100 and 300 held, 200 stops at slot 1 and 300 moves up to slot 2.
static int parse_tick(const char* text, size_t length, ShotOptions* options) {
    int32_t tick = 0;
    if (!tool_parse_digits(text, length, 0, INT32_MAX, &tick)) return 0;
    int32_t slot = options->tick_count;
    while (slot > 0 && options->ticks[slot - 1] > tick) --slot;
    if (slot > 0 && options->ticks[slot - 1] == tick) return 1;   // asked twice: one file
    // Checked after the repeat test, so a tick already held is accepted even when the table is
    // full.
    if (options->tick_count == MAX_SHOTS) return 0;
    std::memmove(&options->ticks[slot + 1], &options->ticks[slot],
                 sizeof(int32_t) * static_cast<size_t>(options->tick_count - slot));
    options->ticks[slot] = tick;
    options->tick_count += 1;
    return 1;
}

// Splits at the first x: "640x480" gives 3 digits for the width and the rest of the string for the
// height.
static int parse_size(const char* text, ShotOptions* options) {
    if (!text) return 0;
    const char* x = std::strchr(text, 'x');
    if (!x) return 0;
    return tool_parse_digits(text, static_cast<size_t>(x - text), 1, MAX_SIDE, &options->width) &&
           parse_whole_int(x + 1, 1, MAX_SIDE, &options->height);
}

static int parse_options(int argc, char** argv, ShotOptions* options) {
    // Every option takes one value.
    for (int i = 1; i < argc; i += 2) {
        const char* arg = argv[i];
        // Null when the option is the last argument.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        int ok = 0;
        if (std::strcmp(arg, "--fps") == 0) {
            ok = parse_whole_int(value, 1, 10000, &options->fps);
        } else if (std::strcmp(arg, "--size") == 0) {
            ok = parse_size(value, options);
        } else if (std::strcmp(arg, "--keys") == 0) {
            int starts = 0;
            ok = key_script_parse(value, options->keys, MAX_KEYS, &options->key_count, &starts);
        } else if (std::strcmp(arg, "--at") == 0) {
            ok = each_item(value, [&](const char* t, size_t n) { return parse_tick(t, n, options); });
        } else if (std::strcmp(arg, "--out") == 0) {
            ok = value && *value;
            options->out = value;
        } else if (std::strcmp(arg, "--renderer") == 0) {
            ok = value && *value;
            options->renderer = value;
        } else if (std::strcmp(arg, "--replay") == 0) {
            ok = value && *value;
            options->replay = value;
        }
        // An unknown option matches no branch and leaves ok at 0, so it ends here like a bad
        // value.
        if (!ok) return 0;
    }
    // A playback takes its input from the recording, so scripted keys beside it are refused, in
    // whichever order the two options came.
    if (options->replay && options->key_count > 0) return 0;
    return options->tick_count > 0;
}

static const ShotRenderer* find_renderer(const char* name) {
    for (int i = 0; i < shot_renderer_count; ++i)
        if (shot_renderers[i] && std::strcmp(shot_renderers[i]->name, name) == 0) return shot_renderers[i];
    return nullptr;
}

// Reads the device's current frame into the shared buffer and saves it under the asked tick, not
// the frame's own: tick 3100 with the gl renderer becomes gl-003100.png.
static void write_shot(int32_t tick) {
    shot.renderer->read(shot.pixels);
    // A window shows colour only: whatever alpha the device kept is not part of the picture.
    size_t count = static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height);
    for (size_t i = 0; i < count; ++i) shot.pixels[i * 4 + 3] = 255;
    char path[4096];
    int length = std::snprintf(path, sizeof path, "%s/%s-%06d.png", shot.options.out, shot.renderer->name, tick);
    // snprintf returns the length the whole path would need, so a result of sizeof path or more
    // means the name was cut short and must not be used.
    if (length < 0 || static_cast<size_t>(length) >= sizeof path ||
        !png_write_rgba(path, shot.pixels, shot.width, shot.height)) {
        std::fprintf(stderr, "kooll-shot: could not write %s\n", path);
        shot.failed = 1;
        return;
    }
    // Standard output lists one path for each file written, flushed at once so that a reader can
    // follow along.
    std::printf("%s\n", path);
    std::fflush(stdout);
}

// After each flush: the frames at or just past the asked ticks (the frame's
// own tick, which in a playback is the recording's).
static void shot_present(int32_t, int32_t) {
    const int32_t tick = game.now;
    const ShotOptions& o = shot.options;
    // One frame can serve several ticks: with 100 and 105 asked and frames at 96 and 112, the
    // frame at 112 is written twice, under both names.
    while (shot.next_shot < o.tick_count && tick_diff(tick, o.ticks[shot.next_shot]) >= 0) {
        write_shot(o.ticks[shot.next_shot]);
        shot.next_shot += 1;
    }
}

// Ends the session once the last asked frame is written.
static void shot_pump(const HostCallbacks* callbacks) {
    // A failed write also ends the session, as the result can no longer be complete.
    if (shot.next_shot >= shot.options.tick_count || shot.failed) callbacks->on_quit();
}

int main(int argc, char** argv) {
    shot = ShotState{};
    if (!parse_options(argc, argv, &shot.options)) {
        usage();
        return 2;
    }
    shot.renderer = find_renderer(shot.options.renderer);
    if (!shot.renderer) {
        std::fprintf(stderr, "kooll-shot: no renderer \"%s\" in this build\n", shot.options.renderer);
        return 2;
    }
    // mkdir makes only the last part of the path, so its parents must exist. A directory that is
    // already there is fine.
    if (mkdir(shot.options.out, 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "kooll-shot: cannot create %s: %s\n", shot.options.out, std::strerror(errno));
        return 1;
    }
    shot.width = shot.options.width;
    shot.height = shot.options.height;
    if (!shot.renderer->open(&shot.width, &shot.height)) {
        std::fprintf(stderr, "kooll-shot: the %s renderer cannot open a %dx%d device\n", shot.renderer->name,
                     shot.options.width, shot.options.height);
        return 1;
    }
    // Allocated only after open, because a device of fixed size may have replaced the asked width
    // and height.
    shot.pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(shot.width) * shot.height * 4));
    if (!shot.pixels) {
        std::fputs("kooll-shot: out of memory\n", stderr);
        shot.renderer->close();
        return 1;
    }

    HeadlessConfig config = headless_default_config();
    // The game is laid out for the device's real size, so that its picture matches what read
    // returns.
    config.width = shot.width;
    config.height = shot.height;
    config.fps = shot.options.fps;
    config.events = shot.options.keys;
    config.event_count = shot.options.key_count;
    config.keep_sounds = 0;
    config.pump_hook = shot_pump;
    config.present_hook = shot_present;
    headless_configure(&config);
    backend_use(shot.renderer->backend);
    if (shot.options.replay) {
        char why[128] = "";
        if (!replay_file_open(shot.options.replay, why, sizeof why)) {
            std::fprintf(stderr, "replay: cannot open %s: %s\n", shot.options.replay, why);
            shot.renderer->close();
            std::free(shot.pixels);
            return REPLAY_UNREADABLE;
        }
        game_replay_use(REPLAY_PLAY, &replay_file_stream, 1);
    }
    // game_main takes writable strings, so the program name is a local array, and the list ends in
    // null as main's own does.
    char program[] = "kooll-shot";
    char* game_argv[] = {program, nullptr};
    int status = game_main(1, game_argv);
    replay_file_close();

    // The renderer and the buffer must outlive game_main, whose present hook uses both.
    shot.renderer->close();
    std::free(shot.pixels);
    // The session can end before the last asked tick, for instance by a scripted quit. Files
    // already written stay, but the status is made nonzero so that a caller notices the absent
    // frames.
    if (!shot.failed && shot.next_shot < shot.options.tick_count) {
        std::fprintf(stderr, "kooll-shot: the session ended at tick %d, before tick %d\n", game.now,
                     shot.options.ticks[shot.next_shot]);
        return status != 0 ? status : 1;
    }
    return shot.failed ? 1 : status;
}
