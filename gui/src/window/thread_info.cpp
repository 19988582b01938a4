// GUI threads: the queue record of each thread, the thread records and the
// table that finds them, and the heap of notify nodes shared by the queues
// and the refresh queue.
//
// g_threadTable's own mutex guards the table; each queue's fields are
// guarded by the queue's mutex. The desktop thread's record lives outside
// the table and is found first.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <atomic>
#include <cstdlib>

#include "window/message_queue.h"

BlockDataHeap g_freeQMSGList;
HashTable* g_threadTable = nullptr;
ThreadInfo* g_desktopThreadInfo = nullptr;
MessageQueue* g_desktopQueue = nullptr;

namespace {

inline constexpr uint32_t QMSG_BLOCK_NODES = 8;
inline constexpr uint32_t THREAD_TABLE_BUCKETS = 64;

HashNode* g_threadBuckets[THREAD_TABLE_BUCKETS];

// A hint to the processor inside a polling loop.
inline void SpinPause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Every fetch looks up the calling thread's record. A thread keeps the
// answer it last got together with the table's generation, which moves
// whenever a record comes or goes, and asks the table again only then.
std::atomic<uint32_t> g_threadInfoGeneration{0};
struct CallerRecordCache {
    ThreadInfo* info;
    uint32_t generation;
    bool valid;
};
thread_local CallerRecordCache t_callerRecord{};

static_assert(sizeof(pthread_t) == sizeof(uintptr_t), "thread ids are used whole as keys");

uintptr_t ThreadKey(pthread_t thread) { return static_cast<uintptr_t>(thread); }

// Thread ids are the addresses of the threads' control blocks, which share
// their low bits; fold the stack-sized strides down so threads spread over
// the buckets.
uint32_t ThreadKeyHash(uintptr_t key) {
    return static_cast<uint32_t>(key ^ (key >> 12) ^ (key >> 23) ^ (key >> 32));
}

}  // namespace

BOOL InitFreeQMSGList() {
    InitBlockDataHeap(&g_freeQMSGList, sizeof(QMSG), QMSG_BLOCK_NODES);
    return TRUE;
}

void DestroyFreeQMSGList() { DestroyBlockDataHeap(&g_freeQMSGList); }

BOOL InitThreadTable() {
    InvalidateThreadInfoCache();
    g_threadTable = HashTableCreate(g_threadBuckets, THREAD_TABLE_BUCKETS, TRUE, ThreadKeyHash,
                                    nullptr);
    return g_threadTable != nullptr;
}

namespace {

// The notify messages that wait in a queue go back to their heap, under the
// queue's mutex: its thread may still be reading it.
void ReleaseWaitingNotifications(MessageQueue* queue) {
    pthread_mutex_lock(&queue->mutex);
    QMSG* node = queue->notifyHead;
    queue->notifyHead = queue->notifyTail = nullptr;
    pthread_mutex_unlock(&queue->mutex);
    while (node) {
        QMSG* next = node->next;
        BlockDataFree(&g_freeQMSGList, node);
        node = next;
    }
}

}  // namespace

std::vector<MessageQueue*> ListedThreadQueues() {
    std::vector<MessageQueue*> queues;
    if (!g_threadTable) return queues;
    pthread_mutex_lock(&g_threadTable->mutex);
    for (uint32_t i = 0; i < g_threadTable->bucketCount; ++i)
        for (HashNode* node = g_threadTable->buckets[i]; node; node = node->next)
            if (auto* info = static_cast<ThreadInfo*>(node->value); info && info->queue) queues.push_back(info->queue);
    pthread_mutex_unlock(&g_threadTable->mutex);
    return queues;
}

void TerminateThreadTable() {
    InvalidateThreadInfoCache();
    // A thread whose first main window was never cleaned up (a full-screen
    // window that its owner did not end) is still listed, and notify messages sent
    // to it may wait unread: they would outlive the heap they came from.
    // The record and its queue stay, as its window still names them.
    for (MessageQueue* queue : ListedThreadQueues()) ReleaseWaitingNotifications(queue);
    HashTableDestroy(g_threadTable);
    g_threadTable = nullptr;
}

