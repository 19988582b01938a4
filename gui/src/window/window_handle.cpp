// The table of live window handles. A handle is a record's address, and the
// address of a freed record may come back for a new window; so validity is
// never read through the handle: creation registers the record here with a
// fresh generation, destruction marks it destroyed (a main window waits in
// that state for its clean-up) and the final free removes it.
//
// Every message call checks its window here, so lookups take no lock: the
// table is a fixed open-addressed array of atomic slots that readers probe
// while g_handleWriteLock serialises the writers. A writer publishes a
// slot's word (generation and state) before its key and withdraws the state
// before the key; a reader takes the word only between two equal reads of
// the key. g_handleWriteLock is taken alone, never with another lock inside.
//
// A lookup says the record was live when it looked; reading the record (or
// its queue) afterwards is safe only inside a WindowUseSection. A section
// counts its thread in one of a few reader stripes, each in a cache line of
// its own (a thread keeps its stripe), so that posters on several
// processors do not pass one lock word between them on every post.
// Unregistering ends with WaitForWindowUsers, which raises the freers'
// count and waits until every stripe is empty, so the record the caller
// frees next is no longer being read. Entering counts in first and then
// looks for a freer (both sequentially consistent): either the freer sees
// the count and waits for the section, or the section sees the freer, steps
// out and waits for it; so a stream of posters cannot hold a free off. A
// thread's sections nest through a counter and count in once.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <atomic>
#include <mutex>

#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"
#include "window/window_use_seam.h"

namespace {

// Far more than the windows and controls that ever live at once; a full
// table refuses a new registration (the creation then fails).
constexpr size_t kSlots = 8192;
constexpr uintptr_t kEmpty = 0;
constexpr uintptr_t kRemoved = 1;  // tombstone: probes pass over it

struct Slot {
    std::atomic<uintptr_t> key{kEmpty};
    std::atomic<uint64_t> word{0};  // generation << 8 | state
};

Slot g_slots[kSlots];
std::mutex g_handleWriteLock;
uint32_t g_nextGeneration = 1;  // under g_handleWriteLock

size_t Home(uintptr_t key) { return ((key >> 4) * 0x9E3779B97F4A7C15ull) >> 51 & (kSlots - 1); }
size_t Next(size_t i) { return (i + 1) & (kSlots - 1); }

bool IsNullHandle(HWND hwnd) { return !hwnd || hwnd == HWND_INVALID; }
uintptr_t Key(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

// The slot holding the key; NULL when absent. Lock-free.
Slot* Find(uintptr_t key) {
    size_t i = Home(key);
    for (size_t n = 0; n < kSlots; ++n, i = Next(i)) {
        uintptr_t k = g_slots[i].key.load(std::memory_order_acquire);
        if (k == key) return &g_slots[i];
        if (k == kEmpty) return nullptr;
    }
    return nullptr;
}

// The slot's word when it still holds the key, else 0.
uint64_t WordOf(uintptr_t key) {
    Slot* s = Find(key);
    if (!s) return 0;
    uint64_t word = s->word.load(std::memory_order_acquire);
    return s->key.load(std::memory_order_acquire) == key ? word : 0;
}

// Writers only: a removed slot directly before an empty one (or a chain of
// them) ends no probe that could reach a key, so it becomes empty again and
// tombstones do not pile up.
void ReleaseTombstones(size_t i) {
    while (g_slots[Next(i)].key.load(std::memory_order_relaxed) == kEmpty &&
           g_slots[i].key.load(std::memory_order_relaxed) == kRemoved) {
        g_slots[i].key.store(kEmpty, std::memory_order_release);
        i = (i + kSlots - 1) & (kSlots - 1);
    }
}

constexpr size_t kUseStripes = 16;
struct alignas(64) UseStripe {
    std::atomic<int32_t> readers{0};
};
UseStripe g_useStripes[kUseStripes];
std::atomic<uint32_t> g_nextUseStripe{0};
std::atomic<int32_t> g_freers{0};  // WaitForWindowUsers calls under way
thread_local int t_useDepth = 0;
thread_local UseStripe* t_useStripe = nullptr;

UseStripe& OwnStripe() {
    if (!t_useStripe) {
        t_useStripe = &g_useStripes[g_nextUseStripe.fetch_add(1, std::memory_order_relaxed) %
                                    kUseStripes];
    }
    return *t_useStripe;
}

// A reader that met a freer: it sleeps until the freers are done.
void WaitForFreers() {
    for (int32_t freers; (freers = g_freers.load(std::memory_order_acquire)) != 0;)
        g_freers.wait(freers, std::memory_order_acquire);
}

// A freer waiting for the sections begun before it: they are a few
// instructions long, so it polls, then yields, then naps.
void WaitForEmptyStripe(const UseStripe& stripe) {
    for (int round = 0; stripe.readers.load(std::memory_order_seq_cst) != 0; ++round) {
        if (round < 64) {
            continue;
        } else if (round < 1024) {
            sched_yield();
        } else {
            struct timespec nap{0, 50 * 1000};
            nanosleep(&nap, nullptr);
        }
    }
}

}  // namespace

WindowUseSection::WindowUseSection() {
    if (t_useDepth++ != 0) return;
    UseStripe& stripe = OwnStripe();
    for (;;) {
        stripe.readers.fetch_add(1, std::memory_order_seq_cst);
        if (g_freers.load(std::memory_order_seq_cst) == 0) return;
        stripe.readers.fetch_sub(1, std::memory_order_seq_cst);
        WaitForFreers();
    }
}

WindowUseSection::~WindowUseSection() {
    if (--t_useDepth == 0) OwnStripe().readers.fetch_sub(1, std::memory_order_release);
}

int WindowFreersWaiting() { return g_freers.load(std::memory_order_acquire); }

void WaitForWindowUsers() {
    g_freers.fetch_add(1, std::memory_order_seq_cst);
    for (const UseStripe& stripe : g_useStripes) WaitForEmptyStripe(stripe);
    if (g_freers.fetch_sub(1, std::memory_order_acq_rel) == 1) g_freers.notify_all();
}

uint32_t RegisterWindowHandle(HWND hwnd) {
    if (IsNullHandle(hwnd)) return 0;
    const uintptr_t key = Key(hwnd);
    std::lock_guard<std::mutex> lock(g_handleWriteLock);
    uint32_t generation = g_nextGeneration++;
    if (g_nextGeneration == 0) g_nextGeneration = 1;
    const uint64_t word = static_cast<uint64_t>(generation) << 8 | WINDOW_HANDLE_LIVE;
    if (Slot* s = Find(key)) {  // registered again: a new window at that address
        s->word.store(word, std::memory_order_release);
        return generation;
    }
    size_t i = Home(key);
    for (size_t n = 0; n < kSlots; ++n, i = Next(i)) {
        uintptr_t k = g_slots[i].key.load(std::memory_order_relaxed);
        if (k != kEmpty && k != kRemoved) continue;
        g_slots[i].word.store(word, std::memory_order_release);
        g_slots[i].key.store(key, std::memory_order_release);
        return generation;
    }
    return 0;
}

void MarkWindowHandleDestroyed(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_handleWriteLock);
    if (Slot* s = Find(Key(hwnd))) {
        uint64_t word = s->word.load(std::memory_order_relaxed);
        s->word.store((word & ~uint64_t{0xFF}) | WINDOW_HANDLE_DESTROYED, std::memory_order_release);
    }
}

