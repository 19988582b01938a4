// The PTZ menu: its pages chosen at opening, its place on both outputs and
// standards, its closing, and the preset, cruise and track pages driven
// through their buttons with the channel's answers given by the engine
// override seam and the engine call log read back.
#include <algorithm>
#include <cstring>

#include "control_list.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "drawn_texts.h"
#include "gui_state.h"
#include "list_rows.h"
#include "model_checks.h"
#include "ptz_fixture.h"
#include "ptz_menu.h"
#include "ptz_pages.h"
#include "ptz_control.h"

namespace {

using Lines = std::vector<std::string>;

// The menu's helpers, over the engine's own answers.
class PtzMenuOnTheEngineTest : public PtzScreenTest {
protected:
    // Closes the menu before the base fixture closes the panel and clears the tables, so no menu
    // page is still open over tables that are being emptied.
    void TearDown() override {
        CloseMenu();
        PtzScreenTest::TearDown();
    }
    // Opens the menu on a page and a channel. Both are shared state that has to be in place before
    // the window is created. Start pages count from 1 while the sheet's page indices count from 0,
    // so startPage 2 opens Page(1). A test opens the menu again by calling CloseMenu first.
    HWND OpenMenu(int startPage, int channel = 5) {
        SetCurPtzChannel(channel);
        SetPtzMenuStartPage(startPage);
        const HWND menu = CreatePtzMenuWindow(Host());
        Pump();
        return menu;
    }
    // May be called with no menu open: tests close the menu themselves and the teardown calls this
    // again, so both forms of "no window" are let through and only the pump remains.
    void CloseMenu() {
        const HWND menu = GetPtzMenuWindow();
        if (menu != HWND_INVALID && menu != nullptr) SendMessage(menu, MSG_CLOSE, 0, 0);
        Pump();
    }
    static HWND Sheet() { return GetDlgItem(GetPtzMenuWindow(), IDC_PTZ_MENU_SHEET); }
    // The index counts from 0: the preset page, then the cruise page, then the track page. The
    // handle belongs to the menu now open, so a test that opens the menu again has to fetch its
    // page again.
    static HWND Page(int index) { return reinterpret_cast<HWND>(SendMessage(Sheet(), PSM_GETPAGE, index, 0)); }
    static HWND List(HWND page) { return GetDlgItem(page, IDC_PTZ_LIST); }
    // Positions count from 0 and presets from 1, so position 2 is the row of preset 3. The item
    // pointer is what the list's select, check and text messages take.
    static ListViewItem* Row(HWND page, int position) {
        return reinterpret_cast<ListViewItem*>(SendMessage(List(page), LVM_GETITEMBYINDEX, position, 0));
    }
    // Selects the row by message, without pointer or focus changes; ClickRow is the way through
    // the mouse.
    static void Highlight(HWND page, int position) {
        SendMessage(List(page), LVM_SELECTITEM, 0, reinterpret_cast<LPARAM>(Row(page, position)));
    }
    // The check mark is separate from the highlight: the cruise page's add button goes by checked
    // rows, while the update buttons go by the highlighted one.
    static void CheckRow(HWND page, int position) {
        SendMessage(List(page), LVM_CHECKITEM, 0, reinterpret_cast<LPARAM>(Row(page, position)));
    }
    static std::string Cell(HWND page, int position, int column) {
        // The buffer starts empty, so a cell the list does not fill reads as "". That differs from
        // the single space the cruise page puts into the cells of a preset that has no key point.
        char text[128] = "";
        ListViewSubItemInfo info{};
        info.column = column;
        info.text = text;
        info.textMax = sizeof text;
        SendMessage(List(page), LVM_GETSUBITEMTEXT, reinterpret_cast<WPARAM>(Row(page, position)),
                    reinterpret_cast<LPARAM>(&info));
        return text;
    }
    static int RowCount(HWND page) { return static_cast<int>(SendMessage(List(page), LVM_GETITEMCOUNT, 0, 0)); }
    static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != 0; }
    static bool Shown(HWND page, int id) { return IsWindowVisible(GetDlgItem(page, id)) != 0; }
    static std::string Text(HWND window) {
        // A null caption is turned into an empty string, because a std::string must not be built
        // from a null pointer.
        const char* text = GetWindowCaption(window);
        return text ? text : "";
    }
    // A click on the row as a user highlights it.
    void ClickRow(HWND page, int position) {
        // The point is worked out from the list at the time of the click, so the list has to be on
        // screen already.
        const Point at = ListRowPoint(List(page), position);
        Click(at.x, at.y);
    }
};

// The same menu with the channel's answers from the test's profile.
class PtzMenuTest : public PtzMenuOnTheEngineTest {
protected:
    void SetUp() override {
        // The base setup resets g_ptzProfile first, then the overrides go in. They read the
        // profile anew at each engine question, so a test can still change a field after this and
        // the next question gets the new value.
        PtzMenuOnTheEngineTest::SetUp();
        profile_.emplace();
    }
    void TearDown() override {
        // The menu closes while the overrides still answer; only then do the engine's own answers
        // come back. The reset has to come before the base teardown ends the harness that the
        // overrides were set up under.
        CloseMenu();
        profile_.reset();
        PtzMenuOnTheEngineTest::TearDown();
    }

private:
    // Optional so that the overrides begin in SetUp and end in TearDown, rather than living as
    // long as the fixture object.
    std::optional<PtzProfileScope> profile_;
};

// ---- the window ---------------------------------------------------------------

TEST_F(PtzMenuTest, TheStartPageChoosesTheFirstPageAndGoesBackToZero) {
    // Start pages 2 and 3 lead to indices 1 and 2. Page 1 and the values outside 1 to 3, here 4
    // and 0, all lead to index 0.
    for (auto [start, index] : {std::pair{2, 1}, {3, 2}, {1, 0}, {4, 0}, {0, 0}}) {
        SCOPED_TRACE(start);
        ASSERT_NE(OpenMenu(start), HWND_INVALID);
        EXPECT_EQ(GetPtzMenuOpen(), 1);
        EXPECT_EQ(SendMessage(Sheet(), PSM_GETACTIVEINDEX, 0, 0), index);
        CloseMenu();
        // The start page is used up by one opening: without the return to 0, a later opening that
        // sets no page would land on the page of the last one.
        EXPECT_EQ(GetPtzMenuStartPage(), 0);
        EXPECT_EQ(GetPtzMenuOpen(), 0);
        EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID);
    }
}

