// Popup tracking across threads: the desktop runs on a thread of its own, the test thread owns the window and opens the popup with
// TrackPopupMenu (a synchronous send to the desktop), keys reach the popup
// through the desktop's queue, and the choice comes back to the owner's
// thread as a notify message.
#include <atomic>
#include <chrono>
#include <thread>

#include "menu_fixture.h"

namespace {

// The desktop's share here: its window-management messages, and the first
// look of a tracked popup at the keys, as the desktop procedure gives it.
LRESULT MenuDesktopProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_KEYDOWN || message == MSG_KEYUP) {
        if (g_trackedPopupMenu) TrackingMenuProc(g_trackedPopupMenu, message, wParam, lParam);
        return 0;
    }
    return TestDesktopProc(hwnd, message, wParam, lParam);
}

class MenuThreads : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        if (HasFatalFailure()) return;
        desktop_ = StartTestDesktopThread(MenuDesktopProc);
    }

    void TearDown() override {
        if (desktop_.joinable()) {
            SendMessage(__gui_hwnd_desktop, MSG_MENU_ENDTRACK, 0, 1);
            for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
            created_.clear();
            PostQuitMessage(__gui_hwnd_desktop);
            desktop_.join();
        }
        MainWindowOf(__gui_hwnd_desktop)->WinProc = TestDesktopProc;
        MenuTest::TearDown();
    }

    // Pumps the test thread's queue until the owner saw the message (or 30 s).
    bool WaitFor(HWND hwnd, int message) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            Pump();
            {
                std::lock_guard<std::mutex> lock(g_wmSeenLock);
                for (const WmSeen& s : g_wmSeen)
                    if (s.hwnd == hwnd && s.message == message) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::thread desktop_;
};

TEST_F(MenuThreads, AChoiceMadeOnTheDesktopThreadReachesTheOwnersThread) {
    HWND owner = Create({0, 0, 1024, 768});
    ASSERT_NE(owner, HWND_INVALID);
    HMENU popup = Popup(4);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 200, 200, owner), 0);
    EXPECT_EQ(SendMessage(__gui_hwnd_desktop, MSG_MENU_CLOSED, 0, 0), 0);  // no record: nothing
    PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, 108, 0);
    PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, 108, 0);
    PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, 28, 0);
    ASSERT_TRUE(WaitFor(owner, MSG_COMMAND));
    std::lock_guard<std::mutex> lock(g_wmSeenLock);
    int commands = 0;
    for (const WmSeen& s : g_wmSeen)
        if (s.hwnd == owner && s.message == MSG_COMMAND) {
            ++commands;
            EXPECT_EQ(s.wParam, 2u);
        }
    EXPECT_EQ(commands, 1);
}

}  // namespace
