// Block data heaps: fixed-size records from one block per heap, allocated on
// first use, with the general heap behind it when the block is full. Each
// heap's own mutex guards its bookkeeping (slot states, free hint, block);
// the records themselves are guarded by their owners.
#include <cstdlib>
#include <cstring>

#include "block_heap_seam.h"
#include "gdi.h"

void* (*g_blockHeapCalloc)(size_t count, size_t size) = std::calloc;

namespace {

// Records keep the strictest alignment (ClipRect, QMSG and menus hold
// pointers), so the state word sits at the end of a header of that size.
constexpr size_t kAlign = alignof(std::max_align_t);
constexpr size_t kHeader = kAlign;
static_assert(kHeader >= sizeof(uint32_t));

// Larger records would make slot arithmetic overflow 32 bits.
constexpr size_t kMaxRecord = size_t{1} << 30;

uint32_t* StateOf(void* record) {
    return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(record) - sizeof(uint32_t));
}

void* RecordOf(unsigned char* slot) { return slot + kHeader; }

class HeapLock {
public:
    explicit HeapLock(BlockDataHeap* heap) : heap_(heap) { pthread_mutex_lock(&heap_->lock); }
    ~HeapLock() { pthread_mutex_unlock(&heap_->lock); }
    HeapLock(const HeapLock&) = delete;
    HeapLock& operator=(const HeapLock&) = delete;

private:
    BlockDataHeap* heap_;
};

// A slot of its own from the general heap, marked as such.
void* AllocSeparate(const BlockDataHeap* heap) {
    auto* slot = static_cast<unsigned char*>(g_blockHeapCalloc(1, heap->slotSize));
    if (!slot) return nullptr;
    void* record = RecordOf(slot);
    *StateOf(record) = BDH_SLOT_SEPARATE;
    return record;
}

}  // namespace

void InitBlockDataHeap(BlockDataHeap* heap, size_t recordSize, uint32_t slotCount) {
    pthread_mutex_init(&heap->lock, nullptr);
    heap->storage = nullptr;
    heap->freeHint = 0;
    heap->slotCount = slotCount;
    if (recordSize > kMaxRecord) {
        heap->slotSize = 0;  // refuses every allocation
        return;
    }
    const size_t body = (recordSize + kAlign - 1) / kAlign * kAlign;
    heap->slotSize = static_cast<uint32_t>(kHeader + body);
}

void* BlockDataAlloc(BlockDataHeap* heap) {
    HeapLock hold(heap);
    if (heap->slotSize == 0) return nullptr;
    if (heap->slotCount == 0) return AllocSeparate(heap);
    if (!heap->storage) {
        // calloc checks count x size for overflow; a failure leaves the heap
        // without a block, so the next call tries again.
        heap->storage =
            static_cast<unsigned char*>(g_blockHeapCalloc(heap->slotCount, heap->slotSize));
        if (!heap->storage) return nullptr;
        heap->freeHint = 0;
    }
    for (uint32_t i = heap->freeHint; i < heap->slotCount; ++i) {
        void* record = RecordOf(heap->storage + size_t{i} * heap->slotSize);
        uint32_t* state = StateOf(record);
        if (*state == BDH_SLOT_FREE) {
            *state = BDH_SLOT_USED;
            heap->freeHint = i + 1;
            return record;
        }
    }
    return AllocSeparate(heap);
}

void BlockDataFree(BlockDataHeap* heap, void* record) {
    if (!record) return;
    HeapLock hold(heap);
    uint32_t* state = StateOf(record);
    if (*state == BDH_SLOT_SEPARATE) {
        std::free(static_cast<unsigned char*>(record) - kHeader);
    } else if (*state == BDH_SLOT_USED) {
        *state = BDH_SLOT_FREE;
        const size_t offset = static_cast<size_t>(
            static_cast<unsigned char*>(record) - kHeader - heap->storage);
        const auto index = static_cast<uint32_t>(offset / heap->slotSize);
        if (heap->freeHint > index) heap->freeHint = index;
    }
}

void DestroyBlockDataHeap(BlockDataHeap* heap) {
    pthread_mutex_destroy(&heap->lock);
    std::free(heap->storage);
    heap->storage = nullptr;
}
