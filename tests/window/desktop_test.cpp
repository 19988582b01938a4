// The desktop procedure and its loop: key and mouse routing, the power and
// output-switch keys, outline drags, the session and paint messages, the
// idle timeout on the window system's clock and the background picture.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "backup_progress_dialog.h"
#include "capture.h"
#include "config.h"
#include "control.h"
#include "desktop_fixture.h"
#include "format_dialog.h"
#include "live_restart.h"
#include "picture_set_state.h"
#include "temp_dir.h"
#include "upgrade_watch.h"

namespace {

enum {
    SC_ESC = 1,
    SC_A = 30,
    SC_BACKSPACE = 14,
    SC_TAB = 15,
    SC_ALT = 56,
    SC_DEL = 83,
    SC_POWER = 120,
    SC_SWITCH = 157,
};

const WmSeen* LastPosted(HWND hwnd, int message) {
    const WmSeen* found = nullptr;
    for (const WmSeen& s : g_wmSeen)
        if (s.hwnd == hwnd && s.queued && s.message == message) found = &s;
    return found;
}

// ---- Keys ----

using DesktopKeys = DesktopTest;

TEST_F(DesktopKeys, AltTabCyclesTheActiveWindowAndSwallowsTheAltRelease) {
    HWND a = Create({0, 0, 200, 200});
    HWND b = Create({100, 100, 300, 300});
    HWND c = Create({200, 200, 400, 400});
    ASSERT_EQ(GetCurrentActiveWindow(), c);
    Settle();

    KeyDown(SC_ALT, KEY_LEFTALT);
    KeyDown(SC_TAB, KEY_LEFTALT);
    KeyUp(SC_TAB, KEY_LEFTALT);
    EXPECT_EQ(GetCurrentActiveWindow(), b);
    EXPECT_TRUE(IsTopOfZOrder(b));
    KeyDown(SC_TAB, KEY_LEFTALT);
    KeyUp(SC_TAB, KEY_LEFTALT);
    EXPECT_EQ(GetCurrentActiveWindow(), c);
    KeyUp(SC_ALT, 0);

    for (HWND w : {a, b, c}) EXPECT_FALSE(SawKeyInput(w)) << "no part of Alt+Tab reaches a window";
    EXPECT_EQ(g_altKeyDown, 0);
    EXPECT_EQ(g_altKeyUsed, 0);

    // The next key goes to the window Alt+Tab left active, unchanged.
    KeyDown(SC_A, KEY_LEFTSHIFT);
    const WmSeen* key = LastPosted(c, MSG_KEYDOWN);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->wParam, static_cast<WPARAM>(SC_A));
    EXPECT_EQ(key->lParam, static_cast<LPARAM>(KEY_LEFTSHIFT));
}

TEST_F(DesktopKeys, KeysReachTheActiveWindowInTheirSystemOrPlainForm) {
    HWND w = Create({0, 0, 200, 200});
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;  // {message, scancode}
        DWORD status;
        int delivered;  // the message the window gets for the last key, 0 none
    };
    const Case cases[] = {
        {"plain key-down", {{MSG_KEYDOWN, SC_A}}, 0, MSG_KEYDOWN},
        {"plain key-up", {{MSG_KEYUP, SC_A}}, 0, MSG_KEYUP},
        {"Alt alone released", {{MSG_KEYDOWN, SC_ALT}, {MSG_KEYUP, SC_ALT}}, KEY_LEFTALT,
         MSG_SYSKEYUP},
        {"key with Alt held", {{MSG_KEYDOWN, SC_ALT}, {MSG_KEYDOWN, SC_A}}, KEY_LEFTALT,
         MSG_SYSKEYDOWN},
        {"Ctrl+Alt+Del", {{MSG_KEYDOWN, SC_DEL}}, KEY_LEFTALT | KEY_LEFTCTRL, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetRouting();
        Settle();
        for (auto [message, scancode] : c.keys) Input(message, scancode, c.status);
        const auto posted = Posted(w);
        if (!c.delivered) {
            EXPECT_FALSE(SawKeyInput(w));
            continue;
        }
        ASSERT_FALSE(posted.empty());
        EXPECT_EQ(posted.back().message, c.delivered);
        EXPECT_EQ(posted.back().wParam, static_cast<WPARAM>(c.keys.back().second));
    }
}

// A key waits at the desktop until the window the key before it reached has
// handled that one, and is routed by the activation of that moment: a key
// that activated another window sends the next key there. A thread that
// never gets to its input (a screen stuck) holds the keys up to the limit
// only; then they go on, with a line.
TEST_F(DesktopKeys, EachKeyWaitsForTheOneBeforeAndGoesWhereTheKeysAreThen) {
    HWND first = Create({0, 0, 200, 200});
    HWND second = Create({300, 300, 500, 500});
    ASSERT_EQ(GetCurrentActiveWindow(), second);
    Settle();
    const auto post = [](int scancode) { ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, scancode, 0), 0); };
    post(SC_A);
    post(SC_TAB);
    RunDesktop();
    EXPECT_EQ(DesktopHeldInput(), 1) << "the second key was routed before the first was handled";
    EXPECT_TRUE(DesktopInputOwed());
    // The window that got the first key hands the keys on before it is done.
    SendMessage(__gui_hwnd_desktop, MSG_DT_SETACTIVE, reinterpret_cast<WPARAM>(first), 0);
    Pump();  // the first key handled: its thread waits for input
    RunDesktop();
    EXPECT_EQ(DesktopHeldInput(), 0);
    ASSERT_NE(LastPosted(second, MSG_KEYDOWN), nullptr);
    EXPECT_EQ(LastPosted(second, MSG_KEYDOWN)->wParam, static_cast<WPARAM>(SC_A));
    Pump();
    ASSERT_NE(LastPosted(first, MSG_KEYDOWN), nullptr) << "the second key went to the window active then";
    EXPECT_EQ(LastPosted(first, MSG_KEYDOWN)->wParam, static_cast<WPARAM>(SC_TAB));

    // A thread that never settles.
    Settle();
    post(SC_A);
    post(SC_TAB);
    RunDesktop();
    ASSERT_EQ(DesktopHeldInput(), 1);
    RunDesktop();
    EXPECT_EQ(DesktopHeldInput(), 1) << "the key went on before its limit";
    const int limit = g_inputTurnLimitMs.exchange(0);
    OutputCapture capture;
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_TIMER, 0, 0), 0);  // any message: the desktop's beat
    RunDesktop();
    capture.Take();
    g_inputTurnLimitMs = limit;
    EXPECT_EQ(DesktopHeldInput(), 0);
    EXPECT_NE(capture.Err().find("DESKTOP: 1 input events waited "), std::string::npos) << capture.Err();
    Pump();
    EXPECT_EQ(LastPosted(first, MSG_KEYDOWN)->wParam, static_cast<WPARAM>(SC_TAB));
}

// The report of a hang names the input the desktop holds and the thread
// whose queue owes it one, with that thread's main windows; the windows'
// thread is here the test thread, which never settles while it looks.
TEST_F(DesktopKeys, AHangsReportNamesTheHeldInputAndTheThreadThatOwesIt) {
    Create({0, 0, 200, 200});
    Create({300, 300, 500, 500}, 0);
    Settle();
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, SC_A, 0), 0);
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_KEYUP, SC_A, 0), 0);
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_LBUTTONDOWN, 0, MAKELPARAM_XY(40, 50)), 0);
    RunDesktop();
    ASSERT_EQ(DesktopHeldInput(), 2);

    const std::string report = DescribeGuiThreads();
    EXPECT_NE(report.find("input the desktop holds for its turn: 2 (key up 30, left down (40, 50)); "
                          "a queue owes it an input: yes; an action owes it: none\n"),
              std::string::npos)
        << report;
    const std::string thread = "\n  thread " + std::to_string(gettid()) + ": waits on no send; owes the desktop an input";
    const size_t line = report.find(thread);
    ASSERT_NE(line, std::string::npos) << report;
    const std::string rest = report.substr(line + 1, report.find('\n', line + 1) - line - 1);
    EXPECT_NE(rest.find("waiting in its queue: 0 sent, 0 notified, 1 posted; not asleep on it; its main windows: "
                        "'test' 0x"),
              std::string::npos)
        << rest;
    EXPECT_NE(rest.find("'test' 0x"), rest.rfind("'test' 0x")) << rest;
    EXPECT_NE(rest.find(" (shown)"), std::string::npos) << rest;
    EXPECT_NE(rest.find(" (hidden)"), std::string::npos) << rest;
    EXPECT_NE(report.find("queues that owe the desktop an input: 1\n"), std::string::npos) << report;
}

