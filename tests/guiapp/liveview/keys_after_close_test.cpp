// Whatever closes first, something takes the keys afterwards: a mode of the
// live view (an area editor, playback) entered from screens that closed
// while it ran gives the keys to the live view when it ends, and while those
// screens are still open, to them. Driven through the input engine into the
// running live-view window; the power key, whose question closes every
// screen, is the user's way to close them under the mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "app_messages.h"
#include "control_propsheet.h"
#include "gui_state.h"
#include "live_view_fixture.h"
#include "main_menu.h"
#include "osd_page.h"
#include "output_state.h"
#include "picture_set_state.h"
#include "picture_advanced_page.h"
#include "picture_set_sheet.h"
#include "preview_keys.h"
#include "window_dialogs.h"
#include "window/window_internal.h"

namespace {

constexpr int kLeftShift = 42;  // a key no screen here acts on

class KeysAfterCloseTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
        SetPowerKeyDownFlag(0);
    }
    void TearDown() override {
        MoveMouse(512, 384);  // the pointer back at the centre, off the pictures other tests read
        EnableWindow(View(), TRUE);  // a failed case leaves no stranded live view to the next test
        SetScreenMode(SCREEN_MODE_LIVE);
        SetPowerKeyDownFlag(0);
        LiveViewTest::TearDown();
    }

    // The live view is enabled and active, and the menu key opens the main
    // menu from it.
    void ExpectLiveViewTakesKeys() {
        EXPECT_TRUE(IsWindowEnabled(View())) << "the live view is left disabled";
        EXPECT_EQ(GetActiveWindow(), View()) << "the live view is not the active window";
        bool opened = false;
        ExpectNoScreen([&] {
            OnNextDialog([&](HWND menu) {
                opened = menu == GetMainMenuWindow();
                SendMessage(menu, MSG_CLOSE, 0, 0);
            });
            PressKey(PANEL_KEY_MENU);
        });
        EXPECT_TRUE(opened) << "the menu key opened no main menu";
    }
};

// The editors are entered from the picture settings opened straight over
// the live view (as the soak's tour opens them). A screen the editor opens
// over the live view and its close come between (the sensitivity of the
// motion editor: the menu key); the editor's end then disables the live
// view under the settings, and their close must enable it again, whoever
// enabled it last.
TEST_F(KeysAfterCloseTest, ClosingTheSettingsAfterAnEditorAndItsDialogLeavesTheKeysToTheLiveView) {
    SetIpcEditChannel(1, 1);
    RunModal([&] { return OpenPictureSetDialog(View()); }, [&](HWND dialog) {
        const HWND sheet = GetDlgItem(dialog, IDC_PICTURE_SHEET);
        SendMessage(sheet, PSM_SETACTIVEINDEX, 1, 0);
        const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, 1, 0));
        if (!Checked(page, IDC_ADV_MOTION)) ClickControl(page, IDC_ADV_MOTION);  // its set-up needs it on
        ClickControl(page, IDC_ADV_MOTION_SET);
        ASSERT_EQ(GetScreenMode(), SCREEN_MODE_MOTION_EDIT);
        bool sensitivity = false;
        OnNextDialog([&](HWND opened) {
            sensitivity = true;
            PressKey(KEY_ESC);
            EXPECT_FALSE(IsWindow(opened));
        });
        PressKey(PANEL_KEY_MENU);  // the motion editor's sensitivity
        ASSERT_TRUE(sensitivity);
        PressKey(KEY_ESC);  // leaves the editor: the settings come back
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_FALSE(IsWindowEnabled(View())) << "under the settings";
        PressKey(KEY_ESC);  // the settings' cancel
        EXPECT_FALSE(IsWindow(dialog));
    });
    ExpectLiveViewTakesKeys();
}

