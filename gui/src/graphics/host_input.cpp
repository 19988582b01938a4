// The host input records and the named auto-reset events.
//
// Every event lives in one registry under g_eventLock; a waiter sleeps on the
// registry's condition variable, so waiting on either of two events needs no
// more than one lock. A record is never freed while the program runs: the
// host thread may still hold a pointer it loaded just before the engine
// closed the event, and a waiter may still sleep on it. Its last close marks
// it closed and wakes every waiter; opening the name again reuses it. The key
// record is written by the host-window thread and read by the input engine's
// thread under g_keyLock, so a reader never sees a half-written record; the
// queue of key records shares that lock, and the queue of the mouse's input
// (button states and runs of moves) has g_mouseLock. Each entry of either
// queue has its place in the order of all input, so the reader takes the two
// kinds in the order the window had them, and a move in its place among the
// clicks: one made after a release is read after it, at its own place.
#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host_window.h"
#include "process_end.h"

struct HostEvent {
    std::string name;
    int opens = 1;
    bool signalled = false;
    bool closed = false;
};

std::atomic<HostEvent*> g_hostMouseEvent{nullptr};
std::atomic<HostEvent*> g_hostKeyEvent{nullptr};
std::atomic<int32_t> g_hostMouseButtons{0};

namespace {

std::mutex g_eventLock;
std::condition_variable& g_eventChanged = NeverDestroyed<std::condition_variable>();
std::vector<std::unique_ptr<HostEvent>>& g_events = NeverDestroyed<std::vector<std::unique_ptr<HostEvent>>>();

// The order in which the window had its input, across both queues.
std::atomic<uint64_t> g_inputOrder{0};

// The newest entries, oldest first, each with its place in the order of all
// input; a full queue drops its oldest.
template <class T>
class InputQueue {
public:
    void Push(const T& item) {
        if (count_ == items_.size()) {
            head_ = (head_ + 1) % items_.size();
            --count_;
        }
        items_[(head_ + count_) % items_.size()] = {item, g_inputOrder.fetch_add(1)};
        ++count_;
    }
    bool Take(T* item, bool* more, uint64_t* order = nullptr) {
        if (count_ == 0) return false;
        *item = items_[head_].item;
        if (order) *order = items_[head_].order;
        head_ = (head_ + 1) % items_.size();
        --count_;
        if (more) *more = count_ > 0;
        return true;
    }
    // The newest entry while it is the newest input of all (nothing of
    // either queue came after it), else NULL.
    T* NewestOfAll() {
        if (count_ == 0) return nullptr;
        Entry& newest = items_[(head_ + count_ - 1) % items_.size()];
        return newest.order + 1 == g_inputOrder.load() ? &newest.item : nullptr;
    }
    // The order of the oldest entry; false when there is none.
    bool OldestOrder(uint64_t* order) const {
        if (count_ == 0) return false;
        *order = items_[head_].order;
        return true;
    }
    void Clear() { head_ = count_ = 0; }

private:
    struct Entry {
        T item;
        uint64_t order;
    };
    std::array<Entry, 64> items_{};
    size_t head_ = 0;
    size_t count_ = 0;
};

std::mutex g_keyLock;
HostKeyRecord g_hostKeyRecord{};
InputQueue<HostKeyRecord> g_keyQueue;

std::mutex g_mouseLock;
InputQueue<HostMouseInput> g_mouseQueue;

}  // namespace

HostEvent* HostCreateEvent(const char* name) {
    std::lock_guard lock(g_eventLock);
    std::string_view wanted = name ? name : "";
    for (auto& event : g_events) {
        if (event->name != wanted) continue;
        if (event->closed) {  // a closed record of the name (or an unnamed one) is reused
            *event = HostEvent{event->name};
            return event.get();
        }
        if (!wanted.empty()) {
            event->opens++;
            return event.get();
        }
    }
    auto event = std::make_unique<HostEvent>();
    event->name = wanted;
    g_events.push_back(std::move(event));
    return g_events.back().get();
}