// An input that asked for an action another thread carries out (a Yes's
// output switch) holds the input after it until the action is done, with
// every queue settled: the report names the action, not a queue.
TEST_F(DesktopKeys, AHangsReportNamesTheActionTheHeldInputWaitsFor) {
    Create({0, 0, 200, 200});
    Settle();
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, SC_A, 0), 0);
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_KEYUP, SC_A, 0), 0);
    RunDesktop();
    ASSERT_EQ(DesktopHeldInput(), 1);
    ASSERT_TRUE(OweInputAction(InputAction::OutputSwitch)) << "the thread handling the key carries it";
    Pump();  // the key handled; the switch it asked for is not carried out
    RunDesktop();
    ASSERT_EQ(DesktopHeldInput(), 1);

    const std::string report = DescribeGuiThreads();
    EXPECT_NE(report.find("input the desktop holds for its turn: 1 (key up 30); a queue owes it an input: no; "
                          "an action owes it: the output switch a Yes asked for\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("queues that owe the desktop an input: 0\n"), std::string::npos) << report;

    SettleInputAction(InputAction::OutputSwitch);
    RunDesktop();
    EXPECT_EQ(DesktopHeldInput(), 0);
    EXPECT_NE(DescribeGuiThreads().find("; an action owes it: none\n"), std::string::npos);
}

int g_hookCalls;
HWND g_hookTarget;
int HookKeeping(HWND, HWND target, int, WPARAM, LPARAM) {
    ++g_hookCalls;
    g_hookTarget = target;
    return 1;
}

TEST_F(DesktopKeys, TheKeyHookSeesEveryRoutedKeyAndMayKeepIt) {
    g_hookCalls = 0;
    RegisterKeyMsgHook(__gui_hwnd_desktop, HookKeeping);
    // No active window: the hook is asked with the desktop and the key drops.
    KeyDown(SC_A);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(g_hookTarget, __gui_hwnd_desktop);

    HWND w = Create({0, 0, 100, 100});
    Settle();
    KeyDown(SC_A);
    EXPECT_EQ(g_hookCalls, 2);
    EXPECT_EQ(g_hookTarget, w);
    EXPECT_FALSE(SawKeyInput(w)) << "a hook result of 1 keeps the key";

    // Characters go straight to the active window, past the hook.
    Input(MSG_CHAR, 'x', 0);
    EXPECT_EQ(g_hookCalls, 2);
    EXPECT_EQ(CountPosted(w, MSG_CHAR), 1);
}

// As a disabled window takes no click: a screen shown again under its
// running dialog holds the activation for a moment, and a key routed then
// must not act on it (an Esc closed it under its dialog).
TEST_F(DesktopKeys, ADisabledActiveWindowTakesNoKey) {
    HWND w = Create({0, 0, 100, 100});
    EnableWindow(w, FALSE);
    ShowWindow(w, SW_HIDE);
    ShowWindow(w, SW_SHOWNORMAL);
    Settle();
    ASSERT_EQ(GetCurrentActiveWindow(), w) << "shown again, it is made active";
    KeyDown(SC_ESC);
    KeyUp(SC_ESC);
    EXPECT_FALSE(SawKeyInput(w));
    EnableWindow(w, TRUE);
    Settle();
    KeyDown(SC_ESC);
    EXPECT_EQ(CountPosted(w, MSG_KEYDOWN), 1);
}

TEST_F(DesktopKeys, AltEscClosesTheActiveWindow) {
    HWND w = Create({0, 0, 100, 100});
    Settle();
    OutputCapture err;
    KeyDown(SC_ALT, KEY_LEFTALT);
    KeyDown(SC_ESC, KEY_LEFTALT);
    KeyUp(SC_ESC, KEY_LEFTALT);
    KeyUp(SC_ALT, 0);
    char line[64];
    std::snprintf(line, sizeof line, "Will be Closed: %p.\n", static_cast<void*>(w));
    EXPECT_EQ(err.Err(), line);
    EXPECT_EQ(CountPosted(w, MSG_CLOSE), 1);
    EXPECT_FALSE(SawKeyInput(w));
}

TEST_F(DesktopKeys, CtrlAltBackspaceQuitsTheMainLoopInsteadOfTearingDown) {
    HWND live = Create({0, 0, 1024, 768});
    SetPreviewWindow(live);
    Settle();
    ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, SC_BACKSPACE, KEY_LEFTALT | KEY_LEFTCTRL), 0);
    RunDesktop();
    EXPECT_TRUE(IsGuiQuitRequested());
    // The live view's loop reads the quit.
    Message msg;
    int fetched = 0;
    while (PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE) && ++fetched < 100) DispatchMessage(&msg);
    EXPECT_EQ(msg.message, MSG_QUIT);
    EXPECT_FALSE(SawKeyInput(live));
    // The window system is still up: the desktop goes on routing.
    KeyDown(SC_A);
    EXPECT_EQ(CountPosted(live, MSG_KEYDOWN), 1);
}

TEST_F(DesktopKeys, AnyKeyHidesAVisibleSoftKeyboard) {
    HWND w = Create({0, 0, 100, 100});
    HWND skb = Create({0, 600, 400, 760}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    g_skbWindow = skb;
    ActivateMainWindow(w);
    Settle();
    KeyDown(SC_A);
    EXPECT_FALSE(skb->Style & STYLE_VISIBLE);
    const WmSeen* state = LastPosted(skb, MSG_SKB_SETSTATE);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->wParam, 1u);
    EXPECT_EQ(CountPosted(w, MSG_KEYDOWN), 1);
}

// ---- The power key ----

TEST_F(DesktopKeys, ThePowerKeyIsIgnoredWhileBusyOrAlreadyDown) {
    HWND live = Create({0, 0, 1024, 768});
    SetPreviewWindow(live);
    struct Case {
        const char* name;
        int formatting, upgrading, flag;
        bool keyUp;
        int resolutionPending, mode;
        LPARAM status = 0;
    };
    const Case ignored[] = {
        {"a format runs", 1, 0, 0, false, 0, SCREEN_MODE_LIVE},
        {"an upgrade runs", 0, 1, 0, false, 0, SCREEN_MODE_LIVE},
        {"the power-key flag is set", 0, 0, 1, false, 0, SCREEN_MODE_LIVE},
        {"key-up", 0, 0, 0, true, 0, SCREEN_MODE_LIVE},
        {"a resolution awaits confirmation in the wizard", 0, 0, 0, false, 1, SCREEN_MODE_GUIDE},
        // Held through an answered question, the key must not ask again.
        {"the held key repeats", 0, 0, 0, false, 0, SCREEN_MODE_LIVE, KS_REPEATED},
    };
    static int formatting, upgrading;
    EngineOverride fmt(&EngineOps::IsFormatting, +[] { return formatting; });
    EngineOverride upg(&EngineOps::IsUpgrading, +[] { return upgrading; });
    for (const Case& c : ignored) {
        SCOPED_TRACE(c.name);
        formatting = c.formatting;
        upgrading = c.upgrading;
        SetPowerKeyDownFlag(c.flag);
        SetResolutionPending(c.resolutionPending);
        SetScreenMode(c.mode);
        Settle();
        Input(c.keyUp ? MSG_KEYUP : MSG_KEYDOWN, SC_POWER, c.status);
        EXPECT_EQ(CountPosted(live, MSG_POWERKEY), 0);
        EXPECT_FALSE(SawKeyInput(live));
        EXPECT_EQ(GetPowerKeyDownFlag(), c.flag);
    }

    formatting = upgrading = 0;
    SetResolutionPending(0);
    SetScreenMode(SCREEN_MODE_LIVE);
    SetPowerKeyDownFlag(0);
    Settle();
    KeyDown(SC_POWER);
    EXPECT_EQ(CountPosted(live, MSG_POWERKEY), 1);
    EXPECT_EQ(CountPosted(live, MSG_KEYDOWN), 1) << "the key-down goes on through the routing";
    EXPECT_EQ(GetPowerKeyDownFlag(), 1);
    KeyDown(SC_POWER);
    EXPECT_EQ(CountPosted(live, MSG_POWERKEY), 1) << "a second press waits for the flag";
}

// ---- The output-switch key ----

