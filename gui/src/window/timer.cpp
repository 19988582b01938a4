// The window system's clock and its window timers: the timer thread ticks
// every 10 ms, runs the refresh step every 6th tick and gives the desktop a
// beat every 10th; the desktop advances the 32 timer slots by its beats and
// marks fired slots in their owners' queues.
//
// g_timerLock guards g_timerSlots and the slot records. It may be held while
// a queue's mutex is taken to set or clear a fired bit, never the reverse.
// A slot is freed only after its bit was cleared under the queue's mutex, so
// a queue's owner reads a fired slot under its queue mutex alone.
// g_tickCount is written by the timer thread (or a test driving the ticks).
#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>

#include "process_end.h"
#include "window/message_queue.h"

std::atomic<uint32_t> g_tickCount{0};
TimerSlot* g_timerSlots[MAX_TIMERS];
pthread_mutex_t g_timerLock = PTHREAD_MUTEX_INITIALIZER;

namespace {

// Slot records come from a fixed store: setting a timer never allocates and
// never fails for lack of memory.
TimerSlot g_timerSlotStore[MAX_TIMERS];

std::thread& g_timerThread = NeverDestroyed<std::thread>();
std::atomic<bool> g_timerStop{false};
// The stop wakes the thread from its wait between two ticks instead of
// letting it sleep the tick out.
std::mutex g_timerWaitLock;
std::condition_variable& g_timerStopped = NeverDestroyed<std::condition_variable>();

// Waits one tick; true when the stop came meanwhile.
bool WaitOneTick() {
    std::unique_lock lock(g_timerWaitLock);
    return g_timerStopped.wait_for(lock, std::chrono::milliseconds(10),
                                   [] { return g_timerStop.load(std::memory_order_acquire); });
}

class TimerLock {
public:
    TimerLock() { pthread_mutex_lock(&g_timerLock); }
    ~TimerLock() { pthread_mutex_unlock(&g_timerLock); }
    TimerLock(const TimerLock&) = delete;
    TimerLock& operator=(const TimerLock&) = delete;
};

// The main window of a timer's window, NULL when it has none (dead records
// and the desktop included). The desktop thread asks for windows of every
// thread, which may be freeing them.
HWND TimerMainWindow(HWND hwnd) {
    if (hwnd == __gui_hwnd_desktop) return nullptr;
    WindowUseSection use;
    HWND main = GetMainWindowHandle(hwnd);
    return main == HWND_INVALID ? nullptr : main;
}

// Sets or clears a slot's fired bit in the queue of its window's thread;
// called with g_timerLock held.
void MarkFired(int slot, HWND hwnd, bool fired) {
    WindowUseSection use;  // the timer thread reaches every thread's queue
    MessageQueue* q = GetOwnerMsgQueue(hwnd);
    if (!q) return;
    pthread_mutex_lock(&q->mutex);
    int wakes = 0;
    if (fired) {
        q->timerMask |= 1u << slot;
        wakes = TakeQueueSleepers(q);
    } else {
        q->timerMask &= ~(1u << slot);
    }
    pthread_mutex_unlock(&q->mutex);
    PostQueueWakes(q, wakes);
}

int FindSlot(HWND hwnd, int id) {
    for (int i = 0; i < MAX_TIMERS; ++i) {
        if (g_timerSlots[i] && g_timerSlots[i]->hwnd == hwnd && g_timerSlots[i]->id == id) return i;
    }
    return -1;
}

void FreeSlot(int slot) {
    MarkFired(slot, g_timerSlots[slot]->hwnd, false);
    *g_timerSlots[slot] = TimerSlot{};
    g_timerSlots[slot] = nullptr;
}

void DesktopBeat() {
    MessageQueue* q = g_desktopQueue;
    if (!q) return;
    pthread_mutex_lock(&q->mutex);
    q->timerMask = 1;
    const int wakes = TakeQueueSleepers(q);
    pthread_mutex_unlock(&q->mutex);
    PostQueueWakes(q, wakes);
}

void TimerThread(sem_t* started) {
    g_tickCount.store(0);
    sem_post(started);
    while (!g_timerStop.load(std::memory_order_acquire)) {
        if (WaitOneTick()) break;
        TimerTick();
    }
}

}  // namespace

