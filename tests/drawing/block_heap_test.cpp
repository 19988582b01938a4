// Block data heaps: the block and its slots, the fallback to the general heap
// past the last slot, the free hint, reuse, and allocation failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "drawing/block_heap_seam.h"
#include "gdi.h"
#include "rect_check.h"

namespace {

// Tests a heap that hands out fixed-size records from one block of slots and goes to the general
// heap when the block is full. The fixture owns one heap and a flag. A test initialises the heap
// with its slot count, takes and gives back records, and TearDown then destroys the heap. The
// helpers read the heap's storage and slotSize to tell which slot a pointer lies in, and freeHint
// shows where the next search starts. Records still held are given back at the end of a test,
// before the heap goes.
struct Record {
    void* link;
    int64_t value;
    char text[20];
};

class BlockHeapTest : public ::testing::Test {
protected:
    // Sets the flag as well, because TearDown must not destroy a heap that was never set up.
    void Init(uint32_t slots) {
        InitBlockDataHeap(&heap_, sizeof(Record), slots);
        initialised_ = true;
    }
    void TearDown() override {
        if (initialised_) DestroyBlockDataHeap(&heap_);
    }
    // The range is half-open, and a null storage makes it false, so nothing counts as inside
    // before the block exists. The slot count is widened to size_t before the multiplication.
    bool InBlock(const void* p) const {
        const auto* b = static_cast<const unsigned char*>(p);
        return heap_.storage && b >= heap_.storage &&
               b < heap_.storage + size_t{heap_.slotCount} * heap_.slotSize;
    }
    // Valid only for a pointer for which InBlock holds. The byte distance is divided by slotSize,
    // the heap's own spacing, which need not equal sizeof(Record).
    size_t SlotIndex(const void* p) const {
        return static_cast<size_t>(static_cast<const unsigned char*>(p) - heap_.storage) / heap_.slotSize;
    }

