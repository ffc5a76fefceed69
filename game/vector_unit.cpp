// Clearing the upper halves of the AVX registers before the scene is composed
// (game.h: game_vector_unit_settle).
#include "game/game.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
namespace {
__attribute__((target("avx"))) void zero_upper_halves() { __builtin_ia32_vzeroupper(); }
}  // namespace

void game_vector_unit_settle() {
    static const bool has_avx = __builtin_cpu_supports("avx");
    if (has_avx) zero_upper_halves();
}
#else
void game_vector_unit_settle() {}
#endif
