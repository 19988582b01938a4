// Posting, notifying, sending across threads, fetching, dispatching,
// cancelling and quitting on the queues of the GUI threads.
//
// Each queue's mutex guards its fields; no queue mutex is held while another
// is taken, nor while a procedure runs or the owner waits. g_timerLock may be
// held while a queue mutex is taken (the timers set and clear their bits),
// never the reverse: a fired slot's window and id are read under the queue
// mutex alone, which is safe because a slot is freed only after its bit was
// cleared under that mutex. The paint search walks window records and takes
// their invalid-region mutexes, so it runs with no queue mutex held.
//
// Producers on other threads reach a window's record and queue inside a
// WindowUseSection, so neither is freed under them; a closed queue (its
// thread is gone) refuses them with -1. A sender that is a GUI thread waits
// on its own queue and serves the messages sent to it while it waits.
//
// A GUI thread takes every posted message waiting in its ring in one pass
// into the queue's batch and hands them out without the mutex while nothing
// of a higher source (quit, sent, notify) waits, so a stream of posts costs
// its owner one mutex a pass instead of one a message. The batch stays the
// oldest part of the posted source: it counts against the ring's room, and
// cancelling and peeking see it (each entry is claimed once, by swapping its
// receiver).
#include <atomic>
#include <cerrno>
#include <cstdio>

#include "output_state.h"
#include "window/message_queue.h"

namespace {

class QueueLock {
public:
    explicit QueueLock(MessageQueue* queue) : queue_(queue) { pthread_mutex_lock(&queue_->mutex); }
    ~QueueLock() { unlock(); }
    void unlock() {
        if (queue_) pthread_mutex_unlock(&queue_->mutex);
        queue_ = nullptr;
    }
    // Hands the held mutex to the caller (SleepOnMsgQueue gives it back).
    void Release() { queue_ = nullptr; }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

private:
    MessageQueue* queue_;
};

MainWindowRecord* MainRecordOf(HWND hwnd) {
    HWND main = hwnd->MainWin;
    if (!main || (main->WinType != WINDOW_TYPE_MAIN && main->WinType != WINDOW_TYPE_DESKTOP)) {
        return nullptr;
    }
    return static_cast<MainWindowRecord*>(main);
}

bool PassesRange(int n, int first, int last) {
    if (first < 1 && last < 1) return true;
    return first >= 1 && last >= first && n >= first && n <= last;
}

bool RingEmpty(const MessageQueue* q) { return q->readPos == q->writePos; }

int NextIndex(const MessageQueue* q, int i) { return i + 1 == q->ringLength ? 0 : i + 1; }

int RingCount(const MessageQueue* q) {
    const int n = q->writePos - q->readPos;
    return n < 0 ? n + q->ringLength : n;
}

void ClearQueueState(MessageQueue* q, uint32_t bits) {
    std::atomic_ref<uint32_t>(q->state).fetch_and(~bits, std::memory_order_relaxed);
}

// ---- the owner's batch ---------------------------------------------------------

// The receiver of a batch entry that has been handed out (never a record's
// address, nor 0 or HWND_INVALID).
const HWND kTakenEntry = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));

std::atomic_ref<HWND> EntryReceiver(Message& entry) { return std::atomic_ref<HWND>(entry.hwnd); }

int BatchNext(MessageQueue* q) {
    return std::atomic_ref<int32_t>(q->batchNext).load(std::memory_order_acquire);
}

// By the owner alone.
void SetBatchNext(MessageQueue* q, int next) {
    std::atomic_ref<int32_t>(q->batchNext).store(next, std::memory_order_release);
}

// Under the mutex: the index of the oldest batch entry not handed out, or -1.
int BatchHead(MessageQueue* q) {
    for (int i = BatchNext(q); i < q->batchEnd; ++i) {
        if (EntryReceiver(q->batch[i]).load(std::memory_order_acquire) != kTakenEntry) return i;
    }
    return -1;
}

// Posted messages waiting, batch included: what the ring's room is counted
// against. An entry a peek from another thread removed counts until the
// owner passes it.
int PostedWaiting(MessageQueue* q) { return RingCount(q) + q->batchEnd - BatchNext(q); }