TEST_F(DesktopKeys, TheOutputSwitchKey) {
    HWND w = Create({0, 0, 100, 100});
    SetGuiReady(1);
    Settle();
    KeyDown(SC_SWITCH);
    EXPECT_EQ(CountPosted(w, MSG_SWITCHOUTPUTKEY), 1);
    EXPECT_EQ(GetSwitchKeyCloseFlag(), 1);
    KeyUp(SC_SWITCH);
    EXPECT_FALSE(SawKeyInput(w));

    // Forbidden by the application (a screen that must not be left), the
    // key still reaches the window on top, whose answer says why; not yet
    // ready, or forbidden for a moment by the window system, it drops.
    struct Blocker {
        const char* name;
        void (*set)(int);
        int posted;
    };
    const Blocker blockers[] = {{"not ready", SetGuiReady, 0},
                                {"application forbids", [](int v) { EnableDispSwitch(v); }, 1},
                                {"window system forbids", [](int v) { g_switchDispEnabled = v; }, 0}};
    for (const Blocker& b : blockers) {
        SCOPED_TRACE(b.name);
        b.set(0);
        SetSwitchKeyCloseFlag(0);
        Settle();
        KeyDown(SC_SWITCH);
        EXPECT_EQ(CountPosted(w, MSG_SWITCHOUTPUTKEY), b.posted);
        EXPECT_EQ(GetSwitchKeyCloseFlag(), 0) << "no question is pending";
        EXPECT_FALSE(SawKeyInput(w));
        b.set(1);
    }

    // In PTZ control, with no login pending, it is an ordinary key.
    SetScreenMode(SCREEN_MODE_PTZ);
    Settle();
    KeyDown(SC_SWITCH);
    EXPECT_EQ(CountPosted(w, MSG_SWITCHOUTPUTKEY), 0);
    EXPECT_EQ(CountPosted(w, MSG_KEYDOWN), 1);

    // A pending login is closed and the live view told.
    SetScreenMode(SCREEN_MODE_LIVE);
    HWND login = Create({300, 300, 500, 400});
    SetLoginWindow(login);
    SetLoginState(0);
    Settle();
    KeyDown(SC_SWITCH);
    EXPECT_EQ(CountPosted(login, MSG_CLOSE), 1);
    EXPECT_EQ(CountPosted(w, MSG_SWITCHOUTPUTKEY), 0);
}

// ---- Scripted input through the input engine ----

// An engine whose pointer, buttons and keys the test sets; its input is read
// as low-level events and posted to the desktop as the event thread posts
// it.
struct ScriptedInput {
    static inline int x = 0, y = 0, buttons = 0;
    static inline std::array<uint8_t, 256> keys{};

    static int Update() { return 1; }
    static void Position(int* px, int* py) {
        *px = x;
        *py = y;
    }
    static int Buttons() { return buttons; }
    static int UpdateKeys() { return 256; }
    static const uint8_t* States() { return keys.data(); }
};

class DesktopEngine : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ScriptedInput::x = ScriptedInput::y = ScriptedInput::buttons = 0;
        ScriptedInput::keys.fill(0);
        {
            OutputCapture quiet;
            ASSERT_EQ(InitLowLevelEvents(), 1);
        }
        started_ = g_inputEngine;
        engine_.name = "scripted";
        engine_.updateMouse = ScriptedInput::Update;
        engine_.mousePosition = ScriptedInput::Position;
        engine_.mouseButtons = ScriptedInput::Buttons;
        engine_.updateKeyboard = ScriptedInput::UpdateKeys;
        engine_.keyStates = ScriptedInput::States;
        g_inputEngine = &engine_;
    }
    void TearDown() override {
        if (started_) {
            g_inputEngine = started_;
            TerminateLowLevelEvents();
        }
        g_inputEngine = nullptr;
        DesktopTest::TearDown();
    }

    // What the event thread does with one low-level event.
    void PostEvent(const LowLevelEvent& e) {
        if (e.type == LLE_TYPE_KEY) {
            const int message = e.event == LLE_KEY_DOWN ? MSG_KEYDOWN
                                : e.event == LLE_KEY_UP ? MSG_KEYUP
                                : e.event == LLE_KEY_LONGPRESS ? MSG_KEYLONGPRESS
                                                                : MSG_KEYALWAYSPRESS;
            PostMessage(__gui_hwnd_desktop, message, e.x, e.y);
            return;
        }
        static const std::pair<int, int> kMouse[] = {
            {LLE_MOUSE_MOVED, MSG_MOUSEMOVE},         {LLE_MOUSE_LEFTDOWN, MSG_LBUTTONDOWN},
            {LLE_MOUSE_LEFTUP, MSG_LBUTTONUP},        {LLE_MOUSE_LEFTDBLCLK, MSG_LBUTTONDBLCLK},
            {LLE_MOUSE_RIGHTDOWN, MSG_RBUTTONDOWN},   {LLE_MOUSE_RIGHTUP, MSG_RBUTTONUP},
            {LLE_MOUSE_RIGHTDBLCLK, MSG_RBUTTONDBLCLK}, {LLE_MOUSE_THIRDDOWN, MSG_MBUTTONDOWN},
            {LLE_MOUSE_THIRDUP, MSG_MBUTTONUP},
        };
        const LPARAM pos = MAKELPARAM_XY(e.x, e.y);
        for (auto [code, message] : kMouse) {
            if (code != e.event) continue;
            if (code != LLE_MOUSE_MOVED && pos != lastButtonPos_) {
                PostMessage(__gui_hwnd_desktop, MSG_MOUSEMOVE, e.keyStatus, pos);
                lastButtonPos_ = pos;
            }
            PostMessage(__gui_hwnd_desktop, message, e.keyStatus, pos);
        }
    }

    // The engine's state changes and the event thread, woken, reads one
    // event (a held key would repeat on further reads); it is posted,
    // routed and delivered. While the screen is busy (busy_) the desktop
    // routes it or holds it for its turn, and the windows handle nothing;
    // the events come 20 a second, as a held key repeats.
    void Read(int which) {
        g_tickCount += busy_ ? 5 : 100;  // far apart: no double clicks
        LowLevelEvent e{};
        if (ReadLowLevelEvent(which, &e)) PostEvent(e);
        if (busy_)
            RunDesktop();
        else
            RouteAndDeliver();
    }
    void Key(int scancode, bool down) {
        ScriptedInput::keys[scancode] = down ? 1 : 0;
        Read(INPUT_KEYBOARD);
    }
    void Buttons(int bits) {
        ScriptedInput::buttons = bits;
        Read(INPUT_MOUSE);
    }
    void MoveTo(int x, int y) {
        ScriptedInput::x = x;
        ScriptedInput::y = y;
        Read(INPUT_MOUSE);
    }

    InputEngine* started_ = nullptr;
    InputEngine engine_{};
    LPARAM lastButtonPos_ = 0;
    bool busy_ = false;
};

TEST_F(DesktopEngine, AltTabCyclesTheActiveWindowAndTheAltReleaseIsSwallowed) {
    HWND a = Create({0, 0, 200, 200});
    HWND b = Create({100, 100, 300, 300});
    ASSERT_EQ(GetCurrentActiveWindow(), b);
    Settle();
    Key(SCANCODE_LEFTALT, true);
    Key(SC_TAB, true);
    Key(SC_TAB, false);
    EXPECT_EQ(GetCurrentActiveWindow(), a);
    Key(SC_TAB, true);
    Key(SC_TAB, false);
    EXPECT_EQ(GetCurrentActiveWindow(), b);
    Key(SCANCODE_LEFTALT, false);
    EXPECT_FALSE(SawKeyInput(a));
    EXPECT_FALSE(SawKeyInput(b));
    Key(SC_A, true);
    const WmSeen* key = LastPosted(b, MSG_KEYDOWN);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->wParam, static_cast<WPARAM>(SC_A));
    EXPECT_EQ(key->lParam & KS_ALT, 0) << "the released Alt is out of the status";
}

TEST_F(DesktopEngine, ACaptureWindowGetsTheCaptureBit) {
    HWND w = Create({0, 0, 100, 100});
    ToDesktop(MSG_DT_SETCAPTURE, w);
    Settle();
    MoveTo(500, 400);
    Buttons(ENGINE_BUTTON_LEFT);
    Buttons(0);
    const WmSeen* down = LastPosted(w, MSG_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->wParam, static_cast<WPARAM>(KS_LEFTBUTTON | 0x400));
    EXPECT_EQ(down->lParam, MAKELPARAM_XY(500, 400));
    const WmSeen* up = LastPosted(w, MSG_LBUTTONUP);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->wParam & 0x400, 0x400u);
}

TEST_F(DesktopEngine, ARightReleaseWhileOnlyTheLeftIsHeldIsDropped) {
    HWND w = Create({0, 0, 200, 200});
    Settle();
    MoveTo(800, 700);
    Buttons(ENGINE_BUTTON_RIGHT);  // on the empty desktop
    MoveTo(50, 50);
    Buttons(ENGINE_BUTTON_RIGHT | ENGINE_BUTTON_LEFT);  // the window takes the left
    Buttons(ENGINE_BUTTON_LEFT);
    EXPECT_EQ(CountPosted(w, MSG_LBUTTONDOWN + MSG_DT_MOUSEOFF), 1);
    EXPECT_EQ(CountPosted(w, MSG_RBUTTONUP + MSG_DT_MOUSEOFF), 0);
    Buttons(0);
    EXPECT_EQ(CountPosted(w, MSG_LBUTTONUP + MSG_DT_MOUSEOFF), 1);
    EXPECT_EQ(g_buttonWindow, nullptr);
}