int InitMsgQueue(MessageQueue* queue, int length) {
    *queue = MessageQueue{};
    if (length < 1) length = DEF_MSGQUEUE_LEN;
    // Held for a few instructions by the owner and its producers on other
    // processors: a contended lock is polled for a moment before its taker
    // sleeps in the kernel.
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_ADAPTIVE_NP);
    pthread_mutex_init(&queue->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    sem_init(&queue->semaphore, 0, 0);
    queue->ring = static_cast<Message*>(std::calloc(static_cast<size_t>(length), sizeof(Message)));
    queue->batch = static_cast<Message*>(std::calloc(static_cast<size_t>(length), sizeof(Message)));
    if (!queue->ring || !queue->batch) {
        std::free(queue->ring);
        std::free(queue->batch);
        queue->ring = queue->batch = nullptr;
        pthread_mutex_destroy(&queue->mutex);
        sem_destroy(&queue->semaphore);
        return 0;
    }
    queue->ringLength = length;
    return 1;
}

namespace {

// Takes what waits in the queue out of it (under its mutex); the nodes go
// back to their heap and the senders are answered after the mutex is given
// back, since answering takes the sender's queue mutex.
struct TakenMessages {
    QMSG* notify = nullptr;
    SyncMessage* sync = nullptr;
    bool inputSettled = false;  // the queue owed the desktop the last input

    void Release(LRESULT syncResult) {
        // A queue that goes owes the desktop nothing more.
        if (inputSettled) TellDesktopInputSettled();
        inputSettled = false;
        for (QMSG* node = notify; node;) {
            QMSG* next = node->next;
            BlockDataFree(&g_freeQMSGList, node);
            node = next;
        }
        for (SyncMessage* waiting = sync; waiting;) {
            SyncMessage* next = waiting->next;  // read before the answer hands it back
            AnswerSyncMessage(waiting, syncResult);
            waiting = next;
        }
        notify = nullptr;
        sync = nullptr;
    }
};

TakenMessages TakeEverything(MessageQueue* queue) {
    TakenMessages taken{queue->notifyHead, queue->syncHead, SettleOwedInputLocked(queue)};
    queue->notifyHead = queue->notifyTail = nullptr;
    queue->syncHead = queue->syncTail = nullptr;
    queue->readPos = queue->writePos;
    queue->batchEnd = 0;
    std::atomic_ref<int32_t>(queue->batchNext).store(0, std::memory_order_release);
    std::atomic_ref<uint32_t>(queue->state).store(0, std::memory_order_release);
    queue->timerMask = 0;
    queue->quitCount = 0;
    return taken;
}

void FreeQueue(MessageQueue* queue) {
    // A producer that found the queue through a record before it went may
    // still be inside it.
    WaitForWindowUsers();
    DestroyMsgQueue(queue);
    std::free(queue);
}

}  // namespace

void DestroyMsgQueue(MessageQueue* queue) {
    pthread_mutex_lock(&queue->mutex);
    TakenMessages taken = TakeEverything(queue);
    pthread_mutex_unlock(&queue->mutex);
    // A sender still waiting would wait for ever: answer it as cancelled.
    taken.Release(-2);
    pthread_mutex_destroy(&queue->mutex);
    sem_destroy(&queue->semaphore);
    std::free(queue->ring);
    std::free(queue->batch);
    queue->ring = nullptr;
    queue->batch = nullptr;
}

ThreadInfo* NewThreadInfo() {
    if (!g_threadTable) return nullptr;
    auto* info = static_cast<ThreadInfo*>(std::calloc(1, sizeof(ThreadInfo)));
    auto* queue = static_cast<MessageQueue*>(std::calloc(1, sizeof(MessageQueue)));
    if (!info || !queue || !InitMsgQueue(queue, 0)) {
        std::free(queue);
        std::free(info);
        return nullptr;
    }
    info->queue = queue;
    info->thread = pthread_self();
    info->tid = gettid();
    g_threadInfoGeneration.fetch_add(1, std::memory_order_acq_rel);
    if (HashTableInsert(g_threadTable, ThreadKey(info->thread), info) != 0) {
        DestroyMsgQueue(queue);
        std::free(queue);
        std::free(info);
        return nullptr;
    }
    return info;
}

void FreeThreadInfo(ThreadInfo* info) {
    if (!info) return;
    g_threadInfoGeneration.fetch_add(1, std::memory_order_acq_rel);
    if (g_threadTable && HashTableLookup(g_threadTable, ThreadKey(info->thread)) == info) {
        HashTableRemove(g_threadTable, ThreadKey(info->thread));
    }
    if (MessageQueue* queue = info->queue) {
        pthread_mutex_lock(&queue->mutex);
        queue->closed = true;
        TakenMessages taken = TakeEverything(queue);
        const bool unused = queue->windowRefs <= 0;
        queue->orphaned = !unused;
        pthread_mutex_unlock(&queue->mutex);
        taken.Release(-2);
        if (unused) FreeQueue(queue);
    }
    std::free(info);
}

