// The live-view window's input in the running window system: the power key
// in every screen mode against a refused login, a missing right, No and
// Yes; the popup commands by id; the right button's menu per screen mode
// and output; the key routing of playback and PTZ control.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "area_edit_state.h"
#include "area_editors.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "list_rows.h"
#include "live_view_fixture.h"
#include "playback_state.h"
#include "preview_input.h"
#include "preview_keys.h"
#include "preview_window.h"
#include "control_propsheet.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "ptz_tables.h"
#include "shared_screen_state.h"
#include "shutdown_notice.h"
#include "window_desktop.h"
#include "window_dialogs.h"
#include "window/window_internal.h"
#include "sensitivity_dialog.h"
#include "edit_handover.h"
#include "picture_set_state.h"

namespace {

// The record the overridden GetUserConfig hands out. It stands at namespace scope because the
// override is a plain function and cannot see the fixture's members.
UserConfig g_users;

// Copies the whole of g_users out on each call and reports success with 0, so a re-read of the
// users while a test runs finds the guest row again instead of losing it.
int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}

// Reduces a call log to the named engine operations and writes each as text with its arguments,
// such as "EnginePreviewNextPage(3, 1)". Comparing the resulting vector checks the arguments, the
// number of calls and their order together.
std::vector<std::string> Ops(const std::vector<EngineCallRecord>& calls, const std::vector<std::string>& names) {
    return CallTexts(CallsOf(calls, names));
}

// For checks that ask whether one call occurred at all, whatever else the list holds.
bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Starts each test on the sixteen-tile layout with no login required and user row 0, the
// administrator, as the current user. Row 1 holds a user with a name and no rights, which tests
// switch to when a right has to be missing.
class PreviewInputTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        g_users = UserConfig{};
        // Read before the override goes in below, so the base is the engine's own record. After
        // that point the request would be answered from g_users itself.
        EngineGetUserConfig(&g_users);  // the administrator with every channel
        // The row is emptied before the name is written: the cleared fields are what leaves this
        // user without a single right.
        g_users.rows[1] = UserRow{};
        std::strcpy(g_users.rows[1].name, "guest");  // no rights
        *GetUserConfig() = g_users;
        // From here the engine answers with g_users. The assignment just above puts the same
        // record in the GUI's own copy, so both sources agree on who may do what.
        users_.emplace(&EngineOps::GetUserConfig, ServeUsers);
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
        SetPowerKeyDownFlag(0);
        SetPreviewLayout(LIVE_LAYOUT_16);
    }
    // Undoes what a test may have left behind, even one that stopped at a failed assertion: an
    // open menu, a disabled window, an edit target, a zoom or an editor mode. The user override
    // goes before the base fixture takes its own state down.
    void TearDown() override {
        if (g_trackedPopupMenu) EndTrackPopupMenu();
        MoveMouse(512, 384);  // the pointer back at the centre, off the pictures other tests read
        EnableWindow(View(), TRUE);  // an editor's exit hands the focus back
        // Several tests hand over the address of a local static record; this drops it, so no later
        // test edits that record.
        HandOverEdit(0, nullptr);
        users_.reset();
        SetPowerKeyDownFlag(0);
        SetPlaybackZoomed(0);
        ResetAreaEditState();
        SetScreenMode(SCREEN_MODE_LIVE);
        LiveViewTest::TearDown();
    }
    // Acts as a menu choice with this id would. SendMessage returns after the window has handled
    // the command, and Pump then works off what the command posted, so a test can check the state
    // straight afterwards.
    void Command(int id) {
        SendMessage(View(), MSG_COMMAND, id, 0);
        Pump();
    }
    // The 1 is the index of the guest row that SetUp fills.
    static void AsGuest() { SetCurUserLogin(1, 2); }
    // The menu a right click left open, closed again: true when there was one.
    bool EndMenu() {
        // The click's menu may still be waiting in the queue, so messages are worked off before
        // the tracked menu is looked at. The answer is taken before the menu is closed, and the
        // second Pump lets the closing finish.
        Pump();
        const bool open = g_trackedPopupMenu != nullptr;
        if (open) EndTrackPopupMenu();
        Pump();
        return open;
    }
    // Optional, so that the override can begin in the middle of SetUp, once g_users is filled, and
    // end at a chosen point in TearDown instead of living as long as the fixture object.
    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;
};

