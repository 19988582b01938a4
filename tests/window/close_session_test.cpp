// Screens closed twice, end to end: the whole window system started from our
// configuration, screens of the test thread, and keys that the desktop
// routes as it routes the user's. A screen's destruction begins once: a close
// that reaches it while it is being destroyed (sent by what its destruction
// itself closes) finds it begun, and nothing walks a record that is gone
// (the sanitizer tree sees every such read).
#include <algorithm>
#include <memory>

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

namespace {

// A screen that owns state of its own, freed by its MSG_DESTROY handler as
// the application's screens free theirs.
struct ScreenState {
    int output = 0;
};
std::vector<int> g_statesFreed;  // the output of each state freed

LRESULT OwningScreenProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_DESTROY) {
        const std::unique_ptr<ScreenState> state(reinterpret_cast<ScreenState*>(GetWindowAdditionalData(hwnd)));
        SetWindowAdditionalData(hwnd, 0);
        if (state) g_statesFreed.push_back(state->output);
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// The program stops with screens open on both outputs (a screen and the
// page it hosts on the main output, a screen on the second): the stop
// destroys each as a close does, so its handler frees what it owns, and
// no window is left for the stop to free unannounced.
TEST_F(CloseSession, TheStopDestroysTheScreensLeftOpenOnBothOutputs) {
    StartSession(1);
    g_statesFreed.clear();
    const auto open = [this](int output, Rect rc, HWND host) {
        SetCurDispDev(output);
        HWND screen = OpenDialog(rc, {}, OwningScreenProc, host, "Screen");
        if (screen != HWND_INVALID) {
            auto state = std::make_unique<ScreenState>();
            state->output = output;
            SetWindowAdditionalData(screen, reinterpret_cast<DWORD_PTR>(state.release()));
        }
        SetCurDispDev(DISP_DEV_VGA);
        return screen;
    };
    const HWND screen = open(DISP_DEV_VGA, {100, 100, 700, 500}, nullptr);
    ASSERT_NE(screen, HWND_INVALID);
    ASSERT_NE(open(DISP_DEV_VGA, {200, 150, 600, 450}, screen), HWND_INVALID);
    const HWND second = open(DISP_DEV_CVBS, {50, 50, 400, 300}, nullptr);
    ASSERT_NE(second, HWND_INVALID);
    ZOrderNode* node = g_cvbsZOrder.top;
    while (node && node->hwnd != second) node = node->next;
    ASSERT_NE(node, nullptr) << "not on the second output";

    windows_.clear();  // left open for the stop
    StopSession();
    std::sort(g_statesFreed.begin(), g_statesFreed.end());
    EXPECT_EQ(g_statesFreed, (std::vector<int>{DISP_DEV_CVBS, DISP_DEV_VGA, DISP_DEV_VGA}));
}

}  // namespace
