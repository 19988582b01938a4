// Block data heaps under concurrent use: records taken and given back from
// several threads at once are never handed out twice, inside the block or
// past it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "gdi.h"

namespace {

struct Record {
    std::atomic<int> owner;
    int64_t payload;
};

TEST(BlockHeapThreads, ConcurrentTakeAndGiveBackNeverSharesARecord) {
    BlockDataHeap heap;
    InitBlockDataHeap(&heap, sizeof(Record), 32);  // small: threads also overflow it
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 1; t <= kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<Record*> held;
            for (int round = 0; round < kRounds; ++round) {
                for (int k = 0; k < 12; ++k) {
                    auto* r = static_cast<Record*>(BlockDataAlloc(&heap));
                    ASSERT_NE(r, nullptr);
                    int expected = 0;
                    if (!r->owner.compare_exchange_strong(expected, t)) ++clashes;
                    r->payload = round;
                    held.push_back(r);
                }
                for (Record* r : held) {
                    if (r->owner.load() != t) ++clashes;
                    r->owner.store(0);
                    BlockDataFree(&heap, r);
                }
                held.clear();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(clashes.load(), 0);
    DestroyBlockDataHeap(&heap);
}

}  // namespace