// With the settings still open under the editor, its end gives them the
// keys again, the live view disabled under them as before the editor.
TEST_F(KeysAfterCloseTest, AnEditorLeftWithItsSettingsOpenGivesThemTheKeys) {
    SetIpcEditChannel(1, 1);
    RunModal([&] { return OpenPictureSetDialog(View()); }, [&](HWND dialog) {
        ClickControl(reinterpret_cast<HWND>(
                         SendMessage(GetDlgItem(dialog, IDC_PICTURE_SHEET), PSM_GETPAGE, 0, 0)),
                     IDC_OSD_SET);
        ASSERT_EQ(GetScreenMode(), SCREEN_MODE_OSD_EDIT);
        PressKey(KEY_ESC);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_FALSE(IsWindowEnabled(View()));
        PressKey(KEY_ESC);  // the settings' own cancel
        EXPECT_FALSE(IsWindow(dialog));
    });
    ExpectLiveViewTakesKeys();
}

// Image adjust, the editor that runs as a panel of its own over the live
// view: its end gives the settings the keys again, the live view disabled
// under them (the panel's close enabled the live view behind the settings,
// where a click or a key then reached it past them).
TEST_F(KeysAfterCloseTest, ImageAdjustLeftWithItsSettingsOpenGivesThemTheKeys) {
    SetIpcEditChannel(1, 1);
    RunModal([&] { return OpenPictureSetDialog(View()); }, [&](HWND dialog) {
        const HWND sheet = GetDlgItem(dialog, IDC_PICTURE_SHEET);
        SendMessage(sheet, PSM_SETACTIVEINDEX, 1, 0);
        const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, 1, 0));
        bool adjusted = false;
        OnNextDialog([&](HWND panel) {
            adjusted = GetScreenMode() == SCREEN_MODE_IMAGE_ADJUST;
            PressKey(KEY_ESC);  // the panel's exit
            EXPECT_FALSE(IsWindow(panel));
        });
        ClickControl(page, IDC_ADV_IMAGE_ADJUST);
        ASSERT_TRUE(adjusted) << "the button opened no image adjust";
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_FALSE(IsWindowEnabled(View())) << "under the settings";
        PressKey(KEY_ESC);  // the settings' own cancel
        EXPECT_FALSE(IsWindow(dialog));
    });
    ExpectLiveViewTakesKeys();
}

// The windows of the current output, from the top.
std::vector<HWND> WindowsShownNow() {
    std::vector<HWND> windows;
    for (HWND w = GetNextMainWindow(nullptr); w && w != HWND_INVALID; w = GetNextMainWindow(w)) windows.push_back(w);
    return windows;
}

bool Holds(const std::vector<HWND>& windows, HWND w) { return std::find(windows.begin(), windows.end(), w) != windows.end(); }

