// The recipe of one game sound and the synthesiser that turns it into a
// RIFF WAVE image (PCM, mono, 22050 Hz, 8-bit unsigned). Used by sound-gen.
#pragma once

#include <cstdint>

constexpr uint32_t SOUND_RATE = 22050;
constexpr uint32_t SOUND_HEADER_BYTES = 44;
// A breakpoint time meaning "the last sample of the sound".
constexpr uint32_t SOUND_END = 0xFFFFFFFFu;
constexpr int SOUND_MAX_POINTS = 6;

// How a value travels from the previous breakpoint to this one.
enum class SoundCurve : uint8_t {
    Linear,
    Fast,    // most of the change comes early: 1 - (1 - u)^3, like a natural decay
    Slow,    // most of the change comes late: u^2, a swell
    Smooth,  // holds at both ends: 3u^2 - 2u^3
};

// One breakpoint: at `ms` the value is `value` (Hz for pitch, percent for loudness).
struct SoundPoint {
    uint32_t ms;
    int32_t value;
    SoundCurve curve = SoundCurve::Linear;
};

// A tone (fundamental plus two harmonics) gliding along a pitch curve, mixed
// with low-passed noise, under a loudness curve. Both curves end at SOUND_END.
struct SoundRecipe {
    const char* name;           // what the game plays it for; names the array
    uint32_t data_bytes;        // samples, one byte each
    SoundPoint pitch[SOUND_MAX_POINTS];
    SoundPoint loudness[SOUND_MAX_POINTS];
    int32_t tone_pct;           // fundamental, percent of full scale
    int32_t second_pct;         // second harmonic
    int32_t third_pct;          // third harmonic
    int32_t noise_pct;          // noise
    int32_t noise_darkness;     // 0 white; each step halves the low-pass corner
    uint32_t noise_seed;        // nonzero
};

// The five sounds in slot order (0 hit, 1..3 steps for lanes 0..2, 4 start).
extern const SoundRecipe sound_recipes[5];

// Bytes of the recipe's image: header, data and the pad byte after odd data.
uint32_t sound_gen_image_size(const SoundRecipe& recipe);

// Writes the complete image into `out` (sound_gen_image_size bytes).
// Integer arithmetic only, so every machine makes the same bytes.
void sound_gen_image(const SoundRecipe& recipe, uint8_t* out);
