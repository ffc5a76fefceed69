// The title screen's rotating credit lines. The addresses are reserved example
// domains, so no line points anywhere real. Each fits the default 640 x 480
// window at the title's text size (at most 29 characters).
#include "game/scene.h"

const char* const credit_lines[CREDIT_LINE_COUNT] = {
    "(c) 2021 ringworks.example",
    "@ringworks on social.example",
    "donate: give.example/kooll",
};
