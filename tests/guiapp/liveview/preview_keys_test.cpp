// The live view's keys, pressed through the input engine into the running
// live-view window: the channel keys with their two-digit entry, the keys
// that open screens, the layout and sequence keys, leaving zoom, and the
// area editors' keyboard cursor, rubber band and OSD box. What the keys
// change is read from the engine call log, the state store, the editor
// state and the stand-ins' call list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "gui_services.h"
#include "area_edit_state.h"
#include "gui_state.h"
#include "live_layout_state.h"
#include "live_layouts.h"
#include "live_view_fixture.h"
#include "main_menu.h"
#include "model_checks.h"
#include "panel_open_dialog.h"
#include "preview_keys.h"
#include "screen_seams.h"
#include "window_dialogs.h"

namespace {

std::vector<std::string> Ops(const std::vector<EngineCallRecord>& calls, const std::vector<std::string>& names) {
    return CallTexts(CallsOf(calls, names));
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// A channel that is not enabled (channel 3).
int ChannelThreeOff(int channel) { return channel >= 1 && channel <= 16 && channel != 3 ? 1 : 0; }
// A front panel with doubled digit keys: one key a channel.
int DoubledDigitPanel() { return 0x301C02; }

class PreviewKeysTest : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        ClearPendingChannelDigit();
        SetPtzPresetEntryStandIn(0);
        SetPreviewLayout(LIVE_LAYOUT_16);
        SetLoginRequired(0);
        SetCurUserLogin(0, 1);
        TakeSeamCalls();
    }
    void TearDown() override {
        ClearPendingChannelDigit();
        ResetPanelFlags();
        ResetAreaEditState();
        SetScreenMode(SCREEN_MODE_LIVE);
        LiveViewTest::TearDown();
    }
    void Keys(std::initializer_list<int> scancodes) {
        for (int s : scancodes) PressKey(s);
    }
    // The channels shown full screen on the main output, in order.
    static std::vector<std::string> FullScreen(const std::vector<EngineCallRecord>& calls) {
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
        ClearPendingChannelDigit();
        SetScreenMode(SCREEN_MODE_LIVE);
        SetSequenceStateEx(1, 3);  // Enter stops it: no question
        EngineCallLog log;
        for (int key : c.keys) PressKey(key);
        EXPECT_EQ(FullScreen(log.Take()), c.shown);
        int digit = 0;
        EXPECT_EQ(GetPendingChannelDigit(&digit), c.keys.size() == 1 ? 1 : 0);
    }
}

TEST_F(PreviewKeysTest, EnterBetweenTheDigitsAlsoSwitchesTheSequence) {
    SetSequenceStateEx(1, 3);
    Keys({131, KEY_ENTER, 132});
    EXPECT_EQ(GetSequenceStateEx(3), 0);
    EXPECT_EQ(GetSelectedTileChannel(3), 12);
}

TEST_F(PreviewKeysTest, SingleKeysSkipDisabledAndHiddenChannels) {
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    EngineOverride enabled(&EngineOps::IsAnalogChannelEnabled, ChannelThreeOff);
    // Row 1 of the main output without channel 5.
    static PreviewConfig rows;
    EngineGetPreviewConfig(3, &rows);
    for (uint8_t& tile : rows.rows[1])
        if (tile == 4) tile = PREVIEW_TILE_EMPTY;
    EngineOverride config(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* out) {
        *out = rows;
        return 0;
    });
    {
        EngineCallLog log;
        AnswerNextBox(IDOK);
        PressKey(133);  // channel 3, disabled
        AnswerNextBox(IDOK);
        PressKey(135);  // channel 5, not in the layout
        PressKey(137);  // channel 7
        EXPECT_EQ(FullScreen(log.Take()), std::vector<std::string>{"7"});
    }
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "Channel A3 is disabled");
    EXPECT_EQ(Boxes()[1].text, Caption("preview", "chanhint_prevdisable"));
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_1);
}

