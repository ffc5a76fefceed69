// backend_glide_fail: how a Glide program gives up (glide/glide_fail.h).
#include "glide/glide_fail.h"

#include <cstdio>
#include <cstdlib>

#include "softglide/glide.h"

void backend_glide_fail(const char* text) {
    std::fputs(text, stderr);
    grGlideShutdown();
    std::exit(-1);
}