// ---- The power key ----

using PowerKeyTest = PreviewInputTest;

// The order matters: the two outcomes in which the shutdown question appears come last, and the
// test relies on it with outcome >= ANSWER_NO.
enum PowerOutcome { LOGIN_REFUSED, NO_RIGHT, ANSWER_NO, ANSWER_YES };

// Runs six modes against four outcomes, 24 rounds in one window. Every round therefore sets the
// flag, mode, user and login state again before it presses the key.
TEST_F(PowerKeyTest, EveryModeComesBackUnlessTheDeviceGoesDown) {
    const int modes[] = {SCREEN_MODE_LIVE, SCREEN_MODE_ZOOM, SCREEN_MODE_PLAYBACK, SCREEN_MODE_PTZ,
                         SCREEN_MODE_MASK_EDIT, SCREEN_MODE_MOTION_EDIT};
    for (int mode : modes) {
        for (PowerOutcome outcome : {LOGIN_REFUSED, NO_RIGHT, ANSWER_NO, ANSWER_YES}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", outcome " << outcome);
            // A Yes round leaves the flag at 1, and with the flag set the power key asks nothing.
            // Without this reset the rounds of the next mode would see no dialog.
            SetPowerKeyDownFlag(0);
            SetScreenMode(mode);
            // Row 1 is the guest, so the right is missing in this outcome alone; the other three
            // run as the administrator.
            SetCurUserLogin(outcome == NO_RIGHT ? 1 : 0, 1);
            SetLoginRequired(outcome == LOGIN_REFUSED);
            SetLoginState(0);
            // A shown notice is expected to set kind 0, so the marker for "no notice came up" has
            // to be another value, here -1.
            g_shutdownNoticeKind = -1;
            // The list of boxes keeps growing over the rounds, so the check below compares with
            // this count and not with a fixed number.
            const size_t boxes = Boxes().size();
            // The answers are scripted before the key is pressed, because the dialogs open and
            // close while PressKey is still running.
            if (outcome == LOGIN_REFUSED) OnNextDialog([](HWND login) { SendMessage(login, MSG_CLOSE, 0, 0); });
            if (outcome == NO_RIGHT) AnswerNextBox(IDOK);
            if (outcome == ANSWER_NO) AnswerNextBox(IDNO);
            if (outcome == ANSWER_YES) {
                AnswerNextBox(IDYES);
                // The notice that follows Yes closes on its own timer. Firing that timer by hand
                // ends it without a wait.
                OnNextDialog([this](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
            }
            EngineCallLog log;
            PressKey(PANEL_KEY_POWER);
            const auto calls = Ops(log.Take(), {"EnginePreviewZoomOff"});

            const bool down = outcome == ANSWER_YES;
            // Zoom is the one mode that is not returned to. PTZ with the answer No expects PTZ
            // again, while zoom with the answer No expects the live view.
            const int back = mode == SCREEN_MODE_ZOOM ? SCREEN_MODE_LIVE : mode;
            EXPECT_EQ(GetScreenMode(), down ? SCREEN_MODE_LIVE : back);
            EXPECT_EQ(GetPowerKeyDownFlag(), down ? 1 : 0);
            EXPECT_EQ(g_shutdownNoticeKind, down ? 0 : -1);
            // A refused login ends the matter without a message box. The other outcomes add
            // exactly one: the missing-right message or the shutdown question.
            EXPECT_EQ(Boxes().size(), boxes + (outcome == LOGIN_REFUSED ? 0 : 1));
            if (outcome == NO_RIGHT) {
                EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
            }
            if (outcome >= ANSWER_NO) {
                EXPECT_EQ(Boxes().back().text, Caption("shutdown", "shutdownhint"));
            }
            // Zoom ends before the login.
            EXPECT_EQ(Has(calls, "EnginePreviewZoomOff(0)"), mode == SCREEN_MODE_ZOOM);
        }
    }
}

// The Yes of the first press sets the power-key flag, and that flag is what silences the second
// press. The assertion between them makes sure the second press really meets the flag.
TEST_F(PowerKeyTest, AfterYesThePowerKeyAsksNoMore) {
    AnswerNextBox(IDYES);
    OnNextDialog([this](HWND notice) { FireTimer(notice, TIMER_NOTICE_CLOSE); });
    PressKey(PANEL_KEY_POWER);
    ASSERT_EQ(GetPowerKeyDownFlag(), 1);
    // Counted after the first question, so a repeated one would show as a larger number.
    const size_t boxes = Boxes().size();
    PressKey(PANEL_KEY_POWER);  // the device is going down: no second question
    EXPECT_EQ(Boxes().size(), boxes);
}

TEST_F(PowerKeyTest, AfterNoAnEditorStillTakesItsKeys) {
    SetScreenMode(SCREEN_MODE_MASK_EDIT);
    // Cleared so that the 1 at the end can only come from the editor's exit and not from an
    // earlier state.
    SetPicEditActive(0);
    AnswerNextBox(IDNO);
    PressKey(PANEL_KEY_POWER);
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_MASK_EDIT);
    PressKey(KEY_ESC);  // the editor can be left: its exit hands the picture back
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(GetPicEditActive(), 1);
}

