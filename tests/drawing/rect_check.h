// Helpers of the drawing tests: rectangles as values, and a general-heap
// allocator behind the block heaps that can be made to fail.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "drawing/block_heap_seam.h"
#include "gdi.h"

inline bool operator==(const Rect& a, const Rect& b) { return EqualRect(&a, &b) != 0; }

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

// Lets the next `allowed` general-heap allocations of every block heap
// succeed and fails the ones after; restores the real allocator when done.
class FailingAllocator {
public:
    explicit FailingAllocator(int allowed) {
        remaining_ = allowed;
        g_blockHeapCalloc = Calloc;
    }
    ~FailingAllocator() { g_blockHeapCalloc = std::calloc; }
    FailingAllocator(const FailingAllocator&) = delete;
    FailingAllocator& operator=(const FailingAllocator&) = delete;

private:
    static void* Calloc(size_t n, size_t size) {
        if (remaining_ <= 0) return nullptr;
        --remaining_;
        return std::calloc(n, size);
    }
    static inline int remaining_ = 0;
};
