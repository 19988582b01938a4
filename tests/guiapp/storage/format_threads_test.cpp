// The format worker's threads without a window: the state, progress and
// current row read from other threads while disks are formatted, the run's
// end as the worker's last act, and the worker joined when the program
// stops mid-format.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "disk_manager.h"
#include "engine_fixture.h"
#include "format_dialog.h"
#include "gui_state.h"

namespace {

struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int entered = 0;
    int released = 0;
    std::vector<int> formatted;
};
Gate g_gate;

int HeldFormat(int, int, int disk, int) {
    std::unique_lock<std::mutex> lock(g_gate.m);
    const int me = ++g_gate.entered;
    g_gate.cv.notify_all();
    g_gate.cv.wait(lock, [&] { return g_gate.released >= me; });
    g_gate.formatted.push_back(disk);
    return disk == 2 ? -1 : 0;
}

int FourDisks(HddInfo* rows) {
    for (int i = 0; i < 4; ++i) rows[i].number = static_cast<uint16_t>(i);
    return 4;
}

class FormatWorkerThreads : public EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        std::lock_guard<std::mutex> lock(g_gate.m);
        g_gate.entered = g_gate.released = 0;
        g_gate.formatted.clear();
        g_engineOps.FormatHdd = HeldFormat;
        g_engineOps.GetHddList = FourDisks;
        SetFormatTarget(FORMAT_TARGET_DISKS);
    }
    void TearDown() override {
        Release(1000);
        StopFormatWorker();
        EngineStateTest::TearDown();
    }
    static void WaitEntered(int n) {
        std::unique_lock<std::mutex> lock(g_gate.m);
        g_gate.cv.wait(lock, [&] { return g_gate.entered >= n; });
    }
    static void Release(int n) {
        std::lock_guard<std::mutex> lock(g_gate.m);
        g_gate.released = n;
        g_gate.cv.notify_all();
    }
};

TEST_F(FormatWorkerThreads, OtherThreadsReadTheStateWhileDisksAreFormatted) {
    SetSelectedDiskMask(0b1101);  // disks 1, 3 and 4
    PrepareFormat();
    EXPECT_EQ(GetFormatState(), FORMAT_STATE_IDLE);
    std::atomic<bool> stop{false};
    std::atomic<int> sawRunning{0}, badState{0};
    // The desktop and the timer threads ask the state byte and the progress
    // as they like.
    std::thread reader([&] {
        while (!stop.load()) {
            const int s = GetFormatState() & 0xFF;
            if (s == FORMAT_STATE_RUNNING) sawRunning = 1;
            if (s > FORMAT_STATE_DONE) badState = 1;
            (void)GetFormatProgress();
            std::this_thread::yield();
        }
    });
    StartFormatWorker(HWND_INVALID);
    WaitEntered(1);
    EXPECT_EQ(GetFormatState(), FORMAT_STATE_RUNNING);
    EXPECT_EQ(GetFormatProgress(), 1) << "a disk starts at 1";
    StartFormatWorker(HWND_INVALID);  // a second start while running does nothing
    // The other thread sees the run while the worker is held in the engine.
    while (sawRunning.load() == 0) std::this_thread::yield();
    Release(1);
    WaitEntered(2);
    Release(3);
    while (GetFormatState() != FORMAT_STATE_DONE) std::this_thread::yield();
    StopFormatWorker();
    stop = true;
    reader.join();
    EXPECT_EQ(IsFormatWorkerAlive(), 0);
    EXPECT_EQ(badState.load(), 0);
    EXPECT_EQ(g_gate.formatted, (std::vector<int>{0, 2, 3})) << "one after another, lowest id first";
}

TEST_F(FormatWorkerThreads, AStopMidFormatWaitsForTheWorker) {
    SetSelectedDiskMask(0b1);
    PrepareFormat();
    StartFormatWorker(HWND_INVALID);
    WaitEntered(1);
    EXPECT_EQ(IsFormatWorkerAlive(), 1);
    std::thread releaser([] { Release(1); });
    StopFormatWorker();
    releaser.join();
    EXPECT_EQ(IsFormatWorkerAlive(), 0);
    EXPECT_EQ(GetFormatState(), FORMAT_STATE_DONE);
    // Nothing to wait for the second time.
    StopFormatWorker();
}

TEST_F(FormatWorkerThreads, RunsFollowOneAnother) {
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        {
            std::lock_guard<std::mutex> lock(g_gate.m);
            g_gate.entered = g_gate.released = 0;
        }
        SetSelectedDiskMask(uint64_t{1} << run);
        PrepareFormat();
        Release(1);
        StartFormatWorker(HWND_INVALID);
        while (GetFormatState() != FORMAT_STATE_DONE) std::this_thread::yield();
    }
    StopFormatWorker();
    EXPECT_EQ(g_gate.formatted, (std::vector<int>{0, 1, 2}));
}

}  // namespace