TEST_F(PtzMenuTest, TheMenuSitsCentredOnEachOutputAndStandard) {
    struct Case {
        int output;
        int standard;  // of the second output: 1 NTSC, 2 PAL
    };
    // The video standard sits in the device configuration that all tests share, so it is put back
    // at the end. The loop uses EXPECT and not ASSERT, so a failed case still reaches that line.
    const uint8_t saved = GetDeviceConfig()->display[1].videoStandard;
    for (const Case& c : {Case{3, 2}, Case{1, 2}, Case{1, 1}}) {
        // The trace packs both numbers into one: output 3 with standard 2 is reported as 32.
        SCOPED_TRACE(c.output * 10 + c.standard);
        UseOutput(c.output);
        GetDeviceConfig()->display[1].videoStandard = static_cast<uint8_t>(c.standard);
        const HWND menu = OpenMenu(1);
        Rect rc{};
        GetWindowRect(menu, &rc);
        const int sw = GetCurScreenWidth(), sh = GetCurScreenHeight();
        // The window system makes every coordinate even.
        const auto even = [](int v) { return v & ~1; };
        int x = 0, y = 0, w = 0, h = 0;
        // With a screen and a window size of 1280 by 720, x is (1280 - 1024 - 94) / 2 = 81, y is
        // 72, the width 1119 and the height 551.
        if (c.output == 3) {
            const int wm = SystemInfo.win_width, hm = SystemInfo.win_height;
            x = (sw - wm * 4 / 5 - 94) / 2, y = (sh - hm * 4 / 5) / 2;
            w = wm * 4 / 5 + 95, h = hm * 4 / 5 - 25;
        } else {
            // NTSC moves the menu up by 40 and makes it 8 lower than PAL. With a screen and a
            // window size of 720 by 576 under PAL, x is (720 - 630 - 20) / 2 = 35, y is 26, the
            // width 650 and the height 460.
            const int wm = CVBS_SysInfo.win_width, hm = CVBS_SysInfo.win_height;
            x = (sw - wm * 7 / 8 - 20) / 2, y = (sh - hm * 7 / 8 - 20) / 2 - (c.standard == 1 ? 40 : 0);
            w = wm * 7 / 8 + 20, h = hm * 7 / 8 - (c.standard == 1 ? 52 : 44);
        }
        EXPECT_EQ(rc.left, even(x));
        EXPECT_EQ(rc.top, even(y));
        // The far edges are rounded as sums, not as a rounded position plus a rounded size. With x
        // 81 and width 1119 the right edge is 1200, where rounding the parts first would give 80 +
        // 1118 = 1198.
        EXPECT_EQ(rc.right, even(x + w));
        EXPECT_EQ(rc.bottom, even(y + h));
        CloseMenu();
    }
    GetDeviceConfig()->display[1].videoStandard = saved;
}

TEST_F(PtzMenuTest, TheKeyPointDialogSitsCentredOnEachOutputAndStandard) {
    const uint8_t saved = GetDeviceConfig()->display[1].videoStandard;
    const auto even = [](int v) { return v & ~1; };
    for (auto [output, standard] : {std::pair{3, 2}, {1, 2}, {1, 1}}) {
        SCOPED_TRACE(output * 10 + standard);
        UseOutput(output);
        GetDeviceConfig()->display[1].videoStandard = static_cast<uint8_t>(standard);
        OpenMenu(2);
        Rect rc{};
        // The dialog is modal, so its opener does not return until it is closed. The rectangle is
        // therefore read in the callback while the window exists, and the cancel command then lets
        // the opener return.
        RunModal([&] { return OpenKeyPointDialog(GetPtzMenuWindow(), 1); }, [&](HWND dialog) {
            GetWindowRect(dialog, &rc);
            SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
        });
        const int sw = GetCurScreenWidth(), sh = GetCurScreenHeight();
        int x = 0, y = 0, w = 0, h = 0;
        // On the main output the dialog takes three fifths of the window size and is centred in
        // both directions.
        if (output == 3) {
            w = SystemInfo.win_width * 3 / 5, h = SystemInfo.win_height * 3 / 5;
            x = (sw - w) / 2, y = (sh - h) / 2;
        } else {
            // The height loses 64 but y is centred for the full three quarters, so the gap below
            // is the larger one. With 720 by 576 under PAL, y is (576 - 432) / 2 = 72 and the
            // height 368, which leaves 72 above and 136 below.
            w = CVBS_SysInfo.win_width * 3 / 4, h = CVBS_SysInfo.win_height * 3 / 4 - 64;
            x = (sw - w) / 2, y = (sh - CVBS_SysInfo.win_height * 3 / 4) / 2 - (standard == 1 ? 40 : 0);
        }
        EXPECT_EQ(rc.left, even(x));
        EXPECT_EQ(rc.top, even(y));
        EXPECT_EQ(rc.right, even(x + w));
        EXPECT_EQ(rc.bottom, even(y + h));
        EXPECT_EQ(GetMsgBoxShowFlag(), 0) << "the PTZ keys are free again";
        CloseMenu();
    }
    GetDeviceConfig()->display[1].videoStandard = saved;
}

