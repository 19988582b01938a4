// The program's heap before its start (see start_heap.h).
#include "start_heap.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr size_t kHeapReserve = size_t{32} << 20;
// Blocks small enough to come from the heap (not mapped on their own), as
// many as it takes to pass what is left at the heap's top.
constexpr size_t kProbeBytes = size_t{16} << 10;
constexpr int kMaxProbes = 64;
constexpr uintptr_t kHugePageBytes = uintptr_t{2} << 20;
// madvise's MADV_COLLAPSE, which the C library's headers may not name yet.
constexpr int kCollapse = 25;

char* ProgramBreak() { return static_cast<char*>(sbrk(0)); }

// Moves the program break up to a huge page's boundary, where the reserve
// then begins: the kernel backs only whole aligned 2 MB with a huge page,
// and the part of the reserve below the first boundary (the start's first
// megabyte or so of blocks) was faulted in 4 KB at a time. The heap takes
// the space skipped as another's and begins anew above it; nothing in it is
// ever touched.
char* AlignBreak(char* at) {
    const auto from = reinterpret_cast<uintptr_t>(at);
    const uintptr_t to = (from + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (to == from || sbrk(static_cast<intptr_t>(to - from)) == reinterpret_cast<void*>(-1)) return at;
    return ProgramBreak();
}

}  // namespace

void PrepareStartHeap() {
    // One heap for every thread: the start's own threads (the placeholder's
    // load, the picture loaders, the host window's) would each get a heap
    // of their own, its pages faulted in one by one. Only takes effect
    // before the first thread allocates.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapReserve));
    char* const now = ProgramBreak();
    if (now == reinterpret_cast<char*>(-1)) return;
    char* const before = AlignBreak(now);
    std::array<void*, kMaxProbes> probes{};
    int taken = 0;
    while (taken < kMaxProbes && ProgramBreak() == before) probes[taken++] = std::malloc(kProbeBytes);
    char* const after = ProgramBreak();
    for (int i = 0; i < taken; ++i) std::free(probes[i]);
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(after);
    if (end <= start) return;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
    // The probes touched the reserve's first huge page before the advice,
    // so the kernel would fill it 4 KB at a time: made a huge page now.
    // (Only kernels from 6.1 do; elsewhere it stays as it is.)
    if (start == reinterpret_cast<uintptr_t>(before) && end - start >= kHugePageBytes)
        madvise(before, kHugePageBytes, kCollapse);
}