// A modal screen built as the screens build theirs: its close (Esc) ends it.
LRESULT ClosableScreenProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CLOSE) {
        EndDialog(hwnd, IDCANCEL);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// Runs such a screen over the live view, its corner at (x, y).
int RunClosableScreen(HWND live, int x, int y, WNDPROC proc = ClosableScreenProc) {
    DialogTemplate screen{};
    screen.style = 0x28400000;
    screen.exStyle = 0x20000000;
    screen.x = x;
    screen.y = y;
    screen.w = 400;
    screen.h = 300;
    screen.caption = "screen";
    return DialogBoxIndirectParam(&screen, live, proc, 0);
}

// A box the live view opens while a screen over it runs (a key queued for
// it before the screen came up, a hint given the live view as its parent)
// is a second modal dialog over the same host. Its end leaves the live view
// to the screen, disabled under it, and the screen takes the keys again: Esc
// closes it, and then the live view has them. The box's end enabled the live
// view under the screen and made it active, so keys and clicks reached the
// live view (its menu key opened a second main menu) with the screen open
// behind it.
TEST_F(KeysAfterCloseTest, ABoxOverTheLiveViewThatEndsUnderAScreenLeavesTheKeysToTheScreen) {
    bool boxClosed = false, screenClosed = false;
    RunModal([&] { return RunClosableScreen(View(), 300, 200); }, [&](HWND screen) {
        RunModal([&] { return RunClosableScreen(View(), 350, 250); }, [&](HWND box) {
            PressKey(KEY_ESC);
            boxClosed = !IsWindow(box);
        });
        ASSERT_TRUE(boxClosed);
        EXPECT_FALSE(IsWindowEnabled(View())) << "the live view takes input under the screen";
        EXPECT_EQ(GetActiveWindow(), screen);
        PressKey(KEY_ESC);
        screenClosed = !IsWindow(screen);
    });
    EXPECT_TRUE(screenClosed) << "the screen took no key";
    ExpectLiveViewTakesKeys();
}

// The output switch a Yes asked for is carried out by the desktop when its
// request comes round, whatever the GUI thread is doing then; here it comes
// while a key's screen is being made (its controls created, its modal loop
// not yet running). The switch waits for no screen: it is not carried out
// then, and the screen, on the output it was made on with the live view
// under it, takes the keys (its Esc closes it) and gives them back to the
// live view. Carried out there, it left the screen on the output the
// interface had left, out of sight with its loop running, and the live
// view on the output shown disabled under it.
TEST_F(KeysAfterCloseTest, ASwitchThatComesWhileAScreenIsMadeWaitsAndTheScreenTakesTheKeys) {
    const int output = GetCurDispDev();
    auto proc = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == MSG_CREATE) SendMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0);
        return ClosableScreenProc(hwnd, message, wParam, lParam);
    };
    bool closedByEsc = false;
    RunModal([&] { return RunClosableScreen(View(), 300, 200, proc); }, [&](HWND dialog) {
        EXPECT_EQ(GetCurDispDev(), output) << "the switch came while the screen was made";
        const std::vector<HWND> shown = WindowsShownNow();
        EXPECT_TRUE(Holds(shown, dialog)) << "the screen is on the output the interface left";
        EXPECT_TRUE(Holds(shown, View())) << "the live view left its screen";
        EXPECT_EQ(GetActiveWindow(), dialog);
        PressKey(KEY_ESC);
        closedByEsc = !IsWindow(dialog);
    });
    EXPECT_TRUE(closedByEsc) << "the screen took no key";
    if (GetCurDispDev() != output) SendMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0);  // the next tests' output
    ExpectLiveViewTakesKeys();
}

// A Yes to the output question over playback has the switch carried out a
// moment later, on the refresh step's turn; the power key pressed in that
// moment closes the screens of the output it was pressed on (the desktop
// asks the playback bar and its panel to close) before the switch comes
// round, while the screen is busy. The switch waits for the interface's
// thread to get to it: the bar's close ends the playback of its own output
// (which no longer plays and has no bar), and the question that follows
// answered, the live view takes the keys. Carried out first, the bar's
// close ran on the other output: its own output stayed in playback with a
// bar that was gone, where no key left playback again.
TEST_F(KeysAfterCloseTest, ThePowerKeyJustBeforeASwitchEndsThePlaybackOfItsOwnOutput) {
    const int output = GetCurDispDev();
    const int other = output == GetMainDispDev() ? GetCvbsDispDev() : GetMainDispDev();
    PressKey(PANEL_KEY_PLAY);
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    const HWND bar = GetPlaybackBarWindowEx(output);
    ASSERT_TRUE(IsWindow(bar));
    AnswerNextBox(IDNO);  // the power key's question
    WhileScreenBusy([&] {
        PressKey(PANEL_KEY_POWER);
        std::thread([] { SwitchDispDev(); }).join();  // the refresh step's turn
        PressKey(kLeftShift);  // through the desktop after the switch's turn there
    });
    Pump();
    EXPECT_FALSE(IsWindow(bar));
    EXPECT_EQ(GetScreenModeEx(output), SCREEN_MODE_LIVE) << "the bar's output is left in playback";
    EXPECT_EQ(GetPlaybackBarWindowEx(output), HWND_INVALID);
    EXPECT_EQ(GetScreenModeEx(other), SCREEN_MODE_LIVE);
    if (GetCurDispDev() != output) SendMessage(__gui_hwnd_desktop, MSG_DT_SWITCHOUTPUT, 0, 0);  // the next tests' output
    ExpectLiveViewTakesKeys();
}

}  // namespace
