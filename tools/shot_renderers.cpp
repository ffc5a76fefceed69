// The renderers kooll-shot can choose from.
#include "tools/kooll_shot.h"

const ShotRenderer* const shot_renderers[] = {
    &shot_renderer_gl,
    &shot_renderer_glide,
};

const int shot_renderer_count = sizeof shot_renderers / sizeof shot_renderers[0];
