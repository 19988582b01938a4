// The shared screen state read by the desktop thread (the output switch's
// permission, the message box over playback, the start-up notices) while the
// GUI thread changes it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gui_state.h"
#include "shared_screen_state.h"
#include "window.h"

namespace {

// A reader thread polls two window handles and two flags while the test thread rewrites them 20000
// times, and a reading outside the values the writer can store counts as a stray. The threads
// share the screen state and two atomics, the stop flag and the stray count. The reader is joined
// before the count is judged and before the two window records, which live on this stack, are
// unregistered.
TEST(SharedStateThreads, TheDesktopReadsWhatTheGuiThreadWrites) {
    ResetSharedScreenState();
    MainWindowRecord boxes[2]{};
    for (MainWindowRecord& box : boxes) ASSERT_NE(RegisterWindowHandle(&box), 0u);
    std::atomic<bool> done{false};
    std::atomic<int> strays{0};
    std::thread desktop([&] {
        while (!done.load()) {
            const HWND box = GetMsgBoxWindowEx(DISP_DEV_VGA);
            const HWND notice = GetPanelOpenWindowEx(DISP_DEV_CVBS);
            // HWND_INVALID is a proper reading: the reader may run before the first write, and the
            // message box is cleared again and again.
            for (HWND w : {box, notice})
                if (w != HWND_INVALID && w != &boxes[0] && w != &boxes[1]) ++strays;
            const int enabled = GetDispSwitchEnabled();
            const int idle = GetPlaybackBoxIdleEx(DISP_DEV_VGA);
            if ((enabled != 0 && enabled != 1) || (idle != 0 && idle != 1)) ++strays;
        }
    });
    for (int i = 0; i < 20000; ++i) {
        HWND w = &boxes[i % 2];
        // Each third round clears the box: i = 3 stores HWND_INVALID, i = 4 stores boxes[0] and i
        // = 5 stores boxes[1].
        SetMsgBoxWindow(i % 3 ? w : HWND_INVALID);
        SetPanelOpenWindowEx(DISP_DEV_CVBS, w);
        EnableDispSwitch(i % 2);
        StorePlaybackBoxIdle(DISP_DEV_VGA, i % 2);
    }
    done = true;
    desktop.join();
    EXPECT_EQ(strays.load(), 0);
    for (MainWindowRecord& box : boxes) UnregisterWindowHandle(&box);
    ResetSharedScreenState();
    EnableSwitchDispDev(1);
}

}  // namespace
