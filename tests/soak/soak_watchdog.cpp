// The soak's watchdog and its journal of the last events. The interface is
// alive while frames reach the host window or messages are handled (the
// desktop's timer beat alone handles ten a second); a run in which neither
// happens for the hang time stands still: a deadlock between the threads,
// or the desktop or the drawing stuck. Its report says where each thread
// stands (SoakThreadsReport). The time stood still counts what the watchdog
// saw (SoakStillness): a pause of the whole process is no hang.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "graphics/host_window.h"
#include "soak.h"
#include "window/message_queue.h"

namespace {

uint64_t SignOfLife() {
    return g_hostFramesShown.load(std::memory_order_relaxed) +
           g_messagesHandled.load(std::memory_order_relaxed);
}

// The soak's threads by their roles, for the report's stacks.
std::mutex g_rolesLock;
std::map<pid_t, std::string> g_roles;

// Ends the process should the report of the threads itself get stuck (a
// lock it waits for that a stuck thread holds).
void EndAnywayAfter(std::chrono::seconds wait) {
    std::thread([wait] {
        std::this_thread::sleep_for(wait);
        std::fputs("soak: the report of the threads did not end; the run ends without it\n", stderr);
        std::abort();
    }).detach();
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

void SoakDeafThreadWaits(const std::atomic<bool>& stop) {
    while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

SoakWatchdog::SoakWatchdog(const SoakOptions& options, const SoakJournal& journal)
    : options_(options), journal_(journal), thread_([this] { Run(); }) {
    // The check of the hang's report: beside the deadlock, a thread that
    // blocks every signal, as one a library starts may; the report must
    // show where it waits too.
    if (options.hangAfter != 0)
        deaf_ = std::thread([this] {
            sigset_t all;
            sigfillset(&all);
            pthread_sigmask(SIG_BLOCK, &all, nullptr);
            SoakNameThread("the soak's thread that blocks every signal (--hang-after)");
            SoakDeafThreadWaits(stop_);
        });
}

SoakWatchdog::~SoakWatchdog() {
    stop_.store(true);
    thread_.join();
    if (deaf_.joinable()) deaf_.join();
}

void SoakWatchdog::Run() {
    SoakNameThread("the soak's watchdog");
    using Clock = SoakStillness::Clock;
    SoakStillness stillness(Clock::now(), SignOfLife());
    SoakProcessorWaits waits;
    while (!stop_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const Clock::duration held = waits.Longest(SoakOwnThreads());
        const Clock::duration stood = stillness.Look(Clock::now(), SignOfLife(), held);
        const int limit = changing_.load() ? kSoakChangeSeconds : options_.hangSeconds;
        if (stood >= std::chrono::seconds(limit)) Fail(limit, stillness.Held());
    }
}

void SoakWatchdog::Fail(int seconds, SoakStillness::Clock::duration held) const {
    SoakAbortStuck(SoakStoodStillText("HANG: no frame shown and no message handled", seconds, held), options_,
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

void SoakNameThread(const std::string& role) {
    std::lock_guard lock(g_rolesLock);
    g_roles[gettid()] = role;
}

std::vector<pid_t> SoakOwnThreads() {
    std::lock_guard lock(g_rolesLock);
    std::vector<pid_t> own;
    for (const auto& [tid, role] : g_roles)
        if (role.starts_with(kSoakOwnRole)) own.push_back(tid);
    return own;
}

std::string SoakThreadsReport() {
    std::map<pid_t, std::string> roles;
    {
        std::lock_guard lock(g_rolesLock);
        roles = g_roles;
    }
    if (const ThreadInfo* desktop = g_desktopThreadInfo) roles[desktop->tid] = "the desktop";
    return DescribeGuiThreads() + SoakThreadStacks(roles);
}

void SoakAbortStuck(const std::string& what, const SoakOptions& options, const SoakJournal& journal) {
    // One report of the threads at a time (each signals every thread): a
    // second failure meanwhile waits for the first one's end.
    static std::atomic<bool> reporting{false};
    if (reporting.exchange(true))
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    SoakReport(what, options, journal);
    EndAnywayAfter(std::chrono::seconds(kSoakChangeSeconds));
    std::fputs(SoakThreadsReport().c_str(), stderr);
    std::fflush(stderr);
    std::abort();
}
