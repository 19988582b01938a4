// The z-order lists under threads: the desktop runs a minimal loop on a
// thread of its own (in the desktop thread's place), windows are created
// and destroyed from another thread through it, and a third thread walks the
// lists the way the paint search and IsInCurrentZOrder do meanwhile.
#include <atomic>
#include <thread>

#include "wm_fixture.h"

namespace {

class WMThreads : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        if (HasFatalFailure()) return;
        desktop_ = StartTestDesktopThread();
    }

    void TearDown() override {
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        PostQuitMessage(__gui_hwnd_desktop);
        desktop_.join();
        WMTest::TearDown();
    }

    std::thread desktop_;
};

}  // namespace

TEST_F(WMThreads, ListLookupsOfOtherThreadsRaceNoChange) {
    HWND fixed = Create({0, 0, 100, 100});
    ASSERT_NE(fixed, HWND_INVALID);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};

    // A GUI thread of its own, whose fetches run the paint search (which
    // looks up the other output's full-screen window under its queue's
    // mutex) while the desktop changes the lists and posts to it.
    std::thread reader([&] {
        MainWindowCreateInfo info{};
        info.Caption = "";
        info.WinProc = [](HWND, int, WPARAM, LPARAM) -> LRESULT { return 0; };
        info.Right = info.Bottom = 10;
        HWND own = CreateMainWindow(&info);
        if (own == HWND_INVALID) {
            wrong = 1000;
            return;
        }
        Message msg;
        while (!stop) {
            if (IsInCurrentZOrder(fixed) != 1) ++wrong;
            if (GetOtherFullScreenWindow(GetMainDispDev()) != nullptr) ++wrong;
            PostMessage(own, MSG_PAINT, 0, 0);
            while (PeekMessage(&msg, own, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        }
        DestroyMainWindow(own);
        MainWindowThreadCleanup(own);
    });

    for (int i = 0; i < 200; ++i) {
        HWND w = Create({10 * (i % 50), 0, 10 * (i % 50) + 100, 100},
                        (i % 3) ? STYLE_VISIBLE : 0, (i % 4) ? 0 : EXSTYLE_TOPMOST);
        ASSERT_NE(w, HWND_INVALID);
        ToDesktop(MSG_DT_SHOWACTIVATE, w);
        Destroy(w);
    }
    stop = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(g_vgaZOrder.count, 1);
    EXPECT_EQ(g_topmostZOrder.count, 0);
}

// A thread's fetch paints its own windows only. The full-screen window of
// the output that is not current belongs to the interface's thread: another
// GUI thread's fetch (an input helper's) left it to that thread, which paints
// it, instead of painting it beside that thread (both then drew from the
// same pictures, one freeing what the other read).
TEST_F(WMThreads, AFetchPaintsNoFullScreenWindowOfAnotherThread) {
    HWND live = Create({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    ASSERT_NE(live, HWND_INVALID);
    EndPaint(live, BeginPaint(live));  // its first paint done
    InvalidateRect(live, nullptr, TRUE);
    SetCurDispDev(GetCvbsDispDev());  // the live view is the other output's now
    std::atomic<HWND> painted{nullptr};
    std::thread helper([&] {
        MainWindowCreateInfo info{};
        info.Caption = "";
        info.Style = STYLE_VISIBLE;  // it paints: its thread looks for windows to paint
        info.WinProc = DefaultMainWinProc;
        info.Right = info.Bottom = 10;
        HWND own = CreateMainWindow(&info);
        if (own == HWND_INVALID) return;
        Message m;
        for (int i = 0; i < 100 && !painted && PeekMessage(&m, own, 0, 0, PM_REMOVE); ++i) {
            if (m.message == MSG_PAINT && m.hwnd == live) painted = m.hwnd;
            else DispatchMessage(&m);
        }
        DestroyMainWindow(own);
        MainWindowThreadCleanup(own);
    });
    helper.join();
    EXPECT_EQ(painted.load(), nullptr) << "another thread was handed the live view's paint";
    bool ownPaint = false;
    Message msg;
    for (int i = 0; i < 100 && !ownPaint && PeekMessage(&msg, live, 0, 0, PM_REMOVE); ++i) {
        ownPaint = msg.message == MSG_PAINT && msg.hwnd == live;
        if (!ownPaint) DispatchMessage(&msg);
    }
    if (ownPaint) EndPaint(live, BeginPaint(live));
    SetCurDispDev(GetMainDispDev());
    EXPECT_TRUE(ownPaint) << "its own thread was not";
}

// Handle checks run on every thread without a lock while windows come and
// go: a window that stays live is never reported otherwise.
TEST(WindowHandleThreads, LookupsDuringChurnSeeTheStableHandles) {
    auto handle = [](size_t i) { return reinterpret_cast<HWND>(0x200000 + i * 0x310); };
    constexpr size_t kStable = 64;
    for (size_t i = 0; i < kStable; ++i) ASSERT_NE(RegisterWindowHandle(handle(i)), 0u);
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread readers[3];
    for (std::thread& r : readers)
        r = std::thread([&] {
            while (!stop)
                for (size_t i = 0; i < kStable; ++i)
                    if (!IsLiveWindowHandle(handle(i))) ++wrong;
        });
    for (int round = 0; round < 200; ++round) {
        for (size_t i = kStable; i < kStable + 200; ++i) RegisterWindowHandle(handle(i));
        for (size_t i = kStable; i < kStable + 200; ++i) MarkWindowHandleDestroyed(handle(i));
        for (size_t i = kStable; i < kStable + 200; ++i) UnregisterWindowHandle(handle(i));
    }
    stop = true;
    for (std::thread& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
    for (size_t i = 0; i < kStable; ++i) UnregisterWindowHandle(handle(i));
}