TEST_F(PtzMenuTest, ClosingLeavesNoPixelOfTheMenu) {
    // Drains the pending paints first, so that the pixel read next is the finished background.
    Pump();
    // This one colour is later expected at the menu's corners too, so the check relies on a
    // background of a single colour under the whole menu.
    const uint32_t before = Pixel(300, 300);
    const HWND menu = OpenMenu(1);
    Rect rc{};
    GetWindowRect(menu, &rc);
    // Lies just outside the bottom right corner and is read while the menu is open. It has to be
    // the same after the closing, which shows that neither the menu nor its removal painted past
    // the menu's rectangle.
    const uint32_t edge = Pixel(rc.right + 1, rc.bottom + 1);
    // Makes sure the menu really covers the sampled point; otherwise the comparison after the
    // closing would prove nothing.
    EXPECT_NE(Pixel(300, 300), before);
    CloseMenu();
    EXPECT_EQ(Pixel(300, 300), before);
    EXPECT_EQ(Pixel(rc.right - 1, rc.bottom - 1), before);
    EXPECT_EQ(Pixel(rc.left, rc.top), before);
    EXPECT_EQ(Pixel(rc.right + 1, rc.bottom + 1), edge);
}

TEST_F(PtzMenuTest, EscapeClosesTheMenuAndTheControlPanelIsActiveAgain) {
    const HWND panel = OpenPanel(5);
    OpenMenu(1);
    // The first way out: a cancel command sent to the menu itself. The second, below, is a click
    // on the cancel button of a page, which has to close the whole menu and not only its page.
    SendMessage(GetPtzMenuWindow(), MSG_COMMAND, IDCANCEL, 0);
    Pump();
    EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID);
    EXPECT_EQ(GetActiveWindow(), panel);
    OpenMenu(1);
    ClickControl(Page(0), IDCANCEL);  // the page's "cancel_ok"
    EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID);
}

TEST_F(PtzMenuTest, ThePanelButtonsOpenAndSwitchTheMenu) {
    const HWND panel = OpenPanel(5);
    Command(panel, IDC_PTZ_CRUISE, 0);
    ASSERT_NE(GetPtzMenuWindow(), HWND_INVALID);
    EXPECT_EQ(SendMessage(Sheet(), PSM_GETACTIVEINDEX, 0, 0), 1);
    // With the menu already open, the panel's button changes the page of that menu.
    Command(panel, IDC_PTZ_TRACK, 0);
    EXPECT_EQ(SendMessage(Sheet(), PSM_GETACTIVEINDEX, 0, 0), 2);
    ClosePanel();
    EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID) << "the panel takes the menu along";
    // Changed while the panel is closed, so that the panel opened next meets a channel without
    // tracks. Its track button then has to explain itself with a box and open no menu.
    g_ptzProfile.tracks = 0;
    OpenPanel(5);
    // The answer is arranged before the command, because the box comes up inside the command and
    // waits there for it.
    AnswerNextBox(IDOK);
    Command(GetPtzCtrlWindow(), IDC_PTZ_TRACK, 0);
    EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("ptzcontrol", "ptzerror"));
}

TEST_F(PtzMenuTest, KeyTwentyEightOpensTheMenuOnItsPresetPage) {
    OpenPanel(5);
    // A start page left at 3 must not win: the key chooses the preset page itself.
    SetPtzMenuStartPage(3);
    PanelKey(28);
    ASSERT_NE(GetPtzMenuWindow(), HWND_INVALID);
    EXPECT_EQ(SendMessage(Sheet(), PSM_GETACTIVEINDEX, 0, 0), 0);
    CloseMenu();
    // With no presets, routes or tracks there is no page to show, so the same key brings up the
    // error box and no menu.
    g_ptzProfile.presets = g_ptzProfile.routes = g_ptzProfile.tracks = 0;
    AnswerNextBox(IDOK);
    PanelKey(28);
    EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("ptzcontrol", "ptzerror"));
}

// ---- the preset page --------------------------------------------------------

TEST_F(PtzMenuTest, PresetPageControlAndUpdateActOnTheHighlightedPreset) {
    OpenMenu(1, 5);
    const HWND page = Page(0);
    EXPECT_EQ(RowCount(page), 128);
    // Row 8 is preset 9, and its number is padded to two digits.
    EXPECT_EQ(Cell(page, 8, 0), "09");
    EXPECT_EQ(Cell(page, 8, 2), Caption("commons", "no"));
    EXPECT_FALSE(Enabled(page, 4179)) << "the channel cannot clear a preset";
    // 4179 clears the highlighted preset and 4186 clears them all; the default profile has
    // canClearPreset at 0, so both are off.
    EXPECT_FALSE(Enabled(page, 4186));
    EngineCallLog log;
    // No row is highlighted yet, so calling (4145) and updating (4180) each bring up the box that
    // asks for a selection.
    AnswerNextBox(IDOK);
    ClickControl(page, 4145);
    AnswerNextBox(IDOK);
    ClickControl(page, 4180);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, Caption("alarmset", "itemselect"));
    // Take hands over the calls logged so far and empties the log, so each later check sees only
    // the calls made since.
    EXPECT_TRUE(PtzLines(log.Take(), "EnginePtzGoto").empty());

    // Row 11 is preset 12.
    Highlight(page, 11);
    AnswerNextBox(IDOK);
    ClickControl(page, 4145);
    EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "presetnotset"));
    EXPECT_TRUE(PtzLines(log.Take(), "EnginePtzGoto").empty()) << "a preset that is not set is not called";
    // Marks the preset in the table behind the open page. The button goes by the table when it is
    // pressed, so the same highlighted row can now be called.
    SetPtzPresetSet(5, 12, 1);
    ClickControl(page, 4145);
    EXPECT_EQ(PtzLines(log.Take(), "EnginePtzGoto"), Lines{"EnginePtzGotoPreset 5 12"});
    std::string shown;
    // The number is copied out in the callback because the dialog is gone once the click returns;
    // cancelling stores nothing.
    OnNextDialog([&](HWND dialog) {
        shown = Text(GetDlgItem(dialog, 4874));
        SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
    });
    ClickControl(page, 4180);
    EXPECT_EQ(shown, "12");
}