TEST_F(DesktopEngine, ThePowerKeyIsIgnoredWhileAFormatRuns) {
    HWND live = Create({0, 0, 1024, 768});
    SetPreviewWindow(live);
    static int formatting;
    formatting = 1;
    EngineOverride fmt(&EngineOps::IsFormatting, +[] { return formatting; });
    Settle();
    Key(SC_POWER, true);
    Key(SC_POWER, false);
    EXPECT_EQ(CountPosted(live, MSG_POWERKEY), 0);
    EXPECT_FALSE(SawKeyInput(live));
    formatting = 0;
    Key(SC_POWER, true);
    Key(SC_POWER, false);
    EXPECT_EQ(CountPosted(live, MSG_POWERKEY), 1);
    EXPECT_EQ(CountPosted(live, MSG_KEYUP), 0) << "the power key's release never reaches a window";
}

// ---- A burst beyond what the desktop holds ----

// What the desktop holds for its turn at most; past it only the halves that
// keep a pair whole, and the pointer's place, get in.
constexpr int kHeldLimit = 512;
enum { SC_ENTER = 28, SC_B = 48, SC_FILLER_FIRST = 2, SC_FILLER_LAST = 11, SC_BUSY = 12 };

// A window that takes the capture on its press and lets it go on its
// release, as a slider's thumb or a scroll bar does.
LRESULT CapturingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_LBUTTONDOWN + MSG_DT_MOUSEOFF) SetCapture(hwnd);
    if (message == MSG_LBUTTONUP && (wParam & KS_CAPTURED)) ReleaseCapture();
    return TestWindowProc(hwnd, message, wParam, lParam);
}

