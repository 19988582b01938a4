// The host input records and the named auto-reset events.
//
// Every event lives in one registry under g_eventLock; a waiter sleeps on the
// registry's condition variable, so waiting on either of two events needs no
// more than one lock. The key record is written by the host-window thread and
// read by the input engine's thread under g_keyLock, so a reader never sees a
// half-written record.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host_window.h"

struct HostEvent {
    std::string name;
    int opens = 1;
    bool signalled = false;
};

std::atomic<HostEvent*> g_hostMouseEvent{nullptr};
std::atomic<HostEvent*> g_hostKeyEvent{nullptr};
std::atomic<int32_t> g_hostMouseButtons{0};

namespace {

std::mutex g_eventLock;
std::condition_variable g_eventChanged;
std::vector<std::unique_ptr<HostEvent>> g_events;

std::mutex g_keyLock;
HostKeyRecord g_hostKeyRecord{};

}  // namespace

HostEvent* HostCreateEvent(const char* name) {
    std::lock_guard lock(g_eventLock);
    std::string_view wanted = name ? name : "";
    for (auto& event : g_events) {
        if (!wanted.empty() && event->name == wanted) {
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
    std::lock_guard lock(g_eventLock);
    if (--event->opens > 0) return;
    std::erase_if(g_events, [event](const auto& e) { return e.get() == event; });
}

void HostSignalEvent(HostEvent* event) {
    if (!event) return;
    {
        std::lock_guard lock(g_eventLock);
        event->signalled = true;
    }
    g_eventChanged.notify_all();
}

int HostWaitEither(HostEvent* first, HostEvent* second, int timeoutMs) {
    if (!first && !second) return -1;
    std::unique_lock lock(g_eventLock);
    auto ready = [&] { return (first && first->signalled) || (second && second->signalled); };
    if (timeoutMs < 0) {
        g_eventChanged.wait(lock, ready);
    } else if (!g_eventChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
        return -1;
    }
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
}