// ---- Commands ----

using PreviewCommandTest = PreviewInputTest;

// Sends the ids of the live view's menu commands straight to the window, without opening a menu,
// and reads the result from the engine log, the layout, the dialogs and the boxes.
TEST_F(PreviewCommandTest, LiveViewCommands) {
    EngineCallLog log;
    Command(4354);
    EXPECT_EQ(Ops(log.Take(), {"EnginePreviewNextPage"}), std::vector<std::string>{"EnginePreviewNextPage(3, 1)"});
    Command(4365);
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_4);
    Command(4364);  // not a command of the menus
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_4);
    // The main menu runs as a dialog inside the command, so its closing is scripted first. Its
    // window handle must be invalid again once the command has returned.
    OnNextDialog([](HWND menu) { SendMessage(menu, MSG_CLOSE, 0, 0); });
    Command(4358);
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID);
    AnswerNextBox(IDOK);
    Command(4359);  // no dwell time
    EXPECT_EQ(Boxes().back().text, Caption("preview", "sequencehint"));
    // Ids the table does not know: no screen, nothing asked of the engine.
    log.Take();
    ExpectNoScreen([&] {
        // The two ends of a 16-bit command id. The log was emptied just before, so whatever it
        // holds afterwards comes from these two commands.
        for (int id : {0, 0xFFFF}) Command(id);
    });
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());
    // "Other Output" asks as the output-switch key does; No keeps the output.
    AnswerNextBox(IDNO);
    Command(4360);
    EXPECT_EQ(Boxes().back().text, Caption("preview", "output_switch"));
    EXPECT_EQ(GetCurDispDev(), GetMainDispDev());
}

// Sends the same command first as the guest and then as the administrator. The guest's try must
// stop at the permission message before the engine is asked to prepare anything.
TEST_F(PreviewCommandTest, InstantPlaybackChecksThePlaybackRight) {
    // The command takes its tile from the point of the last right click. No click happens here, so
    // the point is set by hand.
    g_popupPoint = {10, 10};  // tile 0: channel 1
    AsGuest();
    AnswerNextBox(IDOK);
    EngineCallLog log;
    Command(4355);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    EXPECT_TRUE(Ops(log.Take(), {"EnginePlaybackPrepare"}).empty());

    SetCurUserLogin(0, 1);
    Command(4355);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    // The check above emptied the log, so this one call belongs to the administrator's command.
    EXPECT_EQ(Ops(log.Take(), {"EnginePlaybackPrepare"}), std::vector<std::string>{"EnginePlaybackPrepare(1)"});
    EXPECT_EQ(GetPlaybackSingleTile(), 1);
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    ASSERT_NE(bar, HWND_INVALID) << "the playback bar is up";
    // Playback leaves its bar open; it is closed here so that the next test does not find it.
    SendMessage(bar, MSG_CLOSE, 0, 0);
}

