// The upgrade request and its watcher (see upgrade_watch.h).
#include "upgrade_watch.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <thread>

#include "app_messages.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "process_end.h"
#include "text_helpers.h"
#include "window.h"

namespace {

constexpr int kDefaultIntervalMs = 200;
constexpr int kDefaultGracePolls = 25;  // five seconds for the engine to start

struct UpgradeWatch {
    std::mutex lock;                 // guards everything but busy and the thread
    std::condition_variable_any wake;
    UpgradeState state{};
    char failedText[UPGRADE_MESSAGE_LEN] = {};
    char notTakenUpText[UPGRADE_MESSAGE_LEN] = {};
    int intervalMs = kDefaultIntervalMs;
    int gracePolls = kDefaultGracePolls;
    uint64_t steps = 0;   // steps granted (stepped pace)
    uint64_t polls = 0;   // polls done
    bool waitingForStep = false;
    bool finished = true;  // the worker has returned (or never ran)
    // The worker has reported its end to the page: all it has left to do is
    // return, so the next request joins it and starts again.
    bool reported = false;
    std::atomic<uint8_t> busy{0};
    std::jthread worker;  // joined by the program's stop (TerminateUpgradeWatch)
};

UpgradeWatch& g_watch = NeverDestroyed<UpgradeWatch>();

// What one poll found.
enum class PollResult { kWaiting, kSucceeded, kFailed, kNotTakenUp };

struct WatchProgress {
    bool running = false;
    int idlePolls = 0;
};

PollResult Poll(WatchProgress& p, int gracePolls) {
    if (EngineIsUpgrading() != 0) {
        p.running = true;
        return PollResult::kWaiting;
    }
    if (p.running) return EngineGetUpgradeProgress() >= 100 ? PollResult::kSucceeded : PollResult::kFailed;
    return ++p.idlePolls >= gracePolls ? PollResult::kNotTakenUp : PollResult::kWaiting;
}

// Waits for the next poll's turn; false when asked to stop.
bool WaitForTurn(std::stop_token stop, std::unique_lock<std::mutex>& held) {
    if (g_watch.intervalMs > 0) {
        g_watch.wake.wait_for(held, stop, std::chrono::milliseconds(g_watch.intervalMs), [] { return false; });
        return !stop.stop_requested();
    }
    g_watch.waitingForStep = true;
    g_watch.wake.notify_all();
    const bool stepped = g_watch.wake.wait(held, stop, [] { return g_watch.steps > g_watch.polls; });
    g_watch.waitingForStep = false;
    return stepped;
}

void MarkReported() {
    std::lock_guard<std::mutex> held(g_watch.lock);
    g_watch.reported = true;
}

void Finish(PollResult result, HWND page) {
    if (result == PollResult::kSucceeded) {
        MarkReported();
        // busy stays raised: the recorder restarts with the new firmware.
        PostMessage(page, MSG_UPGRADE_DONE, 0, 0);
        return;
    }
    {
        std::lock_guard<std::mutex> held(g_watch.lock);
        const char* text = result == PollResult::kFailed ? g_watch.failedText : g_watch.notTakenUpText;
        CopyTextCut(g_watch.state.message, sizeof g_watch.state.message, text);
        g_watch.reported = true;
    }
    g_watch.busy = 0;
    PostMessage(page, MSG_UPGRADE_DONE, 1, 0);
}

// Marks the worker's end for StepUpgradeWatch, however it ends.
struct FinishedMark {
    ~FinishedMark() {
        {
            std::lock_guard<std::mutex> held(g_watch.lock);
            g_watch.finished = true;
        }
        g_watch.wake.notify_all();
    }
};

void Watch(std::stop_token stop, HWND page) {
    const FinishedMark mark;
    WatchProgress progress;
    for (;;) {
        int grace = 0;
        {
            std::unique_lock<std::mutex> held(g_watch.lock);
            if (!WaitForTurn(stop, held)) return;
            grace = g_watch.gracePolls;
        }
        const PollResult result = Poll(progress, grace);
        // The end is reported before the poll counts as done, so that a
        // stepping caller finds it complete.
        if (result != PollResult::kWaiting) Finish(result, page);
        {
            std::lock_guard<std::mutex> held(g_watch.lock);
            ++g_watch.polls;
        }
        g_watch.wake.notify_all();
        if (result != PollResult::kWaiting) return;
    }
}

// A watcher that has reported its end (or returned) stays joinable until it
// is joined: the next request joins it rather than finding it in the way,
// which left every later press of "update" in the screen's opening without
// an answer.
bool JoinEndedWatcher() {
    if (!g_watch.worker.joinable()) return true;
    {
        std::lock_guard<std::mutex> held(g_watch.lock);
        if (!g_watch.finished && !g_watch.reported) return false;
    }
    g_watch.worker.join();
    g_watch.worker = std::jthread();
    return true;
}

}  // namespace

