// Sweeps the rules' float formulas over the inputs a run can reach and prints
// one hash per formula and one of them all. Every build must print the same
// hashes, or a run recorded in one build plays differently in another:
//   rules_sweep                          prints the hashes
//   rules_sweep --expect NAME=HASH ...   compares them (all six), status 1 on a difference
//   rules_sweep --list column|intro|cooldown|phase
//                                        prints each input where the result changes, to diff two builds
// Inputs are made from integers and bit patterns only, so that they are the
// same in every build whatever its float arithmetic.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/course.h"
#include "game/formulas.h"

namespace {

uint32_t float_bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float bits_float(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// One formula's results in order: a word-wise FNV-1a, where one differing
// result always gives a different hash.
struct Sweep {
    const char* name;
    uint64_t hash = 14695981039346656037ull;
    bool list = false;       // print the change points
    bool any = false;
    uint32_t previous = 0;

    void add(uint32_t result) { hash = (hash ^ result) * 1099511628211ull; }

    // A result of an input the listing can name.
    void add(uint32_t result, const char* input_format, uint64_t input) {
        add(result);
        if (list && (!any || result != previous)) {
            std::printf(input_format, input);
            std::printf(" -> %08" PRIx32 "\n", result);
        }
        any = true;
        previous = result;
    }
};

// Distances of a run: 0, then from below the first move (the smallest speed
// of the course's first row over one millisecond, 2e-7 rad) to beyond the
// end of the course (under 1000 rad). In float bits.
constexpr uint32_t LOWEST_DISTANCE = (127 - 23) << 23;   // 2^-23
constexpr uint32_t BEYOND_DISTANCE = (127 + 11) << 23;   // 2048

// Every float distance: the step, where the x87's excess precision moved
// a column boundary.
void sweep_column(Sweep* sweep) {
    sweep->add(static_cast<uint32_t>(step_at(0.0f)), "distance %08" PRIx64, 0);
    for (uint32_t bits = LOWEST_DISTANCE; bits < BEYOND_DISTANCE; ++bits)
        sweep->add(static_cast<uint32_t>(step_at(bits_float(bits))), "distance %08" PRIx64, bits);
}

// Every run time up to 70 minutes, far past the course's 5 minutes.
void sweep_intro(Sweep* sweep) {
    for (int32_t run_ms = 0; run_ms < (1 << 22); ++run_ms)
        sweep->add(float_bits(intro_at(run_ms)), "run_ms %" PRIu64, static_cast<uint64_t>(run_ms));
}

// Every time since a reset up to the frame loop's cap of 3000 ms, and past it.
void sweep_cooldown(Sweep* sweep) {
    for (uint32_t since = 0; since < 4096; ++since)
        sweep->add(float_bits(cooldown_at(since)), "since %" PRIu64, since);
}

// Every row at every progress it can show (0 to length - 1: at the length the
// next row is entered); collects the distinct speeds for the distance update.
void sweep_phase(Sweep* sweep, std::vector<uint32_t>* speeds) {
    for (int row = 0; row < PHASE_COUNT; ++row) {
        for (int32_t progress = 0; progress < phase_table[row].length; ++progress) {
            float speed, zoom;
            phase_interpolate(phase_table[row], progress, &speed, &zoom);
            uint64_t input = static_cast<uint64_t>(row) << 32 | static_cast<uint32_t>(progress);
            sweep->add(float_bits(speed), "row/progress %016" PRIx64 " speed", input);
            sweep->add(float_bits(zoom), "row/progress %016" PRIx64 " zoom", input);
            speeds->push_back(float_bits(speed));
        }
    }
    std::sort(speeds->begin(), speeds->end());
    speeds->erase(std::unique(speeds->begin(), speeds->end()), speeds->end());
}

// The board turned on by one frame: every speed of the course, frames of 1 to
// 50 ms and a few stalls, from distances at the ends and the middle of every
// binade (the sum's rounding depends on the distance only through its binade,
// the parity of its last bit and how near it is to the next binade); then an
// even sweep of distances with each row's opening speed. The speeds are the
// phase sweep's, so a build whose speeds differ differs here too.
void sweep_distance(Sweep* sweep, const std::vector<uint32_t>& speeds) {
    std::vector<uint32_t> distances = {0};
    for (uint32_t binade = LOWEST_DISTANCE; binade < BEYOND_DISTANCE; binade += 1u << 23) {
        const uint32_t offsets[] = {0, 1, 2, 0x2aaaaa, 0x555555, 0x7ffffd, 0x7ffffe, 0x7fffff};
        for (uint32_t offset : offsets) distances.push_back(binade + offset);
    }
    std::vector<int32_t> frames;
    for (int32_t ms = 1; ms <= 50; ++ms) frames.push_back(ms);
    for (int32_t ms : {100, 250, 1000, 5000}) frames.push_back(ms);

    for (uint32_t speed : speeds)
        for (int32_t ms : frames)
            for (uint32_t distance : distances)
                sweep->add(float_bits(distance_after(bits_float(distance), 1000, 1000 + ms, bits_float(speed))));

    for (int row = 0; row < PHASE_COUNT; ++row)
        for (int32_t ms : {1, 4, 7, 10, 16, 17, 33})
            for (int32_t k = 0; k < (1 << 16); ++k)   // 0 to 1024 rad in steps of 1/64
                sweep->add(float_bits(distance_after(static_cast<float>(k) / 64.0f, 0, ms,
                                                     phase_table[row].speed_from)));
}

int usage() {
    std::fputs("usage: rules_sweep [--expect NAME=HASH ...] [--list column|intro|cooldown|phase]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Sweep sweeps[] = {{"column"}, {"intro"}, {"cooldown"}, {"phase"}, {"distance"}};
    constexpr int count = sizeof sweeps / sizeof sweeps[0];
    const char* expected[count + 1] = {};   // the five, then "all"
    bool expecting = false;
    bool listing = false;

    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--expect") == 0 && i + 1 < argc) {
            const char* name_hash = argv[++i];
            const char* equals = std::strchr(name_hash, '=');
            if (!equals) return usage();
            size_t length = static_cast<size_t>(equals - name_hash);
            int found = -1;
            for (int k = 0; k <= count; ++k) {
                const char* name = k < count ? sweeps[k].name : "all";
                if (std::strlen(name) == length && std::strncmp(name_hash, name, length) == 0) found = k;
            }
            if (found < 0) return usage();
            expected[found] = equals + 1;
            expecting = true;
        } else if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc) {
            const char* name = argv[++i];
            bool known = false;
            for (int k = 0; k < count - 1; ++k)   // the distance update has too many to list
                if (std::strcmp(name, sweeps[k].name) == 0) sweeps[k].list = known = true;
            if (!known) return usage();
            listing = true;
        } else {
            return usage();
        }
    }
    if (expecting)
        for (const char* hash : expected)
            if (!hash) return usage();

    std::vector<uint32_t> speeds;
    sweep_column(&sweeps[0]);
    sweep_intro(&sweeps[1]);
    sweep_cooldown(&sweeps[2]);
    sweep_phase(&sweeps[3], &speeds);
    sweep_distance(&sweeps[4], speeds);
    if (listing) return 0;

    Sweep all{"all"};
    int differing = 0;
    char text[count + 1][17];
    for (int k = 0; k <= count; ++k) {
        uint64_t hash = k < count ? sweeps[k].hash : all.hash;
        if (k < count) {
            all.add(static_cast<uint32_t>(hash));
            all.add(static_cast<uint32_t>(hash >> 32));
        }
        std::snprintf(text[k], sizeof text[k], "%016" PRIx64, hash);
        const char* name = k < count ? sweeps[k].name : "all";
        bool differs = expecting && std::strcmp(text[k], expected[k]) != 0;
        if (differs) ++differing;
        std::printf("%s %s%s%s\n", name, text[k], differs ? "   differs, expected " : "",
                    differs ? expected[k] : "");
    }
    return differing ? 1 : 0;
}