// A key or a button message a window got, in words ("down 30", "press
// 100,100"); empty for the rest.
std::string InWords(const WmSeen& s) {
    if (s.message == MSG_KEYDOWN || s.message == MSG_KEYUP)
        return (s.message == MSG_KEYDOWN ? "down " : "up ") + std::to_string(s.wParam);
    static const std::pair<int, const char*> kMouse[] = {
        {MSG_MOUSEMOVE, "move"},          {MSG_LBUTTONDOWN, "press"},        {MSG_LBUTTONUP, "release"},
        {MSG_RBUTTONDOWN, "right press"}, {MSG_RBUTTONUP, "right release"},
    };
    for (auto [message, words] : kMouse)
        if (s.message == message || s.message == message + MSG_DT_MOUSEOFF)
            return std::string(words) + " " + std::to_string(LOSWORD(s.lParam)) + "," +
                   std::to_string(HISWORD(s.lParam));
    return "";
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class DesktopBurst : public DesktopEngine {
protected:
    void PressAt(int x, int y, int buttons = ENGINE_BUTTON_LEFT) {
        ScriptedInput::x = x;
        ScriptedInput::y = y;
        Buttons(buttons);
    }
    // A key-down read again with nothing changed: the host repeating the
    // key pressed last.
    void HostRepeat() { Read(INPUT_KEYBOARD); }
    // The engine's own repeat of the key pressed last, marked KS_REPEATED:
    // the wait for input ran out.
    void EngineRepeat() {
        g_eventTimeout = {0, 0};
        Read(0);
    }
    // Key pairs that nobody looks at, until the desktop holds `held`.
    void FillTo(int held) {
        ASSERT_EQ((held - DesktopHeldInput()) % 2, 0) << "pairs fill an even count";
        for (int k = 0; DesktopHeldInput() < held; ++k) {
            const int scancode = SC_FILLER_FIRST + k % (SC_FILLER_LAST - SC_FILLER_FIRST + 1);
            Key(scancode, true);
            Key(scancode, false);
        }
        ASSERT_EQ(DesktopHeldInput(), held);
    }
    // The screen gets back to its input: the desktop routes each event it
    // holds in its turn, and the windows handle it.
    void CatchUp() {
        busy_ = false;
        for (int turn = 0; turn < 4 * kHeldLimit; ++turn) {
            RunDesktop();
            Pump();
            if (DesktopHeldInput() == 0 && !HavePendingMessage(__gui_hwnd_desktop)) return;
        }
        ADD_FAILURE() << "input still waits at the desktop: " << DesktopHeldInput();
    }
    // What a window got of keys and buttons, in words, the filler's keys
    // left out.
    static std::vector<std::string> KeysAndButtons(HWND hwnd) {
        std::vector<std::string> out;
        for (const WmSeen& s : Posted(hwnd)) {
            const bool filler = (s.message == MSG_KEYDOWN || s.message == MSG_KEYUP) &&
                                s.wParam >= SC_FILLER_FIRST && s.wParam <= SC_BUSY;
            if (std::string words = InWords(s); !words.empty() && !filler) out.push_back(words);
        }
        return out;
    }
    // Every key-down a window got was followed by its key-up: no key is
    // left down. The number of key messages handled.
    static int ExpectEveryKeyUp() {
        std::array<bool, 256> down{};
        int keys = 0;
        for (const WmSeen& s : g_wmSeen) {
            if (!s.queued || (s.message != MSG_KEYDOWN && s.message != MSG_KEYUP)) continue;
            ++keys;
            const bool isDown = s.message == MSG_KEYDOWN;
            EXPECT_NE(down[s.wParam & 0xFF], isDown) << (isDown ? "a key-down twice: " : "a key-up without its key-down: ")
                                                     << s.wParam;
            down[s.wParam & 0xFF] = isDown;
        }
        for (size_t scancode = 0; scancode < down.size(); ++scancode)
            EXPECT_FALSE(down[scancode]) << "key " << scancode << " left down";
        return keys;
    }
    // Everything the engine holds down let go of, and a new session.
    void LetGoOfEverything() {
        CatchUp();
        for (int scancode = 0; scancode < 256; ++scancode)
            if (ScriptedInput::keys[scancode]) Key(scancode, false);
        if (ScriptedInput::buttons) Buttons(0);
        MoveTo(0, 0);
        lastButtonPos_ = 0;
        ResetInputGate();
        ResetRouting();
        Settle();
    }
};

// The screen is busy with a key while a hand goes on: 500 key events, a
// press on a window that takes the capture, 40 more key events and the
// release. The desktop holds 512 and drops the rest with one line, but the
// key-up of a key-down it let in and the release of the press come past the
// limit: back at work, the window lets the capture go, no key is left
// down, and the next click goes where it is made.
TEST_F(DesktopBurst, ABurstPastTheLimitNeverSplitsAPair) {
    HWND grab = Create({0, 0, 400, 400});
    grab->WinProc = CapturingProc;
    HWND other = Create({600, 0, 900, 300});
    ASSERT_EQ(GetCurrentActiveWindow(), other);
    Settle();

    busy_ = true;
    OutputCapture capture;
    Key(SC_ENTER, true);  // routed: the screen is busy with it
    Key(SC_ENTER, false);
    int event = 0;
    const auto keyEvent = [&] {
        Key(SC_FILLER_FIRST + (event / 2) % 10, event % 2 == 0);
        ++event;
    };
    for (int i = 0; i < 500; ++i) keyEvent();
    PressAt(100, 100);  // the pointer's move there, and the press
    ASSERT_EQ(DesktopHeldInput(), 503);
    for (int i = 0; i < 40; ++i) keyEvent();
    Buttons(0);
    capture.Take();
    EXPECT_EQ(DesktopHeldInput(), kHeldLimit + 2) << "past the limit: the key-up of the last key-down let in, and the release";
    EXPECT_EQ(CountOf(capture.Err(), "input dropped"), 1u) << capture.Err();
    // The first key-down dropped found the key-up before it held past the limit.
    EXPECT_NE(capture.Err().find("DESKTOP: 513 input events wait for the screens; input dropped\n"), std::string::npos)
        << capture.Err();

    CatchUp();
    EXPECT_EQ(CountPosted(grab, MSG_LBUTTONDOWN + MSG_DT_MOUSEOFF), 1);
    EXPECT_EQ(CountPosted(grab, MSG_LBUTTONUP), 1) << "the release reached the capture";
    EXPECT_EQ(g_captureWindow, nullptr);
    EXPECT_EQ(ExpectEveryKeyUp(), 2 + 500 + 10) << "the keys up to the limit, and the key-up past it";

    g_wmSeen.clear();
    PressAt(700, 100);
    Buttons(0);
    EXPECT_EQ(CountPosted(other, MSG_LBUTTONDOWN + MSG_DT_MOUSEOFF), 1) << "the click goes where it is made";
    EXPECT_EQ(CountPosted(other, MSG_LBUTTONUP + MSG_DT_MOUSEOFF), 1);
    EXPECT_EQ(CountPosted(grab, MSG_LBUTTONDOWN), 0);
    EXPECT_EQ(CountPosted(grab, MSG_LBUTTONUP), 0);
}

// Each case: the screen busy with a key, key pairs nobody looks at up to
// `fill`, then `atTheLimit` makes it 512, and `past` comes past the limit.
// What the desktop then holds, whether it said it dropped input, and what
// the window gets of the case's own keys and buttons once the screen is
// back.
TEST_F(DesktopBurst, PastTheLimitOnlyWhatKeepsThePairsWholeAndThePointersPlaceGetsIn) {
    HWND w = Create({0, 0, 1024, 768});
    Settle();
    struct Case {
        const char* name;
        std::function<void()> atTheLimit;  // two events held
        std::function<void()> past;
        int held;  // after `past`
        bool dropped;
        std::vector<std::string> seen;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"the key-up of a key-down let in", [&] {
             MoveTo(50, 50);
             Key(SC_A, true);
         }, [&] { Key(SC_A, false); },
         kHeldLimit + 1, false, {"move 50,50", "down 30", "up 30"}},
        {"a key-down dropped, and its key-up", none, [&] {
             Key(SC_A, true);
             Key(SC_A, false);
         }, kHeldLimit, true, {}},
        {"the key-up of a dropped key-down, the screen back by then", none,
         [&] {
             Key(SC_A, true);
             CatchUp();
             Key(SC_A, false);
         }, 0, true, {}},
        {"the release of a press let in", [&] { PressAt(100, 100); }, [&] { Buttons(0); }, kHeldLimit + 1, false,
         {"move 100,100", "press 100,100", "release 100,100"}},
        {"a press dropped, and its release; the pointer's move gets in", none,
         [&] {
             PressAt(100, 100);
             Buttons(0);
         }, kHeldLimit + 1, true, {"move 100,100"}},
        {"the right release of a press let in, the left's press dropped",
         [&] { PressAt(100, 100, ENGINE_BUTTON_RIGHT); },
         [&] {
             Buttons(ENGINE_BUTTON_RIGHT | ENGINE_BUTTON_LEFT);
             Buttons(ENGINE_BUTTON_RIGHT);
             Buttons(0);
         },
         kHeldLimit + 1, true, {"move 100,100", "right press 100,100", "right release 100,100"}},
        {"moves end where the mouse did", none, [&] {
             MoveTo(200, 200);
             MoveTo(300, 300);
             MoveTo(400, 400);
         },
         kHeldLimit + 1, false, {"move 400,400"}},
        {"moves after a release let in", [&] { PressAt(100, 100); },
         [&] {
             Buttons(0);
             MoveTo(200, 200);
             MoveTo(300, 300);
         }, kHeldLimit + 2, false,
         {"move 100,100", "press 100,100", "release 100,100", "move 300,300"}},
        {"repeats merge into their key-down at the tail", [&] {
             MoveTo(50, 50);
             Key(SC_A, true);
         },
         [&] {
             HostRepeat();
             EngineRepeat();
             HostRepeat();
             Key(SC_A, false);
         }, kHeldLimit + 1, false,
         {"move 50,50", "down 30", "up 30"}},
        {"a repeat that cannot merge is dropped; its key-up still gets in", [&] {
             Key(SC_A, true);
             MoveTo(50, 50);
         },
         [&] {
             HostRepeat();
             Key(SC_A, false);
         }, kHeldLimit + 1, true, {"down 30", "move 50,50", "up 30"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        busy_ = true;
        Key(SC_BUSY, true);
        FillTo(kHeldLimit - 2);
        c.atTheLimit();
        FillTo(kHeldLimit);
        OutputCapture capture;
        c.past();
        capture.Take();
        EXPECT_EQ(DesktopHeldInput(), c.held);
        EXPECT_EQ(CountOf(capture.Err(), "input dropped"), c.dropped ? 1u : 0u) << capture.Err();
        CatchUp();
        EXPECT_EQ(KeysAndButtons(w), c.seen);
        EXPECT_EQ(g_buttonWindow, nullptr) << "no button left down";
        LetGoOfEverything();
    }
}

// A key held down on a busy screen: its repeats, the host's and the
// engine's own, merge into the key-down or the repeat at the tail, so the
// screen, back, takes one more step and stops where the hand let go. Keys
// typed again, each released, are steps of their own.
TEST_F(DesktopBurst, TheRepeatsOfAKeyHeldOnABusyScreenMerge) {
    HWND w = Create({0, 0, 1024, 768});
    Settle();
    busy_ = true;
    Key(SC_A, true);  // routed: the screen is busy with it
    for (int i = 0; i < 30; ++i) HostRepeat();
    for (int i = 0; i < 30; ++i) EngineRepeat();
    Key(SC_A, false);
    Key(SC_B, true);
    for (int i = 0; i < 10; ++i) {
        EngineRepeat();
        HostRepeat();
    }
    Key(SC_B, false);
    Key(SC_B, true);
    Key(SC_B, false);
    EXPECT_EQ(DesktopHeldInput(), 6);
    CatchUp();
    const std::vector<std::string> seen = {"down 30", "down 30", "up 30", "down 48", "up 48", "down 48", "up 48"};
    EXPECT_EQ(KeysAndButtons(w), seen);
}

// The valve lets the input of a screen that never comes back go, and what
// went in stays in: the release of a press it let go still gets in past the
// limit later. A new session counts what was down before for nothing.
TEST_F(DesktopBurst, TheValveAndANewSessionKeepThePairsRight) {
    HWND w = Create({0, 0, 1024, 768});
    Settle();
    busy_ = true;
    Key(SC_BUSY, true);
    PressAt(100, 100);
    Key(SC_A, true);
    ASSERT_EQ(DesktopHeldInput(), 3);
    const int limit = g_inputTurnLimitMs.exchange(0);
    OutputCapture capture;
    for (int beat = 0; beat < 3; ++beat) ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_TIMER, 0, 0), 0);
    RunDesktop();
    capture.Take();
    g_inputTurnLimitMs = limit;
    EXPECT_EQ(DesktopHeldInput(), 0);
    EXPECT_NE(capture.Err().find(" input events waited "), std::string::npos) << capture.Err();
    // Still stuck.
    FillTo(kHeldLimit);
    Buttons(0);
    Key(SC_A, false);
    EXPECT_EQ(DesktopHeldInput(), kHeldLimit + 2);
    CatchUp();
    EXPECT_EQ(KeysAndButtons(w),
              (std::vector<std::string>{"move 100,100", "press 100,100", "down 30", "release 100,100", "up 30"}));

    // B goes down in one session and up in the next, past the limit: the
    // new session never saw its key-down.
    Key(SC_B, true);
    Settle();
    ResetInputGate();
    busy_ = true;
    MoveTo(10, 10);
    FillTo(kHeldLimit);
    OutputCapture dropped;
    Key(SC_B, false);
    Key(SC_B, true);
    Key(SC_B, false);
    dropped.Take();
    EXPECT_EQ(DesktopHeldInput(), kHeldLimit);
    EXPECT_EQ(CountOf(dropped.Err(), "input dropped"), 1u) << dropped.Err();
    CatchUp();
    EXPECT_EQ(KeysAndButtons(w), std::vector<std::string>{"move 10,10"});
}

// ---- Mouse ----

using DesktopMouse = DesktopTest;

TEST_F(DesktopMouse, ACaptureWindowGetsTheMessageUnchangedWithTheCaptureBit) {
    HWND w = Create({0, 0, 100, 100});
    ToDesktop(MSG_DT_SETCAPTURE, w);
    Settle();
    Mouse(MSG_MOUSEMOVE, 500, 400, 0x1000);
    Mouse(MSG_LBUTTONDOWN, 501, 401, 0x1000);
    const auto posted = Posted(w);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, MSG_MOUSEMOVE);
    EXPECT_EQ(posted[0].wParam, 0x1400u);
    EXPECT_EQ(posted[0].lParam, MAKELPARAM_XY(500, 400));
    EXPECT_EQ(posted[1].message, MSG_LBUTTONDOWN);
    EXPECT_EQ(posted[1].wParam, 0x1400u);
}

