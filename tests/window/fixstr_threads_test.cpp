// The fixed-size string heap shared by several threads: no slot is ever
// handed to two owners at once.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "window.h"

namespace {

// Four threads allocate, fill and free strings from the one fixed-string heap at once, each
// writing its own letter. A string is checked for that letter just before it is freed, so a slot
// held by two owners shows up as a foreign byte. A null result counts as a failure too, and the
// main thread reads the counts after every join.
TEST(FixStrThreads, ConcurrentOwnersNeverShareASlot) {
    ASSERT_TRUE(InitFixStr());
    constexpr int kThreads = 4;
    constexpr int kRounds = 3000;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            const char mark = static_cast<char>('a' + t);
            std::vector<std::pair<char*, int>> live;
            unsigned seed = 12345u + static_cast<unsigned>(t);
            for (int i = 0; i < kRounds; ++i) {
                seed = seed * 1103515245u + 12345u;
                const int length = 1 + static_cast<int>((seed >> 16) % 300);
                char* s = FixStrAlloc(length);
                if (s == nullptr) {
                    ++failures[t];
                    continue;
                }
                std::memset(s, mark, static_cast<size_t>(length));
                // The terminator lands one past the requested length, so a slot must hold length +
                // 1 bytes, up to 301.
                s[length] = '\0';
                live.emplace_back(s, length);
                // Each round adds one string and frees at most the oldest, so up to 40 stay held
                // between rounds while the other threads allocate.
                if (live.size() > 40 || (seed & 0x100)) {
                    auto [old, oldLength] = live.front();
                    live.erase(live.begin());
                    for (int k = 0; k < oldLength; ++k)
                        if (old[k] != mark) ++failures[t];
                    FreeFixStr(old);
                }
            }
            for (auto [s, length] : live) {
                for (int k = 0; k < length; ++k)
                    if (s[k] != mark) ++failures[t];
                FreeFixStr(s);
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
    TermFixStr();
}

}  // namespace
