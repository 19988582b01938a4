// The live view's keys, pressed through the input engine into the running
// live-view window: the channel keys with their two-digit entry, the keys
// that open screens, the layout and sequence keys, leaving zoom, and the
// area editors' keyboard cursor, rubber band and OSD box. What the keys
// change is read from the engine call log, the state store, the editor
// state and the screens that open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "gui_services.h"
#include "area_edit_state.h"
#include "osd_boxes.h"
#include "area_editors.h"
#include "config.h"
#include "graphics.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_view_fixture.h"
#include "main_menu.h"
#include "model_checks.h"
#include "output_state.h"
#include "panel_open_dialog.h"
#include "playback_bar_buttons.h"
#include "playback_state.h"
#include "preview_keys.h"
#include "ptz_control.h"
#include "window_dialogs.h"
#include "window_paint.h"
#include "edit_handover.h"
#include "picture_set_state.h"

namespace {

// Picks the named operations out of a log and writes them as text in the order they were made, so
// a comparison fails on a missing, extra, changed or misplaced call.
std::vector<std::string> KeyOps(const std::vector<EngineCallRecord>& calls, const std::vector<std::string>& names) {
    return CallTexts(CallsOf(calls, names));
}

// The disabled-channel hint of a channel name.
std::string ChannelHint(const char* name) {
    // snprintf cuts a longer text to 127 characters and a closing zero. The format comes from the
    // same captions the live view uses, so the expected text follows the current language.
    char text[128] = {};
    std::snprintf(text, sizeof text, GetCtrlFormat("preview", "channelhint"), name);
    return text;
}

// A channel that is not enabled (channel 3).
int ChannelThreeOff(int channel) { return channel >= 1 && channel <= 16 && channel != 3 ? 1 : 0; }
// A front panel with doubled digit keys: one key a channel.
int DoubledDigitPanel() { return 0x301C02; }

// Gives the key tests a live view on sixteen tiles with the administrator as user and no login.
// Keys act on state that outlives one press, such as a waiting digit, preset entry or the panel's
// flags, and that state is cleared before or after each test.
class PreviewKeysTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        // A digit left waiting would join the next test's first key: a leftover 1 followed by the
        // key for 2 would show channel 12.
        ClearPendingChannelDigit();
        ResetPtzControl();
        SetPreviewLayout(LIVE_LAYOUT_16);
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        ClearPendingChannelDigit();
        // Some tests decode an overridden panel type. The decoded flags stay when the override
        // ends, so they have to be reset separately.
        ResetPanelFlags();
        EnableWindow(View(), TRUE);  // an editor's exit hands the focus back
        HandOverEdit(0, nullptr);
        // The region slots, cursor and rubber band are globals; the next test would otherwise
        // start with this one's regions.
        ResetAreaEditState();
        SetScreenMode(SCREEN_MODE_LIVE);
        LiveViewTest::TearDown();
    }
    // Presses the keys one after the other, each one complete before the next, as the two-digit
    // entry needs.
    void Keys(std::initializer_list<int> scancodes) {
        for (int s : scancodes) PressKey(s);
    }
    // The channels shown full screen on the main output, in order.
    static std::vector<std::string> FullScreen(const std::vector<EngineCallRecord>& calls) {
        // A full-screen channel is a preview start whose second argument, the layout, is 1; the
        // third is then the channel. EngineStartPreview(3, 1, 12) gives "12", while
        // EngineStartPreview(3, 16, 1), the start of a sixteen-tile page, is passed over.
        std::vector<std::string> out;
        for (const EngineCallRecord& c : CallsOf(calls, {"EngineStartPreview"}))
            if (c.args.size() == 3 && c.args[1] == "1") out.push_back(c.args[2]);
        return out;
    }
};

// ---- Channel keys ----

TEST_F(PreviewKeysTest, TwoDigitEntryFormsChannelNumbersFromTwoKeys) {
    // 16 analog and 16 IP channels, a panel without doubled digit keys.
    struct Case {
        // The codes 131 to 139 are the digits 1 to 9 and 140 is 0. So 140 and 135 form 05, channel
        // 5, while 132 and 137 form 27, which is above the 16 analog channels and shows nothing.
        const char* name;
        std::vector<int> keys;
        std::vector<std::string> shown;
    } cases[] = {
        {"1 then 2", {131, 132}, {"12"}},
        {"0 then 5", {140, 135}, {"5"}},
        {"0 then 0", {140, 140}, {}},
        {"1 then 0", {131, 140}, {"10"}},
        {"one key waits", {134}, {}},
        {"1, Enter, 2: the digit survives the Enter", {131, KEY_ENTER, 132}, {"12"}},
        {"2 then 7 is above the analog channels", {132, 137}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one window, and the one-key case leaves its digit waiting for whatever
        // key follows.
        ClearPendingChannelDigit();
        SetScreenMode(SCREEN_MODE_LIVE);
        SetSequenceStateEx(1, 3);  // Enter stops it: no question
        EngineCallLog log;
        for (int key : c.keys) PressKey(key);
        EXPECT_EQ(FullScreen(log.Take()), c.shown);
        int digit = 0;
        // Only the case with a single key may end with a digit waiting. A finished pair uses its
        // digit up, even when it names no channel, as 00 and 27 do.
        EXPECT_EQ(GetPendingChannelDigit(&digit), c.keys.size() == 1 ? 1 : 0);
    }
}

// The Enter between the digits has its own effect and does not break the entry: the running
// sequence stops, and the digits 1 and 2 still select channel 12.
TEST_F(PreviewKeysTest, EnterBetweenTheDigitsAlsoSwitchesTheSequence) {
    SetSequenceStateEx(1, 3);
    Keys({131, KEY_ENTER, 132});
    EXPECT_EQ(GetSequenceStateEx(3), 0);
    EXPECT_EQ(GetSelectedTileChannel(3), 12);
}

TEST_F(PreviewKeysTest, SingleKeysSkipDisabledAndHiddenChannels) {
    // The override has to be in place before DecodePanelType, which works out the panel's flags
    // once. After that one digit key stands for a whole channel and no second digit is awaited.
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    EngineOverride enabled(&EngineOps::IsAnalogChannelEnabled, ChannelThreeOff);
    // Row 1 of the main output without channel 5.
    static PreviewConfig rows;
    // Read before the override below is installed, so the rows start from the engine's own layout.
    // They are static because a lambda used as a plain function pointer cannot capture a local.
    EngineGetPreviewConfig(3, &rows);
    // Tiles hold the channel number less one, so the value 4 is channel 5.
    for (uint8_t& tile : rows.rows[1])
        if (tile == 4) tile = PREVIEW_TILE_EMPTY;
    EngineOverride config(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* out) {
        *out = rows;
        return 0;
    });
    {
        EngineCallLog log;
        // The hint boxes open during the key press, so each answer is scripted before its key.
        AnswerNextBox(IDOK);
        PressKey(133);  // channel 3, disabled
        AnswerNextBox(IDOK);
        PressKey(135);  // channel 5, not in the layout
        PressKey(137);  // channel 7
        // The two refused channels must not reach the engine; the third key proves that refusing
        // them does not block the next one.
        EXPECT_EQ(FullScreen(log.Take()), std::vector<std::string>{"7"});
    }
    // The boxes are in the order of the keys: a disabled channel is named in its hint, while a
    // channel missing from the layout gets a fixed text.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, ChannelHint("A3"));
    EXPECT_EQ(Boxes()[1].text, Caption("preview", "chanhint_prevdisable"));
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_1);
}