void RetainMsgQueue(MessageQueue* queue) {
    if (!queue) return;
    pthread_mutex_lock(&queue->mutex);
    ++queue->windowRefs;
    pthread_mutex_unlock(&queue->mutex);
}

void ReleaseMsgQueue(MessageQueue* queue) {
    if (!queue) return;
    pthread_mutex_lock(&queue->mutex);
    const bool last = --queue->windowRefs <= 0 && queue->orphaned;
    pthread_mutex_unlock(&queue->mutex);
    if (last) FreeQueue(queue);
}

ThreadInfo* GetThreadInfo(pthread_t thread) {
    ThreadInfo* desktop = g_desktopThreadInfo;
    if (desktop && pthread_equal(desktop->thread, thread)) return desktop;
    if (!g_threadTable) return nullptr;
    return static_cast<ThreadInfo*>(HashTableLookup(g_threadTable, ThreadKey(thread)));
}

namespace {

MainWindowRecord* MainRecordOf(HWND hwnd) {
    HWND main = hwnd->MainWin;
    if (!main || (main->WinType != WINDOW_TYPE_MAIN && main->WinType != WINDOW_TYPE_DESKTOP)) {
        return nullptr;
    }
    return static_cast<MainWindowRecord*>(main);
}

}  // namespace

ThreadInfo* GetCallerThreadInfo() {
    const uint32_t generation = g_threadInfoGeneration.load(std::memory_order_acquire);
    CallerRecordCache& cache = t_callerRecord;
    if (cache.valid && cache.generation == generation) return cache.info;
    cache.info = GetThreadInfo(pthread_self());
    cache.generation = generation;
    cache.valid = true;
    return cache.info;
}

void InvalidateThreadInfoCache() { g_threadInfoGeneration.fetch_add(1, std::memory_order_acq_rel); }

MessageQueue* GetWindowMsgQueue(HWND hwnd) {
    if (GetWindowDataType(hwnd) != WINDOW_DATA_LIVE) return nullptr;
    MainWindowRecord* main = MainRecordOf(hwnd);
    return main ? main->MsgQueue : nullptr;
}

MessageQueue* GetOwnerMsgQueue(HWND hwnd) {
    if (GetWindowDataType(hwnd) == 0) return nullptr;
    MainWindowRecord* main = MainRecordOf(hwnd);
    return main ? main->MsgQueue : nullptr;
}

void RaiseQueueState(MessageQueue* queue, uint32_t bits) {
    std::atomic_ref<uint32_t> state(queue->state);
    // A stream of posts finds its bit set: leave the word (and the owner's
    // copy of its line) alone.
    if ((state.load(std::memory_order_relaxed) & bits) != bits)
        state.fetch_or(bits, std::memory_order_release);
}

int TakeQueueSleepers(MessageQueue* queue) {
    std::atomic_ref<uint32_t>(queue->activity).fetch_add(1, std::memory_order_release);
    const int wakes = queue->sleepers;
    queue->sleepers = 0;
    return wakes;
}

uint32_t QueueActivity(MessageQueue* queue) {
    return std::atomic_ref<uint32_t>(queue->activity).load(std::memory_order_acquire);
}

bool AwaitQueueActivity(MessageQueue* queue, uint32_t seen) {
    // The next message of a stream is usually a moment away: watching for it
    // costs less than a sleep and the wake its poster would pay. A poster
    // that shares this processor only gets to post while the watch gives
    // the processor up, so the watch polls briefly and then yields a few
    // times before the owner sleeps.
    constexpr int kPolls = 256;
    constexpr int kYields = 4;
    for (int i = 0; i < kPolls; ++i) {
        if (QueueActivity(queue) != seen) return true;
        SpinPause();
    }
    for (int i = 0; i < kYields; ++i) {
        sched_yield();
        if (QueueActivity(queue) != seen) return true;
    }
    return false;
}

void PostQueueWakes(MessageQueue* queue, int wakes) {
    for (; wakes > 0; --wakes) sem_post(&queue->semaphore);
}

void WakeMsgQueue(MessageQueue* queue) {
    pthread_mutex_lock(&queue->mutex);
    const int wakes = TakeQueueSleepers(queue);
    pthread_mutex_unlock(&queue->mutex);
    PostQueueWakes(queue, wakes);
}

void SleepOnMsgQueue(MessageQueue* queue) {
    ++queue->sleepers;
    pthread_mutex_unlock(&queue->mutex);
    // A wait cut short by a signal comes back to look again: the count it
    // left makes at most one wake that finds nothing.
    sem_wait(&queue->semaphore);
}
