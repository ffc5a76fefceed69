// The state hash of a replay's checkpoints (game/replay.h).
#include <cstring>

#include "game/replay.h"

// Every field is 4 bytes: a field added to the record belongs in the hash below.
static_assert(sizeof(GameState) == 63 * 4, "the state hash names every field of the state record");

namespace {

// This is 64-bit FNV-1a: each byte is xored in before the multiply, and the unsigned product wraps
// modulo 2^64.
struct Fnv {
    uint64_t value = 0xcbf29ce484222325ull;
    void word(uint32_t bits) {
        // Shifting takes the low byte first on every host, so 0x01020304 feeds 04, 03, 02, 01
        // whatever the machine's byte order.
        for (int i = 0; i < 4; ++i) {
            value ^= (bits >> (8 * i)) & 0xff;
            value *= 0x100000001b3ull;
        }
    }
    void integer(int32_t v) { word(static_cast<uint32_t>(v)); }
    void real(float v) {
        uint32_t bits = 0;
        // Hashes the exact bit pattern, so 0.0f and -0.0f count as different states.
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
    }
};

}  // namespace

// The order of the calls is part of the result: moving one changes the hash of nearly every state.
// Width and height are not fed in, so window size by itself leaves the hash alone.
uint64_t game_state_hash(const GameState* s) {
    Fnv h;
    h.integer(s->start_lives);
    h.integer(s->now);
    h.real(s->distance);
    h.integer(s->lane);
    h.integer(s->target_lane);
    h.integer(s->generated_column);
    h.integer(s->last_step);
    h.integer(s->flash_pending);
    h.integer(s->score);
    h.integer(s->last_score);
    h.integer(s->shown_last_score);
    h.integer(s->tally_time);
    h.integer(s->high_score);
    h.integer(s->lives);
    h.integer(s->step);
    h.integer(s->hit_column);
    h.real(s->intro);
    h.integer(s->integrated_until);
    h.integer(s->quit_requested);
    h.integer(s->run_start);
    h.integer(s->reset_time);
    h.integer(s->phase);
    h.integer(s->phase_start_score);
    h.integer(s->phase_start_ms);
    h.real(s->cooldown);
    for (const auto& lane : s->cells)
        for (int32_t cell : lane) h.integer(cell);
    return h.value;
}