// The key point dialog as a user opens it on the engine's own answers, on
// each output: the panel's preset button, a click on preset 3 and the
// page's update button. It names the preset as the list does and opens on
// values a camera can use (a dwell of a second or more, a speed that moves
// it), which OK stores and the dialog shows again.
TEST_F(PtzMenuOnTheEngineTest, TheKeyPointDialogNamesThePresetAsItsListAndOpensOnUsableValues) {
    for (int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        SCOPED_TRACE(output == DISP_DEV_VGA ? "main output" : "second output");
        UseOutput(output);
        // The first round's OK leaves preset 3 set, so the tables are emptied to let the dialog
        // open on its starting values on the second output too.
        ClearPtzChannelTables(0);
        const HWND panel = OpenPanel(5);
        ClickControl(panel, IDC_PTZ_PRESET);
        ASSERT_NE(GetPtzMenuWindow(), HWND_INVALID);
        const HWND page = Page(0);
        ClickRow(page, 2);
        const std::string listed = Cell(page, 2, 1);
        EXPECT_EQ(listed, Caption("ptzmenu", "preset_static") + " 3");
        // What one opening of the dialog showed, copied out while it was open. The -1 values fail
        // the range checks below if the callback never ran.
        struct Shown {
            std::string name;
            int dwell = -1, speed = -1;
            std::vector<std::string> drawn;
        };
        DrawnTexts drawn;
        // Arranges the callback, then presses the update button. The dialog runs inside that
        // press, so the callback has filled the result by the time it is returned.
        const auto openDialog = [&](bool ok) {
            Shown shown;
            OnNextDialog([&](HWND dialog) {
                // The dialog has to be painted before its drawn texts are collected.
                Pump();
                // Names the base class because the one-argument Text of this fixture hides the
                // harness's version that takes a window and a control id.
                shown.name = ScreenTest::Text(dialog, 4875);
                shown.dwell = static_cast<int>(SendDlgItemMessage(dialog, 4876, CB_GETSPINVALUE, 0, 0));
                shown.speed = static_cast<int>(SendDlgItemMessage(dialog, 4877, CB_GETSPINVALUE, 0, 0));
                shown.drawn = TextsOf(drawn.Take(), dialog);
                ClickControl(dialog, ok ? IDOK : IDCANCEL);
            });
            // Drops the texts drawn so far, so that a name found later was drawn after this point
            // and not by an earlier opening.
            drawn.Take();
            ClickControl(page, 4180);
            return shown;
        };
        const Shown first = openDialog(true);
        EXPECT_EQ(first.name, listed);
        EXPECT_NE(std::find(first.drawn.begin(), first.drawn.end(), listed), first.drawn.end())
            << "the dialog shows the name as the list does";
        // The lower bound is at least 1 even where the engine's range starts at 0, since a dwell
        // of 0 would lie in the range and still be of no use.
        EXPECT_GE(first.dwell, std::max(1, EngineGetPtzCruiseTimeMin(5)));
        EXPECT_LE(first.dwell, EngineGetPtzCruiseTimeMax(5));
        EXPECT_GE(first.speed, std::max(1, EngineGetPtzCruiseSpeedMin(5)));
        EXPECT_LE(first.speed, EngineGetPtzCruiseSpeedMax(5));
        for (int value : {first.dwell, first.speed})
            EXPECT_NE(std::find(first.drawn.begin(), first.drawn.end(), std::to_string(value)), first.drawn.end())
                << value << " is drawn";
        EXPECT_EQ(IsPtzPresetSet(5, 3), 1) << "OK set the preset";

        // Cancelled this time: the opening is only there to read back what the first OK stored.
        const Shown again = openDialog(false);
        EXPECT_EQ(again.dwell, first.dwell) << "what OK stored";
        EXPECT_EQ(again.speed, first.speed);
        CloseMenu();
        ClosePanel();
    }
    // Goes back to the main output, so that the second one does not stay chosen after the loop.
    UseOutput(DISP_DEV_VGA);
}

// On the engine's own answers (128 presets, no key points, speed and dwell
// time kept per preset, presets it can clear), clicked as a user does: a
// point set from the preset page closes the dialog at once and shows the
// preset set; calling and clearing act on a set preset and say why not on
// one that is not; "clearall" is there while a preset is set.
TEST_F(PtzMenuOnTheEngineTest, PresetsAreSetCalledAndClearedAsTheListShows) {
    OpenMenu(1, 5);
    const HWND page = Page(0);
    const std::string yes = Caption("commons", "yes"), no = Caption("commons", "no");
    EXPECT_TRUE(Enabled(page, 4179));
    // Clearing one preset depends on what the channel can do; clearing all also needs at least one
    // preset that is set.
    EXPECT_FALSE(Enabled(page, 4186)) << "nothing to clear yet";
    EngineCallLog log;
    // Rows 2 and 6 are presets 3 and 7, and they get dwell times of 32 and 36. The different
    // values show that each is stored under its own preset.
    for (int row : {2, 6}) {
        SCOPED_TRACE(row);
        ClickRow(page, row);
        bool closed = false;
        OnNextDialog([&](HWND dialog) {
            SendMessage(GetDlgItem(dialog, 4876), CB_SETSPINVALUE, 30 + row, 0);
            ClickControl(dialog, IDOK);
            // Checked right after the click and inside the callback, so the dialog has to be gone
            // as part of OK itself and not only after a later pump.
            closed = !IsWindow(dialog);
        });
        ClickControl(page, 4180);
        EXPECT_TRUE(closed) << "OK closes the dialog";
        EXPECT_TRUE(Boxes().empty()) << "no other preset holds a key point";
        EXPECT_EQ(Cell(page, row, 2), yes);
        EXPECT_EQ(GetShownCruiseTime(5, row + 1, 0), 30 + row) << "its dwell time is kept";
    }
    EXPECT_EQ(Cell(page, 3, 2), no);
    EXPECT_TRUE(Enabled(page, 4186));

    ClickRow(page, 2);
    ClickControl(page, 4145);
    // Setting the two presets must not have called either of them: the log has run since before
    // the loop, and one line is all it holds.
    EXPECT_EQ(PtzLines(log.Take(), "EnginePtzGoto"), Lines{"EnginePtzGotoPreset 5 3"});
    ClickRow(page, 4);  // preset 5, not set
    // Calling and clearing refuse an unset preset with the same box.
    for (int id : {4145, 4179}) {
        SCOPED_TRACE(id);
        // The list of boxes grows through the whole test, so each press is measured against the
        // count before it.
        const size_t boxes = Boxes().size();
        AnswerNextBox(IDOK);
        ClickControl(page, id);
        ASSERT_EQ(Boxes().size(), boxes + 1);
        EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "presetnotset"));
    }
    EXPECT_TRUE(PtzLines(log.Take(), "EnginePtzGoto").empty());

    ClickRow(page, 2);
    ClickControl(page, 4179);
    EXPECT_EQ(Cell(page, 2, 2), no);
    EXPECT_EQ(Cell(page, 6, 2), yes);
    // Preset 7 is still set, so there is still something to clear.
    EXPECT_TRUE(Enabled(page, 4186));
    ClickControl(page, 4186);
    EXPECT_EQ(Cell(page, 6, 2), no);
    EXPECT_EQ(IsPtzPresetSet(5, 7), 0);
    EXPECT_EQ(GetShownCruiseTime(5, 7, 0), -1) << "a cleared preset keeps no dwell time";
    EXPECT_FALSE(Enabled(page, 4186));
    // The two boxes are the refusals above: neither clearing one preset nor clearing all asks a
    // question.
    EXPECT_EQ(Boxes().size(), 2u);
}