TEST_F(PreviewKeysTest, IpChannelKeysNeedTheirBitInTheIpMask) {
    EngineOverride ip(&EngineOps::HasIpChannels, +[] { return 1; });
    EngineOverride mask(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = 1u << 1;  // IP channel 2 only
        return 0;
    });
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    EngineCallLog log;
    PressKey(131);  // IP channel 1: not in the mask
    PressKey(132);  // IP channel 2: channel 18
    EXPECT_EQ(FullScreen(log.Take()), std::vector<std::string>{"18"});
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(PreviewKeysTest, InPtzModeChannelKeysGoToThePtzPanelWhileAPresetIsKeyedIn) {
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    SetScreenMode(SCREEN_MODE_PTZ);
    for (int entry : {0, 1}) {
        SCOPED_TRACE(entry ? "preset entry" : "no preset entry");
        SetPtzPresetEntryStandIn(entry);
        TakeSeamCalls();
        EngineCallLog log;
        PressKey(134);
        const auto single = Ops(log.Take(), {"EngineShowSingleChannel"});
        EXPECT_EQ(single, entry ? std::vector<std::string>{} : std::vector<std::string>{"EngineShowSingleChannel(3, 4)"});
        EXPECT_EQ(Has(TakeSeamCalls(), "HandlePtzKey"), entry == 1);
    }
    SetPtzPresetEntryStandIn(0);
    PressKey(KEY_UP);  // not a channel key: the PTZ panel's
    EXPECT_EQ(TakeSeamCalls(), std::vector<std::string>{"HandlePtzKey"});
}

TEST_F(PreviewKeysTest, InPtzModeAChannelWithoutThePtzRightIsNotShown) {
    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    GetUserConfig()->rows[1] = UserRow{};
    std::strcpy(GetUserConfig()->rows[1].name, "guest");
    SetCurUserLogin(1, 2);
    SetScreenMode(SCREEN_MODE_PTZ);
    EngineCallLog log;
    AnswerNextBox(IDOK);
    PressKey(134);
    EXPECT_TRUE(Ops(log.Take(), {"EngineShowSingleChannel"}).empty());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
}

TEST_F(PreviewKeysTest, KeysBeforeTheGuiIsReadyAreDropped) {
    SetGuiReady(0);
    EngineCallLog log;
    Keys({153, 131, 132, KEY_RIGHT});
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_16);
    EXPECT_EQ(GetPendingChannelDigit(nullptr), 0);
    SetGuiReady(1);
}

TEST_F(PreviewKeysTest, SelectChannelKeyIgnoresChannelsAboveTheAnalogCount) {
    EngineCallLog log;
    EXPECT_EQ(SelectChannelKey(View(), 17), -1);
    EXPECT_EQ(SelectChannelKey(View(), 0x7FFFFFFF), -1);
    EXPECT_EQ(SelectChannelKey(View(), 16), 0);
    EXPECT_EQ(FullScreen(log.Take()), std::vector<std::string>{"16"});
}

// ---- Live-view keys ----

TEST_F(PreviewKeysTest, TheLayoutKeyCyclesAndTheArrowsStepPages) {
    SetPreviewLayout(LIVE_LAYOUT_16);
    PressKey(153);
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_1);
    PressKey(153);
    EXPECT_EQ(GetPreviewLayout(), LIVE_LAYOUT_4);
    EngineCallLog log;
    Keys({KEY_UP, KEY_LEFT, KEY_RIGHT, KEY_DOWN});
    EXPECT_EQ(Ops(log.Take(), {"EnginePreviewPrevPage", "EnginePreviewNextPage"}),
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
    EngineGetPreviewConfig(3, &dwell);
    dwell.dwellTime = 2;
    EngineOverride config(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* out) {
        *out = dwell;
        return 0;
    });
    PressKey(KEY_ENTER);
    EXPECT_EQ(GetSequenceStateEx(3), 1);
    PressKey(KEY_ENTER);
    EXPECT_EQ(GetSequenceStateEx(3), 0);
}

TEST_F(PreviewKeysTest, TheMenuKeyOpensTheMainMenuOnlyOnTheMainOutput) {
    OnNextDialog([](HWND menu) {
        EXPECT_EQ(GetMainMenuWindow(), menu);
        SendMessage(menu, MSG_CLOSE, 0, 0);
    });
    PressKey(127);
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID);
    UseOutput(GetCvbsDispDev());
    SetScreenMode(SCREEN_MODE_LIVE);
    HandlePreviewKey(View(), MSG_KEYDOWN, 127, 0);  // an unscripted dialog would fail the test
    Pump();
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID);
}