bool IsDesktopMove(const Message& m) {
    return m.message == MSG_MOUSEMOVE && m.hwnd == __gui_hwnd_desktop;
}

// By the owner under the mutex, its batch used up: moves the ring into it.
// A desktop mouse move that is the newest stays in the ring, where later
// moves merge into it as before.
void TakeRingIntoBatch(MessageQueue* q) {
    int n = RingCount(q);
    if (!q->batch || n == 0) return;
    const int newest = q->writePos == 0 ? q->ringLength - 1 : q->writePos - 1;
    if (IsDesktopMove(q->ring[newest])) --n;
    for (int i = 0; i < n; ++i) {
        q->batch[i] = q->ring[q->readPos];
        q->readPos = NextIndex(q, q->readPos);
    }
    q->batchEnd = n;
    SetBatchNext(q, 0);
}

bool IsQueueOwner(MessageQueue* q) {
    const ThreadInfo* self = GetCallerThreadInfo();
    return self && self->queue == q;
}

Message HandOut(const Message& entry, HWND receiver) {
    return Message{receiver, entry.message, entry.wParam, entry.lParam, entry.time, nullptr};
}

// The owner's fetch without the mutex: the next batch entry, unless a
// message of a higher source waits (the mutex path serves that first).
bool TakeBatchedMessage(MessageQueue* q, Message* out) {
    constexpr uint32_t kAhead = QS_QUIT | QS_SYNCMSG | QS_NOTIFYMSG;
    if (std::atomic_ref<uint32_t>(q->state).load(std::memory_order_acquire) & kAhead) return false;
    for (int next = q->batchNext; next < q->batchEnd;) {
        Message& entry = q->batch[next];
        const HWND receiver = EntryReceiver(entry).exchange(kTakenEntry, std::memory_order_acq_rel);
        SetBatchNext(q, ++next);
        if (receiver == kTakenEntry) continue;  // a peek removed it
        *out = HandOut(entry, receiver);
        return true;
    }
    return false;
}

bool AnythingPending(MessageQueue* q) {
    return (q->state & (QS_QUIT | QS_PAINT)) || q->syncHead || q->notifyHead || !RingEmpty(q) ||
           BatchHead(q) >= 0 || q->timerMask;
}

// ---- paint search --------------------------------------------------------------

bool HasInvalidRegion(HWND hwnd) {
    InvalidRegionInfo* inv = &hwnd->InvRgn;
    pthread_mutex_lock(&inv->lock);
    const bool invalid = inv->rgn.head != nullptr && !IsPaintDeferred(inv);
    pthread_mutex_unlock(&inv->lock);
    return invalid;
}

HWND SearchChildren(HWND parent) {
    for (HWND child = parent->FirstChild; child;
         child = static_cast<ControlRecord*>(child)->Next) {
        if (HasInvalidRegion(child)) return child;
        if (HWND hit = SearchChildren(child)) return hit;
    }
    return nullptr;
}

HWND SearchWindowAndChildren(HWND hwnd) {
    if (HasInvalidRegion(hwnd)) return hwnd;
    return SearchChildren(hwnd);
}

// The window with its children, then every window it hosts, each with the
// windows that one hosts in turn: a dialog opened by a dialog (or a message
// box over it) is painted however deep it sits.
HWND SearchFrom(HWND start) {
    if (!start) return nullptr;
    if (HWND hit = SearchWindowAndChildren(start)) return hit;
    if (start->WinType != WINDOW_TYPE_MAIN) return nullptr;
    for (HWND hosted = static_cast<MainWindowRecord*>(start)->FirstHosted; hosted;
         hosted = static_cast<MainWindowRecord*>(hosted)->NextHosted) {
        if (HWND hit = SearchFrom(hosted)) return hit;
    }
    return nullptr;
}

// A full-screen window of the fetching thread, else NULL: another thread's
// windows are painted by their own thread alone (an input helper's fetch
// painted the live view beside the interface's thread, both drawing from
// the same pictures).
HWND OwnFullScreenWindow(HWND w, const ThreadInfo* info) {
    if (!w || w->WinType != WINDOW_TYPE_MAIN) return nullptr;
    return static_cast<MainWindowRecord*>(w)->MsgQueue == info->queue ? w : nullptr;
}

