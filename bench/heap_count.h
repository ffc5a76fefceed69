// The suite's count of heap blocks: every malloc, calloc and realloc that the
// game, drawing and flush code asks for (the program is linked with --wrap for
// the three), with the sizes of the first few new blocks.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int HEAP_SIZES_KEPT = 8;

struct HeapCount {
    int64_t blocks;    // new blocks: malloc, calloc, and realloc of null
    int64_t regrown;   // realloc of a block already held
    size_t sizes[HEAP_SIZES_KEPT];   // bytes of the first new blocks
    int size_count;
};

// Starts counting from zero.
void heap_count_begin();
// Stops counting and hands back what was seen since heap_count_begin.
HeapCount heap_count_end();
