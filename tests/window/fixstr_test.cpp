// The fixed-size string heap: size classes, the lowest free slot first, the
// fall-back to the general heap and the shared empty string.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "window.h"

namespace {

constexpr size_t kRegionBytes = 0x4000;
constexpr size_t kBlockBytes = 10 * kRegionBytes;

// A string of `length` letters in a fresh allocation.
char* Take(int length) {
    char* s = FixStrAlloc(length);
    if (s != nullptr && length > 0) {
        std::memset(s, 'x', static_cast<size_t>(length));
        s[length] = '\0';
    }
    return s;
}

class FixStr : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitFixStr());
        // The first 2048-byte slot is the first byte of the block.
        block_ = Take(1024);
        FreeFixStr(block_);
    }
    void TearDown() override { TermFixStr(); }

    char* Region(int r) const { return block_ + r * kRegionBytes; }
    bool InBlock(const char* p) const { return p >= block_ && p < block_ + kBlockBytes; }

    char* block_ = nullptr;
};

TEST_F(FixStr, EmptyAndMissingStrings) {
    char* empty = FixStrAlloc(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], '\0');
    EXPECT_EQ(FixStrAlloc(0), empty);
    EXPECT_EQ(FixStrDup(""), empty);
    FreeFixStr(empty);  // left alone
    EXPECT_EQ(FixStrAlloc(0), empty);
    EXPECT_EQ(empty[0], '\0');

    EXPECT_EQ(FixStrAlloc(-1), nullptr);
    EXPECT_EQ(FixStrDup(nullptr), nullptr);
    FreeFixStr(nullptr);
}

// Two requests of one length take neighbouring slots of their region.
TEST_F(FixStr, SizeClasses) {
    struct Case {
        int length;
        int region;
        size_t slot;
    } cases[] = {
        {1, 9, 4},       {3, 9, 4},       {4, 8, 8},       {7, 8, 8},
        {8, 7, 16},      {100, 4, 128},   {1023, 1, 1024}, {1024, 0, 2048},
        {2047, 0, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        char* a = Take(c.length);
        char* b = Take(c.length);
        EXPECT_EQ(a, Region(c.region));
        EXPECT_EQ(b, Region(c.region) + c.slot);
        FreeFixStr(a);
        FreeFixStr(b);
    }
}

TEST_F(FixStr, LongStringsComeFromTheHeap) {
    char* s = Take(2048);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(InBlock(s));
    EXPECT_EQ(std::strlen(s), 2048u);  // all 2049 bytes are the caller's
    FreeFixStr(s);
    // The block is untouched: the first 2048-byte slot is still free.
    char* slot = Take(1500);
    EXPECT_EQ(slot, Region(0));
    FreeFixStr(slot);
}

TEST_F(FixStr, FullRegionFallsBackAndFreedSlotIsReused) {
    std::vector<char*> slots;
    for (int i = 0; i < 8; ++i) slots.push_back(Take(1024 + i * 100));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(slots[i], Region(0) + i * 2048);

    char* ninth = Take(1500);
    EXPECT_FALSE(InBlock(ninth));

    FreeFixStr(slots[3]);
    char* again = Take(2000);
    EXPECT_EQ(again, Region(0) + 3 * 2048);  // the lowest free slot first
    slots[3] = again;

    FreeFixStr(ninth);
    for (char* s : slots) FreeFixStr(s);
}

TEST_F(FixStr, DupCopiesIntoItsSizeClass) {
    char* s = FixStrDup("caption");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "caption");
    EXPECT_EQ(s, Region(8));  // 7 characters and the terminator: 8 bytes
    FreeFixStr(s);
}

// A string its owner emptied is still its own: freeing gives the slot back
// (and a heap string back to the heap; the sanitizer would see it leak).
TEST_F(FixStr, AClearedStringIsFreedLikeAnyOther) {
    char* s = Take(5);
    ASSERT_EQ(s, Region(8));
    s[0] = '\0';
    FreeFixStr(s);
    char* next = Take(5);
    EXPECT_EQ(next, Region(8)) << "the lowest slot is free again";
    FreeFixStr(next);
    char* big = Take(3000);
    ASSERT_FALSE(InBlock(big));
    big[0] = '\0';
    FreeFixStr(big);
}

TEST_F(FixStr, WorksFromTheHeapBeforeTheBlockExists) {
    TermFixStr();
    char* s = FixStrDup("early");
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "early");
    FreeFixStr(s);  // the sanitizer checks that it was a heap buffer
}

#if defined(__SANITIZE_ADDRESS__)
#define FIXSTR_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FIXSTR_TEST_ASAN 1
#endif
#endif

#ifdef FIXSTR_TEST_ASAN
// Writing past the room a string was given is caught even inside its slot.
TEST_F(FixStr, WritePastTheStringIsCaught) {
    char* s = Take(5);  // 6 bytes of an 8-byte slot
    EXPECT_DEATH(
        {
            volatile char* p = s;
            p[6] = 'y';
        },
        "use-after-poison");
    FreeFixStr(s);
}
#endif

}  // namespace