// The first window of the thread with an invalid area. A full-screen window
// shown while the second output is current gives way to that output's
// full-screen window.
HWND FindInvalidWindow(const ThreadInfo* info) {
    HWND start = info->firstMainWin;
    if (start && (start->ExStyle & EXSTYLE_FULLSCREEN) && GetCurDispDev() == DISP_DEV_CVBS) {
        start = OwnFullScreenWindow(GetOtherFullScreenWindow(GetVgaDispDevId()), info);
    }
    if (HWND hit = SearchFrom(start)) return hit;
    return SearchFrom(OwnFullScreenWindow(GetOtherFullScreenWindow(GetCurDispDev()), info));
}

// ---- fetching ------------------------------------------------------------------

void Fill(Message* out, HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    *out = Message{hwnd, message, wParam, lParam, 0, nullptr};
}

// The posted source by its owner, under the queue's mutex: the batch's
// oldest entry, the ring moved into the batch once that is used up.
int TakePostedMessage(MessageQueue* q, Message* out, int first, int last, bool remove) {
    int head = BatchHead(q);
    if (head < 0 && remove && !RingEmpty(q)) {
        TakeRingIntoBatch(q);
        head = BatchHead(q);
    }
    if (head >= 0) {
        Message& entry = q->batch[head];
        if (!PassesRange(entry.message, first, last)) return -1;
        // Under the mutex only the owner's own hand-out changes a receiver.
        *out = HandOut(entry, EntryReceiver(entry).load(std::memory_order_acquire));
        if (remove) {
            EntryReceiver(entry).store(kTakenEntry, std::memory_order_release);
            SetBatchNext(q, head + 1);
        }
        return 1;
    }
    if (!RingEmpty(q)) {
        const Message& oldest = q->ring[q->readPos];
        if (!PassesRange(oldest.message, first, last)) return -1;
        *out = oldest;
        out->sync = nullptr;
        if (remove) q->readPos = NextIndex(q, q->readPos);
        return 1;
    }
    ClearQueueState(q, QS_POSTMSG);
    return -1;
}

// The head of a list source (notify) whose state bit is `bit`, under the
// queue's mutex; false when it has none in the range.
bool TakeListedMessage(MessageQueue* q, QMSG** list, uint32_t bit, Message* out, int first, int last, bool remove) {
    if (!(q->state & bit)) return false;
    QMSG* head = *list;
    if (!head) {
        ClearQueueState(q, bit);
        return false;
    }
    if (!PassesRange(head->msg.message, first, last)) return false;
    *out = head->msg;
    out->sync = nullptr;
    if (remove) {
        *list = head->next;
        BlockDataFree(&g_freeQMSGList, head);
    }
    return true;
}

// Quit, sync, notify and posted sources, in that order, under
// the queue's mutex. 1 or 0 when one answered (the fetch's result), -1 when none did.
int TakeQueuedMessage(MessageQueue* q, Message* out, HWND hwnd, int first, int last, bool remove) {
    if (q->state & QS_QUIT) {
        Fill(out, hwnd, MSG_QUIT, 0, 0);
        if (remove && --q->quitCount <= 0) {
            q->quitCount = 0;
            ClearQueueState(q, QS_QUIT);
        }
        return 0;
    }
    if (q->state & QS_SYNCMSG) {
        if (SyncMessage* head = q->syncHead) {
            if (PassesRange(head->msg.message, first, last)) {
                *out = head->msg;
                // Only the fetch that takes the message may answer its
                // sender: a peeked copy carrying the record would let a
                // second answer reach a sender that has returned.
                out->sync = nullptr;
                if (remove) {
                    out->sync = head;
                    q->syncHead = head->next;
                    head->next = nullptr;
                }
                return 1;
            }
        } else {
            ClearQueueState(q, QS_SYNCMSG);
        }
    }
    if (TakeListedMessage(q, &q->notifyHead, QS_NOTIFYMSG, out, first, last, remove)) return 1;
    if (q->state & QS_POSTMSG) return TakePostedMessage(q, out, first, last, remove);
    return -1;
}