// Takes the command through its hurdles in turn: the login is refused, then the login is not
// needed but the right is missing, then both are in order and the panel opens for channel 1.
TEST_F(PreviewCommandTest, PtzControlNeedsALoginAndThePtzRight) {
    SetLoginRequired(1);
    SetLoginState(0);
    OnNextDialog([](HWND login) { SendMessage(login, MSG_CLOSE, 0, 0); });
    Command(4356);
    SetLoginRequired(0);
    AsGuest();
    AnswerNextBox(IDOK);
    Command(4356);
    EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);

    // Covers both refused tries: neither the closed login nor the permission message may leave a
    // panel behind.
    EXPECT_EQ(GetPtzCtrlWindow(), HWND_INVALID);

    SetCurUserLogin(0, 1);
    g_popupPoint = {10, 10};  // tile 0: channel 1
    Command(4356);
    EXPECT_NE(GetPtzCtrlWindow(), HWND_INVALID);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    EXPECT_EQ(GetCurPtzChannel(), 1);
    // Leaves PTZ control again: the panel closes and the screen returns to the live view.
    Command(4425);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(GetPtzCtrlWindow(), HWND_INVALID);
}

TEST_F(PreviewCommandTest, ZoomInStartsTheLocatorUnlessTheEngineRefuses) {
    g_popupPoint = {10, 10};  // tile 0: channel 1
    {
        // The override lives as long as this block. With the engine answering -1 the mode and the
        // zoom channel must stay as they were; the same command after the block reaches the engine
        // and succeeds.
        EngineOverride refuse(&EngineOps::PreviewMoveZoom, +[](int, int, int, int) { return -1; });
        Command(4357);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_EQ(GetLiveZoomChannel(), 0);
    }
    EngineCallLog log;
    Command(4357);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_ZOOM);
    EXPECT_EQ(GetLiveZoomChannel(), 1);
    // The locator starts at three quarters of the 1024 x 768 screen, 768 and 576, and measures one
    // eighth of it: 128 x 96, so it ends at 896 and 672.
    EXPECT_EQ(g_zoomWindow.left, 768);
    EXPECT_EQ(g_zoomWindow.top, 576);
    EXPECT_EQ(g_zoomWindow.right, 896);
    EXPECT_EQ(g_zoomWindow.bottom, 672);
    Command(10240);  // zoom exit, live
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    // Checks the order too: the zoom is switched off for the channel it was started on before the
    // preview is stopped.
    EXPECT_EQ(Ops(log.Take(), {"EnginePreviewMoveZoom", "EnginePreviewZoomOff", "EngineStopPreview"}),
              (std::vector<std::string>{"EnginePreviewMoveZoom(1, 0, 0, 1)", "EnginePreviewZoomOff(1)",
                                        "EngineStopPreview(3)"}));
}

// A right click on a tile, then "Playback" or "Zoom In" chosen in its menu
// with the keys: the command acts on that tile's channel (the engine's rows
// show channel t + 1 in tile t).
TEST_F(PreviewCommandTest, PlaybackAndZoomInActOnTheTileUnderTheRightClick) {
    struct Case {
        // The points are screen pixels on 1024 x 768. In the nine-tile layout a tile is about 341
        // x 256, so (500, 400) lies in the second column of the second row: tile 5. In the
        // sixteen-tile layout (900, 600) lies in the fourth column and fourth row: tile 16.
        int layout, x, y, channel;
    } cases[] = {{LIVE_LAYOUT_4, 900, 700, 4}, {LIVE_LAYOUT_6, 900, 400, 3}, {LIVE_LAYOUT_8, 900, 100, 2},
                 {LIVE_LAYOUT_9, 500, 400, 5}, {LIVE_LAYOUT_16, 900, 600, 16}, {LIVE_LAYOUT_6, 300, 300, 1}};
    // A fresh menu has nothing selected, so the first Down selects the first item and the number
    // of presses equals the item's position.
    const auto choose = [this](int x, int y, int downs) {
        RightClick(x, y);
        for (int i = 0; i < downs; ++i) PressKey(KEY_DOWN);
        PressKey(KEY_ENTER);
        Pump();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        SetPreviewLayout(c.layout);
        EngineCallLog log;
        choose(c.x, c.y, 6);  // the sixth item: "Zoom In"
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_ZOOM);
        EXPECT_EQ(GetLiveZoomChannel(), c.channel);
        EXPECT_EQ(Ops(log.Take(), {"EnginePreviewMoveZoom"}),
                  std::vector<std::string>{"EnginePreviewMoveZoom(" + std::to_string(c.channel) + ", 0, 0, 1)"});
        // The menu depends on the screen mode, so zoom has to end before the next right click, or
        // its fourth item would not be "Playback".
        Command(10240);  // zoom exit
        choose(c.x, c.y, 4);  // the fourth item: "Playback"
        EXPECT_EQ(Ops(log.Take(), {"EnginePlaybackPrepare"}),
                  std::vector<std::string>{"EnginePlaybackPrepare(" + std::to_string(c.channel) + ")"});
        ASSERT_NE(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID) << "the playback bar is up";
        Command(5891);  // playback exit: the channel panel and the bar close
        // The next round again needs the live view's menu for its right click.
        SetScreenMode(SCREEN_MODE_LIVE);
    }
}

