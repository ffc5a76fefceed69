// Heap block counting for the suite (heap_count.h): the linker routes our
// code's malloc, calloc and realloc through here. Blocks that Mesa, the C
// library or softglide take inside their own shared libraries are not ours and
// are not seen.
#include "bench/heap_count.h"

extern "C" void* __real_malloc(size_t size);
extern "C" void* __real_calloc(size_t count, size_t size);
extern "C" void* __real_realloc(void* block, size_t size);

namespace {

bool counting;
HeapCount seen;

void count_new(size_t bytes) {
    if (!counting) return;
    seen.blocks += 1;
    if (seen.size_count < HEAP_SIZES_KEPT) seen.sizes[seen.size_count++] = bytes;
}

}  // namespace

extern "C" void* __wrap_malloc(size_t size) {
    count_new(size);
    return __real_malloc(size);
}

extern "C" void* __wrap_calloc(size_t count, size_t size) {
    // The product as the C library would reject it is not a block anyone gets.
    count_new(size != 0 && count > SIZE_MAX / size ? 0 : count * size);
    return __real_calloc(count, size);
}

extern "C" void* __wrap_realloc(void* block, size_t size) {
    if (block == nullptr)
        count_new(size);
    else if (counting)
        seen.regrown += 1;
    return __real_realloc(block, size);
}

void heap_count_begin() {
    seen = HeapCount{};
    counting = true;
}

HeapCount heap_count_end() {
    counting = false;
    return seen;
}
