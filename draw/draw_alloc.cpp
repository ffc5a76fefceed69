// The drawing code's checked heap calls (draw_alloc.h): a failure ends the
// program with a message instead of returning null.
#include "draw/draw_alloc.h"

#include <cstdio>
#include <cstdlib>

void draw_fatal(const char* what) {
    std::fprintf(stderr, "kooll: %s\n", what);
    std::fflush(stderr);
    std::exit(1);
}

void* draw_malloc(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block) draw_fatal("out of memory in the drawing code");
    return block;
}

void* draw_calloc(size_t count, size_t size) {
    if (count == 0 || size == 0) count = size = 1;
    void* block = std::calloc(count, size);
    if (!block) draw_fatal("out of memory in the drawing code");
    return block;
}

void* draw_realloc(void* block, size_t size) {
    void* grown = std::realloc(block, size ? size : 1);
    if (!grown) draw_fatal("out of memory in the drawing code");
    return grown;
}