// ---- the cruise page ----------------------------------------------------------

TEST_F(PtzMenuTest, CruisePageWithTheSimulatedAnswers) {
    OpenMenu(2, 5);
    const HWND page = Page(1);
    EXPECT_EQ(RowCount(page), 128);
    // The channel has no key points, so the three columns hold a single space and not an empty
    // text.
    for (int column : {3, 4, 5}) EXPECT_EQ(Cell(page, 0, column), " ") << column;
    EXPECT_FALSE(Enabled(page, 4164)) << "values are kept per preset";
    EXPECT_FALSE(Enabled(page, 4188)) << "the channel cannot run a route";
    EXPECT_FALSE(Enabled(page, 4179)) << "nor clear one";
    EXPECT_EQ(Text(GetDlgItem(page, 4146)), Caption("ptzmenu", "startcruise"));
    // The last argument is the preset and the middle one the route, both of channel 5. The result
    // is used without a null check, so the entry has to exist in the table.
    EXPECT_EQ(FindCruisePoint(5, 0, 3)->keyPoint, PTZ_KEYPOINT_NOT_IN_ROUTE) << "no key points: reset after filling";
}

// A channel with key points whose dwell and speed belong to the route and not to the preset, and
// which can run and clear routes. Two presets of the first route are placed before the menu opens.
class PtzFullProfileTest : public PtzMenuTest {
protected:
    void SetUp() override {
        // The base setup resets the profile, so the fields are changed after it.
        PtzMenuTest::SetUp();
        g_ptzProfile.presets = 6;
        g_ptzProfile.routes = 3;
        g_ptzProfile.keyPoints = 8;
        g_ptzProfile.holdsTime = g_ptzProfile.holdsSpeed = 0;
        g_ptzProfile.canRunCruise = g_ptzProfile.canClearCruise = 1;
        g_ptzProfile.hasKeyPointTime = g_ptzProfile.hasKeyPointSpeed = 1;
        // The key point comes before the preset and the speed before the dwell: here the speed is
        // 40 and the dwell 50. Key points run against the preset order on purpose of the order
        // check: preset 3 has the higher one.
        StoreCruisePoint(5, 0, 2, 3, 40, 50, 1);  // preset 3 is key point 2
        StoreCruisePoint(5, 0, 1, 5, 41, 51, 1);  // preset 5 is key point 1
    }
};

TEST_F(PtzFullProfileTest, CellsShowThePlacedPointsOnly) {
    OpenMenu(2, 5);
    const HWND page = Page(1);
    EXPECT_EQ(RowCount(page), 6);
    // Row 2 is preset 3. Column 3 shows its key point, column 4 its dwell and column 5 its speed,
    // the reverse of the order in which the two values are stored.
    EXPECT_EQ(Cell(page, 2, 3), "2");
    EXPECT_EQ(Cell(page, 2, 4), "50");
    EXPECT_EQ(Cell(page, 2, 5), "40");
    EXPECT_EQ(Cell(page, 1, 3), " ");
    EXPECT_EQ(Cell(page, 1, 4), " ");
    EXPECT_TRUE(Enabled(page, 4164));
    EXPECT_TRUE(Enabled(page, 4188));
    EXPECT_TRUE(Enabled(page, 4179));
}

TEST_F(PtzFullProfileTest, AddWritesTheCheckedPointsInTheEnginesOrder) {
    OpenMenu(2, 5);
    const HWND page = Page(1);
    EngineCallLog log;
    // The add button refuses in two steps: first with no row checked, then with a checked preset
    // that has no key point yet.
    AnswerNextBox(IDOK);
    ClickControl(page, 4188);
    EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "selectkeypoint"));
    CheckRow(page, 1);  // preset 2: not in the route
    AnswerNextBox(IDOK);
    ClickControl(page, 4188);
    EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "keypointfirst"));
    // The unplaced preset has to be unchecked, or it would hold up the two placed ones checked
    // next.
    SendMessage(List(page), LVM_UNCHECKITEM, 0, reinterpret_cast<LPARAM>(Row(page, 1)));
    CheckRow(page, 2);
    CheckRow(page, 4);
    // Drops the calls of the opening and the refused presses, so that only the successful press is
    // compared.
    log.Take();
    AnswerNextBox(IDOK);
    ClickControl(page, 4188);
    EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "keypointfinish"));
    Lines lines = PtzLines(log.Take());
    // Keeps the calls that write or concern a route; the later pass takes out the questions that
    // also have "Cruise" in their names, such as "EnginePtzCanClearCruise 5".
    std::erase_if(lines, [](const std::string& l) {
        return l.find("Set") == std::string::npos && l.find("Cruise") == std::string::npos;
    });
    // The old route is cleared first, and the points are written between the begin and the end of
    // the edit. They go in list order, preset 3 before preset 5, though their key points are 2 and
    // 1. In each set call the key point comes before the route and the preset.
    const Lines expected = {
        "EnginePtzClearCruise 5 0",          "EnginePtzBeginCruiseEdit 5 0",   "EnginePtzSetKeyPoint 5 2 0 3 40 50",
        "EnginePtzSetKeyPointTime 5 2 0 3 50", "EnginePtzSetKeyPointSpeed 5 2 0 3 40", "EnginePtzSetKeyPoint 5 1 0 5 41 51",
        "EnginePtzSetKeyPointTime 5 1 0 5 51", "EnginePtzSetKeyPointSpeed 5 1 0 5 41", "EnginePtzEndCruiseEdit 5 0",
    };
    std::erase_if(lines, [](const std::string& l) { return l.rfind("EnginePtzCan", 0) == 0 || l.rfind("EnginePtzNeeds", 0) == 0; });
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(IsPtzRouteSet(5, 0), 1);
    EXPECT_EQ(FindCruisePoint(5, 0, 3)->selected, 1);
    EXPECT_EQ(FindCruisePoint(5, 0, 2)->selected, 0);
    // A trylock gives 0 only if it got the lock, so the test then holds it and has to give it
    // back.
    EXPECT_EQ(pthread_mutex_trylock(&g_cruiseLock), 0) << "the lock is free again";
    pthread_mutex_unlock(&g_cruiseLock);
}