// A right click on a tile, then "PTZ Control": the panel steers that tile's
// camera, and a preset set from its PTZ menu with "Set Point" and OK is set
// (the list says "Yes") and is called by "Call".
TEST_F(PreviewCommandTest, PtzControlSteersTheTileUnderTheRightClickAndSetsItsPresets) {
    struct Case {
        int layout, x, y, channel;
    } cases[] = {{LIVE_LAYOUT_4, 900, 100, 2}, {LIVE_LAYOUT_9, 100, 400, 4}, {LIVE_LAYOUT_16, 100, 100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        // A preset set in an earlier round or test would make "Yes" appear without "Set Point"
        // having done anything.
        ClearPtzChannelTables(0);
        SetPreviewLayout(c.layout);
        RightClick(c.x, c.y);
        for (int i = 0; i < 5; ++i) PressKey(KEY_DOWN);  // the fifth item: "PTZ Control"
        PressKey(KEY_ENTER);
        Pump();
        const HWND panel = GetPtzCtrlWindow();
        ASSERT_NE(panel, HWND_INVALID);
        EXPECT_EQ(GetCurPtzChannel(), c.channel);

        ClickControl(panel, IDC_PTZ_PRESET);
        const HWND menu = GetPtzMenuWindow();
        ASSERT_NE(menu, HWND_INVALID);
        const auto page = reinterpret_cast<HWND>(SendMessage(GetDlgItem(menu, IDC_PTZ_MENU_SHEET), PSM_GETPAGE, 0, 0));
        const HWND list = GetDlgItem(page, IDC_PTZ_LIST);
        // Rows count from 0, so row 1 is the second one and stands for preset 2, the number
        // expected from the dialog, the table and the engine call.
        const Point row = ListRowPoint(list, 1);
        Click(row.x, row.y);
        // Filled while the dialog is open, because its control cannot be read after OK has closed
        // it.
        std::string named;
        OnNextDialog([&](HWND dialog) {
            const char* text = GetWindowCaption(GetDlgItem(dialog, 4874));
            // A std::string must not be built from a null pointer, so a missing caption becomes an
            // empty name and fails the comparison instead.
            named = text ? text : "";
            ClickControl(dialog, IDOK);
        });
        ClickControl(page, 4180);  // "Set Point"
        EXPECT_EQ(named, "2");
        EXPECT_EQ(IsPtzPresetSet(c.channel, 2), 1);
        EXPECT_EQ(ListCellText(list, 1, 2), Caption("commons", "yes"));
        // Begun after the preset has been set, so the log shows what "Call" alone asks of the
        // engine.
        EngineCallLog log;
        ClickControl(page, 4145);  // "Call"
        EXPECT_EQ(Ops(log.Take(), {"EnginePtzGotoPreset"}),
                  std::vector<std::string>{"EnginePtzGotoPreset(" + std::to_string(c.channel) + ", 2)"});
        ClickControl(page, IDCANCEL);
        ClickControl(panel, IDC_PTZ_EXIT);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    }
    ClearPtzChannelTables(0);
}

// The exit command has the same id as in the live view. Here it must end the playback zoom of tile
// 2 on output 3, and asking for both zoom-off operations proves that the preview's one is left
// alone.
TEST_F(PreviewCommandTest, ZoomExitInPlaybackGoesBackToPlayback) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    SetPlaybackZoomed(1);
    SetPlaybackZoomTile(2);
    EngineCallLog log;
    Command(10240);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    EXPECT_EQ(IsPlaybackZoomed(), 0);
    EXPECT_EQ(Ops(log.Take(), {"EngineZoomOff", "EnginePreviewZoomOff"}),
              std::vector<std::string>{"EngineZoomOff(2, 3)"});
}