TEST_F(PreviewKeysTest, IpChannelKeysNeedTheirBitInTheIpMask) {
    EngineOverride ip(&EngineOps::HasIpChannels, +[] { return 1; });
    EngineOverride mask(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = 1u << 1;  // IP channel 2 only
        return 0;
    });
    // Both IP channels stand in the main output's layouts.
    static PreviewConfig rows;
    // Taken from the engine before its answer is overridden; the loop then changes two tiles in
    // each row.
    EngineGetPreviewConfig(3, &rows);
    for (auto& row : rows.rows) {
        // Tiles count from 0, so 16 and 17 are channels 17 and 18, the first two IP channels. With
        // both in the layout, a key without effect can only be due to the mask.
        row[16] = 16;
        row[17] = 17;
    }
    EngineOverride config(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* out) {
        *out = rows;
        return 0;
    });
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    EngineCallLog log;
    PressKey(131);  // IP channel 1: not in the mask
    PressKey(132);  // IP channel 2: channel 18
    // Channel 18 is the 16 analog channels plus IP channel 2. The key for IP channel 1 is passed
    // over without a message, unlike a disabled analog channel.
    EXPECT_EQ(FullScreen(log.Take()), std::vector<std::string>{"18"});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PreviewKeysTest, InPtzModeChannelKeysGoToThePtzPanelWhileAPresetIsKeyedIn) {
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    SetScreenMode(SCREEN_MODE_PTZ);
    SetCurPtzChannel(1);
    // The same key is pressed twice: without preset entry it shows channel 4 alone, and during
    // preset entry it belongs to the number being typed and must not change the picture.
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry ? "preset entry" : "no preset entry");
        // Ends a preset entry from the round before, so the Record key below starts a fresh one
        // and does not act on an old one.
        ResetPtzControl();
        if (entry) PressKey(PANEL_KEY_RECORD);  // the PTZ panel's preset entry
        ASSERT_EQ(IsPtzPresetEntryActive(), entry);
        EngineCallLog log;
        PressKey(134);
        const auto single = KeyOps(log.Take(), {"EngineShowSingleChannel"});
        EXPECT_EQ(single, entry ? std::vector<std::string>{} : std::vector<std::string>{"EngineShowSingleChannel(3, 4)"});
    }
    ResetPtzControl();
    EngineCallLog log;
    PressKey(KEY_UP);  // not a channel key: the PTZ panel's
    EXPECT_FALSE(KeyOps(log.Take(), {"EnginePtzUp"}).empty());
}

TEST_F(PreviewKeysTest, InPtzModeAChannelWithoutThePtzRightIsNotShown) {
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    // Changes the GUI's own copy of the users: row 1 becomes a user with a name and no rights, and
    // the login below selects it.
    GetUserConfig()->rows[1] = UserRow{};
    std::strcpy(GetUserConfig()->rows[1].name, "guest");
    SetCurUserLogin(1, 2);
    SetScreenMode(SCREEN_MODE_PTZ);
    EngineCallLog log;
    AnswerNextBox(IDOK);
    PressKey(134);
    // The right is checked before the picture changes, so the refusal leaves no engine call
    // behind.
    EXPECT_TRUE(KeyOps(log.Take(), {"EngineShowSingleChannel"}).empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
}

// The keys chosen would otherwise change the layout, enter a channel number and turn the page, so
// the engine log, the layout and the waiting digit are each checked for a trace.
TEST_F(PreviewKeysTest, KeysBeforeTheGuiIsReadyAreDropped) {
    SetGuiReady(0);
    EngineCallLog log;
    Keys({153, 131, 132, KEY_RIGHT});
    const auto calls = log.TakeWithoutRefreshCalls();
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(calls.empty()) << calls.front().op;
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_16);
    EXPECT_EQ(GetPendingChannelDigit(nullptr), 0);
    // Put back by hand: while the flag is 0, the keys of later tests would be dropped as well.
    SetGuiReady(1);
}

// Tries the boundary from both sides: 16, the last analog channel, is shown, and 17 is refused
// with -1. The largest int shows that a huge number is refused in the same way.
TEST_F(PreviewKeysTest, SelectChannelKeyIgnoresChannelsAboveTheAnalogCount) {
    EngineCallLog log;
    EXPECT_EQ(SelectChannelKey(View(), 17), -1);
    EXPECT_EQ(SelectChannelKey(View(), 0x7FFFFFFF), -1);
    EXPECT_EQ(SelectChannelKey(View(), 16), 0);
    EXPECT_EQ(FullScreen(log.Take()), std::vector<std::string>{"16"});
}

// ---- Live-view keys ----