void HostCloseEvent(HostEvent* event) {
    if (!event) return;
    {
        std::lock_guard lock(g_eventLock);
        if (event->closed || --event->opens > 0) return;
        event->closed = true;
        event->signalled = false;
    }
    g_eventChanged.notify_all();
}

void HostSignalEvent(HostEvent* event) {
    if (!event) return;
    {
        std::lock_guard lock(g_eventLock);
        if (event->closed) return;
        event->signalled = true;
    }
    g_eventChanged.notify_all();
}

int HostWaitEither(HostEvent* first, HostEvent* second, int timeoutMs) {
    if (!first && !second) return -1;
    std::unique_lock lock(g_eventLock);
    auto closed = [&] { return (first && first->closed) || (second && second->closed); };
    auto ready = [&] {
        return (first && first->signalled) || (second && second->signalled) || closed();
    };
    if (timeoutMs < 0) {
        g_eventChanged.wait(lock, ready);
    } else if (!g_eventChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return -1;
    }
    if (closed()) return -1;
    if (first && first->signalled) {
        first->signalled = false;
        return 0;
    }
    second->signalled = false;
    return 1;
}

HostKeyRecord GetHostKeyRecord() {
    std::lock_guard lock(g_keyLock);
    return g_hostKeyRecord;
}

void SetHostKeyRecord(uint16_t low, uint16_t high, uint32_t modifiers, uint8_t pressed,
                      uint8_t last) {
    std::lock_guard lock(g_keyLock);
    g_hostKeyRecord = {static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16, modifiers,
                       pressed, last};
    g_keyQueue.Push(g_hostKeyRecord);
}

void SetHostButtonRecord(const HostButtonRecord& record) {
    std::lock_guard lock(g_mouseLock);
    g_hostMouseButtons.store(record.state);
    g_mouseQueue.Push({false, record});
}

void SetHostMouseButtons(int32_t state) {
    HostButtonRecord record{state, 0, 0, false, std::chrono::steady_clock::now()};
    record.inside = GetHostPointerPos(&record.x, &record.y);
    SetHostButtonRecord(record);
}

bool TakeHostKeyRecord(HostKeyRecord* record, bool* more) {
    std::lock_guard lock(g_keyLock);
    return g_keyQueue.Take(record, more);
}

bool TakeHostMouseInput(HostMouseInput* input, bool* more) {
    std::lock_guard lock(g_mouseLock);
    return g_mouseQueue.Take(input, more);
}

// A move right after another, with no input between, only moves the run on:
// what the reader acts on is where the pointer ended, in its place among the
// clicks and keys. A place outside the client area keeps the run's last one
// inside.
void NoteHostPointerMoved(int x, int y, bool inside) {
    std::lock_guard lock(g_mouseLock);
    if (HostMouseInput* run = g_mouseQueue.NewestOfAll(); run && run->moved) {
        if (inside) run->record = {run->record.state, x, y, true, run->record.at};
        return;
    }
    g_mouseQueue.Push({true, {g_hostMouseButtons.load(), x, y, inside, std::chrono::steady_clock::now()}});
}

// Only the reader takes from the queues, so an oldest entry seen stays the
// oldest until it takes it.
int HostOlderQueuedInput() {
    uint64_t mouse = 0, key = 0;
    bool haveMouse = false, haveKey = false;
    {
        std::lock_guard lock(g_mouseLock);
        haveMouse = g_mouseQueue.OldestOrder(&mouse);
    }
    {
        std::lock_guard lock(g_keyLock);
        haveKey = g_keyQueue.OldestOrder(&key);
    }
    if (haveMouse && (!haveKey || mouse < key)) return HOST_INPUT_BUTTON;
    return haveKey ? HOST_INPUT_KEY : 0;
}

void ClearHostInputQueues() {
    {
        std::lock_guard lock(g_keyLock);
        g_keyQueue.Clear();
    }
    std::lock_guard lock(g_mouseLock);
    g_mouseQueue.Clear();
}