TEST_F(PreviewCommandTest, EditorCommandsReachTheEditors) {
    // Static, so the address given to HandOverEdit outlives the test body. A static keeps its
    // content, which is why the record is cleared next.
    static PictureConfig target;
    target = PictureConfig{};
    HandOverEdit(1, &target);
    SetScreenMode(SCREEN_MODE_MASK_EDIT);
    g_areaRegionCount = 4;
    // A region that is used but not yet saved, from (100, 100) to (300, 300). The pointer at (150,
    // 150) lies inside it, so both the add and the delete command hit this slot.
    g_areaRegions[0] = {1, 0, 100, 100, 300, 300};
    g_popupPoint = {150, 150};
    Command(5312);  // add at the pointer
    EXPECT_EQ(g_areaRegions[0].saved, 1);
    EXPECT_GT(target.masks[0].w, 0);
    Command(5313);  // delete at the pointer
    EXPECT_EQ(g_areaRegions[0].used, 0);
    bool sensitivity = false;
    OnNextDialog([&](HWND dialog) {
        // Compares the dialog's procedure while the dialog is open; this tells the sensitivity
        // dialog from another one that might have run.
        sensitivity = GetWindowCallbackProc(dialog) == SensitivityDialogProc;
        SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
    });
    Command(5316);
    EXPECT_TRUE(sensitivity) << "the sensitivity dialog ran";
    Command(5317);  // exit
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    HandOverEdit(0, nullptr);
}

TEST_F(PreviewCommandTest, TheSensitivityRestartsTheMotionTestOfAnAnalogChannel) {
    static PictureConfig target;
    target.motionSensitivity = 4;
    // With 16 analog channels, 3 is analog and 20 is an IP channel, so a restart is expected for
    // the first and none for the second.
    for (int channel : {3, 20}) {
        HandOverEdit(channel, &target);
        EngineCallLog log;
        OnNextDialog([](HWND dialog) { SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0); });
        Command(5332);
        const auto calls = Ops(log.Take(), {"EngineStartMotionTest"});
        ASSERT_EQ(calls.size(), channel == 3 ? 1u : 0u) << channel;
        if (channel == 3) {
            // A search that may match only at position 0 is a test for the beginning of the text:
            // the channel and the stored sensitivity 4 are checked, the later arguments are left
            // open.
            EXPECT_EQ(calls[0].rfind("EngineStartMotionTest(3, 4,", 0), 0u) << calls[0];
        }
    }
    HandOverEdit(0, nullptr);
}

// The ids 5330 and 5331 both flip the flag, so the steps give 1, 0 and 1. The last command
// switches detection on because it was off before.
TEST_F(PreviewCommandTest, DetectionOnAndOffAreOneToggleAndTheOsdItemsPickABox) {
    g_motionTestOn = 0;
    Command(5330);
    EXPECT_EQ(g_motionTestOn, 1);
    Command(5330);
    EXPECT_EQ(g_motionTestOn, 0);
    Command(5331);
    EXPECT_EQ(g_motionTestOn, 1);
    Command(5169);
    EXPECT_EQ(GetOsdEditBox(), 1);
    Command(5168);
    EXPECT_EQ(GetOsdEditBox(), 0);
}