TEST_F(PreviewKeysTest, TheNoticeKeyOpensTheNoticeUnlessItIsSwitchedOff) {
    for (int off : {0, 1}) {
        SCOPED_TRACE(off);
        static int g_off;
        g_off = off;
        EngineOverride wizard(&EngineOps::GetWizardConfig, +[](WizardConfig* c) {
            c->panelNoticeOff = g_off;
            return 0;
        });
        bool opened = false;
        if (!off) OnNextDialog([&](HWND notice) {
            opened = true;
            EXPECT_EQ(GetPanelOpenWindowEx(3), notice);
            SendMessage(notice, MSG_CLOSE, 0, 0);
        });
        PressKey(128);
        EXPECT_EQ(opened, off == 0);
    }
}

TEST_F(PreviewKeysTest, TheRecordKeyChecksTheRecordRightBeforeTheManualRecordDialog) {
    OnNextDialog([](HWND dialog) { SendMessage(dialog, MSG_CLOSE, 0, 0); });
    PressKey(151);  // the administrator
    EXPECT_TRUE(Boxes().empty());
    GetUserConfig()->rows[1] = UserRow{};
    SetCurUserLogin(1, 2);
    AnswerNextBox(IDOK);
    PressKey(151);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
}

TEST_F(PreviewKeysTest, ThePlayAndPtzKeysStartFromThePagesFirstChannel) {
    EngineCallLog log;
    PressKey(150);
    EXPECT_TRUE(Has(TakeSeamCalls(), "CreatePlaybackBar"));
    EXPECT_FALSE(Ops(log.Take(), {"EnginePlaybackSetChannels"}).empty());

    PressKey(152);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_PTZ);
    EXPECT_EQ(GetCurPtzChannel(), 1);
    EXPECT_EQ(TakeSeamCalls(), (std::vector<std::string>{"EnterPtzKey", "CreatePtzControlWindow"}));
    const auto hints = Ops(log.Take(), {"EngineShowOutputHint"});
    if (GetMouseState() == 0) EXPECT_EQ(hints.size(), 1u);
    else EXPECT_TRUE(hints.empty());
    PressKey(150);  // not in live view: nothing
    PressKey(152);
    EXPECT_EQ(TakeSeamCalls(), (std::vector<std::string>{"HandlePtzKey", "HandlePtzKey"}));
}

