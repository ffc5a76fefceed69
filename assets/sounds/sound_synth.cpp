// The sound synthesiser: recipe to RIFF WAVE image, in integer arithmetic so
// the committed images can be made again bit for bit on any machine.
#include "assets/sounds/sound_recipe.h"

namespace {

constexpr int64_t ONE = 65536;  // 1.0 in the Q16 values below

void put_u16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

void put_u32(uint8_t* p, uint32_t v) {
    put_u16(p, v & 0xFFFF);
    put_u16(p + 2, v >> 16);
}

void put_id(uint8_t* p, const char* id) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(id[i]);
}

uint32_t point_sample(const SoundPoint& point, uint32_t samples) {
    uint32_t last = samples - 1;
    if (point.ms == SOUND_END) return last;
    uint64_t at = uint64_t(point.ms) * SOUND_RATE / 1000;
    return at < last ? uint32_t(at) : last;
}

// Curve weight for u in 0..ONE, in Q16.
int64_t curve_weight(SoundCurve curve, int64_t u) {
    switch (curve) {
    case SoundCurve::Fast: {
        int64_t v = ONE - u;
        return ONE - (((v * v) >> 16) * v >> 16);
    }
    case SoundCurve::Slow:
        return (u * u) >> 16;
    case SoundCurve::Smooth:
        return (((u * u) >> 16) * (3 * ONE - 2 * u)) >> 16;
    case SoundCurve::Linear:
        break;
    }
    return u;
}

// The breakpoint curve's value at sample i, in Q16 of the points' unit.
int64_t curve_value(const SoundPoint* points, uint32_t samples, uint32_t i) {
    int64_t value = int64_t(points[0].value) * ONE;
    uint32_t from = point_sample(points[0], samples);
    for (int k = 1; k < SOUND_MAX_POINTS && points[k - 1].ms != SOUND_END; ++k) {
        uint32_t to = point_sample(points[k], samples);
        int64_t a = points[k - 1].value, b = points[k].value;
        if (i < to) {
            if (i <= from) return value;
            int64_t u = (int64_t(i - from) * ONE) / int64_t(to - from);
            return a * ONE + (b - a) * curve_weight(points[k].curve, u);
        }
        value = b * ONE;
        from = to;
    }
    return value;
}

// Sine of a 32-bit phase (a full turn is 2^32), in Q15, by Bhaskara's
// rational approximation on each half turn (error below 0.2 %).
int32_t sine_q15(uint32_t phase) {
    constexpr int64_t HALF = 32768;
    int64_t t = (phase >> 16) & 0x7FFF;
    int64_t q = t * (HALF - t);
    int64_t s = 32767 * 16 * q / (5 * HALF * HALF - 4 * q);
    return int32_t((phase & 0x80000000u) ? -s : s);
}

uint32_t xorshift32(uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

}  // namespace

uint32_t sound_gen_image_size(const SoundRecipe& recipe) {
    return SOUND_HEADER_BYTES + recipe.data_bytes + (recipe.data_bytes & 1);
}

void sound_gen_image(const SoundRecipe& recipe, uint8_t* out) {
    const uint32_t samples = recipe.data_bytes;
    const uint32_t total = sound_gen_image_size(recipe);

    put_id(out, "RIFF");
    put_u32(out + 4, total - 8);
    put_id(out + 8, "WAVE");
    put_id(out + 12, "fmt ");
    put_u32(out + 16, 16);
    put_u16(out + 20, 1);            // PCM
    put_u16(out + 22, 1);            // mono
    put_u32(out + 24, SOUND_RATE);
    put_u32(out + 28, SOUND_RATE);   // bytes per second
    put_u16(out + 32, 1);            // block align
    put_u16(out + 34, 8);            // bits per sample
    put_id(out + 36, "data");
    put_u32(out + 40, samples);

    uint8_t* data = out + SOUND_HEADER_BYTES;
    uint32_t phase = 0;
    uint32_t noise_state = recipe.noise_seed ? recipe.noise_seed : 1;
    int64_t noise = 0;
    // Full scale of (percent x Q15 mix) x (Q16 percent loudness).
    constexpr int64_t FULL = 100 * 32767 * 100 * ONE;
    for (uint32_t i = 0; i < samples; ++i) {
        int64_t white = int64_t(xorshift32(noise_state) >> 16) - 32768;
        noise += (white - noise) >> recipe.noise_darkness;

        int64_t mix = recipe.tone_pct * sine_q15(phase) +
                      recipe.second_pct * sine_q15(phase * 2) +
                      recipe.third_pct * sine_q15(phase * 3) +
                      recipe.noise_pct * noise;
        int64_t level = curve_value(recipe.loudness, samples, i);
        int64_t num = mix * level * 127;
        int64_t v = (num + (num >= 0 ? FULL / 2 : -FULL / 2)) / FULL;
        if (v > 127) v = 127;
        if (v < -127) v = -127;
        data[i] = uint8_t(128 + v);

        int64_t hz = curve_value(recipe.pitch, samples, i);
        phase += uint32_t((hz << 16) / SOUND_RATE);
    }
    if (samples & 1) data[samples] = 0;
}
