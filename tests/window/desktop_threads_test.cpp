// The desktop thread itself: started and stopped as the window system does,
// input posted from another thread as the event thread posts it, windows
// owned by the test thread, which plays the live view's loop.
#include <chrono>
#include <thread>
#include <vector>

#include "capture.h"
#include "desktop_fixture.h"
#include "gui_hooks.h"
#include "screen_services.h"

namespace {

class DesktopThreads : public WMTest {
protected:
    void SetUp() override {
        WMTest::SetUp();
        ResetAppServices();
        g_tickCount = 100000;
    }

    void TearDown() override {
        if (running_) StopDesktopThread();
        TakeDesktopBack();
        ResetAppServices();
        WMTest::TearDown();
    }

    void Start() {
        ASSERT_EQ(StartDesktopThread(), 1);
        running_ = true;
    }

    void Stop() {
        StopDesktopThread();
        running_ = false;
    }

    // Dispatches the test windows' pending messages below the paint
    // range: the desktop makes up paints that only its own thread may take.
    static void Deliver(HWND hwnd) {
        Message msg;
        g_wmDispatching = true;
        while (PeekMessage(&msg, hwnd, 1, MSG_PAINT - 1, PM_REMOVE)) DispatchMessage(&msg);
        g_wmDispatching = false;
    }

    bool running_ = false;
};

TEST_F(DesktopThreads, CtrlAltBackspaceEndsTheMainLoopAndTheStopEndsTheDesktop) {
    HWND live = Create({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    SetPreviewWindow(live);
    Start();
    ASSERT_EQ(GetActiveWindow(), live);
    // The desktop's record as its thread filled it: no menu slot.
    const MainWindowRecord* desk = MainWindowOf(__gui_hwnd_desktop);
    EXPECT_EQ(desk->MenuSlot, -1);
    EXPECT_EQ(desk->WinType, WINDOW_TYPE_DESKTOP);
    EXPECT_STREQ(desk->Caption, "THE DESKTOP WINDOW");
    EXPECT_EQ(GetMainWinThread(__gui_hwnd_desktop), desk->OwnerThread);
    EXPECT_FALSE(pthread_equal(desk->OwnerThread, pthread_self()));

    std::thread events([] {
        PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, 29, KEY_LEFTCTRL);
        PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, 56, KEY_LEFTCTRL | KEY_LEFTALT);
        PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, 14, KEY_LEFTCTRL | KEY_LEFTALT);
    });
    // The live view's loop: it ends on the quit the desktop asked for.
    Message msg;
    int dispatched = 0;
    while (GetMessage(&msg, live)) {
        DispatchMessage(&msg);
        ++dispatched;
    }
    events.join();
    EXPECT_EQ(msg.message, MSG_QUIT);
    EXPECT_TRUE(IsGuiQuitRequested());

    // The live view is still listed (full-screen windows stay): the stop
    // ends the desktop thread all the same.
    Stop();
    EXPECT_EQ(g_desktopQueue, nullptr);
    EXPECT_FALSE(IsGuiQuitRequested());
}

