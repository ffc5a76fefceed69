// The renderers kooll-shot can choose from. The Glide one comes with its own
// file; until that file is part of the program the weak reference reads as
// null and the renderer is simply not offered.
#include "tools/kooll_shot.h"

extern const ShotRenderer shot_renderer_glide __attribute__((weak));

const ShotRenderer* const shot_renderers[] = {
    &shot_renderer_gl,
    &shot_renderer_glide,
};

const int shot_renderer_count = sizeof shot_renderers / sizeof shot_renderers[0];