void TimerTick() {
    // One step on from whatever the clock reads when it is taken: a clock
    // moved on meanwhile by another thread (a test keeping two clicks
    // apart) keeps its move, which a read and a later write would undo.
    uint32_t now = g_tickCount.load(std::memory_order_relaxed);
    uint32_t tick = 0;
    do {
        tick = now >= MAX_TICK_COUNT ? 0 : now + 1;
    } while (!g_tickCount.compare_exchange_weak(now, tick, std::memory_order_relaxed));
    if (tick % 6 == 0) HandleRefreshMsgs();
    if (tick % 10 == 0) DesktopBeat();
}

int StartTimerThread() {
    if (g_timerThread.joinable()) return 1;
    sem_t started;
    sem_init(&started, 0, 0);
    g_timerStop.store(false);
    try {
        g_timerThread = std::thread(TimerThread, &started);
    } catch (const std::system_error&) {
        // No thread: nobody will post the start signal, so do not wait.
        std::fputs("TIMER: Init Timer failure, exit!\n", stderr);
        sem_destroy(&started);
        return 0;
    }
    while (sem_wait(&started) != 0) {
    }
    sem_destroy(&started);
    return 1;
}

void StopTimerThread() {
    // A flag and a join: the thread ends between two ticks, never inside a
    // lock or halfway through marking a queue.
    if (g_timerThread.joinable()) {
        {
            std::lock_guard lock(g_timerWaitLock);
            g_timerStop.store(true, std::memory_order_release);
        }
        g_timerStopped.notify_all();
        g_timerThread.join();
    }
}

void TerminateTimer() {
    StopTimerThread();
    TimerLock lock;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        if (g_timerSlots[i]) FreeSlot(i);
    }
}

int SetTimer(HWND hwnd, int id, unsigned int period) {
    if (!TimerMainWindow(hwnd)) return 0;
    TimerLock lock;
    if (FindSlot(hwnd, id) >= 0) return 0;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        if (!g_timerSlots[i]) {
            g_timerSlotStore[i] = TimerSlot{hwnd, id, period, 0};
            g_timerSlots[i] = &g_timerSlotStore[i];
            return 1;
        }
    }
    return 0;
}

int KillTimer(HWND hwnd, int id) {
    // A destroyed main window still gets its timers killed, so that no slot
    // outlives the record it names.
    if (GetWindowDataType(hwnd) == 0 || hwnd == __gui_hwnd_desktop) return 0;
    TimerLock lock;
    int removed = 0;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        TimerSlot* slot = g_timerSlots[i];
        if (slot && slot->hwnd == hwnd && (id < 1 || slot->id == id)) {
            FreeSlot(i);
            removed = 1;
        }
    }
    return removed;
}

int ResetTimer(HWND hwnd, int id, unsigned int period) {
    TimerLock lock;
    const int i = FindSlot(hwnd, id);
    if (i < 0) return 0;
    g_timerSlots[i]->period = period;
    g_timerSlots[i]->count = 0;
    MarkFired(i, hwnd, false);
    return 1;
}

int IsTimerInstalled(HWND hwnd, int id) {
    TimerLock lock;
    return FindSlot(hwnd, id) >= 0 ? 1 : 0;
}

int HaveFreeTimer() {
    TimerLock lock;
    for (TimerSlot* slot : g_timerSlots) {
        if (!slot) return 1;
    }
    return 0;
}

uint32_t GetTickCount() { return g_tickCount.load(std::memory_order_relaxed); }

HWND GetTimerWindow(int slot) {
    if (slot < 0 || slot >= MAX_TIMERS || !g_timerSlots[slot]) return nullptr;
    return g_timerSlots[slot]->hwnd;
}

int GetTimerId(int slot) {
    if (slot < 0 || slot >= MAX_TIMERS || !g_timerSlots[slot]) return 0;
    return g_timerSlots[slot]->id;
}

void DispatchTimers(uint32_t units) {
    TimerLock lock;
    for (int i = 0; i < MAX_TIMERS; ++i) {
        TimerSlot* slot = g_timerSlots[i];
        if (!slot) continue;
        slot->count += units;
        if (slot->count < slot->period) continue;
        if (!TimerMainWindow(slot->hwnd)) continue;  // keeps counting
        MarkFired(i, slot->hwnd, true);
        slot->count -= slot->period;
    }
}