// The timer source, under the queue's mutex; true when it answered.
bool TakeTimerMessage(MessageQueue* q, Message* out, HWND hwnd, int first, int last,
                      bool remove) {
    if (!q->timerMask || !PassesRange(MSG_TIMER, first, last)) return false;
    if (hwnd == __gui_hwnd_desktop) {
        Fill(out, hwnd, MSG_TIMER, 0, 0);
        if (remove) q->timerMask = 0;
        return true;
    }
    const int slot = __builtin_ctz(q->timerMask);
    Fill(out, GetTimerWindow(slot), MSG_TIMER, static_cast<WPARAM>(GetTimerId(slot)), 0);
    if (remove) q->timerMask &= ~(1u << slot);
    return true;
}

bool ValidFetchWindow(HWND hwnd) {
    if (hwnd == __gui_hwnd_desktop) return true;
    return GetWindowDataType(hwnd) == WINDOW_DATA_LIVE && hwnd->WinType == WINDOW_TYPE_MAIN;
}

}  // namespace

int InsertPostedMessage(MessageQueue* q, const Message& msg, BOOL wake) {
    const bool carriesInput = CallerCarriesInput();  // looked up before the mutex: it may ask the thread table
    QueueLock lock(q);
    if (q->closed) return -1;
    bool stored = false;
    if (msg.message == MSG_MOUSEMOVE && msg.hwnd == __gui_hwnd_desktop && !RingEmpty(q)) {
        // A burst of moves keeps one entry: only the newest position counts.
        Message& newest = q->ring[q->writePos == 0 ? q->ringLength - 1 : q->writePos - 1];
        if (newest.message == MSG_MOUSEMOVE && newest.hwnd == msg.hwnd &&
            newest.wParam == msg.wParam) {
            newest.lParam = msg.lParam;
            newest.time = msg.time;
            stored = true;
        }
    }
    if (!stored) {
        if (PostedWaiting(q) >= q->ringLength - 1) return -2;
        q->ring[q->writePos] = msg;
        q->ring[q->writePos].sync = nullptr;
        q->writePos = NextIndex(q, q->writePos);
    }
    if (carriesInput) MarkInputOwedLocked(q);
    RaiseQueueState(q, QS_POSTMSG);
    const int wakes = wake ? TakeQueueSleepers(q) : 0;
    lock.unlock();
    PostQueueWakes(q, wakes);
    return 0;
}

int PostMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WindowUseSection use;
    MessageQueue* q = GetWindowMsgQueue(hwnd);
    if (!q) return -1;
    // A window of the calling thread needs no wake: that thread is not
    // waiting, so it has no wait counted in.
    if (message == MSG_PAINT) {
        int wakes = 0;
        {
            QueueLock lock(q);
            if (q->closed) return -1;
            RaiseQueueState(q, QS_PAINT);
            wakes = TakeQueueSleepers(q);
        }
        PostQueueWakes(q, wakes);
        return 0;
    }
    return InsertPostedMessage(q, Message{hwnd, message, wParam, lParam, 0, nullptr}, TRUE);
}

namespace {

// Appends a message to a list source of the queue (notify) and
// raises its bit; the wakes its owner needs (none when `wake` is false),
// or -1 for a closed queue or no memory.
int AppendListed(MessageQueue* q, QMSG** head, QMSG** tail, uint32_t bit, const Message& msg, bool wake) {
    auto* node = static_cast<QMSG*>(BlockDataAlloc(&g_freeQMSGList));
    if (!node) return -1;
    node->msg = msg;
    node->next = nullptr;
    const bool carriesInput = CallerCarriesInput();
    QueueLock lock(q);
    if (q->closed) {
        lock.unlock();
        BlockDataFree(&g_freeQMSGList, node);
        return -1;
    }
    if (*head) {
        (*tail)->next = node;
    } else {
        *head = node;
    }
    *tail = node;
    if (carriesInput) MarkInputOwedLocked(q);
    RaiseQueueState(q, bit);
    return wake ? TakeQueueSleepers(q) : 0;
}

}  // namespace

int SendNotifyMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    WindowUseSection use;
    MessageQueue* q = GetWindowMsgQueue(hwnd);
    if (!q) return -1;
    const int wakes = AppendListed(q, &q->notifyHead, &q->notifyTail, QS_NOTIFYMSG,
                                   Message{hwnd, message, wParam, lParam, 0, nullptr}, true);
    if (wakes < 0) return -1;
    PostQueueWakes(q, wakes);
    return 0;
}

void AnswerSyncMessage(SyncMessage* sync, LRESULT result) {
    MessageQueue* waiter = sync->waiter;
    if (!waiter) {
        sync->result = result;
        sem_post(&sync->semaphore);
        return;
    }
    // The sender may return as soon as it sees the answer, and its thread
    // may then end; the section keeps its queue until the wake is done.
    WindowUseSection use;
    int wakes = 0;
    {
        QueueLock lock(waiter);
        sync->result = result;
        sync->answered = true;
        wakes = TakeQueueSleepers(waiter);
    }
    PostQueueWakes(waiter, wakes);
}

namespace {

// Appends the record to the receiver's sync list; false when the window has
// no queue or its queue is closed.
bool QueueSyncMessage(SyncMessage* sync) {
    WindowUseSection use;
    MessageQueue* q = GetWindowMsgQueue(sync->msg.hwnd);
    if (!q) return false;
    int wakes = 0;
    {
        QueueLock lock(q);
        if (q->closed) return false;
        if (q->syncHead) {
            q->syncTail->next = sync;
        } else {
            q->syncHead = sync;
        }
        q->syncTail = sync;
        RaiseQueueState(q, QS_SYNCMSG);
        wakes = TakeQueueSleepers(q);
    }
    PostQueueWakes(q, wakes);
    return true;
}

void WaitOnSemaphore(sem_t* semaphore) {
    // The record lives in the sender's frame: leaving before the receiver
    // (or a cancellation) has answered would leave it writing into a dead
    // frame, so an interrupted wait waits again.
    bool reported = false;
    while (sem_wait(semaphore) != 0) {
        if (errno != EINTR && !reported) {
            std::fputs("SendSyncMessage: thread is interrupted abnormally!\n", stderr);
            reported = true;
        }
    }
}

// The head of the queue's own sync list, unlinked; NULL when the list is
// empty.
SyncMessage* TakeSentToOwnQueue(MessageQueue* q) {
    SyncMessage* head = q->syncHead;
    if (!head) return nullptr;
    q->syncHead = head->next;
    head->next = nullptr;
    return head;
}

// A GUI thread's wait for its answer: whatever other threads send to it
// meanwhile is dispatched, so a thread it waits on may send back to it.
// Posted and notify messages wait for its own loop.
void ServeSentUntilAnswered(MessageQueue* own, const SyncMessage* sync) {
    for (;;) {
        QueueLock lock(own);
        if (sync->answered) return;
        SyncMessage* incoming = TakeSentToOwnQueue(own);
        if (!incoming) {
            // Counted in as a sleeper under the mutex, so the answer (or a
            // send) made after this look wakes it.
            lock.Release();
            SleepOnMsgQueue(own);
            continue;
        }
        lock.unlock();
        Message msg = incoming->msg;
        msg.sync = incoming;
        DispatchMessage(&msg);
    }
}

// The send a GUI thread waits on, in its record for a report of the
// threads; the one it nests in comes back at its end.
class SendUnderWay {
public:
    SendUnderWay(ThreadInfo* self, HWND hwnd, int message) : self_(self) {
        if (!self_) return;
        savedTo_ = TargetSlot().exchange(hwnd, std::memory_order_relaxed);
        savedMessage_ = MessageSlot().exchange(message, std::memory_order_relaxed);
    }
    ~SendUnderWay() {
        // A message served during the wait may have ended the thread's record.
        if (!self_ || GetCallerThreadInfo() != self_) return;
        TargetSlot().store(savedTo_, std::memory_order_relaxed);
        MessageSlot().store(savedMessage_, std::memory_order_relaxed);
    }
    SendUnderWay(const SendUnderWay&) = delete;
    SendUnderWay& operator=(const SendUnderWay&) = delete;

private:
    std::atomic_ref<HWND> TargetSlot() { return std::atomic_ref<HWND>(self_->sendingTo); }
    std::atomic_ref<int32_t> MessageSlot() { return std::atomic_ref<int32_t>(self_->sendingMessage); }
    ThreadInfo* self_;
    HWND savedTo_ = nullptr;
    int32_t savedMessage_ = 0;
};

LRESULT SendSyncMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    ThreadInfo* self = GetCallerThreadInfo();
    const SendUnderWay underWay(self, hwnd, message);
    SyncMessage sync{};
    sync.msg = Message{hwnd, message, wParam, lParam, 0, nullptr};
    sync.result = -2;
    sync.waiter = self ? self->queue : nullptr;
    sem_init(&sync.semaphore, 0, 0);
    if (!QueueSyncMessage(&sync)) {
        sem_destroy(&sync.semaphore);
        return -1;
    }
    if (sync.waiter) {
        ServeSentUntilAnswered(sync.waiter, &sync);
    } else {
        WaitOnSemaphore(&sync.semaphore);
    }
    sem_destroy(&sync.semaphore);
    return sync.result;
}

}  // namespace