TEST_F(PreviewKeysTest, TheLayoutKeyCyclesAndTheArrowsStepPages) {
    // Starting from sixteen tiles shows the wrap: the next layout is the single one, and the press
    // after it gives four tiles.
    SetPreviewLayout(LIVE_LAYOUT_16);
    PressKey(153);
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_1);
    PressKey(153);
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_4);
    EngineCallLog log;
    // Up and Left both go back a page, Right and Down both go forward, with one engine call for
    // each key.
    Keys({KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_DOWN});
    EXPECT_EQ(KeyOps(log.Take(), {"EnginePreviewPrevPage", "EnginePreviewNextPage"}),
              (std::vector<std::string>{"EnginePreviewPrevPage(3, 1)", "EnginePreviewPrevPage(3, 1)",
                                        "EnginePreviewNextPage(3, 1)", "EnginePreviewNextPage(3, 1)"}));
}

TEST_F(PreviewKeysTest, EnterStartsTheSequenceOnlyWithADwellTime) {
    SetSequenceStateEx(0, 3);
    AnswerNextBox(IDOK);
    PressKey(KEY_ENTER);  // the engine's rows have no dwell time
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("preview", "sequencehint"));
    EXPECT_EQ(GetSequenceStateEx(3), 0);
    static PreviewConfig dwell;
    // Starts from the engine's record and changes the dwell time alone, so the time is the one
    // difference from the refused press above.
    EngineGetPreviewConfig(3, &dwell);
    dwell.dwellTime = 2;
    EngineOverride config(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* out) {
        *out = dwell;
        return 0;
    });
    // With a dwell time the key works as a switch: this press starts the sequence and the next one
    // stops it, neither with a question.
    PressKey(KEY_ENTER);
    EXPECT_EQ(GetSequenceStateEx(3), 1);
    PressKey(KEY_ENTER);
    EXPECT_EQ(GetSequenceStateEx(3), 0);
}

TEST_F(PreviewKeysTest, TheMenuKeyOpensTheMainMenuOnlyOnTheMainOutput) {
    OnNextDialog([](HWND menu) {
        // The menu's handle is valid only while the dialog runs, so it is compared in here. After
        // the key press it must be invalid again.
        EXPECT_EQ(GetMainMenuWindow(), menu);
        SendMessage(menu, MSG_CLOSE, 0, 0);
    });
    PressKey(127);
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID);
    UseOutput(GetCvbsDispDev());
    SetScreenMode(SCREEN_MODE_LIVE);
    // Calls the key handler directly while the second output is current. No dialog is scripted at
    // this point, which is what makes the refusal visible.
    HandlePreviewKey(View(), MSG_KEYDOWN, 127, 0);  // an unscripted dialog would fail the test
    Pump();
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID);
}

TEST_F(PreviewKeysTest, TheNoticeKeyOpensTheNoticeUnlessItIsSwitchedOff) {
    for (int off : {0, 1}) {
        SCOPED_TRACE(off);
        static int g_off;
        // The override is a plain function and cannot capture the loop variable, so the value is
        // passed through a static.
        g_off = off;
        EngineOverride wizard(&EngineOps::GetWizardConfig, +[](WizardConfig* c) {
            c->panelNoticeOff = g_off;
            return 0;
        });
        bool opened = false;
        // A dialog is scripted only for the round in which the notice is due. In the other round
        // an opened notice would meet no script, and the flag would stay false as well.
        if (!off) OnNextDialog([&](HWND notice) {
            opened = true;
            EXPECT_EQ(GetPanelOpenWindowEx(3), notice);
            ClosePanelOpenDialog(notice);  // its countdown on the live view stops too
        });
        PressKey(128);
        EXPECT_EQ(opened, off == 0);
    }
}

TEST_F(PreviewKeysTest, TheRecordKeyChecksTheRecordRightBeforeTheManualRecordDialog) {
    OnNextDialog([](HWND dialog) { SendMessage(dialog, MSG_CLOSE, 0, 0); });
    PressKey(151);  // the administrator
    EXPECT_TRUE(Boxes().empty());
    // The emptied row has no rights, the right to record included. The same key now has to end in
    // the permission message, with no dialog scripted for it.
    GetUserConfig()->rows[1] = UserRow{};
    SetCurUserLogin(1, 2);
    AnswerNextBox(IDOK);
    PressKey(151);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
}

TEST_F(PreviewKeysTest, TheAlarmKeyOpensTheStatusListOnlyWhileTheEventHintIsShown) {
    // Reports one alarm throughout, so the three cases differ in the event hint alone and not in
    // whether there is something to list.
    EngineOverride alarms(&EngineOps::GetAlarmStatusList, +[](int, const void**) { return 1; });
    struct Case {
        int eventHint;  // the device configuration's byte
        bool refresh;   // the hint shown
        bool opens;
    } cases[] = {{0, false, false}, {1, false, false}, {1, true, true}};
    // The second case is the telling one: the configuration byte is already 1, but without
    // RefreshEventHint the hint is not on screen and the key does nothing.
    for (const Case& c : cases) {
        GetDeviceConfig()->eventHint = static_cast<uint8_t>(c.eventHint);
        if (c.refresh) RefreshEventHint();
        bool opened = false;
        if (c.opens)
            OnNextDialog([&](HWND list) {
                opened = true;
                SendMessage(list, MSG_CLOSE, 0, 0);
            });
        PressKey(PANEL_KEY_ALARM);
        EXPECT_EQ(opened, c.opens) << c.eventHint << c.refresh;
    }
    GetDeviceConfig()->eventHint = 0;
    // The configuration byte alone does not change what is shown; this refresh takes the hint away
    // for the tests that follow.
    RefreshEventHint();
}

