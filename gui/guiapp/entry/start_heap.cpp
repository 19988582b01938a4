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

char* ProgramBreak() { return static_cast<char*>(sbrk(0)); }

}  // namespace

void PrepareStartHeap() {
    mallopt(M_TOP_PAD, static_cast<int>(kHeapReserve));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kHeapReserve));
    char* const before = ProgramBreak();
    if (before == reinterpret_cast<char*>(-1)) return;
    std::array<void*, kMaxProbes> probes{};
    int taken = 0;
    while (taken < kMaxProbes && ProgramBreak() == before) probes[taken++] = std::malloc(kProbeBytes);
    char* const after = ProgramBreak();
    for (int i = 0; i < taken; ++i) std::free(probes[i]);
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t start = (reinterpret_cast<uintptr_t>(before) + page - 1) & ~(page - 1);
    const auto end = reinterpret_cast<uintptr_t>(after);
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}
