// The refresh queue and the output switch under threads: painting threads
// queue rectangles while the timer thread drains them, and a switch asked
// for on the timer thread is carried out by the desktop thread, which runs
// a loop of its own here.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "window/window_use_seam.h"
#include "wm_fixture.h"

namespace {

std::mutex g_boxesLock;
std::vector<Rect> g_boxes;

int RecordBox(int, const RefreshRect* r) {
    std::lock_guard<std::mutex> lock(g_boxesLock);
    g_boxes.push_back({r->x, r->y, r->x + r->width, r->y + r->height});
    return 0;
}

// The refresh step held where it has found the last refreshed window alive.
std::atomic<bool> g_stepHeld{false};
std::atomic<bool> g_stepGoOn{false};
void HoldTheStep(HWND) {
    g_stepHeld = true;
    while (!g_stepGoOn) std::this_thread::yield();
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

// A dialog ends while the timer thread's quiet pass looks at the window
// refreshed last: the step is held where it has found the window alive,
// and the window's own thread destroys and frees it meanwhile. The free
// waits until the step is done with the record (the step read freed memory
// when a login dialog ended during a soak).
TEST_F(PaintThreads, AWindowFreedWhileTheRefreshStepLooksAtItWaitsForTheStep) {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> freeNow{false}, freed{false};
    std::thread owner([&] {
        MainWindowCreateInfo info{};
        info.Style = STYLE_VISIBLE;
        info.Caption = "dialog";
        info.WinProc = TestWindowProc;
        info.Right = 200;
        info.Bottom = 100;
        HWND hwnd = CreateMainWindow(&info);
        window = hwnd;
        if (hwnd == HWND_INVALID) return;
        while (!freeNow) std::this_thread::yield();
        DestroyMainWindow(hwnd);
        MainWindowThreadCleanup(hwnd);
        freed = true;
    });
    while (!window) std::this_thread::yield();
    HWND w = window;
    ASSERT_NE(w, HWND_INVALID);
    ASSERT_EQ(SendRefreshMessage(w, MSG_REFRESHRECT, MAKELONG(0, 0), MAKELONG(40, 40)), 0);
    MainWindowOf(w)->RefreshPending = 1;
    HandleRefreshMsgs();
    ASSERT_EQ(g_lastRefreshMainWindow, w);

    g_stepHeld = false;
    g_stepGoOn = false;
    g_refreshStepReadHook = HoldTheStep;
    std::thread timer([] { HandleRefreshMsgs(); });
    while (!g_stepHeld) std::this_thread::yield();
    freeNow = true;
    // The free either went through or waits for the step.
    while (!freed && WindowFreersWaiting() == 0) std::this_thread::yield();
    const bool freedUnderTheStep = freed;
    g_stepGoOn = true;
    timer.join();
    owner.join();
    g_refreshStepReadHook = nullptr;

    EXPECT_FALSE(freedUnderTheStep) << "the record was freed while the step was reading it";
    EXPECT_EQ(g_lastRefreshMainWindow, nullptr) << "the window's refresh was taken";
    EXPECT_EQ(GetWindowHandleState(w), WINDOW_HANDLE_UNKNOWN);
}
