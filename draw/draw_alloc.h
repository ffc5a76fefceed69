// Heap blocks of the drawing code. An exhausted heap stops the program with a
// message, so no caller ever sees a null block.
#pragma once

#include <cstddef>

// Never null; a size of 0 still gives a block that free accepts.
void* draw_malloc(size_t size);
void* draw_calloc(size_t count, size_t size);
void* draw_realloc(void* block, size_t size);

// Stops the program with "kooll: <what>" on the standard error stream.
[[noreturn]] void draw_fatal(const char* what);
