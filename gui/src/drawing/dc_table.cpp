// The table of live device contexts: which handles name a DC that may be
// used now, and the records of the DCs allocated on their own (private
// window DCs, memory DCs, slave screens).
//
// Such records come from slabs that are never given back while the process
// runs, so a handle kept past its delete call still points into memory of
// ours: the lookup reads only the slab's live flag and never the freed
// record. A freed slot is handed out again as late as possible (the search
// for a free one goes round the slabs), so a stale handle rarely names a
// new DC.
//
// Lookups take no lock: the slab count is published with release order after
// the slab is in place, and each slot's live flag is an atomic set after the
// record is cleared and cleared before it is reused. g_dcTableLock guards
// allocation and freeing only.
#include <atomic>
#include <cstring>
#include <memory>

#include "dc_internal.h"
#include "gdi.h"

namespace {

constexpr size_t kSlabRecords = 64;
constexpr size_t kMaxSlabs = 1024;  // 65536 DCs of their own at a time

struct DCSlab {
    DeviceContext records[kSlabRecords];
    std::atomic<uint8_t> live[kSlabRecords];
};

// Slots below g_slabCount are set before the count is raised and never
// change afterwards. The blocks stay for the life of the process, past the
// static destructors too: a handle kept anywhere keeps pointing at memory of
// ours, and the DCs still live at exit stay reachable.
DCSlab* g_slabs[kMaxSlabs];
std::atomic<size_t> g_slabCount{0};
pthread_mutex_t g_dcTableLock = PTHREAD_MUTEX_INITIALIZER;
size_t g_nextSlot = 0;  // where the search for a free slot starts

// The index of `p` among `count` records starting at `base`, or -1 when it
// is not exactly one of them. Integer arithmetic: comparing unrelated
// pointers is not defined.
template <typename T>
ptrdiff_t IndexIn(const T* base, size_t count, const void* p) {
    const uintptr_t off = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(base);
    if (off >= count * sizeof(T) || off % sizeof(T) != 0) return -1;
    return static_cast<ptrdiff_t>(off / sizeof(T));
}

DeviceContext* FindOwnRecord(HDC hdc) {
    const size_t slabs = g_slabCount.load(std::memory_order_acquire);
    for (size_t i = 0; i < slabs; ++i) {
        DCSlab* slab = g_slabs[i];
        const ptrdiff_t k = IndexIn(slab->records, kSlabRecords, hdc);
        if (k < 0) continue;
        return slab->live[k].load(std::memory_order_acquire) ? &slab->records[k] : nullptr;
    }
    return nullptr;
}

class TableLock {
public:
    TableLock() { pthread_mutex_lock(&g_dcTableLock); }
    ~TableLock() { pthread_mutex_unlock(&g_dcTableLock); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
};

// A free slot from g_nextSlot on, round all slabs; a new slab when all are
// taken. Under g_dcTableLock.
DeviceContext* TakeFreeSlot() {
    const size_t slabs = g_slabCount.load(std::memory_order_relaxed);
    const size_t total = slabs * kSlabRecords;
    for (size_t n = 0; n < total; ++n) {
        const size_t slot = (g_nextSlot + n) % total;
        DCSlab* slab = g_slabs[slot / kSlabRecords];
        const size_t k = slot % kSlabRecords;
        if (slab->live[k].load(std::memory_order_relaxed)) continue;
        g_nextSlot = slot + 1;
        std::memset(&slab->records[k], 0, sizeof(DeviceContext));
        slab->live[k].store(1, std::memory_order_release);
        return &slab->records[k];
    }
    if (slabs == kMaxSlabs) return nullptr;
    DCSlab* raw = std::make_unique<DCSlab>().release();  // records zeroed, no slot live
    g_slabs[slabs] = raw;
    g_slabCount.store(slabs + 1, std::memory_order_release);
    g_nextSlot = total + 1;
    raw->live[0].store(1, std::memory_order_release);
    return &raw->records[0];
}

}  // namespace

DeviceContext* HDCToDC(HDC hdc) {
    if (!hdc || hdc == &g_screenDC)
        return g_screenDC.category == DC_CATEGORY ? &g_screenDC : nullptr;
    const ptrdiff_t k = IndexIn(g_dcPool, DC_POOL_SIZE, hdc);
    // A pooled DC given back no longer belongs to the one that held it.
    if (k >= 0) return g_dcPool[k].inUse ? &g_dcPool[k] : nullptr;
    return FindOwnRecord(hdc);
}

DeviceContext* NewDCRecord() {
    TableLock lock;
    return TakeFreeSlot();
}

void FreeDCRecord(DeviceContext* dc) {
    TableLock lock;
    for (size_t i = 0, n = g_slabCount.load(std::memory_order_relaxed); i < n; ++i) {
        DCSlab* slab = g_slabs[i];
        const ptrdiff_t k = IndexIn(slab->records, kSlabRecords, dc);
        if (k < 0) continue;
        slab->live[k].store(0, std::memory_order_release);
        // Nothing the record pointed to stays reachable through it.
        std::memset(dc, 0, sizeof *dc);
        return;
    }
}
