// The desktop thread itself: started and stopped as the window system does,
// input posted from another thread as the event thread posts it, windows
// owned by the test thread, which plays the live view's loop.
#include <thread>
#include <vector>

#include "desktop_fixture.h"
#include "gui_hooks.h"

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

}  // namespace