int GetUpgradeBusyFlag() { return g_watch.busy.load(); }
void SetUpgradeBusyFlag(int busy) { g_watch.busy = busy != 0 ? 1 : 0; }

int StartUpgradeWatch(HWND page, const char* failedText, const char* notTakenUpText) {
    if (!JoinEndedWatcher()) return -1;
    {
        std::lock_guard<std::mutex> held(g_watch.lock);
        g_watch.state.message[0] = '\0';
        g_watch.state.page = page;
        g_watch.state.requested = 1;
        CopyTextCut(g_watch.failedText, sizeof g_watch.failedText, failedText);
        CopyTextCut(g_watch.notTakenUpText, sizeof g_watch.notTakenUpText, notTakenUpText);
        g_watch.steps = g_watch.polls = 0;
        g_watch.finished = false;
        g_watch.reported = false;
    }
    g_watch.worker = std::jthread(Watch, page);
    return 0;
}

void StopUpgradeWatch() {
    if (!g_watch.worker.joinable()) return;
    g_watch.worker.request_stop();
    g_watch.worker.join();
    g_watch.worker = std::jthread();
}

int IsUpgradeWatchRunning() { return g_watch.worker.joinable() ? 1 : 0; }

void GetUpgradeMessage(char* out, size_t size) {
    std::lock_guard<std::mutex> held(g_watch.lock);
    CopyTextCut(out, size, g_watch.state.message);
}

HWND GetUpgradePage() {
    std::lock_guard<std::mutex> held(g_watch.lock);
    return g_watch.state.page;
}

int GetUpgradeRequested() {
    std::lock_guard<std::mutex> held(g_watch.lock);
    return g_watch.state.requested;
}

void SetUpgradeWatchPace(int intervalMs, int gracePolls) {
    std::lock_guard<std::mutex> held(g_watch.lock);
    g_watch.intervalMs = intervalMs < 0 ? 0 : intervalMs;
    g_watch.gracePolls = gracePolls < 1 ? 1 : gracePolls;
}

int StepUpgradeWatch() {
    std::unique_lock<std::mutex> held(g_watch.lock);
    if (!g_watch.worker.joinable() || g_watch.intervalMs > 0) return 0;
    // The worker may not have reached its first wait yet.
    g_watch.wake.wait(held, [] { return g_watch.waitingForStep || g_watch.finished; });
    if (g_watch.finished) return 0;
    const uint64_t target = ++g_watch.steps;
    g_watch.wake.notify_all();
    g_watch.wake.wait(held, [target] { return g_watch.polls >= target || g_watch.finished; });
    return 1;
}

void TerminateUpgradeWatch() {
    StopUpgradeWatch();
    std::lock_guard<std::mutex> held(g_watch.lock);
    g_watch.state = UpgradeState{};
    g_watch.intervalMs = kDefaultIntervalMs;
    g_watch.gracePolls = kDefaultGracePolls;
    g_watch.steps = g_watch.polls = 0;
    g_watch.busy = 0;
}
