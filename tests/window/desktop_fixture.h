// Desktop tests: the real desktop procedure over the window-manager
// fixture. Input reaches the desktop queue as the event thread posts it
// (keys: scancode and key status; mouse: button status and y << 16 | x);
// RunDesktop then plays the desktop thread's loop on the test thread, and
// Pump hands the test windows what the desktop posted to them.
#pragma once

#include <unistd.h>

#include "../support/engine_fixture.h"
#include "gui_hooks.h"
#include "gui_services.h"
#include "gui_state.h"
#include "wm_fixture.h"

// Key status bits as the input engine sets them.
enum : DWORD {
    KEY_LEFTALT = 0x8,
    KEY_LEFTCTRL = 0x20,
    KEY_LEFTSHIFT = 0x2,
};

class DesktopTest : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        ASSERT_TRUE(InitCursor());
        MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
        desk->WinProc = DesktopWinProc;
        g_desktopQueue = &desktopQueue_;
        deskInfo_ = {&desktopQueue_, pthread_self(), __gui_hwnd_desktop, gettid(), nullptr, 0};
        ResetAppServices();
        ResetRouting();
        ResetInputGate();
        g_tickCount = kStartSeconds * 100;
        ResetDesktopTimers();
    }

    void TearDown() override {
        ResetRouting();
        ResetInputGate();
        ClearGuiQuitRequest();
        SetCursorEx(nullptr, TRUE);
        TerminateCursor();
        g_desktopQueue = nullptr;
        ActAsDesktop(false);
        ResetAppServices();
        WMTest::TearDown();
    }

    static void ResetRouting() {
        g_altKeyDown = g_altKeyUsed = 0;
        g_powerKeyDown = 0;
        g_switchKeyClose = 0;
        g_keyHook = g_mouseHook = nullptr;
        g_keyHookWindow = g_mouseHookWindow = nullptr;
        g_captureWindow = g_mouseOverWindow = g_buttonWindow = nullptr;
        g_buttonState = 0;
        g_switchDispEnabled = 1;
        g_sbButtonHeld = 0;
        g_caretWindow = nullptr;
    }

    // The test thread fetches from the desktop queue while it acts as the
    // desktop thread, from its own otherwise.
    void ActAsDesktop(bool desktop) {
        g_desktopThreadInfo = desktop ? &deskInfo_ : nullptr;
        InvalidateThreadInfoCache();
    }

    // The desktop thread's loop over everything in the desktop queue.
    void RunDesktop() {
        ActAsDesktop(true);
        Message msg;
        while (PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE)) HandleDesktopMessage(msg);
        ActAsDesktop(false);
    }

    // What the desktop posted to the test windows. The test thread's own
    // fetch makes up a desktop MSG_PAINT when a window of it needs paint;
    // the desktop thread never sees that one, so it is not routed here.
    void Pump() {
        MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
        desk->WinProc = TestDesktopProc;
        WMTest::Pump();
        desk->WinProc = DesktopWinProc;
    }

    // Delivers what is pending and forgets what the windows saw so far.
    void Settle() {
        Pump();
        g_wmSeen.clear();
    }

    // Posted as the event thread posts, then routed and delivered.
    void Input(int message, WPARAM wParam, LPARAM lParam) {
        ASSERT_EQ(PostMessage(__gui_hwnd_desktop, message, wParam, lParam), 0);
        RouteAndDeliver();
    }
    // The desktop routes each input once the windows have handled the one
    // before: the two loops take turns until nothing waits.
    void RouteAndDeliver() {
        for (int turn = 0; turn < 64; ++turn) {
            RunDesktop();
            Pump();
            if (DesktopHeldInput() == 0 && !HavePendingMessage(__gui_hwnd_desktop)) return;
        }
        ADD_FAILURE() << "input still waits at the desktop";
    }
    void KeyDown(int scancode, DWORD status = 0) { Input(MSG_KEYDOWN, scancode, status); }
    void KeyUp(int scancode, DWORD status = 0) { Input(MSG_KEYUP, scancode, status); }
    void Mouse(int message, int x, int y, DWORD status = 0) {
        Input(message, status, MAKELPARAM_XY(x, y));
    }
    // One timer beat at `seconds` on the window system's clock.
    void BeatAt(uint32_t seconds) {
        g_tickCount = seconds * 100;
        Input(MSG_TIMER, 0, 0);
    }

    // What reached a window through its queue.
    static std::vector<WmSeen> Posted(HWND hwnd) {
        std::vector<WmSeen> out;
        for (const WmSeen& s : g_wmSeen)
            if (s.hwnd == hwnd && s.queued) out.push_back(s);
        return out;
    }
    static int CountPosted(HWND hwnd, int message) {
        int n = 0;
        for (const WmSeen& s : Posted(hwnd)) n += s.message == message;
        return n;
    }
    static bool SawKeyInput(HWND hwnd) {
        for (const WmSeen& s : Posted(hwnd))
            if (s.message >= MSG_FIRSTKEYMSG && s.message <= MSG_LASTKEYMSG) return true;
        return false;
    }

    static constexpr uint32_t kStartSeconds = 1000;
    ThreadInfo deskInfo_{};
};