TEST_F(DesktopThreads, TheLanguageChangeHasTheDesktopThreadCloseEveryScreen) {
    HWND live = Create({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    HWND menu = Create({100, 100, 400, 400});
    SetScreenModeEx(SCREEN_MODE_OSD_EDIT, GetCurDispDev());
    Start();
    ASSERT_EQ(GetActiveWindow(), menu);
    Deliver(menu);
    g_wmSeen.clear();

    CloseAllWinsByChangeLang();
    Deliver(menu);
    EXPECT_TRUE(Saw(menu, MSG_CLOSE, true));
    EXPECT_FALSE(Saw(live, MSG_CLOSE, true));
    EXPECT_EQ(GetActiveWindow(), live);
    EXPECT_EQ(GetScreenModeEx(GetCurDispDev()), SCREEN_MODE_LIVE);
    Stop();
}

TEST_F(DesktopThreads, InputFromAnotherThreadReachesTheActiveWindow) {
    HWND w = Create({0, 0, 300, 300});
    Start();
    std::thread events([] {
        for (int i = 0; i < 20; ++i) {
            PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, 30, 0);
            PostMessage(__gui_hwnd_desktop, MSG_KEYUP, 30, 0);
        }
        PostMessage(__gui_hwnd_desktop, MSG_LBUTTONDOWN, 0x1000, MAKELPARAM_XY(10, 10));
        PostMessage(__gui_hwnd_desktop, MSG_LBUTTONUP, 0, MAKELPARAM_XY(10, 10));
    });
    // The window's loop until everything has come through the desktop.
    int keys = 0, ups = 0;
    Message msg;
    while ((keys < 20 || ups < 1) && GetMessage(&msg, w)) {
        keys += msg.message == MSG_KEYDOWN;
        ups += msg.message == MSG_LBUTTONUP + MSG_DT_MOUSEOFF;
        DispatchMessage(&msg);
    }
    events.join();
    EXPECT_EQ(keys, 20);
    EXPECT_EQ(ups, 1);
    Stop();
}

// Keys posted from another thread all at once, as a quick hand's reach the
// desktop before the window's thread has handled the first: each Tab hands
// the keys to the other window, and every key after it goes there, because
// the desktop routes a key only once the key before it has been handled.
TEST_F(DesktopThreads, KeysMadeAheadGoWhereTheKeyBeforeThemLeftTheKeys) {
    HWND first = Create({0, 0, 300, 300});
    HWND second = Create({400, 0, 700, 300});
    Start();
    ASSERT_EQ(GetActiveWindow(), second);
    constexpr int kTab = 15, kLetter = 30, kRounds = 12;
    std::thread events([] {
        for (int i = 0; i < kRounds; ++i)
            for (int scancode : {kLetter, kTab}) PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, scancode, 0);
    });
    // The windows' loop: a Tab activates the window that does not have the
    // keys; every letter is noted with the window that got it.
    std::vector<HWND> letters;
    int tabs = 0;
    Message msg;
    while (tabs < kRounds && GetMessage(&msg, first)) {
        if (msg.message == MSG_KEYDOWN && msg.wParam == static_cast<WPARAM>(kLetter)) letters.push_back(msg.hwnd);
        if (msg.message == MSG_KEYDOWN && msg.wParam == static_cast<WPARAM>(kTab)) {
            ++tabs;
            SetActiveWindow(msg.hwnd == first ? second : first);
        }
        DispatchMessage(&msg);
    }
    events.join();
    ASSERT_EQ(letters.size(), static_cast<size_t>(kRounds));
    for (int i = 0; i < kRounds; ++i) EXPECT_EQ(letters[i], i % 2 == 0 ? second : first) << "letter " << i;
    Stop();
}

// ---- The key after a Yes to the output question ----

constexpr int kSwitchKey = 157, kLetter = 30;

// The live view's share of the switch: the key's question (answered by the
// test's services) and the refresh step's turn go to the default procedure.
LRESULT SwitchingLiveProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_SWITCHOUTPUTKEY || message == MSG_SWITCHOUTPUTTURN)
        return DefaultMainWinProc(hwnd, message, wParam, lParam);
    return TestWindowProc(hwnd, message, wParam, lParam);
}

// What the user was told of a refused switch, and how many keys the desktop
// held then.
std::vector<int> g_refusalsTold;

