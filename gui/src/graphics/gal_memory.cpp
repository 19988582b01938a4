// Heap allocation of the graphics layer with a failure hook for tests. The
// hook's counter is atomic; nothing else here has state.
#include "graphics/gal_memory.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<int> g_allocFailCountdown{-1};

constexpr size_t kHugePageBytes = size_t{2} << 20;
constexpr size_t kHugePagesFrom = size_t{1} << 20;

bool ShouldFail() {
    int left = g_allocFailCountdown.load(std::memory_order_relaxed);
    while (left >= 0) {
        if (g_allocFailCountdown.compare_exchange_weak(left, left - 1,
                                                       std::memory_order_relaxed))
            return left == 0;
    }
    return false;
}

// size rounded up to whole huge pages (size below SIZE_MAX less one).
size_t WholeHugePages(size_t size) { return (size + kHugePageBytes - 1) & ~(kHugePageBytes - 1); }

// A block of a megabyte and more on whole huge pages, asked for; null when
// it cannot be had.
void* HugePageBlock(size_t size) {
    if (size > SIZE_MAX - kHugePageBytes) return nullptr;
    const size_t whole = WholeHugePages(size);
    void* block = std::aligned_alloc(kHugePageBytes, whole);
    if (!block) return nullptr;
    // Only advice: where the kernel has no huge page to give, the block is
    // made of small ones as any other.
    madvise(block, whole, MADV_HUGEPAGE);
    return block;
}

}  // namespace

void* GalMalloc(size_t size) {
    if (ShouldFail()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

void* GalCalloc(size_t count, size_t size) {
    if (ShouldFail()) return nullptr;
    if (count == 0 || size == 0) return std::calloc(1, 1);
    return std::calloc(count, size);
}

void* GalRealloc(void* block, size_t size) {
    if (ShouldFail()) return nullptr;
    return std::realloc(block, size == 0 ? 1 : size);
}

void GalFree(void* block) {
    std::free(block);
}

void* PixelCalloc(size_t size) {
    if (size < kHugePagesFrom) return std::calloc(size == 0 ? 1 : size, 1);
    void* block = HugePageBlock(size);
    if (block) std::memset(block, 0, size);
    return block;
}

void* PixelAlloc(size_t size) {
    if (size < kHugePagesFrom) return std::malloc(size == 0 ? 1 : size);
    return HugePageBlock(size);
}

void* ZeroedPages(size_t size) {
    if (size == 0 || size > SIZE_MAX - 2 * kHugePageBytes) return nullptr;
    const size_t whole = WholeHugePages(size);
    // Mapped a huge page longer, then cut to begin on a huge page's boundary.
    void* mapped = mmap(nullptr, whole + kHugePageBytes, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* const start = static_cast<char*>(mapped);
    const auto from = reinterpret_cast<uintptr_t>(start);
    const size_t head = ((from + kHugePageBytes - 1) & ~(kHugePageBytes - 1)) - from;
    if (head > 0) munmap(start, head);
    munmap(start + head + whole, kHugePageBytes - head);
    madvise(start + head, whole, MADV_HUGEPAGE);
    return start + head;
}

void FreeZeroedPages(void* block, size_t size) {
    if (block) munmap(block, WholeHugePages(size));
}

void GalReportOutOfMemory() {
    std::fputs("Out of memory\n", stderr);
}

void GalFailAllocationAfter(int successes) {
    g_allocFailCountdown.store(successes < 0 ? -1 : successes, std::memory_order_relaxed);
}