TEST_F(PtzFullProfileTest, ChangingTheRouteWhileOneRunsAsksFirst) {
    OpenMenu(2, 5);
    const HWND page = Page(1);
    ClickControl(page, 4146);
    // A running route is kept in two places, a flag for the channel and one for the route, and
    // stopping it has to clear both.
    EXPECT_EQ(GetChanCruiseRunning(), 1);
    EXPECT_EQ(IsPtzRouteRunning(5, 0), 1);
    // The box counts routes from 0, as the tables do, while the texts count from 1: index 0 is
    // "Route 1" in the question.
    const HWND box = GetDlgItem(page, 4873);
    EngineCallLog log;
    AnswerNextBox(IDNO);
    SendMessage(box, CB_SETCURSEL, 2, 0);
    // Setting the selection by message is followed by the change notice sent by hand, which is
    // what makes the page act as if a user had picked the route.
    Command(page, 4873, CBN_SELCHANGE);
    EXPECT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), 0) << "no: the old route stays";
    EXPECT_EQ(GetChanCruiseRunning(), 1);
    EXPECT_EQ(Boxes().back().text, "Route 1 is running. Stop it?");
    AnswerNextBox(IDYES);
    SendMessage(box, CB_SETCURSEL, 2, 0);
    Command(page, 4873, CBN_SELCHANGE);
    EXPECT_EQ(PtzMenuStateOf(GetPtzMenuWindow())->cruiseRoute, 2);
    EXPECT_EQ(GetChanCruiseRunning(), 0);
    EXPECT_EQ(IsPtzRouteRunning(5, 0), 0);
    // The log covers both answers, so the one stop belongs to the yes; the no sent none.
    Lines lines = PtzLines(log.Take(), "EnginePtzStop");
    EXPECT_EQ(lines, Lines{"EnginePtzStop 5"});
    CloseMenu();
    // Sets both flags by hand, as if route index 2 had been started earlier, to show that an
    // opening goes by the running route and not by the first one.
    SetChanCruiseRunning(1);
    SetPtzRouteRunning(5, 2, 1);
    OpenMenu(2, 5);
    EXPECT_EQ(SendMessage(GetDlgItem(Page(1), 4873), CB_GETCURSEL, 0, 0), 2) << "the running route is shown";
    SetChanCruiseRunning(0);
}

TEST_F(PtzFullProfileTest, ClearEmptiesTheRoute) {
    OpenMenu(2, 5);
    const HWND page = Page(1);
    EngineCallLog log;
    AnswerNextBox(IDNO);
    ClickControl(page, 4179);
    EXPECT_EQ(FindCruisePoint(5, 0, 3)->keyPoint, 2);
    AnswerNextBox(IDYES);
    ClickControl(page, 4179);
    EXPECT_EQ(Boxes().back().text, "Clear route 1?");
    EXPECT_EQ(FindCruisePoint(5, 0, 3)->keyPoint, 0);
    EXPECT_EQ(Cell(page, 2, 3), " ");
    // The log covers both presses, so the single clear call shows that answering no sent nothing
    // to the engine.
    EXPECT_EQ(PtzLines(log.Take(), "EnginePtzClearCruise"), Lines{"EnginePtzClearCruise 5 0"});
}

TEST_F(PtzFullProfileTest, TheKeyPointDialogStoresAndAsksForATakenKeyPoint) {
    OpenMenu(2, 5);
    const HWND page = Page(1);
    // Row 3 is preset 4, which holds no key point yet.
    Highlight(page, 3);  // preset 4
    int labelsRight = 0, valueX = 0;
    OnNextDialog([&](HWND dialog) {
        SendMessage(GetDlgItem(dialog, 4879), CB_SETSPINVALUE, 2, 0);  // preset 3's key point
        SendMessage(GetDlgItem(dialog, 4876), CB_SETSPINVALUE, 9, 0);
        SendMessage(GetDlgItem(dialog, 4877), CB_SETSPINVALUE, 7, 0);
        Rect rc{};
        GetWindowRect(GetDlgItem(dialog, 4874), &rc);
        valueX = rc.left;
        // Children with the control id 0 are taken as the labels; the rightmost of their edges is
        // what the value column is measured against.
        for (HWND child = GetNextChild(dialog, 0); child != 0 && child != HWND_INVALID; child = GetNextChild(dialog, child)) {
            if (GetDlgCtrlID(child) != 0) continue;
            Rect label{};
            GetWindowRect(child, &label);
            labelsRight = std::max(labelsRight, label.right);
        }
        // The question comes up while OK is handled, so its answer has to be waiting before OK is
        // sent.
        AnswerNextBox(IDYES);
        SendMessage(dialog, MSG_COMMAND, IDOK, 0);
    });
    ClickControl(page, 4164);
    EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "keypthint"));
    // Allows an overlap of 10 pixels: labels that end at 400 accept values that start at 390 or
    // later.
    EXPECT_GE(valueX, labelsRight - 10) << "the value column is right of the widest label";
    const CruisePoint* point = FindCruisePoint(5, 0, 4);
    EXPECT_EQ(point->keyPoint, 2);
    EXPECT_EQ(point->dwell, 9);
    EXPECT_EQ(point->speed, 7);
    EXPECT_EQ(FindCruisePoint(5, 0, 3)->keyPoint, 0) << "the preset that held it gave it up";
    EXPECT_EQ(Cell(page, 3, 3), "2");
    EXPECT_EQ(GetMsgBoxShowFlag(), 0);
}