void UnregisterWindowHandle(HWND hwnd) {
    {
        std::lock_guard<std::mutex> lock(g_handleWriteLock);
        Slot* s = Find(Key(hwnd));
        if (!s) return;
        s->word.store(0, std::memory_order_release);
        s->key.store(kRemoved, std::memory_order_release);
        ReleaseTombstones(static_cast<size_t>(s - g_slots));
    }
    WaitForWindowUsers();
}

int GetWindowHandleState(HWND hwnd) {
    if (IsNullHandle(hwnd)) return WINDOW_HANDLE_UNKNOWN;
    if (hwnd == __gui_hwnd_desktop) return WINDOW_HANDLE_LIVE;
    return static_cast<int>(WordOf(Key(hwnd)) & 0xFF);
}

uint32_t GetWindowGeneration(HWND hwnd) {
    if (IsNullHandle(hwnd)) return 0;
    return static_cast<uint32_t>(WordOf(Key(hwnd)) >> 8);
}

std::vector<HWND> RegisteredWindowHandles() {
    std::vector<HWND> handles;
    std::lock_guard<std::mutex> lock(g_handleWriteLock);
    for (const Slot& s : g_slots) {
        const uintptr_t key = s.key.load(std::memory_order_relaxed);
        if (key != kEmpty && key != kRemoved) handles.push_back(reinterpret_cast<HWND>(key));
    }
    return handles;
}

BOOL IsLiveWindowHandle(HWND hwnd) { return GetWindowHandleState(hwnd) == WINDOW_HANDLE_LIVE; }

BOOL IsKnownWindowHandle(HWND hwnd) { return GetWindowHandleState(hwnd) != WINDOW_HANDLE_UNKNOWN; }
