// The fixed-size string heap: captions, menu texts, control texts and the
// keys and values of configuration files come from one block cut into ten
// regions of power-of-two slots (2048 down to 4 bytes), each with a bitmap of
// free slots. Strings too long for a slot, or whose region is full, come from
// the general heap; FreeFixStr tells the two apart by address.
//
// g_fixStrLock guards the bitmaps. The block and the region starts are
// written only by InitFixStr and TermFixStr, while no other thread uses the
// heap.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "window.h"

#if defined(__SANITIZE_ADDRESS__)
#define SVT_FIXSTR_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SVT_FIXSTR_POISON 1
#endif
#endif

#ifdef SVT_FIXSTR_POISON
#include <sanitizer/asan_interface.h>
// Free slots are poisoned and a given slot is opened only for the bytes the
// caller asked for, so the sanitizer catches writes past a string's room.
#define FIXSTR_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define FIXSTR_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define FIXSTR_POISON(p, n) ((void)(p), (void)(n))
#define FIXSTR_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr int kRegionCount = 10;
constexpr size_t kRegionBytes = 0x4000;
constexpr size_t kBlockBytes = kRegionCount * kRegionBytes;  // 0x28000
constexpr int kLargestSlot = 2048;
constexpr int kBitmapBytes = (1 << kRegionCount) - 1;        // 1023

char* g_fixStrBlock = nullptr;
char* g_regionStart[kRegionCount];
// Region r's bitmap has 2^r bytes and starts at byte 2^r - 1; within a byte
// the most significant bit is the lowest slot; a set bit is a free slot.
unsigned char g_freeBits[kBitmapBytes];
// Per region, under g_fixStrLock: its free slots, and the first bitmap byte
// that may hold one (every byte before it is full). A configuration file of
// some thousand keys fills the small regions, and each further string would
// otherwise scan a whole full bitmap before it goes to the heap.
int g_freeSlots[kRegionCount];
int g_firstFreeByte[kRegionCount];
std::mutex g_fixStrLock;

char g_emptyString[1] = {'\0'};

constexpr size_t SlotSize(int region) { return static_cast<size_t>(kLargestSlot) >> region; }
constexpr int BitmapOffset(int region) { return (1 << region) - 1; }
constexpr int BitmapLength(int region) { return 1 << region; }

// The region of a length below 2048: slots of the smallest power of two
// above the length, at least 4 bytes.
int RegionOfLength(int length) {
    int bits = std::bit_width(static_cast<unsigned>(length));
    if (bits < 2) bits = 2;
    return 11 - bits;
}

char* HeapString(size_t length) { return static_cast<char*>(std::malloc(length + 1)); }

// The lowest free slot of a region, taken and opened for `length` + 1
// bytes; NULL when the region is full. The sanitizer's shadow is changed
// under the lock too: two 4-byte slots share one shadow byte.
char* TakeSlot(int region, int length) {
    std::lock_guard<std::mutex> lock(g_fixStrLock);
    if (g_freeSlots[region] == 0) return nullptr;
    unsigned char* bits = g_freeBits + BitmapOffset(region);
    for (int i = g_firstFreeByte[region]; i < BitmapLength(region); ++i) {
        if (bits[i] == 0) continue;
        const int bit = std::countl_zero(static_cast<unsigned char>(bits[i]));
        bits[i] &= static_cast<unsigned char>(~(0x80u >> bit));
        --g_freeSlots[region];
        g_firstFreeByte[region] = i;
        const size_t slot = static_cast<size_t>(i) * 8 + bit;
        char* p = g_regionStart[region] + slot * SlotSize(region);
        FIXSTR_UNPOISON(p, static_cast<size_t>(length) + 1);
        return p;
    }
    return nullptr;
}

bool InBlock(const char* p) {
    return g_fixStrBlock != nullptr && p >= g_fixStrBlock && p < g_fixStrBlock + kBlockBytes;
}

}  // namespace

char* FixStrAlloc(int length) {
    if (length < 0) return nullptr;
    if (length == 0) return g_emptyString;
    if (length >= kLargestSlot || g_fixStrBlock == nullptr)
        return HeapString(static_cast<size_t>(length));

    const int region = RegionOfLength(length);
    char* slot = TakeSlot(region, length);
    return slot != nullptr ? slot : HeapString(static_cast<size_t>(length));
}

char* FixStrDup(const char* str) {
    if (str == nullptr) return nullptr;
    const size_t length = std::strlen(str);
    if (length > static_cast<size_t>(INT32_MAX - 1)) return nullptr;
    char* copy = FixStrAlloc(static_cast<int>(length));
    if (copy == nullptr) return nullptr;
    if (length > 0) std::memcpy(copy, str, length + 1);
    return copy;
}

void FreeFixStr(char* str) {
    // The shared empty string of FixStrAlloc(0) is nobody's to free; any
    // other string of this heap is freed whatever it holds now (a buffer
    // emptied by its owner, a password cleared before it goes).
    if (str == nullptr || str == g_emptyString) return;
    if (!InBlock(str)) {
        std::free(str);
        return;
    }
    const size_t offset = static_cast<size_t>(str - g_fixStrBlock);
    const int region = static_cast<int>(offset / kRegionBytes);
    const size_t slot = (offset % kRegionBytes) / SlotSize(region);
    std::lock_guard<std::mutex> lock(g_fixStrLock);
    FIXSTR_POISON(g_regionStart[region] + slot * SlotSize(region), SlotSize(region));
    unsigned char& byte = g_freeBits[BitmapOffset(region) + slot / 8];
    const auto bit = static_cast<unsigned char>(0x80u >> (slot % 8));
    if (byte & bit) return;  // already free: counted once
    byte |= bit;
    ++g_freeSlots[region];
    g_firstFreeByte[region] = std::min(g_firstFreeByte[region], static_cast<int>(slot / 8));
}

BOOL InitFixStr() {
    if (g_fixStrBlock != nullptr) return TRUE;
    g_fixStrBlock = static_cast<char*>(std::malloc(kBlockBytes));
    if (g_fixStrBlock == nullptr) return FALSE;
    for (int r = 0; r < kRegionCount; ++r) g_regionStart[r] = g_fixStrBlock + r * kRegionBytes;
    std::memset(g_freeBits, 0xFF, sizeof g_freeBits);
    for (int r = 0; r < kRegionCount; ++r) {
        g_freeSlots[r] = BitmapLength(r) * 8;
        g_firstFreeByte[r] = 0;
    }
    FIXSTR_POISON(g_fixStrBlock, kBlockBytes);
    return TRUE;
}

void TermFixStr() {
    if (g_fixStrBlock == nullptr) return;
    FIXSTR_UNPOISON(g_fixStrBlock, kBlockBytes);
    std::free(g_fixStrBlock);
    g_fixStrBlock = nullptr;
    for (char*& start : g_regionStart) start = nullptr;
}