// A channel item does what it says: in live view (the Single Channel
// sub-menu) the channel alone, as its channel key shows it; in PTZ control
// (the PTZ menu's channel list) that channel alone, steered from then on.
// Elsewhere (the playback menus) the window is only painted again.
TEST_F(PreviewCommandTest, ChannelItemsShowTheirChannelAlone) {
    // Channel items count up from 12563 for channel 1: 12563 + 4 is channel 5, and 12578 is 12563
    // + 15, channel 16. A null call means that neither preview operation may reach the engine;
    // 12627, 64 past the first item, is such a case.
    const struct {
        int mode, id;
        const char* call;
        int layout, ptz;
    } cases[] = {
        {SCREEN_MODE_LIVE, 12563 + 4, "EngineStartPreview(3, 1, 5)", LIVE_LAYOUT_1, 1},
        {SCREEN_MODE_LIVE, 12578, "EngineStartPreview(3, 1, 16)", LIVE_LAYOUT_1, 1},
        {SCREEN_MODE_PTZ, 12563 + 6, "EngineShowSingleChannel(3, 7)", LIVE_LAYOUT_16, 7},
        {SCREEN_MODE_PLAYBACK, 12563 + 2, nullptr, LIVE_LAYOUT_16, 1},
        {SCREEN_MODE_LIVE, 12627, nullptr, LIVE_LAYOUT_16, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SetPreviewLayout(LIVE_LAYOUT_16);
        SetCurPtzChannel(1);
        SetScreenMode(c.mode);
        // Taken after the mode change, so the larger count has to come from the command.
        const int paints = GetLiveViewPaintCount();
        EngineCallLog log;
        Command(c.id);
        const std::vector<std::string> calls = Ops(log.Take(), {"EngineStartPreview", "EngineShowSingleChannel"});
        if (c.call)
            EXPECT_EQ(calls, std::vector<std::string>{c.call});
        else
            EXPECT_TRUE(calls.empty());
        EXPECT_EQ(GetPreviewLayout(), c.layout);
        EXPECT_EQ(GetCurPtzChannel(), c.ptz);
        EXPECT_GT(GetLiveViewPaintCount(), paints) << "painted again";
    }
    SetScreenMode(SCREEN_MODE_LIVE);
}

TEST_F(PreviewCommandTest, PlaybackBarToggleFlipsTheBarsShownFlag) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    // Both flags start shown, so the first toggle has to hide the bar and the channel panel
    // together.
    SetPlaybackBarShownEx(3, 1);
    SetPbSelectShownEx(3, 1);
    Command(5890);
    EXPECT_EQ(GetPlaybackBarShownEx(3), 0);
    EXPECT_EQ(GetPbSelectShownEx(3), 0);
    Command(5890);
    EXPECT_EQ(GetPlaybackBarShownEx(3), 1);
}

TEST_F(PreviewCommandTest, PlaybackZoomStartsOnTheTileUnderThePointerUnlessTheEngineRefuses) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    SetPlaybackTileCount(4);
    SetPlaybackState(PLAYBACK_PLAYING);
    // Four tiles make cells of 512 x 384, so (700, 500) lies in the second column and second row.
    g_popupPoint = {700, 500};  // tile 4 of 2 x 2
    {
        EngineOverride refuse(&EngineOps::PlaybackMoveZoom, +[](int, int, int, int) { return -1; });
        Command(5889);
        EXPECT_EQ(IsPlaybackZoomed(), 0);
    }
    SetPlaybackBarShownEx(3, 1);
    EngineCallLog log;
    Command(5889);
    EXPECT_EQ(IsPlaybackZoomed(), 1);
    EXPECT_EQ(GetPlaybackZoomTile(), 4);
    EXPECT_EQ(Ops(log.Take(), {"EnginePlaybackMoveZoom"}),
              std::vector<std::string>{"EnginePlaybackMoveZoom(4, 0, 0, 1)"});
    EXPECT_EQ(g_zoomWindow.left, 768);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PLAYBACK);
    // The pointer still lies in the fourth cell of the same grid, but with three tiles nothing
    // plays there, so zoom must stay off.
    SetPlaybackTileCount(3);  // the fourth cell holds no tile
    SetPlaybackZoomed(0);
    Command(5889);
    EXPECT_EQ(IsPlaybackZoomed(), 0);
    SetPlaybackTileCount(0);
    SetPlaybackState(PLAYBACK_STOPPED);
    g_popupPoint = {};  // a later zoom command of another test zooms at the first tile
}

// ---- The right button and the key routing ----

using PreviewRightButtonTest = PreviewInputTest;