TEST_F(PreviewKeysTest, ThePlayAndPtzKeysStartFromThePagesFirstChannel) {
    EngineCallLog log;
    // In the sixteen-tile layout the page begins with channel 1, so that is the channel the PTZ
    // panel takes.
    PressKey(152);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    EXPECT_EQ(GetCurPtzChannel(), 1);
    const HWND panel = GetPtzCtrlWindow();
    EXPECT_NE(panel, HWND_INVALID);
    // The host window's mouse is there: the panel shows, no hint goes on
    // the video.
    EXPECT_NE(GetMouseState(), 0);
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_TRUE(KeyOps(log.Take(), {"EngineShowOutputHint"}).empty());
    PressKey(150);  // not the live view's now: no playback
    EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    EXPECT_TRUE(KeyOps(log.Take(), {"EnginePlaybackSetChannels"}).empty());
    // The expectations above do not stop the test, so the handle is checked before it is used. The
    // panel has to go before the Play key can belong to the live view again.
    if (panel != HWND_INVALID) SendMessage(panel, MSG_CLOSE, 0, 0);
    SetScreenMode(SCREEN_MODE_LIVE);
    Pump();

    PressKey(150);
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    EXPECT_NE(bar, HWND_INVALID) << "the playback bar is up";
    // The check during PTZ control emptied the log, so these channels were set by the second press
    // of the Play key.
    EXPECT_FALSE(KeyOps(log.Take(), {"EnginePlaybackSetChannels"}).empty());
    EXPECT_EQ(GetBarProgress(bar), 0) << "playback starts at its start";
    EXPECT_EQ(Text(bar, IDC_PB_PERCENT), "0%");
    if (bar != HWND_INVALID) SendMessage(bar, MSG_CLOSE, 0, 0);
    SetScreenMode(SCREEN_MODE_LIVE);
    Pump();
}

// Playback opened by the Play key holds the keys at once: Esc leaves it
// without a click on the video first.
TEST_F(PreviewKeysTest, EscLeavesPlaybackAsSoonAsThePlayKeyOpenedIt) {
    PressKey(150);
    const HWND bar = GetPlaybackBarWindowEx(GetCurDispDev());
    ASSERT_NE(bar, HWND_INVALID);
    Rect rc{};
    GetWindowRect(bar, &rc);
    // A point in the middle of the bar, 4 pixels above its lower edge. Its colour is read while
    // the bar is up and must differ after Esc, which shows that the area was really painted again.
    const int x = (rc.left + rc.right) / 2, y = rc.bottom - 4;
    const uint32_t barPixel = Pixel(x, y);
    PressKey(KEY_ESC);
    EXPECT_EQ(GetPlaybackBarWindowEx(GetCurDispDev()), HWND_INVALID);
    EXPECT_EQ(GetPbSelectWindow(), HWND_INVALID) << "the channel panel goes with the bar";
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_NE(Pixel(x, y), barPixel) << "the live view is drawn where the bar was";
    // Needed only when Esc did not work: the bar would otherwise stay open for the next tests.
    if (IsWindow(bar)) SendMessage(bar, MSG_CLOSE, 0, 0);
    SetScreenMode(SCREEN_MODE_LIVE);
    Pump();
}

TEST_F(PreviewKeysTest, ThePtzKeyRefusesAnOfflineIpChannel) {
    // With no channel selected, the key falls back on the first channel of the page, which the
    // rows below make an IP channel.
    SetSelectedTileChannel(3, 0);
    static PreviewConfig rows;
    EngineGetPreviewConfig(3, &rows);
    // Tiles are single bytes, so memset can put the value 16 into every tile of every row.
    std::memset(rows.rows, 16, sizeof rows.rows);  // channel 17: IP channel 1
    EngineOverride config(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* out) {
        *out = rows;
        return 0;
    });
    AnswerNextBox(IDOK);
    // Called directly because the return value counts: -1 reports the refusal that the message box
    // explains.
    EXPECT_EQ(EnterPtzKey(View()), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("preview", "switchchannel"));
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

TEST_F(PreviewKeysTest, EscLeavesZoomAndRestartsTheLiveLayout) {
    SetScreenMode(SCREEN_MODE_ZOOM);
    SetLiveZoomChannel(5);
    // Set so that leaving zoom can be seen to switch the keyboard cursor off too.
    g_areaKeyCursor = 1;
    EngineCallLog log;
    PressKey(KEY_ESC);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(g_areaKeyCursor, 0);
    // The order is part of the check: the zoom of channel 5 ends, the preview stops, and then the
    // sixteen-tile layout starts again at its first page.
    EXPECT_EQ(KeyOps(log.Take(), {"EnginePreviewZoomOff", "EngineStopPreview", "EngineStartPreview"}),
              (std::vector<std::string>{"EnginePreviewZoomOff(5)", "EngineStopPreview(3)",
                                        "EngineStartPreview(3, 16, 1)"}));
}

TEST_F(PreviewKeysTest, TheArrowsMoveTheZoomLocatorByStepsWithinItsQuarter) {
    SendMessage(View(), MSG_COMMAND, 4357, 0);  // zoom in at channel 1
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_ZOOM);
    EngineCallLog log;
    // One step right moves the locator 8 pixels within a quarter-size picture: 8 * 4 * 704 / 1024
    // = 22. One step down is 2 pixels: 2 * 4 * 576 / 768 = 6. The second Left and the second Up
    // are held at 0 but still send their call.
    Keys({KEY_RIGHT, KEY_DOWN, KEY_LEFT, KEY_LEFT, KEY_UP, KEY_UP});
    EXPECT_EQ(g_zoomWindow.left, 768);  // held at 3/4 of the width
    EXPECT_EQ(g_zoomWindow.top, 576);
    EXPECT_EQ(KeyOps(log.Take(), {"EnginePreviewMoveZoom"}),
              (std::vector<std::string>{"EnginePreviewMoveZoom(1, 22, 0, 0)", "EnginePreviewMoveZoom(1, 22, 6, 0)",
                                        "EnginePreviewMoveZoom(1, 0, 6, 0)", "EnginePreviewMoveZoom(1, 0, 6, 0)",
                                        "EnginePreviewMoveZoom(1, 0, 0, 0)", "EnginePreviewMoveZoom(1, 0, 0, 0)"}));
    PressKey(KEY_ESC);
}

// ---- Area editors ----