class SwitchTurns : public DesktopThreads {
protected:
    void SetUp() override {
        DesktopThreads::SetUp();
        saved_ = g_screenServices;
        g_screenServices.AskOutputSwitch = [](HWND) { return 1; };
        g_screenServices.ShowSwitchRefused = [](HWND) { g_refusalsTold.push_back(DesktopHeldInput()); };
        g_refusalsTold.clear();
        SetGuiReady(1);
        live_ = Create({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
        live_->WinProc = SwitchingLiveProc;
        SetPreviewWindow(live_);
        Start();
    }
    void TearDown() override {
        if (running_ && GetCurDispDev() != GetMainDispDev()) SendMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0);
        if (running_) Stop();  // the services are read by every thread: changed only without them
        g_screenServices = saved_;
        g_refreshSwitchRequest = 0;
        g_refreshSwitchPending = 0;
        EnableSwitchDispDev(1);
        DesktopThreads::TearDown();
    }

    // The live view's loop until pred holds (checked between its messages);
    // each letter it gets is noted with the output current then.
    bool LiveUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!pred()) {
            Message msg;
            if (PeekMessage(&msg, live_, 0, 0, PM_REMOVE)) {
                if (msg.message == MSG_KEYDOWN && msg.wParam == static_cast<WPARAM>(kLetter)) {
                    letters_.push_back(GetCurDispDev());
                    letterWindows_.push_back(msg.hwnd);
                }
                DispatchMessage(&msg);
                continue;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    static void Post(int scancode) { ASSERT_EQ(PostMessage(__gui_hwnd_desktop, MSG_KEYDOWN, scancode, 0), 0); }
    // The switch key and its question answered Yes; a letter typed at once,
    // which the live view gets, or the desktop holds behind the switch.
    void YesAndALetter() {
        bool asked = false;
        Post(kSwitchKey);
        ASSERT_TRUE(LiveUntil([&] { return asked = g_refreshSwitchRequest.load() == 1; }));
        Post(kLetter);
        ASSERT_TRUE(LiveUntil([&] {
            return !letters_.empty() || (DesktopHeldInput() == 1 && InputActionOwed(InputAction::OutputSwitch));
        }));
        ASSERT_TRUE(asked);
    }
    // The refresh step's turn, on a thread of its own as the timer's.
    static void RefreshStep() { std::thread([] { HandleRefreshMsgs(); }).join(); }

    HWND live_ = nullptr;
    std::vector<int> letters_;
    std::vector<HWND> letterWindows_;
    ScreenServices saved_{};
};

// The letter typed right after the Yes waits at the desktop until the
// refresh step has carried the switch out, and reaches the live view on the
// output switched to; it reached it on the output being left.
TEST_F(SwitchTurns, TheKeyAfterAYesWaitsForTheSwitchAndGoesToTheOtherOutput) {
    const int main = GetMainDispDev();
    YesAndALetter();
    EXPECT_TRUE(letters_.empty()) << "the letter went on before the switch, on output " << letters_.front();
    RefreshStep();
    ASSERT_TRUE(LiveUntil([&] { return !letters_.empty(); }));
    EXPECT_EQ(letters_, std::vector<int>{GetCvbsDispDev()});
    EXPECT_NE(GetCurDispDev(), main);
    EXPECT_TRUE(g_refusalsTold.empty());
    EXPECT_FALSE(InputActionOwed(InputAction::OutputSwitch));
}

// A switch the Yes asked for that the refresh step finds forbidden is not
// made, and the user is told why before the letter is routed: the letter
// then reaches the live view where it is.
TEST_F(SwitchTurns, ASwitchFoundForbiddenIsToldBeforeTheNextKeyGoesOn) {
    const int main = GetMainDispDev();
    YesAndALetter();
    EnableSwitchDispDev(0);
    RefreshStep();
    ASSERT_TRUE(LiveUntil([&] { return !letters_.empty(); }));
    EXPECT_EQ(letters_, std::vector<int>{main});
    EXPECT_EQ(g_refusalsTold, std::vector<int>{1}) << "told once, the letter held meanwhile";
}

// A screen closes when its close comes (the others of the fixture stay).
LRESULT ClosingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message != MSG_CLOSE) return TestWindowProc(hwnd, message, wParam, lParam);
    DestroyMainWindow(hwnd);
    MainWindowThreadCleanup(hwnd);
    return 0;
}

// A language change left a screen open on the second output; the switch
// there closes it, and the letter typed after the Yes reaches the live view
// after that close. The close was asked of the desktop for later, and the
// letter reached the screen about to close first.
TEST_F(SwitchTurns, TheKeyAfterAYesGoesPastTheScreensTheSwitchCloses) {
    SetCurDispDev(GetCvbsDispDev());
    HWND left = Create({100, 100, 300, 300});
    SetCurDispDev(GetMainDispDev());
    ASSERT_NE(left, HWND_INVALID);
    left->WinProc = ClosingProc;
    g_desktopTimers.otherOutputPending = 1;
    YesAndALetter();
    RefreshStep();
    ASSERT_TRUE(LiveUntil([&] { return !letters_.empty(); }));
    EXPECT_EQ(letters_, std::vector<int>{GetCvbsDispDev()});
    EXPECT_EQ(letterWindows_, std::vector<HWND>{live_}) << "the letter went to the screen the switch closes";
    EXPECT_FALSE(IsWindow(left));
}

// A switch nobody carries out (the refresh step stuck) deafens the
// interface only up to the desktop's limit: then the letter goes on, with
// the desktop's line, and the debt is forgotten.
TEST_F(SwitchTurns, ASwitchNeverCarriedOutHoldsTheKeysOnlyUpToTheLimit) {
    YesAndALetter();
    ASSERT_TRUE(letters_.empty());
    OutputCapture capture;
    const int limit = g_inputTurnLimitMs.exchange(0);
    SendNotifyMessage(__gui_hwnd_desktop, MSG_TIMER, 0, 0);  // the desktop's beat
    const bool routed = LiveUntil([&] { return !letters_.empty(); });
    capture.Take();
    g_inputTurnLimitMs = limit;
    ASSERT_TRUE(routed) << "the letter never came";
    EXPECT_EQ(letters_, std::vector<int>{GetMainDispDev()});
    EXPECT_NE(capture.Err().find("DESKTOP: 1 input events waited "), std::string::npos) << capture.Err();
    EXPECT_FALSE(InputActionOwed(InputAction::OutputSwitch));
    Post(kLetter);  // and the next key goes on by its turn
    EXPECT_TRUE(LiveUntil([&] { return letters_.size() == 2; }));
}

}  // namespace
