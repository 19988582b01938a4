// Screens closed twice, end to end: the whole window system started from our
// configuration, screens of the test thread, and keys that the desktop
// routes as it routes the user's. A screen's destruction begins once: a close
// that reaches it while it is being destroyed (sent by what its destruction
// itself closes) finds it begun, and nothing walks a record that is gone
// (the sanitizer tree sees every such read).
#include "session_fixture.h"

namespace {

// A screen that goes when it is asked to close, as the application's
// screens do: destroyed and cleaned up at once.
LRESULT ClosingScreenProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CLOSE) {
        if (DestroyMainWindow(hwnd)) MainWindowThreadCleanup(hwnd);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// A sub-screen that closes the screen hosting it when it goes (a page whose
// screen has no sense without it).
LRESULT SubScreenProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_DESTROY) {
        const HWND host = GetHosting(hwnd);
        if (IsMainWindow(host)) SendMessage(host, MSG_CLOSE, 0, 0);
    }
    return ClosingScreenProc(hwnd, message, wParam, lParam);
}

class CloseSession : public SessionTest {};

// Esc closes the sub-screen on top; its destruction closes its host, whose
// destruction meets the sub-screen again among its hosted windows. Each is
// destroyed and freed once, and the desktop keeps no trace of either. The
// other way round, Esc on the host destroys the sub-screen with it.
TEST_F(CloseSession, AScreenClosedWhileItIsBeingDestroyedGoesOnce) {
    StartSession(1);
    for (const bool escOnHost : {false, true}) {
        SCOPED_TRACE(escOnHost ? "Esc on the host" : "Esc on the sub-screen");
        const HWND host = OpenDialog({100, 100, 700, 500}, {}, ClosingScreenProc, nullptr, "Screen");
        ASSERT_NE(host, HWND_INVALID);
        const HWND sub = OpenDialog({200, 150, 600, 450}, {}, SubScreenProc, host, "Page");
        ASSERT_NE(sub, HWND_INVALID);
        ASSERT_EQ(GetHosting(sub), host);
        if (escOnHost) {
            SetActiveWindow(host);
            Settle();
            ASSERT_EQ(GetActiveWindow(), host);
        }
        ASSERT_EQ(GetActiveWindow(), escOnHost ? host : sub);
        Key(KEY_ESC);
        Settle();
        EXPECT_EQ(GetWindowHandleState(sub), WINDOW_HANDLE_UNKNOWN);
        EXPECT_EQ(GetWindowHandleState(host), WINDOW_HANDLE_UNKNOWN);
        EXPECT_EQ(GetActiveWindow(), nullptr);
        for (ZOrderNode* n = g_vgaZOrder.top; n; n = n->next) {
            EXPECT_NE(n->hwnd, host);
            EXPECT_NE(n->hwnd, sub);
        }
        windows_.clear();
    }
}

}  // namespace
