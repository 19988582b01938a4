// Test seam of the block data heaps: the general-heap allocator behind every
// heap (the block itself and the records that do not fit in it). Tests swap
// it to make allocations fail; the product leaves it at std::calloc.
#pragma once

#include <cstddef>

extern void* (*g_blockHeapCalloc)(size_t count, size_t size);
