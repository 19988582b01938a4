// The refresh queue and the output switch under threads: painting threads
// queue rectangles while the timer thread drains them, and a switch asked
// for on the timer thread is carried out by the desktop thread, which runs
// a loop of its own here.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "wm_fixture.h"

namespace {

std::mutex g_boxesLock;
std::vector<Rect> g_boxes;

int RecordBox(int, const RefreshRect* r) {
    std::lock_guard<std::mutex> lock(g_boxesLock);
    g_boxes.push_back({r->x, r->y, r->x + r->width, r->y + r->height});
    return 0;
}

LRESULT SwitchingDesktopProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_DT_SWITCHOUTPUT) return CarryOutSwitchDispDev();
    return TestDesktopProc(hwnd, message, wParam, lParam);
}

class PaintThreads : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(InitRefreshQueue(), 1);
        g_boxes.clear();
        SetGuiReady(1);
        desktop_ = StartTestDesktopThread(SwitchingDesktopProc);
    }

    void TearDown() override {
        PostQuitMessage(__gui_hwnd_desktop);
        desktop_.join();
        TerminateRefreshQueue();
        WMTest::TearDown();
    }

    std::thread desktop_;
    EngineOverride<int (*)(int, const RefreshRect*)> refresh_{&EngineOps::RefreshDisplayRect, RecordBox};
};

}  // namespace

TEST_F(PaintThreads, RectanglesQueuedOnManyThreadsAllReachTheEngine) {
    constexpr int kThreads = 4, kEach = 400;
    std::atomic<bool> done{false};
    std::thread timer([&] {
        while (!done.load()) HandleRefreshMsgs();
        HandleRefreshMsgs();
    });
    std::vector<std::thread> painters;
    for (int t = 0; t < kThreads; ++t) {
        painters.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                const int x = (t * 200 + i) % 1000, y = (i * 7) % 700;
                SendRefreshMessage(__gui_hwnd_desktop, MSG_REFRESHRECT, MAKELONG(x, y), MAKELONG(x + 8, y + 8));
            }
        });
    }
    for (std::thread& p : painters) p.join();
    done = true;
    timer.join();

    EXPECT_EQ(g_refreshQueue->notifyHead, nullptr) << "drained";
    std::lock_guard<std::mutex> lock(g_boxesLock);
    ASSERT_FALSE(g_boxes.empty());
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; i += 37) {
            const int x = (t * 200 + i) % 1000, y = (i * 7) % 700;
            const Rect rc = {x, y, x + 8, y + 8};
            bool covered = false;
            for (const Rect& box : g_boxes) covered = covered || IsCovered(&rc, &box);
            EXPECT_TRUE(covered) << rc;
        }
    }
}

TEST_F(PaintThreads, ASwitchAskedForOnTheTimerThreadRunsOnTheDesktopThread) {
    const int vga = GetCurDispDev();
    for (int round = 0; round < 4; ++round) {
        const int before = GetCurDispDev();
        std::thread timer([] {
            g_refreshSwitchRequest = 1;
            HandleRefreshMsgs();  // nothing ever queued: the request goes at once
        });
        timer.join();
        // The desktop thread carries it out when it gets to it.
        for (int spin = 0; spin < 30000 && GetCurDispDev() == before; ++spin) SleepMs(1);
        EXPECT_NE(GetCurDispDev(), before) << round;
        // A list change through the desktop between switches.
        SendMessage(__gui_hwnd_desktop, MSG_DT_GETACTIVE, 0, 0);
    }
    EXPECT_EQ(GetCurDispDev(), vga) << "four switches: back where it began";
    EXPECT_EQ(g_dispSwitching.load(), 0);
    EXPECT_EQ(pthread_mutex_trylock(&g_dispSwitchLock), 0) << "the lock was given back";
    pthread_mutex_unlock(&g_dispSwitchLock);
}