TEST_F(PreviewRightButtonTest, EachModeOpensItsMenu) {
    struct Case {
        int mode;
        bool menu;
    } cases[] = {
        {SCREEN_MODE_LIVE, true},       {SCREEN_MODE_PTZ, true},  {SCREEN_MODE_MOTION_EDIT, true},
        {SCREEN_MODE_MASK_EDIT, true},  {SCREEN_MODE_OSD_EDIT, true}, {SCREEN_MODE_ZOOM, true},
        {SCREEN_MODE_PLAYBACK, true},   {SCREEN_MODE_GUIDE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetScreenMode(c.mode);
        // Set in every round but checked in the live view, where opening the menu takes account of
        // the change and clears the flag.
        SetChanMenuDirty(1);
        RightClick(300, 200);
        EXPECT_EQ(EndMenu(), c.menu);
        // The point is recorded in every mode, also in the guide, where no menu opens.
        EXPECT_EQ(g_popupPoint.x, 300);
        EXPECT_EQ(g_popupPoint.y, 200);
        if (c.mode == SCREEN_MODE_LIVE) {
            EXPECT_EQ(GetChanMenuDirty(), 0);
        }
    }
    // No menu over the PTZ menu window, nor while a picture editor is active.
    SetScreenMode(SCREEN_MODE_PTZ);
    // The mode would allow a menu, as the table shows, so its absence is due to this flag. The
    // same holds for the active picture editor below.
    SetPtzMenuOpen(1);
    RightClick(300, 200);
    EXPECT_FALSE(EndMenu());
    SetPtzMenuOpen(0);
    SetScreenMode(SCREEN_MODE_LIVE);
    SetPicEditActive(1);
    RightClick(300, 200);
    EXPECT_FALSE(EndMenu());
    SetPicEditActive(0);
}

TEST_F(PreviewRightButtonTest, AFinishedLanguageChangeRebuildsTheMenusOnce) {
    // The old handle is kept because a rebuild shows as a different one. The cleared switch flag
    // is what keeps the next click from building the menus again.
    const HMENU zoom = g_previewMenus.zoom;
    SetLangSwitching(1);
    RightClick(10, 10);
    EndMenu();
    EXPECT_EQ(GetLangSwitching(), 0);
    EXPECT_NE(g_previewMenus.zoom, zoom);  // built again
    EXPECT_NE(IsMenu(g_previewMenus.zoom), 0);
}

TEST_F(PreviewRightButtonTest, TheSecondOutputHasNoEditorMenus) {
    UseOutput(GetCvbsDispDev());
    SetScreenMode(SCREEN_MODE_OSD_EDIT);
    // The message carries y in the upper and x in the lower 16 bits, so this is a click at (10,
    // 20).
    SendMessage(View(), MSG_RBUTTONDOWN, 0, 20 << 16 | 10);
    EXPECT_FALSE(EndMenu());
    SetScreenMode(SCREEN_MODE_LIVE);
    SendMessage(View(), MSG_RBUTTONDOWN, 0, 20 << 16 | 10);
    EXPECT_TRUE(EndMenu());
    EXPECT_NE(IsMenu(g_previewMenus.liveCvbs), 0);
}

TEST_F(PreviewRightButtonTest, PlaybackKeysGoToThePlaybackBar) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    // Playback has to be running for the key to be passed on as a speed change.
    SetPlaybackState(PLAYBACK_PLAYING);
    EngineCallLog log;
    PressKey(KEY_UP);  // faster, in the playback key table
    EXPECT_FALSE(Ops(log.Take(), {"EnginePlaybackFaster"}).empty());
    SetPlaybackState(PLAYBACK_STOPPED);
}

TEST_F(PreviewRightButtonTest, APtzDragKeepsTheKeysOnlyWithAMouse) {
    SetScreenMode(SCREEN_MODE_PTZ);
    SetCurPtzChannel(1);
    // With a drag in progress and a mouse present, the Up key must neither move the camera nor end
    // the drag.
    SetPtzDragState(1);
    EngineCallLog log;
    PressKey(KEY_UP);
    // The host window's mouse is there: the drag keeps the keys.
    EXPECT_NE(GetMouseState(), 0);
    EXPECT_TRUE(Ops(log.Take(), {"EnginePtzUp"}).empty());
    EXPECT_EQ(GetPtzDragState(), 1);
    SetPtzDragState(0);
}

}  // namespace
