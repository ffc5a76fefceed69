// The title screen's rotating credit lines. The addresses are reserved example
// domains, so no line points anywhere real.
#include "game/scene.h"

const char* const credit_lines[CREDIT_LINE_COUNT] = {
    "(c) 2021 Ringworks Games - ringworks.example.org",
    "follow @ringworks on social.example.net",
    "support us at donate.example.com/ringworks",
};
