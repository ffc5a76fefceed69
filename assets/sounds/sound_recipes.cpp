// The recipes of the game's five sounds, in slot order. sound-gen turns them
// into assets/sounds_data.cpp; edit here, then regenerate (target sound-data).
#include "assets/sounds/sound_recipe.h"

using C = SoundCurve;

const SoundRecipe sound_recipes[5] = {
    // 0: a hit. A noise burst over a falling thud that dies away; the loudest sound.
    {
        .name = "hit",
        .data_bytes = 3905,
        .pitch = {{0, 110}, {80, 45, C::Fast}, {SOUND_END, 45}},
        .loudness = {{0, 0}, {3, 100}, {50, 75}, {SOUND_END, 0, C::Fast}},
        .tone_pct = 40, .second_pct = 0, .third_pct = 0,
        .noise_pct = 120, .noise_darkness = 1,
        .noise_seed = 0x2545F491u,
    },
    // 1: a step on the inner ring. A low thump whose pitch drops as it fades.
    {
        .name = "step_low",
        .data_bytes = 3859,
        .pitch = {{0, 140}, {70, 52, C::Fast}, {SOUND_END, 48}},
        .loudness = {{0, 0}, {4, 80}, {SOUND_END, 0, C::Fast}},
        .tone_pct = 70, .second_pct = 12, .third_pct = 0,
        .noise_pct = 8, .noise_darkness = 4,
        .noise_seed = 0x9E3779B9u,
    },
    // 2: a step on the middle ring. A shorter, slightly higher thump.
    {
        .name = "step_mid",
        .data_bytes = 2455,
        .pitch = {{0, 170}, {50, 62, C::Fast}, {SOUND_END, 58}},
        .loudness = {{0, 0}, {3, 80}, {SOUND_END, 0, C::Fast}},
        .tone_pct = 70, .second_pct = 12, .third_pct = 0,
        .noise_pct = 8, .noise_darkness = 4,
        .noise_seed = 0x7F4A7C15u,
    },
    // 3: a step on the outer ring. A short bright tick.
    {
        .name = "step_high",
        .data_bytes = 1805,
        .pitch = {{0, 1400}, {30, 950, C::Fast}, {SOUND_END, 900}},
        .loudness = {{0, 0}, {1, 75}, {SOUND_END, 0, C::Fast}},
        .tone_pct = 55, .second_pct = 0, .third_pct = 12,
        .noise_pct = 20, .noise_darkness = 0,
        .noise_seed = 0x6C8E9CF5u,
    },
    // 4: a run starts. For two seconds the tone grows louder while it dives
    // from 550 Hz to 50 Hz, then it fades out on the low note.
    {
        .name = "start",
        .data_bytes = 57586,
        .pitch = {{0, 550}, {2000, 50, C::Smooth}, {SOUND_END, 50}},
        .loudness = {{0, 0}, {20, 12}, {2000, 65, C::Slow}, {SOUND_END, 0, C::Smooth}},
        .tone_pct = 70, .second_pct = 20, .third_pct = 10,
        .noise_pct = 0, .noise_darkness = 0,
        .noise_seed = 1,
    },
};