LRESULT SendMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    bool direct = false;
    {
        WindowUseSection use;
        if (GetWindowDataType(hwnd) != WINDOW_DATA_LIVE) return -1;
        MainWindowRecord* main = MainRecordOf(hwnd);
        direct = !main || pthread_equal(main->OwnerThread, pthread_self());
    }
    if (direct) return CallWindowProcDirect(hwnd, message, wParam, lParam);
    return SendSyncMessage(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProcDirect(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (GetWindowDataType(hwnd) != WINDOW_DATA_LIVE || !hwnd->WinProc) return -1;
    return hwnd->WinProc(hwnd, message, wParam, lParam);
}

int PeekMessageEx(Message* msg, HWND hwnd, int first, int last, BOOL wait, int remove) {
    if (!msg || !ValidFetchWindow(hwnd)) return 0;
    ThreadInfo* info = GetCallerThreadInfo();
    if (!info || !info->queue) return 0;
    MessageQueue* q = info->queue;
    const bool removing = remove == PM_REMOVE;
    *msg = Message{};
    const bool anyNumber = first < 1 && last < 1;
    bool watched = false;  // the activity watched once since the last wake
    for (;;) {
        if (removing && anyNumber && TakeBatchedMessage(q, msg)) return 1;
        QueueLock lock(q);
        const int taken = TakeQueuedMessage(q, msg, hwnd, first, last, removing);
        if (taken >= 0) return taken;
        // Nothing sent, notified or posted is left: the thread waits for
        // input, and the input it was given has been handled.
        if (anyNumber && SettleOwedInputLocked(q)) {
            lock.unlock();
            TellDesktopInputSettled();
            continue;
        }
        if ((q->state & QS_PAINT) && PassesRange(MSG_PAINT, first, last)) {
            if (hwnd == __gui_hwnd_desktop) {
                Fill(msg, hwnd, MSG_PAINT, 0, 0);
                if (removing) ClearQueueState(q, QS_PAINT);
                return 1;
            }
            // Cleared before the search, so that an invalidation made while
            // it runs marks the queue again.
            ClearQueueState(q, QS_PAINT);
            lock.unlock();
            if (HWND hit = FindInvalidWindow(info)) {
                QueueLock relock(q);
                RaiseQueueState(q, QS_PAINT);
                Fill(msg, hit, MSG_PAINT, 0, reinterpret_cast<LPARAM>(&hit->InvRgn));
                return 1;
            }
            continue;
        }
        if (TakeTimerMessage(q, msg, hwnd, first, last, removing)) return 1;
        if (!wait) return 0;
        if (!watched) {
            // The next message of a stream is usually a moment away:
            // watching for it costs less than a sleep and a wake.
            watched = true;
            const uint32_t seen = QueueActivity(q);
            lock.unlock();
            AwaitQueueActivity(q, seen);
            continue;
        }
        watched = false;
        lock.Release();
        SleepOnMsgQueue(q);
        // The window may have gone while the thread slept.
        if (!ValidFetchWindow(hwnd)) return 0;
    }
}

int PeekMessage(Message* msg, HWND hwnd, int first, int last, int remove) {
    return PeekMessageEx(msg, hwnd, first, last, FALSE, remove);
}

int GetMessage(Message* msg, HWND hwnd) {
    return PeekMessageEx(msg, hwnd, 0, 0, TRUE, PM_REMOVE);
}

int PeekPostMessage(Message* msg, HWND hwnd, int first, int last, int remove) {
    if (!msg) return 0;
    WindowUseSection use;
    MessageQueue* q = GetWindowMsgQueue(hwnd);
    if (!q) return 0;
    QueueLock lock(q);
    *msg = Message{};
    const auto passes = [first, last](const Message& m) {
        return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
    };
    for (int head; (head = BatchHead(q)) >= 0;) {
        Message& entry = q->batch[head];
        HWND receiver = EntryReceiver(entry).load(std::memory_order_acquire);
        if (!passes(entry)) return 0;
        // The owner may hand the entry out meanwhile (it takes no mutex for
        // that): whoever swaps the receiver first has it.
        if (remove == PM_REMOVE &&
            !EntryReceiver(entry).compare_exchange_strong(receiver, kTakenEntry,
                                                          std::memory_order_acq_rel)) {
            continue;
        }
        *msg = HandOut(entry, receiver);
        if (remove == PM_REMOVE && IsQueueOwner(q)) SetBatchNext(q, head + 1);
        return 1;
    }
    if (RingEmpty(q)) return 0;
    const Message& oldest = q->ring[q->readPos];
    if (!passes(oldest)) return 0;
    *msg = oldest;
    msg->sync = nullptr;
    if (remove == PM_REMOVE) q->readPos = NextIndex(q, q->readPos);
    return 1;
}

int WaitMessage(Message* msg, HWND hwnd) {
    if (!msg) return 0;
    MessageQueue* q = GetWindowMsgQueue(hwnd);
    if (!q) return 0;
    *msg = Message{};
    for (;;) {
        QueueLock lock(q);
        if (AnythingPending(q)) return 1;
        lock.Release();
        SleepOnMsgQueue(q);
    }
}

bool QueueOwnerAsleep(HWND hwnd) {
    WindowUseSection use;
    MessageQueue* q = hwnd ? GetWindowMsgQueue(hwnd) : nullptr;
    if (!q) return false;
    QueueLock lock(q);
    return q->sleepers > 0 && !AnythingPending(q);
}

int HavePendingMessage(HWND hwnd) {
    WindowUseSection use;
    MessageQueue* q = nullptr;
    if (hwnd) {
        q = GetWindowMsgQueue(hwnd);
    } else if (ThreadInfo* info = GetCallerThreadInfo()) {
        q = info->queue;
    }
    if (!q) return 0;
    QueueLock lock(q);
    return AnythingPending(q) ? 1 : 0;
}

std::atomic<uint64_t> g_messagesHandled{0};

LRESULT DispatchMessage(const Message* msg) {
    if (!msg) return -1;
    g_messagesHandled.fetch_add(1, std::memory_order_relaxed);
    SyncMessage* sync = msg->sync;
    LRESULT result = -1;
    if (msg->hwnd == HWND_INVALID) {
        result = -2;
    } else if (GetWindowDataType(msg->hwnd) == WINDOW_DATA_LIVE && msg->hwnd->WinProc) {
        result = msg->hwnd->WinProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        if (!sync) return result;
    }
    // A sender waits on every message it sent: answer it whatever became
    // of the receiver (a cancelled message reads -2, a receiver without a
    // procedure -1).
    if (sync) AnswerSyncMessage(sync, result);
    return msg->hwnd == HWND_INVALID ? -1 : result;
}

namespace {

bool BelongsTo(HWND target, HWND hwnd) {
    if (target == hwnd) return true;
    return target && target != HWND_INVALID && GetWindowDataType(target) != 0 &&
           target->MainWin == hwnd;
}

int CancelNotifyAndRing(MessageQueue* q, HWND hwnd) {
    int count = 0;
    for (QMSG* node = q->notifyHead; node; node = node->next) {
        if (BelongsTo(node->msg.hwnd, hwnd)) {
            node->msg.hwnd = HWND_INVALID;
            ++count;
        }
    }
    for (int i = BatchNext(q); i < q->batchEnd; ++i) {
        // Lost to the owner's hand-out when it swaps the receiver first.
        HWND receiver = EntryReceiver(q->batch[i]).load(std::memory_order_acquire);
        if (receiver != kTakenEntry && BelongsTo(receiver, hwnd) &&
            EntryReceiver(q->batch[i]).compare_exchange_strong(receiver, HWND_INVALID,
                                                               std::memory_order_acq_rel)) {
            ++count;
        }
    }
    for (int i = q->readPos; i != q->writePos; i = NextIndex(q, i)) {
        if (BelongsTo(q->ring[i].hwnd, hwnd)) {
            q->ring[i].hwnd = HWND_INVALID;
            ++count;
        }
    }
    return count;
}

// Unlinks the window's sync messages into a list of their own: their
// senders are answered once the queue's mutex is given back.
int CancelSync(MessageQueue* q, HWND hwnd, SyncMessage** cancelled) {
    int count = 0;
    SyncMessage* prev = nullptr;
    for (SyncMessage* sync = q->syncHead; sync;) {
        SyncMessage* next = sync->next;
        if (BelongsTo(sync->msg.hwnd, hwnd)) {
            if (prev) {
                prev->next = next;
            } else {
                q->syncHead = next;
            }
            if (q->syncTail == sync) q->syncTail = prev;
            sync->msg.hwnd = HWND_INVALID;
            sync->next = *cancelled;
            *cancelled = sync;
            ++count;
        } else {
            prev = sync;
        }
        sync = next;
    }
    return count;
}

void CancelTimers(MessageQueue* q, HWND hwnd) {
    for (uint32_t mask = q->timerMask; mask; mask &= mask - 1) {
        const int slot = __builtin_ctz(mask);
        if (BelongsTo(GetTimerWindow(slot), hwnd)) q->timerMask &= ~(1u << slot);
    }
}

}  // namespace

int ThrowAwayMessages(HWND hwnd) {
    WindowUseSection use;
    MessageQueue* q = GetOwnerMsgQueue(hwnd);
    if (!q) return -1;
    SyncMessage* cancelled = nullptr;
    int count = 0;
    {
        QueueLock lock(q);
        count = CancelNotifyAndRing(q, hwnd);
        count += CancelSync(q, hwnd, &cancelled);
        if (hwnd != __gui_hwnd_desktop) CancelTimers(q, hwnd);
    }
    while (cancelled) {
        SyncMessage* next = cancelled->next;  // the record is the sender's once answered
        AnswerSyncMessage(cancelled, -2);
        cancelled = next;
    }
    return count;
}

int PostQuitMessage(HWND hwnd) {
    WindowUseSection use;
    MessageQueue* q = GetOwnerMsgQueue(hwnd);
    if (!q) return -1;
    int wakes = 0;
    {
        QueueLock lock(q);
        if (q->closed) return -1;
        ++q->quitCount;
        RaiseQueueState(q, QS_QUIT);
        wakes = TakeQueueSleepers(q);
    }
    PostQueueWakes(q, wakes);
    return 0;
}

LRESULT BroadcastMessage(int message, WPARAM wParam, LPARAM lParam) {
    LPARAM words[3] = {static_cast<LPARAM>(message), static_cast<LPARAM>(wParam), lParam};
    return SendMessage(__gui_hwnd_desktop, MSG_DT_BROADCAST, 0, reinterpret_cast<LPARAM>(words));
}

pthread_t GetMainWinThread(HWND hwnd) {
    WindowUseSection use;
    const bool mainOrDesktop =
        hwnd == __gui_hwnd_desktop ||
        (GetWindowDataType(hwnd) == WINDOW_DATA_LIVE && hwnd->WinType == WINDOW_TYPE_MAIN);
    if (!mainOrDesktop) return pthread_t{};
    return static_cast<MainWindowRecord*>(hwnd)->OwnerThread;
}