TEST_F(DesktopMouse, AReleaseOfTheButtonNotHeldIsDropped) {
    HWND w = Create({0, 0, 200, 200});
    Settle();
    Mouse(MSG_LBUTTONDOWN, 50, 50);
    Mouse(MSG_RBUTTONUP, 50, 50);
    EXPECT_EQ(CountPosted(w, MSG_RBUTTONUP + MSG_DT_MOUSEOFF), 0);
    // The press's window keeps the pointer outside itself until the release.
    Mouse(MSG_MOUSEMOVE, 600, 600);
    Mouse(MSG_LBUTTONUP, 600, 600);
    EXPECT_EQ(CountPosted(w, MSG_MOUSEMOVE + MSG_DT_MOUSEOFF), 1);
    const WmSeen* up = LastPosted(w, MSG_LBUTTONUP + MSG_DT_MOUSEOFF);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->lParam, MAKELPARAM_XY(600, 600));
    EXPECT_EQ(g_buttonWindow, nullptr);

    // The mirror case: a left release while only the right is held.
    Mouse(MSG_RBUTTONDOWN, 50, 50);
    Mouse(MSG_LBUTTONUP, 50, 50);
    EXPECT_EQ(CountPosted(w, MSG_LBUTTONUP + MSG_DT_MOUSEOFF), 1);
    Mouse(MSG_RBUTTONUP, 50, 50);
    EXPECT_EQ(CountPosted(w, MSG_RBUTTONUP + MSG_DT_MOUSEOFF), 1);
}

// A click from field to field with the soft keyboard up puts the keyboard
// away while the button is down: another window hidden or removed under a
// held button leaves the press where it was, so its release comes, and sends
// no move without the button to it; the window that had the press, hidden,
// takes the press with it. With no button held the pointer's new window
// takes it over at once.
TEST_F(DesktopMouse, AWindowGoneWhileAButtonIsHeldOverAnotherLeavesThePressAndItsRelease) {
    enum Gone { kHidden, kRemoved };
    for (const Gone gone : {kHidden, kRemoved}) {
        SCOPED_TRACE(gone == kHidden ? "hidden" : "removed");
        HWND pressed = Create({0, 0, 300, 300});
        HWND keyboard = Create({400, 400, 600, 500}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
        ASSERT_NE(keyboard, HWND_INVALID);
        Settle();
        Mouse(MSG_LBUTTONDOWN, 10, 10, KS_LEFTBUTTON);
        if (gone == kHidden) ToDesktop(MSG_DT_HIDEWINDOW, keyboard);
        else Destroy(keyboard);
        Pump();
        Mouse(MSG_LBUTTONUP, 10, 10);
        EXPECT_EQ(CountPosted(pressed, MSG_LBUTTONUP + MSG_DT_MOUSEOFF), 1) << "the release reaches the press's window";
        EXPECT_EQ(CountPosted(pressed, MSG_MOUSEMOVE + MSG_DT_MOUSEOFF), 0) << "a move while the button was held";
        EXPECT_EQ(g_buttonWindow, nullptr);
        if (gone == kHidden) Destroy(keyboard);
        Destroy(pressed);
        Settle();
    }

    HWND under = Create({0, 0, 300, 300});
    HWND pressed = Create({0, 0, 200, 200});
    SetCursorPos(10, 10);
    Settle();
    Mouse(MSG_LBUTTONDOWN, 10, 10, KS_LEFTBUTTON);
    ToDesktop(MSG_DT_HIDEWINDOW, pressed);
    Pump();
    EXPECT_EQ(g_buttonWindow, nullptr) << "the hidden window took its press with it";
    EXPECT_EQ(CountPosted(under, MSG_MOUSEMOVE + MSG_DT_MOUSEOFF), 1) << "the window now under the pointer has it";
    Mouse(MSG_LBUTTONUP, 10, 10);
    EXPECT_EQ(CountPosted(pressed, MSG_LBUTTONUP + MSG_DT_MOUSEOFF), 0);
}

TEST_F(DesktopMouse, AClickRaisesAndActivatesOrOnTheDesktopDeactivates) {
    HWND lower = Create({0, 0, 300, 300});
    HWND upper = Create({200, 200, 500, 500});
    ASSERT_EQ(GetCurrentActiveWindow(), upper);
    Settle();
    Mouse(MSG_LBUTTONDOWN, 10, 10);
    EXPECT_TRUE(IsTopOfZOrder(lower));
    EXPECT_EQ(GetCurrentActiveWindow(), lower);
    EXPECT_TRUE(Saw(lower, MSG_MOUSEACTIVE, true));
    EXPECT_EQ(CountPosted(lower, MSG_LBUTTONDOWN + MSG_DT_MOUSEOFF), 1);
    Mouse(MSG_LBUTTONUP, 10, 10);

    Mouse(MSG_LBUTTONDOWN, 800, 700);
    EXPECT_EQ(GetCurrentActiveWindow(), nullptr);
    Mouse(MSG_LBUTTONUP, 800, 700);

    // A disabled window is neither raised nor told.
    upper->Style |= STYLE_DISABLED;
    Settle();
    Mouse(MSG_LBUTTONDOWN, 450, 450);
    EXPECT_TRUE(Posted(upper).empty());
    EXPECT_FALSE(IsTopOfZOrder(upper));
}

TEST_F(DesktopMouse, MovesTellTheWindowsTheyEnterAndLeave) {
    HWND a = Create({0, 0, 100, 100});
    HWND b = Create({200, 0, 300, 100});
    Settle();
    Mouse(MSG_MOUSEMOVE, 10, 10);
    Mouse(MSG_MOUSEMOVE, 210, 10);
    const WmSeen* left = LastPosted(a, MSG_MOUSEMOVEIN);
    const WmSeen* entered = LastPosted(b, MSG_MOUSEMOVEIN);
    ASSERT_TRUE(left && entered);
    EXPECT_EQ(left->wParam, 0u);
    EXPECT_EQ(left->lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(entered->wParam, 1u);
    EXPECT_EQ(entered->lParam, reinterpret_cast<LPARAM>(a));
    EXPECT_EQ(CountPosted(a, MSG_NCMOUSEMOVE), 1);
    EXPECT_EQ(CountPosted(b, MSG_MOUSEMOVE + MSG_DT_MOUSEOFF), 1);
}

// ---- Outline drag ----

TEST_F(DesktopMouse, ADragMovesTheOutlineAndTheNextInputEndsIt) {
    HWND w = Create({100, 100, 300, 200});
    int start[3] = {37, 100, 150};  // the left side
    ASSERT_EQ(ToDesktop(MSG_DT_STARTDRAG, w, reinterpret_cast<LPARAM>(start)), 0);
    EXPECT_EQ(ToDesktop(MSG_DT_STARTDRAG, w, reinterpret_cast<LPARAM>(start)), -1);
    Settle();
    Mouse(MSG_MOUSEMOVE, 80, 170);
    const Rect moved = GetDragOutline();
    EXPECT_EQ(moved.left, 80);
    EXPECT_EQ(moved.top, 100) << "only the dragged side follows";
    EXPECT_EQ(moved.right, 300);
    Mouse(MSG_LBUTTONUP, 80, 170);
    EXPECT_EQ(GetDraggedWindow(), nullptr);
    const WmSeen* done = nullptr;
    for (const WmSeen& s : g_wmSeen)
        if (s.hwnd == w && s.message == MSG_MOVETORECT) done = &s;
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->wParam, MAKELONG(80, 100));
    EXPECT_EQ(done->lParam, static_cast<LPARAM>(MAKELONG(300, 200)));
    EXPECT_FALSE(Saw(w, MSG_LBUTTONUP + MSG_DT_MOUSEOFF, true)) << "the drag took the release";

    // A cancelled drag ends without telling the window.
    ASSERT_EQ(ToDesktop(MSG_DT_STARTDRAG, w, reinterpret_cast<LPARAM>(start)), 0);
    Settle();
    EXPECT_EQ(ToDesktop(MSG_DT_CANCELDRAG, w), 0);
    EXPECT_EQ(GetDraggedWindow(), nullptr);
    Pump();
    EXPECT_FALSE(Saw(w, MSG_MOVETORECT, true));
}

// ---- Session and paint ----

using DesktopSession = DesktopTest;

TEST_F(DesktopSession, EndSessionWaitsForTheLastWindowUnlessTheProgramQuits) {
    DesktopWinProc(__gui_hwnd_desktop, MSG_DT_STARTSESSION, 0, 0);
    ASSERT_NE(g_desktopDC, nullptr);
    HWND w = Create({0, 0, 100, 100});
    EXPECT_EQ(DesktopWinProc(__gui_hwnd_desktop, MSG_DT_ENDSESSION, 0, 0), 0);
    EXPECT_NE(g_desktopDC, nullptr);
    Destroy(w);
    ActAsDesktop(true);
    EXPECT_EQ(DesktopWinProc(__gui_hwnd_desktop, MSG_DT_ENDSESSION, 0, 0), 1);
    EXPECT_EQ(g_desktopDC, nullptr);
    Message msg;
    EXPECT_EQ(PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);

    // The stop's own request ends it with windows left.
    ActAsDesktop(false);
    Create({0, 0, 100, 100});
    ActAsDesktop(true);
    EXPECT_EQ(DesktopWinProc(__gui_hwnd_desktop, MSG_DT_ENDSESSION, MSG_DT_QUITSTOP, 0), 1);
    EXPECT_EQ(PeekMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE), 0);
    EXPECT_EQ(msg.message, MSG_QUIT);
    ActAsDesktop(false);
}