    BlockDataHeap heap_{};
    bool initialised_ = false;
};

TEST_F(BlockHeapTest, BlockComesWithFirstAllocationAndRecordsAreAligned) {
    Init(128);
    // Setting up the heap allocates no block; the first BlockDataAlloc does that.
    EXPECT_EQ(heap_.storage, nullptr);
    std::vector<void*> held;
    for (int i = 0; i < 128; ++i) {
        void* p = BlockDataAlloc(&heap_);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(InBlock(p)) << i;
        EXPECT_EQ(SlotIndex(p), static_cast<size_t>(i));  // sequential without releases
        // Checking all 128 neighbours covers the spacing as well as the start of the block: a
        // slotSize that broke the alignment would already show at slot 1.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        held.push_back(p);
    }
    for (void* p : held) BlockDataFree(&heap_, p);
}

TEST_F(BlockHeapTest, RecordPastTheLastSlotComesFromTheGeneralHeapAndGoesBack) {
    Init(128);
    std::vector<void*> held;
    for (int i = 0; i < 128; ++i) held.push_back(BlockDataAlloc(&heap_));
    // All 128 slots are taken, so this is record 129.
    void* extra = BlockDataAlloc(&heap_);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(InBlock(extra));
    const Record zero{};
    EXPECT_EQ(std::memcmp(extra, &zero, sizeof zero), 0);  // separate records start zero-filled
    BlockDataFree(&heap_, extra);  // freed to the general heap (ASan would flag a leak)

    // The block's slots are used again once released.
    BlockDataFree(&heap_, held[70]);
    // Slot 70 is the only free slot in a full block, so the search has just one possible answer.
    void* again = BlockDataAlloc(&heap_);
    EXPECT_EQ(again, held[70]);
    // The reused slot is still listed as held[70], so this loop gives each record back once.
    for (void* p : held) BlockDataFree(&heap_, p);
}

TEST_F(BlockHeapTest, ReleaseBelowTheHintIsFoundNextAndKeepsItsBytes) {
    Init(16);
    std::vector<Record*> held;
    for (int i = 0; i < 10; ++i) {
        auto* r = static_cast<Record*>(BlockDataAlloc(&heap_));
        // A distinct value per slot lets the test recognise the bytes of slot 3 after it is
        // released and reused.
        r->value = 1000 + i;
        held.push_back(r);
    }
    // Slots 0 to 9 are taken, so the hint stands at the slot after the last one handed out.
    ASSERT_EQ(heap_.freeHint, 10u);
    BlockDataFree(&heap_, held[3]);
    // Releasing slot 3 pulls the hint down from 10 to 3.
    EXPECT_EQ(heap_.freeHint, 3u);
    auto* reused = static_cast<Record*>(BlockDataAlloc(&heap_));
    EXPECT_EQ(reused, held[3]);
    EXPECT_EQ(reused->value, 1003);  // only the block's first use is zero-filled
    // The hint moves just past the slot handed out, even though slots 4 to 9 are still in use.
    EXPECT_EQ(heap_.freeHint, 4u);
    // The search goes on from the hint past the slots still in use.
    auto* next = static_cast<Record*>(BlockDataAlloc(&heap_));
    // Starting at 4, the search passes the used slots 4 to 9 and stops at 10.
    EXPECT_EQ(SlotIndex(next), 10u);
    // The reused record is already in the list as held[3], so only the new one is added.
    held.push_back(next);
    for (Record* r : held) BlockDataFree(&heap_, r);
}

TEST_F(BlockHeapTest, GivingBackTwiceOrNothingChangesNothing) {
    Init(4);
    void* a = BlockDataAlloc(&heap_);
    void* b = BlockDataAlloc(&heap_);
    BlockDataFree(&heap_, a);
    BlockDataFree(&heap_, a);
    BlockDataFree(&heap_, nullptr);
    // a is slot 0, and neither the repeated release nor the null one moves the hint away from it.
    EXPECT_EQ(heap_.freeHint, 0u);
    EXPECT_EQ(BlockDataAlloc(&heap_), a);
    // a is in use again: the stale second release above did not free it twice.
    EXPECT_EQ(BlockDataAlloc(&heap_), static_cast<void*>(static_cast<unsigned char*>(b) + heap_.slotSize));
    BlockDataFree(&heap_, a);
    BlockDataFree(&heap_, b);
    // The third record's pointer was not kept, so its address is worked out again as one slot past
    // b.
    BlockDataFree(&heap_, static_cast<unsigned char*>(b) + heap_.slotSize);
}

TEST_F(BlockHeapTest, FailedBlockAllocationIsRetriedByTheNextCall) {
    Init(8);
    {
        // Allocations fail only while this object lives; the inner scope ends before the retry
        // below.
        FailingAllocator none(0);
        EXPECT_EQ(BlockDataAlloc(&heap_), nullptr);
        // The storage must stay null after a failure, since that is how the next call knows the
        // block is still to be made.
        EXPECT_EQ(heap_.storage, nullptr);
    }
    void* p = BlockDataAlloc(&heap_);
    ASSERT_NE(p, nullptr);
    // The retry has to produce the block itself, not just a separate record.
    EXPECT_TRUE(InBlock(p));
    BlockDataFree(&heap_, p);
}

TEST_F(BlockHeapTest, FullBlockAndNoMemoryGivesNull) {
    Init(2);
    void* a = BlockDataAlloc(&heap_);
    void* b = BlockDataAlloc(&heap_);
    {
        FailingAllocator none(0);
        // Both slots are in use and the general heap has nothing to give, so the result is null
        // and not a slot that is already taken.
        EXPECT_EQ(BlockDataAlloc(&heap_), nullptr);
    }
    BlockDataFree(&heap_, a);
    BlockDataFree(&heap_, b);
}

TEST_F(BlockHeapTest, HeapWithoutSlotsServesEveryRecordSeparately) {
    Init(0);
    void* a = BlockDataAlloc(&heap_);
    void* b = BlockDataAlloc(&heap_);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // With a slot count of 0 no block is made, even after two successful allocations.
    EXPECT_EQ(heap_.storage, nullptr);
    BlockDataFree(&heap_, a);
    BlockDataFree(&heap_, b);
}

TEST_F(BlockHeapTest, OversizedRecordsAreRefused) {
    // The fixture's Init always uses sizeof(Record), so this test sets the heap up directly. The
    // cast makes the shift 64 bits wide; 40 would be too far for an int. The refusal shows at the
    // allocation.
    InitBlockDataHeap(&heap_, size_t{1} << 40, 4);
    // Set by hand because Init was bypassed; without it TearDown would leave the heap undestroyed.
    initialised_ = true;
    EXPECT_EQ(BlockDataAlloc(&heap_), nullptr);
}

}  // namespace