class AreaKeysTest : public PreviewKeysTest {
protected:
    void SetUp() override {
        PreviewKeysTest::SetUp();
        ResetAreaEditState();
        GetGridCellSize(&cw, &rh);
        // Emptied before each test. A test that needs stored areas fills the record first and then
        // calls Load, which makes the editor read it.
        record_ = PictureConfig{};
    }
    // The picture settings' steps: mode, edit target, the editor's message.
    void Load(int mode, int message, int channel = 1) {
        SetScreenMode(mode);
        HandOverEdit(channel, &record_);
        // Sent last: the editor fills its regions and grid from the record handed over just
        // before, in the mode already set.
        SendMessage(View(), message, 0, 0);
    }
    // Brings up the keyboard cursor without an edit target or an editor message. That is enough
    // for tests of cursor movement, but nothing is loaded, so such tests set the number of regions
    // themselves.
    void Enter(int mode) {
        SetScreenMode(mode);
        PressKey(PANEL_KEY_SELECT);
    }
    // The cursor and the rubber band share this one rectangle: while a band is open, the arrows
    // change its size instead of moving it.
    static Rect Cursor() { return g_areaEditRect; }
    int cw = 0, rh = 0;  // 46 x 42 on 1024 x 768 with 18 rows
    // The editors write into this member through the pointer given to HandOverEdit, so TearDown
    // must withdraw it before the fixture object goes away.
    PictureConfig record_{};
};

// Compares all four edges; right and bottom are exclusive, as in the editors' own rectangles.
bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(AreaKeysTest, SelectShowsTheCursorOnCellTenSevenAndHidesIt) {
    Enter(SCREEN_MODE_MOTION_EDIT);
    EXPECT_EQ(g_areaKeyCursor, 1);
    // With cells of 46 x 42 this is the rectangle from (460, 294) to (506, 336).
    EXPECT_TRUE(Same(Cursor(), Rect{10 * cw, 7 * rh, 11 * cw, 8 * rh}));
    PressKey(PANEL_KEY_SELECT);
    EXPECT_EQ(g_areaKeyCursor, 0);
    SetScreenMode(SCREEN_MODE_LIVE);
    PressKey(PANEL_KEY_SELECT);  // not an editor: nothing
    EXPECT_EQ(g_areaKeyCursor, 0);
}