TEST_F(PreviewKeysTest, ThePtzKeyRefusesAnOfflineIpChannel) {
    SetSelectedTileChannel(3, 0);
    static PreviewConfig rows;
    EngineGetPreviewConfig(3, &rows);
    std::memset(rows.rows, 16, sizeof rows.rows);  // channel 17: IP channel 1
    EngineOverride config(&EngineOps::GetPreviewConfig, +[](int, PreviewConfig* out) {
        *out = rows;
        return 0;
    });
    AnswerNextBox(IDOK);
    EXPECT_EQ(EnterPtzKey(View()), -1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("preview", "switchchannel"));
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

TEST_F(PreviewKeysTest, EscLeavesZoomAndRestartsTheLiveLayout) {
    SetScreenMode(SCREEN_MODE_ZOOM);
    SetLiveZoomChannel(5);
    g_areaKeyCursor = 1;
    EngineCallLog log;
    PressKey(KEY_ESC);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(g_areaKeyCursor, 0);
    EXPECT_EQ(Ops(log.Take(), {"EnginePreviewZoomOff", "EngineStopPreview", "EngineStartPreview"}),
              (std::vector<std::string>{"EnginePreviewZoomOff(5)", "EngineStopPreview(3)",
                                        "EngineStartPreview(3, 16, 1)"}));
}

TEST_F(PreviewKeysTest, TheArrowsMoveTheZoomLocatorBySteps) {
    SetScreenMode(SCREEN_MODE_ZOOM);
    Keys({KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN});
    EXPECT_EQ(TakeSeamCalls(), (std::vector<std::string>{"MoveZoomWindow(-8,0)", "MoveZoomWindow(8,0)",
                                                         "MoveZoomWindow(0,-2)", "MoveZoomWindow(0,2)"}));
}

// ---- Area editors ----

class AreaKeysTest : public PreviewKeysTest {
protected:
    void SetUp() override {
        PreviewKeysTest::SetUp();
        ResetAreaEditState();
        GetGridCellSize(&cw, &rh);
    }
    void Enter(int mode) {
        SetScreenMode(mode);
        PressKey(PANEL_KEY_SELECT);
    }
    static Rect Cursor() { return g_areaEditRect; }
    int cw = 0, rh = 0;  // 46 x 42 on 1024 x 768 with 18 rows
};

bool Same(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(AreaKeysTest, SelectShowsTheCursorOnCellTenSevenAndHidesIt) {
    Enter(SCREEN_MODE_MOTION_EDIT);
    EXPECT_EQ(g_areaKeyCursor, 1);
    EXPECT_TRUE(Same(Cursor(), Rect{10 * cw, 7 * rh, 11 * cw, 8 * rh}));
    PressKey(PANEL_KEY_SELECT);
    EXPECT_EQ(g_areaKeyCursor, 0);
    SetScreenMode(SCREEN_MODE_LIVE);
    PressKey(PANEL_KEY_SELECT);  // not an editor: nothing
    EXPECT_EQ(g_areaKeyCursor, 0);
}

TEST_F(AreaKeysTest, TheCursorMovesByCellsAndStaysOnTheGrid) {
    const int wg = 22 * cw, hg = 18 * rh;
    struct Case {
        const char* name;
        int mode;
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
    for (int i = 0; i < 30; ++i) Keys({KEY_RIGHT, KEY_DOWN});
    EXPECT_TRUE(Same(Cursor(), Rect{10 * cw, 7 * rh, 22 * cw, 18 * rh}));  // the grid's corner
    for (int i = 0; i < 30; ++i) Keys({KEY_LEFT, KEY_UP});
    EXPECT_TRUE(Same(Cursor(), Rect{10 * cw, 7 * rh, 11 * cw, 8 * rh}));  // one cell at least
    PressKey(PANEL_KEY_SELECT);

    ResetAreaEditState();
    g_areaRegionCount = 4;
    Enter(SCREEN_MODE_MASK_EDIT);
    g_areaEditRect = {0, 0, cw, rh};
    PressKey(KEY_ENTER);
    for (int i = 0; i < 12; ++i) Keys({KEY_RIGHT, KEY_DOWN});
    EXPECT_TRUE(Same(Cursor(), Rect{0, 0, 8 * cw, 8 * rh}));
}

TEST_F(AreaKeysTest, EnterFreesARegionUnderTheCursorOrDrawsAndStoresARectangle) {
    g_areaRegionCount = 4;
    Enter(SCREEN_MODE_MASK_EDIT);
    g_areaRegions[2] = {1, 1, 10 * cw, 7 * rh, 12 * cw, 9 * rh};
    PressKey(KEY_ENTER);  // on region 2
    EXPECT_EQ(g_areaRegions[2].used, 0);
    EXPECT_EQ(g_areaRubberBand, 0);
    PressKey(KEY_ENTER);  // nothing there now: a rubber band
    EXPECT_EQ(g_areaRubberBand, 1);
    TakeSeamCalls();
    PressKey(KEY_ENTER);  // finished
    EXPECT_EQ(TakeSeamCalls(), std::vector<std::string>{"StoreAreaEditRect"});
    EXPECT_EQ(g_areaKeyCursor, 0);
    EXPECT_EQ(g_areaRubberBand, 0);
}

TEST_F(AreaKeysTest, TheMotionGridAsksWhetherTheBandStartsOnASetCell) {
    Enter(SCREEN_MODE_MOTION_EDIT);
    TakeSeamCalls();
    PressKey(KEY_ENTER);
    EXPECT_EQ(TakeSeamCalls(), std::vector<std::string>{"IsPointOnSetGridCell"});
}

TEST_F(AreaKeysTest, TheClearAndMultiKeysActAsTheEditorsMenuCommands) {
    struct Case {
        int mode;
        int key;
        std::vector<std::string> calls;
    } cases[] = {
        {SCREEN_MODE_MOTION_EDIT, PANEL_KEY_MULTI, {"SetAllMotionCells"}},
        {SCREEN_MODE_MOTION_EDIT, PANEL_KEY_CLEAR, {"ClearAllMotionCells"}},
        {SCREEN_MODE_TAMPER_EDIT, PANEL_KEY_CLEAR, {"DeleteRegionAtPointer"}},
        {SCREEN_MODE_MASK_EDIT, PANEL_KEY_CLEAR, {"DeleteAllRegions"}},
        {SCREEN_MODE_MASK_EDIT, PANEL_KEY_MULTI, {}},
        {SCREEN_MODE_OSD_EDIT, PANEL_KEY_CLEAR, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetScreenMode(c.mode);
        PressKey(c.key);
        EXPECT_EQ(TakeSeamCalls(), c.calls);
    }
}

TEST_F(AreaKeysTest, EscLeavesEachEditorThroughItsExit) {
    struct Case {
        int mode;
        std::vector<std::string> calls;
    } cases[] = {
        {SCREEN_MODE_MASK_EDIT, {"ExitAreaEditor", "StopMotionTestDisplay"}},
        {SCREEN_MODE_TAMPER_EDIT, {"ExitAreaEditor", "StopMotionTestDisplay"}},
        {SCREEN_MODE_MOTION_EDIT, {"ExitMotionEditor"}},
        {SCREEN_MODE_OSD_EDIT, {"ExitOsdEditor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetScreenMode(c.mode);
        g_areaRegions[5] = {1, 1, 0, 0, 10, 10};
        SetTimer(View(), TIMER_REFRESH, 3);
        PressKey(KEY_ESC);
        EXPECT_EQ(TakeSeamCalls(), c.calls);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
        if (c.mode != SCREEN_MODE_OSD_EDIT) {
            EXPECT_EQ(g_areaRegions[5].used, 0);
            if (c.mode != SCREEN_MODE_MOTION_EDIT) EXPECT_FALSE(IsTimerInstalled(View(), TIMER_REFRESH));
        }
        KillTimer(View(), TIMER_REFRESH);
    }
}

// ---- OSD boxes ----

TEST_F(AreaKeysTest, TheNameBoxHeldAgainstTheRightEdgeKeepsItsLeftEdgeOnTheScreen) {
    // The engine gives the name box 64 characters: wider than the frame.
    SetScreenMode(SCREEN_MODE_OSD_EDIT);
    SetOsdEditBox(0);
    int w = 0, h = 0;
    GetOsdBoxSize(0, 1, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768 * 32 / 576);
    g_osdNameBox = {400, 100, 400 + w, 100 + h};
    for (int i = 0; i < 3; ++i) PressKey(KEY_RIGHT);
    EXPECT_EQ(g_osdNameBox.left, 0);
    EXPECT_EQ(g_osdNameBox.right, 1024);
    PressKey(KEY_LEFT);
    EXPECT_EQ(g_osdNameBox.left, 0);
}

TEST_F(AreaKeysTest, TheArrowsMoveTheEditedOsdBoxBySixteenPixels) {
    SetScreenMode(SCREEN_MODE_OSD_EDIT);
    int w = 0, h = 0;
    GetOsdBoxSize(1, 1, &w, &h);  // the time box: 36 characters
    SetOsdEditBox(0);
    PressKey(PANEL_KEY_NEXT);
    ASSERT_EQ(GetOsdEditBox(), 1);
    g_osdTimeBox = {20, 10, 20 + w, 10 + h};
    struct Step {
        int key;
        Rect to;
    } steps[] = {
        {KEY_LEFT, {4, 10, 4 + w, 10 + h}},     {KEY_LEFT, {0, 10, w, 10 + h}},
        {KEY_UP, {0, 0, w, h}},                 {KEY_DOWN, {0, 16 - h + h, w, 16 + h}},
        {KEY_RIGHT, {16, 16, 16 + w, 16 + h}},
    };
    for (const Step& s : steps) {
        PressKey(s.key);
        EXPECT_TRUE(Same(g_osdTimeBox, s.to)) << s.key << ": " << g_osdTimeBox.left << "," << g_osdTimeBox.top;
    }
    for (int i = 0; i < 60; ++i) PressKey(KEY_DOWN);
    EXPECT_EQ(g_osdTimeBox.bottom, 768);
    EXPECT_EQ(g_osdTimeBox.top, 768 - h);
    PressKey(PANEL_KEY_NEXT);
    EXPECT_EQ(GetOsdEditBox(), 0);
}

}  // namespace