TEST_F(DesktopSession, PaintRepaintsWhereEachWindowMeetsTheRectangle) {
    HWND a = Create({0, 0, 200, 200});
    HWND b = Create({400, 400, 600, 600});
    EmptyClipRgn(&a->InvRgn.rgn);
    EmptyClipRgn(&b->InvRgn.rgn);
    Settle();
    // {left 150, top 100, right 450, bottom 180}: meets a only.
    SendMessage(__gui_hwnd_desktop, MSG_PAINT, MAKELONG(150, 100), MAKELONG(450, 180));
    EXPECT_TRUE(Saw(a, MSG_NCPAINT, false));
    EXPECT_FALSE(Saw(b, MSG_NCPAINT, false));
    const auto inv = InvalidOf(a);
    ASSERT_EQ(inv.size(), 1u);
    EXPECT_EQ(inv[0].left, 144) << "invalidation follows the 8-pixel grid";
    EXPECT_EQ(inv[0].top, 100);
    EXPECT_EQ(inv[0].right, 200);
    EXPECT_EQ(inv[0].bottom, 180);
    EXPECT_TRUE(InvalidOf(b).empty());

    // An empty rectangle stands for the whole screen.
    SendMessage(__gui_hwnd_desktop, MSG_PAINT, 0, 0);
    EXPECT_TRUE(Saw(b, MSG_NCPAINT, false));
    EXPECT_FALSE(InvalidOf(b).empty());
}

TEST_F(DesktopSession, AnOutputModeChangeTellsTheEngineOfEmptyLayoutRows) {
    // Output 2's current row (layout 4 -> row 3) is empty; the others hold
    // a channel in theirs.
    EngineOverride preview(&EngineOps::GetPreviewConfig, +[](int output, PreviewConfig* config) {
        *config = PreviewConfig{};
        config->layout = PREVIEW_LAYOUT_8;
        for (auto& row : config->rows) row[5] = 7;
        if (output != 1) std::memset(config->rows[3], PREVIEW_TILE_EMPTY, PREVIEW_ROW_TILES);
        return 0;
    });
    struct Case {
        WPARAM which;
        int playbackOutput;
        std::vector<std::string> outputs;  // told, in order
    };
    const Case cases[] = {
        {0, 0, {"3"}},       // the VGA output only
        {1, 0, {"2"}},       // the others only
        {0, 3, {}},          // playback is passed over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.which);
        if (c.playbackOutput) SetScreenModeEx(SCREEN_MODE_PLAYBACK, c.playbackOutput);
        EngineCallLog log;
        EXPECT_EQ(SendMessage(__gui_hwnd_desktop, MSG_DT_OUTPUTMODECHANGED, c.which, 0), 0);
        std::vector<std::string> told;
        for (const EngineCallRecord& r : log.Take())
            if (r.op == "EnginePreviewEmptyLayout") told.push_back(r.args.at(1));
        EXPECT_EQ(told, c.outputs);
        if (c.playbackOutput) SetScreenModeEx(SCREEN_MODE_LIVE, c.playbackOutput);
    }
}

// ---- Timer beat and caret ----

TEST_F(DesktopSession, TheCaretOfTheActiveWindowBlinksAtItsBlinkTime) {
    HWND main = Create({0, 0, 300, 300});
    HWND other = Create({400, 0, 600, 200});
    ControlClassInfo edit{}, listview{};
    std::strcpy(edit.name, "SLEDIT");
    std::strcpy(listview.name, "LISTVIEW");
    ControlRecord caret{};
    caret.DataType = WINDOW_DATA_LIVE;
    caret.WinType = WINDOW_TYPE_CONTROL;
    caret.MainWin = caret.Parent = main;
    caret.WinProc = TestWindowProc;
    caret.ClassInfo = &edit;
    ASSERT_NE(RegisterWindowHandle(&caret), 0u);
    g_caretWindow = &caret;
    g_caretBlinkTime = 500;
    g_caretElapsed = 0;

    struct Case {
        const char* name;
        HWND active;
        ControlClassInfo* cls;
        uint32_t firstTick;  // beats every 10 ticks from here, or every 7
        uint32_t step;
        int blinks;  // after ten beats
    };
    const Case cases[] = {
        {"every 500 ms", main, &edit, 1000, 10, 2},
        {"beats off the 100-ms mark", main, &edit, 1003, 7, 0},
        {"a list view never blinks", main, &listview, 1000, 10, 0},
        {"only in the active window", other, &edit, 1000, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivateMainWindow(c.active);
        caret.ClassInfo = c.cls;
        g_caretElapsed = 0;
        Settle();
        for (int i = 0; i < 10; ++i) {
            g_tickCount = c.firstTick + i * c.step;
            Input(MSG_TIMER, 0, 0);
        }
        EXPECT_EQ(CountPosted(&caret, MSG_CARETBLINK), c.blinks);
    }
    g_caretWindow = nullptr;
    UnregisterWindowHandle(&caret);
}

// ---- Idle timeout ----

class DesktopIdle : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        live_ = Create({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
        menu_ = Create({100, 100, 400, 400});
        // As the desktop thread installs them at its start.
        RegisterMouseMsgHook(__gui_hwnd_desktop, StampUserActivity);
        RegisterKeyMsgHook(__gui_hwnd_desktop, StampUserActivity);
    }
    void SetIdleSetting(uint16_t setting) {
        GetDeviceConfig()->display[GetCurDispDev()].lockTime = setting;
    }
    bool Closed() { return CountPosted(menu_, MSG_CLOSE) > 0; }

    HWND live_ = nullptr;
    HWND menu_ = nullptr;
};

TEST_F(DesktopIdle, EachSettingFiresAtTheFirstMessagePastItsTimeout) {
    const int timeouts[] = {60, 120, 300, 600, 1200, 1800};
    for (int setting = 1; setting <= 6; ++setting) {
        SCOPED_TRACE(setting);
        const uint32_t t = timeouts[setting - 1];
        SetIdleSetting(static_cast<uint16_t>(setting));
        const uint32_t t0 = kStartSeconds + setting * 10000;
        g_tickCount = t0 * 100;
        Mouse(MSG_MOUSEMOVE, 600, 600);  // the last input
        Settle();
        BeatAt(t0 + t);
        EXPECT_FALSE(Closed());
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        BeatAt(t0 + t + 1);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(GetScreenModeEx(GetCurDispDev()), SCREEN_MODE_IDLE_RETURN);
        EXPECT_EQ(GetScreenModeEx(GetCvbsDispDev()), SCREEN_MODE_IDLE_RETURN);
        EXPECT_EQ(GetCurrentCursorIdx(), 0);
        // Once per idle period.
        Settle();
        BeatAt(t0 + 2 * t + 3);
        EXPECT_FALSE(Closed());

        // The next input resumes: the live view is told, both modes go back.
        Mouse(MSG_MOUSEMOVE, 610, 600);
        EXPECT_EQ(CountPosted(live_, MSG_ACTIVITYRESUMED), 1);
        EXPECT_EQ(GetScreenModeEx(GetCurDispDev()), SCREEN_MODE_LIVE);
        EXPECT_EQ(GetScreenModeEx(GetCvbsDispDev()), SCREEN_MODE_LIVE);
        EXPECT_EQ(g_desktopTimers.idleClosed, 0);
    }
}

TEST_F(DesktopIdle, InputRestartsTheCount) {
    SetIdleSetting(1);
    const uint32_t t0 = kStartSeconds;
    BeatAt(t0 + 50);
    KeyDown(30);
    BeatAt(t0 + 61);
    EXPECT_FALSE(Closed()) << "the key at +50 restarted the count";
    BeatAt(t0 + 111);
    EXPECT_TRUE(Closed());
}

TEST_F(DesktopIdle, TheBusyCursorHoldsItAndALongGapRestartsTheCount) {
    SetIdleSetting(1);
    const uint32_t t0 = kStartSeconds;
    SetCursorIdxEx(9, FALSE);
    BeatAt(t0 + 61);
    EXPECT_FALSE(Closed()) << "not while cursor 9 is shown";
    SetCursorIdxEx(0, FALSE);
    BeatAt(t0 + 61);
    EXPECT_TRUE(Closed()) << "within timeout + 1 the count goes on";

    // Held past timeout + 1, the count restarts instead.
    const uint32_t t1 = t0 + 100;
    g_tickCount = t1 * 100;
    Mouse(MSG_MOUSEMOVE, 710, 700);
    Settle();
    SetCursorIdxEx(9, FALSE);
    BeatAt(t1 + 61);
    SetCursorIdxEx(0, FALSE);
    BeatAt(t1 + 62);
    EXPECT_FALSE(Closed());
    BeatAt(t1 + 62 + 60);
    EXPECT_FALSE(Closed());
    BeatAt(t1 + 62 + 61);
    EXPECT_TRUE(Closed());
}

TEST_F(DesktopIdle, ClockStepsRestartTheCount) {
    SetIdleSetting(1);
    const uint32_t t0 = kStartSeconds;
    BeatAt(t0 + 200);  // forward by more than the timeout
    EXPECT_FALSE(Closed());
    BeatAt(t0 + 100);  // back
    EXPECT_FALSE(Closed());
    BeatAt(t0 + 161);
    EXPECT_TRUE(Closed());
}

TEST_F(DesktopIdle, OffSettingsAndBusyStatesNeverFire) {
    struct Case {
        const char* name;
        uint16_t setting;
        void (*busy)(int);
    };
    const Case cases[] = {
        {"setting 0", 0, nullptr},
        {"setting 0xFFFF", 0xFFFF, nullptr},
        {"setting 7", 7, nullptr},
        {"a format runs", 1, [](int v) { SetFormatState(v ? FORMAT_STATE_RUNNING : FORMAT_STATE_IDLE); }},
        {"a backup runs", 1, SetBackupBusyFlag},
        {"an upgrade runs", 1, SetUpgradeBusyFlag},
        {"playback", 1, [](int v) { SetScreenMode(v ? SCREEN_MODE_PLAYBACK : SCREEN_MODE_LIVE); }},
    };
    uint32_t t = kStartSeconds;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetIdleSetting(c.setting);
        if (c.busy) c.busy(1);
        Settle();
        for (int i = 1; i <= 5; ++i) BeatAt(t += 60);
        EXPECT_FALSE(Closed());
        if (c.busy) {
            // The busy state kept restarting the count: it runs from the
            // last message, not from the start.
            c.busy(0);
            BeatAt(t += 60);
            EXPECT_FALSE(Closed());
            BeatAt(t += 1);
            EXPECT_TRUE(Closed());
            Mouse(MSG_MOUSEMOVE, 5, 5);
        }
    }
}