TEST_F(AreaKeysTest, TheCursorMovesByCellsAndStaysOnTheGrid) {
    // The grid is 22 * 46 = 1012 wide and 18 * 42 = 756 high, so 12 pixels of the picture remain
    // to its right and below it. The motion cursor stops at the grid, while the mask and tamper
    // cursors may go on to the picture's edge.
    const int wg = 22 * cw, hg = 18 * rh;
    struct Case {
        const char* name;
        int mode;
        // Coming back from the strip outside the grid, the cursor lands on the last cell: a mask
        // cursor whose left edge is at 984 goes to column 21, 966 to 1012, and does not simply
        // move 46 pixels.
        Rect from;
        int key;
        Rect to;
    } cases[] = {
        {"up", SCREEN_MODE_MOTION_EDIT, {46, 42, 92, 84}, KEY_UP, {46, 0, 92, 42}},
        {"up at the top", SCREEN_MODE_MOTION_EDIT, {46, 0, 92, 42}, KEY_UP, {46, 0, 92, 42}},
        {"up from below the grid", SCREEN_MODE_MASK_EDIT, {46, 728, 92, 768}, KEY_UP, {46, hg - rh, 92, hg}},
        {"left at the edge", SCREEN_MODE_MOTION_EDIT, {0, 42, 46, 84}, KEY_LEFT, {0, 42, 46, 84}},
        {"left from right of the grid", SCREEN_MODE_MASK_EDIT, {984, 42, 1024, 84}, KEY_LEFT, {21 * cw, 42, wg, 84}},
        {"right at the grid's edge, motion", SCREEN_MODE_MOTION_EDIT, {wg - cw, 42, wg, 84}, KEY_RIGHT,
         {wg - cw, 42, wg, 84}},
        {"right at the grid's edge, mask", SCREEN_MODE_MASK_EDIT, {wg - cw, 42, wg, 84}, KEY_RIGHT,
         {1024 - cw, 42, 1024, 84}},
        {"down at the grid's bottom, tamper", SCREEN_MODE_TAMPER_EDIT, {46, hg - rh, 92, hg}, KEY_DOWN,
         {46, 768 - rh, 92, 768}},
        {"down", SCREEN_MODE_MOTION_EDIT, {46, 42, 92, 84}, KEY_DOWN, {46, 84, 92, 126}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetScreenMode(c.mode);
        // Every case sets the cursor by hand and closes the band, so the arrow moves the rectangle
        // and does not resize it.
        g_areaKeyCursor = 1;
        g_areaRubberBand = 0;
        g_areaEditRect = c.from;
        PressKey(c.key);
        EXPECT_TRUE(Same(Cursor(), c.to)) << Cursor().left << "," << Cursor().top << "," << Cursor().right << ","
                                          << Cursor().bottom;
        EXPECT_NE(g_areaDirtyRect.right, 0);
    }
}

TEST_F(AreaKeysTest, TheRubberBandGrowsToTheGridAndTheMaskStopsAtEightCells) {
    Enter(SCREEN_MODE_MOTION_EDIT);
    PressKey(KEY_ENTER);
    ASSERT_EQ(g_areaRubberBand, 1);
    // More presses than the grid has room for: from column 10 and row 7 the band reaches the
    // corner after 11 steps right and 10 down, and the others must change nothing.
    for (int i = 0; i < 30; ++i) Keys({KEY_RIGHT, KEY_DOWN});
    EXPECT_TRUE(Same(Cursor(), Rect{10 * cw, 7 * rh, 22 * cw, 18 * rh}));  // the grid's corner
    for (int i = 0; i < 30; ++i) Keys({KEY_LEFT, KEY_UP});
    EXPECT_TRUE(Same(Cursor(), Rect{10 * cw, 7 * rh, 11 * cw, 8 * rh}));  // one cell at least
    PressKey(PANEL_KEY_SELECT);

    ResetAreaEditState();
    // Enter does not load an editor, so the number of mask slots is set here, after the reset.
    g_areaRegionCount = 4;
    Enter(SCREEN_MODE_MASK_EDIT);
    g_areaEditRect = {0, 0, cw, rh};
    PressKey(KEY_ENTER);
    for (int i = 0; i < 12; ++i) Keys({KEY_RIGHT, KEY_DOWN});
    // Twelve steps would make the band 13 cells long. It stops at 8 in both directions, 368 x 336
    // pixels.
    EXPECT_TRUE(Same(Cursor(), Rect{0, 0, 8 * cw, 8 * rh}));
}

// A box that reaches the picture's right or bottom edge (exclusive edges of
// 1024 and 768) keeps its whole outline on the picture: its right and bottom
// bands are drawn on the picture's last two columns and rows, not past them.
TEST_F(AreaKeysTest, AnOutlineAtThePicturesRightAndBottomEdgesStaysOnThePicture) {
    // Static because the override below is a plain function; a case changes the camera kind
    // through it.
    static int s_kind;
    EngineOverride kind(&EngineOps::GetIpCameraType, +[](int) { return s_kind; });
    // The top byte is masked off so that only the colour itself is compared with the pixel.
    const uint32_t red = SysPixelIndex[12] & 0xFFFFFF, white = SysPixelIndex[15] & 0xFFFFFF;
    struct Case {
        const char* name;
        std::function<void()> act;
        // Null means that the box to check is region slot 0, which the action has filled. The zoom
        // case points to the locator instead, since zoom uses no region.
        const Rect* box;
        uint32_t outline;
    } cases[] = {
        {"a mask drawn in the corner cell",
         [&] {
             Load(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
             PressKey(PANEL_KEY_SELECT);
             // More than enough steps to take the cursor from cell (10, 7) past the grid's last
             // cell to the picture's corner, where a mask may stand.
             for (int i = 0; i < 24; ++i) Keys({KEY_RIGHT, KEY_DOWN});
             Keys({KEY_ENTER, KEY_ENTER});  // a one-cell rubber band, stored
             ASSERT_EQ(g_areaRegions[0].used, 1);
         },
         nullptr, red},
        {"an IP camera's motion area over the whole picture",
         [&] {
             s_kind = 1;
             // Channel 17 is the first IP channel. For a kind-1 camera the Multi key produces one
             // region over the whole picture instead of setting grid cells.
             Load(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, 17);
             PressKey(PANEL_KEY_MULTI);
             ASSERT_EQ(g_areaRegions[0].used, 1);
         },
         nullptr, white},
        {"the zoom locator moved into its far corner",
         [&] {
             SendMessage(View(), MSG_COMMAND, 4357, 0);  // zoom in at channel 1
             ASSERT_EQ(GetScreenMode(), SCREEN_MODE_ZOOM);
             // Steps of 8 pixels across, 2 down, held at 7/8 of the screen.
             for (int i = 0; i < 20; ++i) PressKey(KEY_RIGHT);
             // The locator's top starts at 576 and is held at 672, so it needs 96 pixels. Fifty
             // steps of 2 would be 100, which takes it to the stop, with its bottom edge at 768.
             for (int i = 0; i < 50; ++i) PressKey(KEY_DOWN);
         },
         &g_zoomWindow, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAreaEditState();
        record_ = PictureConfig{};
        c.act();
        const AreaRegion& slot = g_areaRegions[0];
        const Rect box = c.box ? *c.box : Rect{slot.left, slot.top, slot.right, slot.bottom};
        // The bands are worth checking only when the box really reaches both edges, so a box that
        // ends elsewhere stops the test here.
        ASSERT_EQ(box.right, 1024);
        ASSERT_EQ(box.bottom, 768);
        Repaint();
        // The bands are probed at the middle of the sides, away from the corners, where two bands
        // meet.
        const int midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
        for (int x : {1022, 1023}) EXPECT_EQ(Pixel(x, midY), c.outline) << "right band, x " << x;
        for (int y : {766, 767}) EXPECT_EQ(Pixel(midX, y), c.outline) << "bottom band, y " << y;
        // The left band is looked for on an even column: an odd left edge of 979 would be probed
        // at 978.
        EXPECT_EQ(Pixel(box.left & ~1, midY), c.outline) << "left band";
        // The band is two columns wide, 1022 and 1023, so column 1020 must still show the picture.
        EXPECT_NE(Pixel(1020, midY), c.outline) << "inside the right band";
        if (GetScreenMode() == SCREEN_MODE_ZOOM) PressKey(KEY_ESC);
    }
}

TEST_F(AreaKeysTest, EnterFreesARegionUnderTheCursorOrDrawsAndStoresARectangle) {
    Load(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
    PressKey(PANEL_KEY_SELECT);
    // Placed after Load, which fills the slots from the empty record. The region begins at the
    // cell where the cursor appears, so the next Enter hits it.
    g_areaRegions[2] = {1, 1, 10 * cw, 7 * rh, 12 * cw, 9 * rh};
    PressKey(KEY_ENTER);  // on region 2
    EXPECT_EQ(g_areaRegions[2].used, 0);
    EXPECT_EQ(g_areaRubberBand, 0);
    PressKey(KEY_ENTER);  // nothing there now: a rubber band
    EXPECT_EQ(g_areaRubberBand, 1);
    // The band started on one cell, so one step each way makes it two by two, the size checked at
    // the end.
    Keys({KEY_RIGHT, KEY_DOWN});
    PressKey(KEY_ENTER);  // finished: into the first free slot
    EXPECT_EQ(g_areaKeyCursor, 0);
    EXPECT_EQ(g_areaRubberBand, 0);
    // Slot 0 is the first free one, although slot 2 was the one freed last.
    const AreaRegion& slot = g_areaRegions[0];
    EXPECT_EQ(slot.used, 1);
    EXPECT_EQ(slot.saved, 0);  // the record gets it at the exit
    EXPECT_TRUE(Same(Rect{slot.left, slot.top, slot.right, slot.bottom}, Rect{10 * cw, 7 * rh, 12 * cw, 9 * rh}));
}

TEST_F(AreaKeysTest, AGridBandStartedOnASetCellClearsCellsElseSetsThem) {
    // One bit stands for one column, so cells 10 and 11 of row 7 are set. This has to happen
    // before Load, which copies the grid into the editor.
    record_.motionGrid[7][0] = 1u << 10 | 1u << 11;
    Load(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION);
    PressKey(PANEL_KEY_SELECT);
    PressKey(KEY_ENTER);
    // The cell under the cursor at the start decides for the whole band: it is set, so the band
    // clears every cell it covers, and column 12, already clear, stays clear.
    EXPECT_EQ(g_gridEraseDrag, 1);
    Keys({KEY_RIGHT, KEY_RIGHT, KEY_ENTER});  // columns 10..12 of row 7
    EXPECT_EQ(record_.motionGrid[7][0], 0u);
    EXPECT_EQ(g_motionGrid[7][0], 0u);
    // Finishing a band hides the cursor, so Select has to bring it back; it appears on column 10
    // of row 7 again, which is clear by now.
    PressKey(PANEL_KEY_SELECT);
    Keys({KEY_ENTER, KEY_DOWN, KEY_ENTER});  // on a clear cell: rows 7 and 8 of column 10
    EXPECT_EQ(g_gridEraseDrag, 0);
    // The grid goes into the record as soon as the band is finished, unlike a mask drawn with the
    // keys, which waits for the exit.
    EXPECT_EQ(record_.motionGrid[7][0], 1u << 10);
    EXPECT_EQ(record_.motionGrid[8][0], 1u << 10);
    PressKey(KEY_ESC);
}

// A snapshot of what the motion editor keeps and what it wrote.
struct MotionState {
    // The first four region slots, enough for the rectangles these cases work with, along with the
    // whole record and the whole grid.
    AreaRegion slots[4];
    PictureConfig record;
    uint32_t grid[MOTION_GRID_ROWS][MOTION_GRID_WORDS];
    // Compares raw bytes, so a difference in any part of the record counts, also in parts the
    // motion editor has no business changing.
    bool operator==(const MotionState& o) const {
        return std::memcmp(slots, o.slots, sizeof slots) == 0 && std::memcmp(&record, &o.record, sizeof record) == 0 &&
               std::memcmp(grid, o.grid, sizeof grid) == 0;
    }
};

TEST_F(AreaKeysTest, TheMultiAndClearKeysActByCameraKindAsTheMenuCommands) {
    static int s_kind;
    EngineOverride kind(&EngineOps::GetIpCameraType, +[](int) { return s_kind; });
    PictureConfig start{};
    // The same words serve both kinds of camera: a kind-1 camera keeps rectangles in them, the
    // other kind one bit per grid cell. The cases run from this one start record.
    for (int r = 0; r < 4; ++r) start.motionGrid[r][0] = 0x00C800C8u, start.motionGrid[r][1] = 0x00640064u;
    start.motionGrid[0][2] = 1;
    // Sets a bit outside the first word of row 0, so the key and the menu command are compared on
    // more than the columns in use.
    start.motionGrid[20][0] = 0x5;  // beyond the grid's rows
    struct Case {
        int cameraKind;
        int channel;
        int key;
        int command;
    } cases[] = {{1, 17, PANEL_KEY_MULTI, 5328}, {1, 17, PANEL_KEY_CLEAR, 5329},
                 {0, 1, PANEL_KEY_MULTI, 5328},  {0, 1, PANEL_KEY_CLEAR, 5329}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.cameraKind << ", key " << c.key);
        s_kind = c.cameraKind;
        MotionState byKey{}, byCommand{};
        // Each round goes through the same steps from the same start, once by key and once by menu
        // command, so the two snapshots can differ only through the way the action was called.
        for (bool key : {true, false}) {
            ResetAreaEditState();
            record_ = start;
            Load(SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION, c.channel);
            if (key) PressKey(c.key);
            else SendMessage(View(), MSG_COMMAND, c.command, 0);
            MotionState& got = key ? byKey : byCommand;
            std::memcpy(got.slots, g_areaRegions, sizeof got.slots);
            got.record = record_;
            std::memcpy(got.grid, g_motionGrid, sizeof got.grid);
        }
        // Both ways must end alike in slots, record and grid. The checks below then pin down the
        // result: for a grid camera Multi sets 0x3FFFFF, 22 bits for 22 columns, and Clear leaves
        // 0.
        EXPECT_TRUE(byKey == byCommand);
        // A kind-1 camera's rectangles are never overwritten with grid bits.
        if (c.cameraKind == 1)
            EXPECT_EQ(byKey.record.motionGrid[1][1], c.key == PANEL_KEY_MULTI ? 0x00640064u : 0u);
        else
            EXPECT_EQ(byKey.record.motionGrid[1][0], c.key == PANEL_KEY_MULTI ? 0x3FFFFFu : 0u);
        // The grid has 18 rows, so row 20 belongs to no cell and must come through both keys
        // unchanged.
        EXPECT_EQ(byKey.record.motionGrid[20][0], 0x5u);
    }
}

TEST_F(AreaKeysTest, TheClearKeyEmptiesMasksAndTheTamperArea) {
    // The area is given by its corner and its size; a width of 0 stands for an empty one, which is
    // what the Clear key has to leave in the record.
    record_.masks[1] = AreaRect16{10, 10, 64, 64};
    record_.tamperArea = AreaRect16{10, 10, 64, 64};
    Load(SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK);
    PressKey(PANEL_KEY_CLEAR);
    // The record is already changed while the editor is still open: clearing does not wait for the
    // exit.
    EXPECT_EQ(record_.masks[1].w, 0);
    EXPECT_EQ(g_areaRegions[1].used, 0);
    Load(SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER);
    PressKey(PANEL_KEY_CLEAR);
    EXPECT_EQ(record_.tamperArea.w, 0);
    EXPECT_EQ(g_areaRegions[0].used, 0);
}

// Takes all four editors through the same exit key. Each must return to the live view and make the
// picture settings active again; the three area editors also clean up regions, the refresh timer
// and the motion callback, which the OSD editor leaves alone.
TEST_F(AreaKeysTest, EscLeavesEachEditorThroughItsExit) {
    struct Case {
        int mode;
        int message;
    } cases[] = {{SCREEN_MODE_MASK_EDIT, MSG_EDIT_MASK},
                 {SCREEN_MODE_TAMPER_EDIT, MSG_EDIT_TAMPER},
                 {SCREEN_MODE_MOTION_EDIT, MSG_EDIT_MOTION},
                 {SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EnableWindow(View(), TRUE);  // the exit before handed the focus to the picture settings
        SetActiveWindow(View());
        Load(c.mode, c.message);
        SetPicEditActive(0);
        // A marker in a slot these empty records do not fill. It tells whether the exit cleared
        // the whole slot table.
        g_areaRegions[5] = {1, 1, 0, 0, 10, 10};
        // Started by hand after the editor has loaded, so that the exit has a timer to stop.
        SetTimer(View(), TIMER_REFRESH, 3);
        EngineCallLog log;
        PressKey(KEY_ESC);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        EXPECT_EQ(GetPicEditActive(), 1);
        const bool area = c.mode != SCREEN_MODE_OSD_EDIT;
        EXPECT_EQ(g_areaRegions[5].used, area ? 0 : 1);
        EXPECT_EQ(IsTimerInstalled(View(), TIMER_REFRESH) != 0, !area);
        EXPECT_EQ(KeyOps(log.Take(), {"EngineSetMotionTestCallback"}).size(), area ? 1u : 0u);
        // The OSD editor's exit leaves the timer and the marker in place, so both are removed
        // here.
        KillTimer(View(), TIMER_REFRESH);
        g_areaRegions[5] = {};
    }
}

// ---- OSD boxes ----

// Each box goes by the arrows to the output's right and bottom edges and
// back to its top left, whole all the way; Esc stores the place it reached
// (on 16 reference pixels) and the editor loads it there again.
TEST_F(AreaKeysTest, TheArrowsTakeEachOsdBoxToEveryEdgeAndItsPlaceIsStored) {
    // The box is as wide as its text, so the name gives box 0 its size.
    std::strcpy(record_.name, "Camera 01");
    // As the picture settings start the editor: the window the exit
    // disabled is enabled and active again.
    const auto start = [&](int box) {
        Load(SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD);
        EnableWindow(View(), TRUE);
        SetActiveWindow(View());
        if (box == 1) PressKey(PANEL_KEY_NEXT);
    };
    for (int box : {0, 1}) {
        SCOPED_TRACE(box);
        // Both places are reset in every round, because the round before has stored new ones at
        // its exit.
        record_.nameX = record_.nameY = 0;
        record_.dateX = 0;
        record_.dateY = 64;
        start(box);
        ASSERT_EQ(GetOsdEditBox(), box);
        // A reference to the editor's own box, so it shows each move and also the place after the
        // editor has loaded again.
        const Rect& r = box == 0 ? g_osdNameBox : g_osdTimeBox;
        const int w = r.right - r.left, h = r.bottom - r.top;
        ASSERT_LT(w, 1024 / 2) << "as wide as its text";
        // A step is 16 pixels, so 70 steps are 1120 and the 50 below are 800, more than the 1024 x
        // 768 screen. The surplus presses must leave the box at the edge in its full size.
        for (int i = 0; i < 70; ++i) PressKey(KEY_RIGHT);
        EXPECT_EQ(r.right, 1024);
        for (int i = 0; i < 50; ++i) PressKey(KEY_DOWN);
        EXPECT_EQ(r.bottom, 768);
        EXPECT_EQ(r.right - r.left, w);
        EXPECT_EQ(r.bottom - r.top, h);
        PressKey(KEY_ESC);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        const uint16_t x = box == 0 ? record_.nameX : record_.dateX;
        const uint16_t y = box == 0 ? record_.nameY : record_.dateY;
        // The left edge is scaled from 1024 to 704 and rounded down to a multiple of 16. With a
        // width of 200, 824 * 704 / 1024 gives 566, stored as 560.
        EXPECT_EQ(x, ((1024 - w) * 704 / 1024) & ~15);
        EXPECT_EQ(y, ((768 - h) * 576 / 768) & ~15);
        // Loaded again: where it was stored, whole, within a stored step of
        // the corner.
        start(box);
        EXPECT_LE(r.right, 1024);
        // Rounding down can cost almost one stored step, and 16 of 704 are 23 pixels on the
        // screen. With 2 more for the scaling, the right edge must lie beyond 999.
        EXPECT_GT(r.right, 1024 - 1024 * 16 / 704 - 2);
        EXPECT_LE(r.bottom, 768);
        for (int i = 0; i < 70; ++i) PressKey(KEY_LEFT);
        for (int i = 0; i < 50; ++i) PressKey(KEY_UP);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.top, 0);
        PressKey(KEY_ESC);
        // At the top left no rounding is involved, so the stored place has to be exactly 0.
        EXPECT_EQ(box == 0 ? record_.nameX : record_.dateX, 0);
        EXPECT_EQ(box == 0 ? record_.nameY : record_.dateY, 0);
    }
}

TEST_F(AreaKeysTest, TheArrowsMoveTheEditedOsdBoxBySixteenPixels) {
    Load(SCREEN_MODE_OSD_EDIT, MSG_EDIT_OSD);
    int w = 0, h = 0;
    // The size is asked from the editor because it depends on the text and the font; the expected
    // rectangles are built from it.
    GetOsdBoxSize(1, &w, &h);
    PressKey(PANEL_KEY_NEXT);
    ASSERT_EQ(GetOsdEditBox(), 1);
    // Placed off the 16-pixel steps on purpose of the edge cases: Left goes from 20 to 4 and then
    // stops at 0, and Up goes from 10 to 0. The next steps away from the edge are full ones, to
    // 16.
    g_osdTimeBox = {20, 10, 20 + w, 10 + h};
    struct Step {
        int key;
        Rect to;
    } steps[] = {
        {KEY_LEFT, {4, 10, 4 + w, 10 + h}}, {KEY_LEFT, {0, 10, w, 10 + h}},     {KEY_UP, {0, 0, w, h}},
        {KEY_DOWN, {0, 16, w, 16 + h}},     {KEY_RIGHT, {16, 16, 16 + w, 16 + h}},
    };
    for (const Step& s : steps) {
        PressKey(s.key);
        EXPECT_TRUE(Same(g_osdTimeBox, s.to)) << s.key << ": " << g_osdTimeBox.left << "," << g_osdTimeBox.top;
    }
    // Sixty steps are 960 pixels, more than the height, so the box ends with its bottom at 768 and
    // keeps its height.
    for (int i = 0; i < 60; ++i) PressKey(KEY_DOWN);
    EXPECT_EQ(g_osdTimeBox.bottom, 768);
    EXPECT_EQ(g_osdTimeBox.top, 768 - h);
    // With two boxes, Next works as a switch: from the time box it goes back to box 0.
    PressKey(PANEL_KEY_NEXT);
    EXPECT_EQ(GetOsdEditBox(), 0);
}

}  // namespace
