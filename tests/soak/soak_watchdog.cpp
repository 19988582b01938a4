// The soak's watchdog and its journal of the last events. The interface is
// alive while frames reach the host window or messages are handled (the
// desktop's timer beat alone handles ten a second); a run in which neither
// happens for the hang time stands still: a deadlock between the threads,
// or the desktop or the drawing stuck.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "graphics/host_window.h"
#include "soak.h"
#include "window/message_queue.h"

namespace {

// A start (fonts, layout, bitmaps) or a stop (every thread joined) may take
// longer than a frame does, most of all under the sanitizers on a busy
// machine; longer than this, it hangs too.
constexpr int kChangeSeconds = 60;

uint64_t SignOfLife() {
    return g_hostFramesShown.load(std::memory_order_relaxed) +
           g_messagesHandled.load(std::memory_order_relaxed);
}

}  // namespace

void SoakJournal::Add(uint64_t index, std::string text) {
    std::lock_guard lock(lock_);
    if (ring_.size() == kKept) ring_.erase(ring_.begin());
    ring_.push_back(std::to_string(index) + ": " + std::move(text));
    count_.store(index);
}

std::vector<std::string> SoakJournal::Last() const {
    std::lock_guard lock(lock_);
    return ring_;
}

SoakWatchdog::SoakWatchdog(const SoakOptions& options, const SoakJournal& journal)
    : options_(options), journal_(journal), thread_([this] { Run(); }) {}

SoakWatchdog::~SoakWatchdog() {
    stop_.store(true);
    thread_.join();
}

void SoakWatchdog::Run() {
    using Clock = std::chrono::steady_clock;
    uint64_t seen = SignOfLife();
    Clock::time_point lastChange = Clock::now();
    while (!stop_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const uint64_t now = SignOfLife();
        if (now != seen) {
            seen = now;
            lastChange = Clock::now();
            continue;
        }
        const int limit = changing_.load() ? kChangeSeconds : options_.hangSeconds;
        if (Clock::now() - lastChange >= std::chrono::seconds(limit)) Fail(limit);
    }
}

void SoakWatchdog::Fail(int seconds) const {
    std::fprintf(stderr,
                 "soak: HANG: no frame shown and no message handled for %d s, after event %llu "
                 "of %llu (seed %llu). The last events:\n",
                 seconds, static_cast<unsigned long long>(journal_.Count()),
                 static_cast<unsigned long long>(options_.events),
                 static_cast<unsigned long long>(options_.seed));
    for (const std::string& line : journal_.Last()) std::fprintf(stderr, "  %s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}