TEST_F(DesktopTest, WithoutALiveViewTheIdleCloseLeavesNoWindowActive) {
    // The full-screen lookup answers "none" with the desktop: made active,
    // every key would be posted back to the desktop for ever.
    HWND menu = Create({100, 100, 400, 400});
    RegisterKeyMsgHook(__gui_hwnd_desktop, StampUserActivity);
    GetDeviceConfig()->display[GetCurDispDev()].lockTime = 1;
    KeyDown(30);
    BeatAt(kStartSeconds + 61);
    EXPECT_TRUE(Saw(menu, MSG_CLOSE, true));
    EXPECT_NE(GetCurrentActiveWindow(), __gui_hwnd_desktop);

    ActAsDesktop(true);
    CloseAllWinsByChangeLang();
    ActAsDesktop(false);
    EXPECT_NE(GetCurrentActiveWindow(), __gui_hwnd_desktop);
}

TEST_F(DesktopIdle, TheLanguageChangeClosesEveryScreenAndKeepsTheLiveView) {
    SetScreenModeEx(SCREEN_MODE_MOTION_EDIT, GetCurDispDev());
    SetAreaSetupSaved(PREVIEW_LAYOUT_4, 3);
    EngineCallLog log;
    ActAsDesktop(true);
    CloseAllWinsByChangeLang();
    ActAsDesktop(false);
    Pump();
    EXPECT_TRUE(Closed());
    EXPECT_FALSE(Saw(live_, MSG_CLOSE, true));
    EXPECT_EQ(GetCurrentActiveWindow(), live_);
    EXPECT_EQ(GetScreenModeEx(GetCurDispDev()), SCREEN_MODE_LIVE);
    bool restarted = false;
    for (const EngineCallRecord& r : log.Take())
        if (r.op == "EngineStartPreview" && r.args.size() == 3 && r.args[1] == "2" && r.args[2] == "3")
            restarted = true;
    EXPECT_TRUE(restarted) << "the editor's saved live view comes back";
}

// ---- Background picture ----

TEST(DesktopBackground, OriginsByPosition) {
    struct Case {
        int code, x, y;
    };
    // 1024 x 768 screen, a 101 x 51 picture: halves are taken by shifting.
    const Case cases[] = {
        {0, 461, 358}, {1, 0, 0},    {2, 0, 717},   {3, 923, 0}, {4, 923, 717},
        {5, 461, 0},   {6, 461, 717}, {7, 0, 358},  {8, 923, 358}, {9, 0, 0}, {-1, 0, 0},
    };
    for (const Case& c : cases) {
        int x = -7, y = -7;
        ComputeBgPictureOrigin(c.code, 101, 51, &x, &y);
        EXPECT_EQ(x, c.x) << c.code;
        EXPECT_EQ(y, c.y) << c.code;
    }
    // Larger than the screen: the arithmetic shift keeps the sign.
    int x = 0, y = 0;
    ComputeBgPictureOrigin(0, 1027, 771, &x, &y);
    EXPECT_EQ(x, -2);
    EXPECT_EQ(y, -2);
}

class DesktopBgConfig : public DesktopTest {
protected:
    void UseConfig(const std::string& body) {
        path_ = dir_.Write("main.cfg", body);
        std::memcpy(saved_, ETCFILEPATH, sizeof saved_);
        std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path_.c_str());
        swapped_ = true;
    }
    void TearDown() override {
        UnloadBgPicture();
        if (swapped_) std::memcpy(ETCFILEPATH, saved_, sizeof saved_);
        DesktopTest::TearDown();
    }
    TempDir dir_;
    std::string path_;
    char saved_[ETC_PATH_LEN]{};
    bool swapped_ = false;
};

TEST_F(DesktopBgConfig, PositionKeywords) {
    const std::pair<const char*, int> cases[] = {
        {"none", -1},      {"center", 0},     {"upleft", 1},      {"downleft", 2},
        {"upright", 3},    {"downright", 4},  {"upcenter", 5},    {"downcenter", 6},
        {"vcenterleft", 7}, {"vcenterright", 8}, {"middle", -1},  {"Center", -1},
    };
    for (auto [word, code] : cases) {
        UseConfig(std::string("[bgpicture]\nposition=") + word + "\n");
        EXPECT_EQ(GetBgPicturePosition(), code) << word;
        std::memcpy(ETCFILEPATH, saved_, sizeof saved_);
    }
    UseConfig("[bgpicture]\nfile=x.bmp\n");
    EXPECT_EQ(GetBgPicturePosition(), 0) << "a missing position means the centre";
}

TEST_F(DesktopBgConfig, TheSessionLoadsAndPlacesThePicture) {
    const std::string bmp = SVT_SOURCE_DIR "/tests/fuzz/corpus/bmp/eight_bit_top_down.bmp";
    UseConfig("[bgpicture]\nposition=downright\nfile=" + bmp + "\n");
    DesktopWinProc(__gui_hwnd_desktop, MSG_DT_STARTSESSION, 0, 0);
    ASSERT_NE(g_bgPicture.bits, nullptr);
    EXPECT_EQ(g_bgPictureX, 1024 - static_cast<int>(g_bgPicture.w));
    EXPECT_EQ(g_bgPictureY, 768 - static_cast<int>(g_bgPicture.h));
    DesktopWinProc(__gui_hwnd_desktop, MSG_DT_ENDSESSION, MSG_DT_QUITSTOP, 0);
    EXPECT_EQ(g_bgPicture.bits, nullptr);
    ThrowAwayMessages(__gui_hwnd_desktop);

    const char* none[] = {"[bgpicture]\nposition=none\nfile=", "[bgpicture]\nposition=center\nfile=missing.bmp\n",
                          "[bgpicture]\nposition=center\n"};
    for (const char* body : none) {
        std::memcpy(ETCFILEPATH, saved_, sizeof saved_);
        UseConfig(std::string(body) + (body == none[0] ? bmp + "\n" : ""));
        OutputCapture quiet;  // the loader names the missing file
        DesktopWinProc(__gui_hwnd_desktop, MSG_DT_STARTSESSION, 0, 0);
        EXPECT_EQ(g_bgPicture.bits, nullptr) << body;
        DesktopWinProc(__gui_hwnd_desktop, MSG_DT_ENDSESSION, MSG_DT_QUITSTOP, 0);
    }
}

}  // namespace
