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
        const int limit = changing_.load() ? kSoakChangeSeconds : options_.hangSeconds;
        if (Clock::now() - lastChange >= std::chrono::seconds(limit)) Fail(limit);
    }
}

void SoakWatchdog::Fail(int seconds) const {
    SoakAbort("HANG: no frame shown and no message handled for " + std::to_string(seconds) + " s", options_,
              journal_);
}

void SoakReport(const std::string& what, const SoakOptions& options, const SoakJournal& journal) {
    std::fputs(SoakReportText(what, options, journal.Count(), journal.Last()).c_str(), stderr);
    std::fflush(stderr);
}

void SoakAbort(const std::string& what, const SoakOptions& options, const SoakJournal& journal) {
    SoakReport(what, options, journal);
    std::abort();
}
