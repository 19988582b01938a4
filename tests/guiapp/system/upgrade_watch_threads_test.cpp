// The upgrade watcher on its own thread, stepped by the test, while another
// thread reads the busy byte as the desktop and the output switch do: the
// failures clear busy and leave a bounded message, a success keeps busy,
// and stopping joins a watcher that waits for the engine.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "engine_fixture.h"
#include "gui_services.h"
#include "upgrade_watch.h"

namespace {

std::atomic<int> g_upgrading{0};
std::atomic<int> g_progress{0};
int Upgrading() { return g_upgrading; }
int Progress() { return g_progress; }

class UpgradeWatchThreads : public EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        TerminateUpgradeWatch();
        SetUpgradeWatchPace(0, 2);
        g_upgrading = 0;
        g_progress = 0;
        upgrading_.emplace(&EngineOps::IsUpgrading, Upgrading);
        progress_.emplace(&EngineOps::GetUpgradeProgress, Progress);
    }
    void TearDown() override {
        StopReader();
        TerminateUpgradeWatch();
        progress_.reset();
        upgrading_.reset();
        EngineStateTest::TearDown();
    }
    // Reads busy on its own thread until stopped, as the desktop does.
    void StartReader() {
        reader_ = std::thread([this] {
            while (!stopReader_) seen_ += GetUpgradeBusyFlag() & 0xFF;
        });
    }
    void StopReader() {
        stopReader_ = true;
        if (reader_.joinable()) reader_.join();
    }
    static std::string Message() {
        char text[UPGRADE_MESSAGE_LEN + 8];
        std::memset(text, 'x', sizeof text);
        GetUpgradeMessage(text, sizeof text);
        return text;
    }
    std::optional<EngineOverride<decltype(EngineOps::IsUpgrading)>> upgrading_;
    std::optional<EngineOverride<decltype(EngineOps::GetUpgradeProgress)>> progress_;
    std::thread reader_;
    std::atomic<bool> stopReader_{false};
    std::atomic<int> seen_{0};
};

TEST_F(UpgradeWatchThreads, ARequestTheEngineNeverTakesUpFailsWithABoundedMessage) {
    SetUpgradeBusyFlag(1);
    StartReader();
    const std::string longText(300, 'f');
    ASSERT_EQ(StartUpgradeWatch(HWND_INVALID, "failed", longText.c_str()), 0);
    EXPECT_EQ(StartUpgradeWatch(HWND_INVALID, "a", "b"), -1) << "one watcher at a time";
    EXPECT_EQ(StepUpgradeWatch(), 1);
    EXPECT_EQ(GetUpgradeBusyFlag(), 1);
    EXPECT_EQ(StepUpgradeWatch(), 1);  // the second idle poll gives up
    EXPECT_EQ(GetUpgradeBusyFlag(), 0);
    EXPECT_EQ(Message(), std::string(UPGRADE_MESSAGE_LEN - 1, 'f'));
    EXPECT_EQ(StepUpgradeWatch(), 0) << "nothing left to step";
}

// A watcher that has reported its end makes way for the next request at
// once, while the busy byte is read: the next one runs from its own start
// and reports its own end.
TEST_F(UpgradeWatchThreads, AWatcherThatReportedItsEndMakesWayForTheNextRequest) {
    StartReader();
    for (const char* text : {"first", "second"}) {
        SCOPED_TRACE(text);
        SetUpgradeBusyFlag(1);
        ASSERT_EQ(StartUpgradeWatch(HWND_INVALID, "failed", text), 0);
        EXPECT_EQ(IsUpgradeWatchRunning(), 1);
        EXPECT_EQ(Message(), "") << "a new request has no failure yet";
        EXPECT_EQ(StepUpgradeWatch(), 1);
        EXPECT_EQ(GetUpgradeBusyFlag(), 1) << "a poll of the grace of its own";
        EXPECT_EQ(StepUpgradeWatch(), 1);
        EXPECT_EQ(GetUpgradeBusyFlag(), 0);
        EXPECT_EQ(Message(), text);
    }
}

TEST_F(UpgradeWatchThreads, OnlyAnUpgradeSeenRunningThatReached100Succeeds) {
    const struct {
        const char* name;
        int progress;
        int busyAfter;
        const char* message;
    } cases[] = {{"reached 100", 100, 1, ""}, {"stopped at 99", 99, 0, "failed"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpgradeBusyFlag(1);
        StartUpgradeWatch(HWND_INVALID, "failed", "never");
        g_upgrading = 1;
        StepUpgradeWatch();
        for (int i = 0; i < 5; ++i) StepUpgradeWatch();  // running long past the grace polls
        EXPECT_EQ(IsUpgradeWatchRunning(), 1);
        g_progress = c.progress;
        g_upgrading = 0;
        StepUpgradeWatch();
        EXPECT_EQ(GetUpgradeBusyFlag(), c.busyAfter);
        EXPECT_EQ(Message(), c.message);
        StopUpgradeWatch();
        g_progress = 0;
    }
}

TEST_F(UpgradeWatchThreads, StoppingJoinsAWatcherWaitingForTheEngine) {
    SetUpgradeWatchPace(1, 1000000);  // polls on its own clock
    SetUpgradeBusyFlag(1);
    StartReader();
    ASSERT_EQ(StartUpgradeWatch(HWND_INVALID, "failed", "never"), 0);
    g_upgrading = 1;
    StopUpgradeWatch();
    EXPECT_EQ(IsUpgradeWatchRunning(), 0);
    EXPECT_EQ(GetUpgradeBusyFlag(), 1) << "a stopped watcher decides nothing";
    EXPECT_EQ(Message(), "");
    // The stepped pace: stopped while it waits for a step.
    SetUpgradeWatchPace(0, 2);
    ASSERT_EQ(StartUpgradeWatch(HWND_INVALID, "failed", "never"), 0);
    StopUpgradeWatch();
    EXPECT_EQ(IsUpgradeWatchRunning(), 0);
}

}  // namespace
