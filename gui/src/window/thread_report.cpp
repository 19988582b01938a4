// The report of the GUI threads for a hang (DescribeGuiThreads,
// message_queue.h): for each thread the send it waits on, what its queue
// holds and whether it owes the desktop an input, and its main windows; and
// the input the desktop holds for its turn, with the action an input asked
// for that it still waits for. It is asked while threads are
// stuck, perhaps holding the very locks it reads under, so it only tries a
// lock for a moment and names the one it could not have.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "window/message_queue.h"
#include "window/window_internal.h"
#include "window/window_use_seam.h"

namespace {

// A lock taken within a moment, or not at all.
bool TakeWithin(pthread_mutex_t* mutex) {
    constexpr int kTries = 200;  // about 200 ms
    for (int i = 0; i < kTries; ++i) {
        if (pthread_mutex_trylock(mutex) == 0) return true;
        struct timespec nap{0, 1000 * 1000};
        nanosleep(&nap, nullptr);
    }
    return false;
}

class TriedLock {
public:
    explicit TriedLock(pthread_mutex_t* mutex) : mutex_(TakeWithin(mutex) ? mutex : nullptr) {}
    ~TriedLock() {
        if (mutex_) pthread_mutex_unlock(mutex_);
    }
    TriedLock(const TriedLock&) = delete;
    TriedLock& operator=(const TriedLock&) = delete;
    bool Held() const { return mutex_ != nullptr; }

private:
    pthread_mutex_t* mutex_;
};

struct ThreadRow {
    pid_t tid;
    MessageQueue* queue;
    HWND sendingTo;
    int sendingMessage;
    bool desktop;
};

ThreadRow RowOf(ThreadInfo& info, bool desktop) {
    return ThreadRow{info.tid, info.queue, std::atomic_ref<HWND>(info.sendingTo).load(std::memory_order_relaxed),
                     std::atomic_ref<int32_t>(info.sendingMessage).load(std::memory_order_relaxed), desktop};
}

// The desktop first, then the threads the table lists.
std::vector<ThreadRow> GatherThreads(std::string* text) {
    std::vector<ThreadRow> rows;
    if (ThreadInfo* desktop = g_desktopThreadInfo) rows.push_back(RowOf(*desktop, true));
    if (!g_threadTable) return rows;
    TriedLock lock(&g_threadTable->mutex);
    if (!lock.Held()) {
        *text += "  the thread table's lock is held: only the desktop thread is listed\n";
        return rows;
    }
    for (uint32_t i = 0; i < g_threadTable->bucketCount; ++i)
        for (HashNode* node = g_threadTable->buckets[i]; node; node = node->next)
            if (auto* info = static_cast<ThreadInfo*>(node->value); info && info != g_desktopThreadInfo)
                rows.push_back(RowOf(*info, false));
    return rows;
}

// "'caption' 0x...": many windows have no caption.
std::string Named(HWND w) {
    constexpr size_t kMostShown = 64;
    const char* caption = w->Caption;
    char handle[32];
    std::snprintf(handle, sizeof handle, " %p", static_cast<void*>(w));
    std::string named = "'";
    if (caption) named.append(caption, strnlen(caption, kMostShown));
    named += '\'';
    named += handle;
    return named;
}

// The main windows of each queue, from the top of each z-order list, as
// "'caption' 0x... (shown, disabled)".
std::map<const MessageQueue*, std::string> WindowsByQueue(std::string* text) {
    std::map<const MessageQueue*, std::string> windows;
    TriedLock lock(&g_zorderLock);
    if (!lock.Held()) {
        *text += "  the z-order's lock is held: the threads' windows are not listed\n";
        return windows;
    }
    for (const ZOrderInfo* list : {&g_topmostZOrder, &g_vgaZOrder, &g_cvbsZOrder}) {
        for (const ZOrderNode* node = list->top; node; node = node->next) {
            const HWND w = node->hwnd;
            if (!w || w == HWND_INVALID || w->WinType != WINDOW_TYPE_MAIN) continue;
            std::string& line = windows[MainWindowOf(w)->MsgQueue];
            if (!line.empty()) line += ", ";
            line += Named(w) + ((w->Style & STYLE_VISIBLE) ? " (shown" : " (hidden") +
                    ((w->Style & STYLE_DISABLED) ? ", disabled)" : ")");
        }
    }
    return windows;
}

std::string ThreadName(const std::vector<ThreadRow>& rows, const MessageQueue* queue) {
    for (const ThreadRow& row : rows)
        if (row.queue == queue) return "thread " + std::to_string(row.tid);
    return "a thread not listed";
}

// "message M to 'caption' 0x... (thread T)"; the window is read only while
// live.
std::string SendText(const std::vector<ThreadRow>& rows, const ThreadRow& row) {
    std::string text = "sends message " + std::to_string(row.sendingMessage) + " to ";
    const HWND to = row.sendingTo;
    if (to == __gui_hwnd_desktop) return text + "the desktop";
    if (!IsLiveWindowHandle(to)) return text + "a window gone";
    const HWND main = to->MainWin;
    const bool mainKnown = main && (main->WinType == WINDOW_TYPE_MAIN || main == __gui_hwnd_desktop);
    text += Named(to);
    if (mainKnown && main != to) text += " of " + Named(main);
    return text + " (" + (mainKnown ? ThreadName(rows, MainWindowOf(main)->MsgQueue) : "no thread") + ")";
}

// The length of a queue's list of sent or notified messages.
template <class Node>
int ListLength(const Node* node) {
    int n = 0;
    for (; node; node = node->next) ++n;
    return n;
}

// "owes input, 1 sent, 0 notified, 2 posted, waits on it"; counts the queues
// that owe.
std::string QueueText(MessageQueue* q, int* owing) {
    TriedLock lock(&q->mutex);
    if (!lock.Held()) return "its queue's lock is held";
    const bool owes = std::atomic_ref<bool>(q->inputOwed).load(std::memory_order_acquire);
    if (owes) ++*owing;
    int posted = q->writePos - q->readPos;
    if (posted < 0) posted += q->ringLength;
    posted += q->batchEnd - std::atomic_ref<int32_t>(q->batchNext).load(std::memory_order_acquire);
    return std::string(owes ? "owes the desktop an input" : "owes no input") + "; waiting in its queue: " +
           std::to_string(ListLength(q->syncHead)) + " sent, " + std::to_string(ListLength(q->notifyHead)) +
           " notified, " + std::to_string(posted) + " posted" + (q->quitCount > 0 ? ", a quit" : "") +
           (q->closed ? "; closed" : "") + (q->sleepers > 0 ? "; asleep on it" : "; not asleep on it");
}

std::string InputText(const Message& m) {
    static constexpr const char* kMouse[] = {"left down", "left up",    "left double", "move",     "right down",
                                             "right up",  "right double", "middle down", "middle up"};
    static constexpr const char* kKeys[] = {"key down", "char",    "key up",         "sys key down",    "sys char",
                                            "sys key up", "key sym", "key long press", "key always press"};
    if (m.message >= MSG_FIRSTMOUSEMSG && m.message < MSG_FIRSTMOUSEMSG + static_cast<int>(std::size(kMouse)))
        return std::string(kMouse[m.message - MSG_FIRSTMOUSEMSG]) + " (" +
               std::to_string(LOSWORD(static_cast<uintptr_t>(m.lParam))) + ", " +
               std::to_string(HISWORD(static_cast<uintptr_t>(m.lParam))) + ")";
    if (m.message >= MSG_FIRSTKEYMSG && m.message < MSG_FIRSTKEYMSG + static_cast<int>(std::size(kKeys)))
        return std::string(kKeys[m.message - MSG_FIRSTKEYMSG]) + " " + std::to_string(m.wParam);
    return "message " + std::to_string(m.message);
}

std::string HeldText() {
    const std::vector<Message> held = DesktopHeldInputList();
    std::string text = "  input the desktop holds for its turn: " + std::to_string(held.size());
    for (size_t i = 0; i < held.size(); ++i) text += (i == 0 ? " (" : ", ") + InputText(held[i]);
    // An action an input asked for holds the input as a queue does: a switch
    // never carried out nor refused would hold it with every queue settled.
    const char* action = InputActionOwed(InputAction::OutputSwitch) ? "the output switch a Yes asked for" : "none";
    return text + (held.empty() ? "" : ")") + "; a queue owes it an input: " + (DesktopQueuesOwing() > 0 ? "yes" : "no") +
           "; an action owes it: " + action + "\n";
}

}  // namespace

std::string DescribeGuiThreads() {
    std::string text = "GUI threads:\n" + HeldText();
    if (const int freers = WindowFreersWaiting(); freers > 0) {
        // A reader would wait for them: a free waiting for a stuck reader
        // would hold the report too.
        return text + "  " + std::to_string(freers) +
               " frees of windows wait for their readers: the queues are not read\n";
    }
    WindowUseSection use;
    const std::vector<ThreadRow> rows = GatherThreads(&text);
    const std::map<const MessageQueue*, std::string> windows = WindowsByQueue(&text);
    int owing = 0;
    for (const ThreadRow& row : rows) {
        text += "  thread " + std::to_string(row.tid) + (row.desktop ? " (the desktop): " : ": ");
        text += (row.sendingTo ? SendText(rows, row) : std::string("waits on no send")) + "; ";
        text += row.queue ? QueueText(row.queue, &owing) : std::string("no queue");
        const auto found = windows.find(row.queue);
        text += "; its main windows: " + (found != windows.end() ? found->second : std::string("none")) + "\n";
    }
    return text + "  queues that owe the desktop an input: " + std::to_string(owing) + "\n";
}