// Presets 3 and 5 both hold key point 2 (a route written by an older
// page): giving it to preset 4 asks once; yes takes it from both and
// closes, no keeps every point and the dialog.
TEST_F(PtzFullProfileTest, ATakenKeyPointIsAskedForOnce) {
    for (int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer);
        // The yes round changes the points, so each round clears the channel and builds the same
        // three again.
        ClearPtzChannelTables(5);
        StoreCruisePoint(5, 0, 2, 3, 40, 50, 1);
        StoreCruisePoint(5, 0, 2, 5, 41, 51, 1);
        StoreCruisePoint(5, 0, 4, 6, 42, 52, 1);
        OpenMenu(2, 5);
        const HWND page = Page(1);
        Highlight(page, 3);  // preset 4
        const size_t boxes = Boxes().size();
        bool closed = false;
        OnNextDialog([&](HWND dialog) {
            SendMessage(GetDlgItem(dialog, 4879), CB_SETSPINVALUE, 2, 0);
            AnswerNextBox(answer);
            ClickControl(dialog, IDOK);
            // Tells whether OK closed the dialog by itself, read before the callback returns.
            closed = !IsWindow(dialog);
        });
        ClickControl(page, 4164);
        EXPECT_EQ(Boxes().size(), boxes + 1) << "one question";
        EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "keypthint"));
        EXPECT_EQ(closed, answer == IDYES);
        // After yes both holders are at 0 and preset 4 has key point 2; after no both keep 2 and
        // preset 4 stays at 0.
        const int taken = answer == IDYES ? 0 : 2;
        EXPECT_EQ(FindCruisePoint(5, 0, 3)->keyPoint, taken);
        EXPECT_EQ(FindCruisePoint(5, 0, 5)->keyPoint, taken);
        EXPECT_EQ(FindCruisePoint(5, 0, 4)->keyPoint, answer == IDYES ? 2 : 0);
        EXPECT_EQ(FindCruisePoint(5, 0, 6)->keyPoint, 4) << "another key point is no concern";
        CloseMenu();
    }
}

TEST_F(PtzMenuTest, OversizedCountsAndOddChannelsStayInsideTheTables) {
    g_ptzProfile.presets = 100000;
    g_ptzProfile.routes = 1000;
    g_ptzProfile.tracks = 99;
    g_ptzProfile.keyPoints = 70000;
    // Channels -2 and 40 are tried with the oversized counts on all three start pages; each
    // opening still has to give a window.
    for (int ch : {-2, 40, 5}) {
        SCOPED_TRACE(ch);
        for (int page = 1; page <= 3; ++page) {
            ASSERT_NE(OpenMenu(page, ch), HWND_INVALID);
            CloseMenu();
        }
    }
    // On channel 5 the counts shown are cut to the table sizes: 100000 presets give PTZ_PRESET_MAX
    // rows and 1000 routes PTZ_ROUTE_MAX entries.
    OpenMenu(2, 5);
    EXPECT_EQ(RowCount(Page(1)), PTZ_PRESET_MAX);
    EXPECT_EQ(SendMessage(GetDlgItem(Page(1), 4873), CB_GETCOUNT, 0, 0), PTZ_ROUTE_MAX);
    EXPECT_EQ(RowCount(Page(2)), PTZ_TRACK_SHOWN);
}

// ---- the track page -----------------------------------------------------------

TEST_F(PtzMenuTest, TrackPageRecordsStopsRunsAndStops) {
    g_ptzProfile.tracks = 12;
    g_ptzProfile.canRecordTrack = 1;
    OpenMenu(3, 5);
    HWND page = Page(2);
    // The channel has 12 tracks, but the list stops at 8.
    EXPECT_EQ(RowCount(page), 8);
    // Record (4191) and stop recording (4225) take turns: only one of them is shown at a time, as
    // with run (4192) and stop (4226).
    EXPECT_TRUE(Shown(page, 4191) && Enabled(page, 4191));
    EXPECT_FALSE(Shown(page, 4225));
    AnswerNextBox(IDOK);
    ClickControl(page, 4191);
    EXPECT_EQ(Boxes().back().text, Caption("alarmset", "itemselect"));
    EngineCallLog log;
    // Row 2 is track 3, the number the engine calls below carry.
    Highlight(page, 2);
    ClickControl(page, 4191);
    EXPECT_EQ(GetPtzMenuWindow(), HWND_INVALID) << "recording closes the menu";
    EXPECT_EQ(IsPtzTrackRecorded(5, 3), 1);
    EXPECT_EQ(g_trackRecordSession, 1);

    OpenMenu(3, 5);
    // The recording closed the first menu, so the old page handle is of no use and is fetched
    // again.
    page = Page(2);
    EXPECT_EQ(g_trackRecordSession, 0) << "cleared by the opening";
    EXPECT_TRUE(Shown(page, 4225) && Enabled(page, 4225));
    EXPECT_TRUE(Shown(page, 4192));
    EXPECT_FALSE(Enabled(page, 4192)) << "no run while recording";
    EXPECT_EQ(Cell(page, 2, 3), Caption("commons", "yes"));
    // The recording has to be stopped first, as run stays disabled until then.
    ClickControl(page, 4225);
    Highlight(page, 2);
    ClickControl(page, 4192);
    EXPECT_EQ(Cell(page, 2, 2), Caption("ptzmenu", "patternrun"));
    EXPECT_TRUE(Shown(page, 4226));
    EXPECT_TRUE(Shown(page, 4191));
    EXPECT_FALSE(Enabled(page, 4191)) << "no recording while a track runs";
    ClickControl(page, 4226);
    // Checks all the rows, so that no other track is left showing as running.
    for (int row = 0; row < 8; ++row) EXPECT_EQ(Cell(page, row, 2), Caption("ptzmenu", "patternstop"));
    EXPECT_EQ(IsPtzTrackRunning(5, 3), 0);
    Lines lines = PtzLines(log.Take());
    // Keeps the track calls and the plain stop. The stop is matched as a whole line because a
    // running track is ended by the channel's general stop, which has no "Track" in its name.
    std::erase_if(lines, [](const std::string& l) { return l.find("Track") == std::string::npos && l != "EnginePtzStop 5"; });
    std::erase_if(lines, [](const std::string& l) { return l.rfind("EngineGetPtz", 0) == 0 || l.rfind("EnginePtzCan", 0) == 0; });
    EXPECT_EQ(lines, (Lines{"EnginePtzStartTrackRecord 5 3", "EnginePtzStopTrackRecord 5 3", "EnginePtzRunTrack 5 3",
                            "EnginePtzStop 5"}));
}

// Run and Stop lie on top of each other, one shown at a time, and so do
// Record and Stop recording: the button shown in place of the one pressed
// takes its focus and shows it, so that a second Enter stops what the first
// started and a third starts it again, by keys alone as after a click. Run
// hid itself with the focus: no control showed it, and the second Enter did
// nothing.
TEST_F(PtzMenuTest, TheTrackButtonShownInPlaceOfTheOnePressedTakesItsFocus) {
    g_ptzProfile.tracks = 4;
    g_ptzProfile.canRecordTrack = 1;
    constexpr int kEnter = 28, kTab = 15;
    OpenMenu(3, 5);
    const HWND page = Page(2);
    const HWND run = GetDlgItem(page, 4192), stop = GetDlgItem(page, 4226);
    // Copies the pixels of the button's rectangle, so that two looks at the same button can be
    // compared and a drawn focus shows up as a difference.
    const auto look = [](HWND button) {
        const Rect r = ScreenRectOf(button);
        std::vector<uint32_t> pixels;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) pixels.push_back(Pixel(x, y));
        return pixels;
    };
    // What each shows without the focus, the pointer away from both.
    ClickRow(page, 1);
    // The pointer is moved off the buttons so that its hovering cannot change how they look; later
    // looks then differ by the focus.
    MoveMouse(1, 1);
    const std::vector<uint32_t> runAway = look(run);
    for (const bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "Run clicked" : "Run by Enter");
        if (byClick) {
            ClickControl(page, 4192);
            MoveMouse(1, 1);
        } else {
            // Tabs until run has the focus, with a limit of 20 so that a button that cannot be
            // reached fails the check below and does not hang the test.
            for (int i = 0; i < 20 && GetFocusChild(page) != run; ++i) PressKey(kTab);
            ASSERT_EQ(GetFocusChild(page), run);
            PressKey(kEnter);
        }
        ASSERT_EQ(IsPtzTrackRunning(5, 2), 1) << "the track runs";
        ASSERT_TRUE(IsWindowVisible(stop) && !IsWindowVisible(run));
        EXPECT_EQ(GetFocusChild(page), stop) << "Stop, in Run's place, has the focus";
        // Taken while stop has the focus, to be compared after a Tab has moved the focus on.
        const std::vector<uint32_t> stopFocused = look(stop);
        PressKey(kEnter);
        EXPECT_EQ(IsPtzTrackRunning(5, 2), 0) << "the second Enter stops it";
        ASSERT_TRUE(IsWindowVisible(run));
        EXPECT_EQ(GetFocusChild(page), run);
        EXPECT_TRUE(look(run) != runAway) << "Run shows the focus";
        PressKey(kEnter);
        EXPECT_EQ(IsPtzTrackRunning(5, 2), 1) << "the third runs it again";
        EXPECT_EQ(GetFocusChild(page), stop);
        // The track keeps running here and only the focus moves, so stop is still shown and the
        // difference in its pixels comes from the focus.
        PressKey(kTab);
        EXPECT_TRUE(look(stop) != stopFocused) << "Stop showed the focus";
        // Tabs round to stop again and ends the track, so that the next round starts with run
        // shown, as this one did.
        for (int i = 0; i < 20 && GetFocusChild(page) != stop; ++i) PressKey(kTab);
        PressKey(kEnter);
        ASSERT_EQ(IsPtzTrackRunning(5, 2), 0);
    }
    // Stop recording, on the menu opened again over a recording, gives its
    // place and its focus to Record.
    ClickControl(page, 4191);
    ASSERT_EQ(GetPtzMenuWindow(), HWND_INVALID) << "recording closes the menu";
    // The menu is opened over the recording just started, so stop recording is the one shown, and
    // the page and its buttons need new handles.
    OpenMenu(3, 5);
    const HWND again = Page(2);
    const HWND record = GetDlgItem(again, 4191), stopRecord = GetDlgItem(again, 4225);
    ASSERT_TRUE(IsWindowVisible(stopRecord));
    for (int i = 0; i < 20 && GetFocusChild(again) != stopRecord; ++i) PressKey(kTab);
    ASSERT_EQ(GetFocusChild(again), stopRecord);
    PressKey(kEnter);
    // Record has to be enabled as well as shown, since a disabled button could not use the focus
    // it is given.
    EXPECT_TRUE(IsWindowVisible(record) && IsWindowEnabled(record));
    EXPECT_EQ(GetFocusChild(again), record);
}

TEST_F(PtzMenuTest, ATrackChannelThatCannotRecordShowsRecordDisabled) {
    // The default profile has one track and canRecordTrack at 0: the button stays in its place but
    // cannot be pressed.
    OpenMenu(3, 5);
    EXPECT_TRUE(Shown(Page(2), 4191));
    EXPECT_FALSE(Enabled(Page(2), 4191));
}

}  // namespace
