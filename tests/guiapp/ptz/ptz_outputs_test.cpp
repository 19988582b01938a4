// The PTZ screens as a user meets them with both outputs in use: each
// output's control panel and PTZ menu open at the same time, whichever
// closes first, each keeping its own rows, route, channel, place and
// movements; and the pages of a menu agreeing on what they list. Everything
// is driven by clicks and keys entering at the host window, and what the
// lists show is read from the frame buffer.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "combo_probe.h"
#include "control_list.h"
#include "control_listview.h"
#include "control_propsheet.h"
#include "glyph_ink.h"
#include "gui_state.h"
#include "list_rows.h"
#include "ptz_fixture.h"
#include "ptz_menu.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kOutputs[] = {DISP_DEV_VGA, DISP_DEV_CVBS};
constexpr int kNextPageKey = 156;  // F8: the sheet's next page
constexpr int kUpKey = 103;

int OtherOutput(int output) { return output == DISP_DEV_VGA ? DISP_DEV_CVBS : DISP_DEV_VGA; }
const char* OutputName(int output) { return output == DISP_DEV_VGA ? "main output" : "second output"; }

class PtzOutputsTest : public PtzScreenTest {
protected:
    void SetUp() override {
        PtzScreenTest::SetUp();
        profile_.emplace();
        g_ptzProfile.tracks = 4;
        g_ptzProfile.canRunCruise = 1;
        g_ptzProfile.canClearPreset = 1;
    }
    void TearDown() override {
        for (int output : kOutputs) {
            UseOutput(output);
            ClosePanel();
        }
        UseOutput(DISP_DEV_VGA);
        profile_.reset();
        PtzScreenTest::TearDown();
    }

    // On the output, the panel for the channel and, with a click on one of
    // its page buttons, the PTZ menu on that page.
    HWND OpenMenuOn(int output, int channel, int pageButton) {
        UseOutput(output);
        OpenPanel(channel);
        ClickControl(GetPtzCtrlWindow(), pageButton);
        return GetPtzMenuWindow();
    }
    // The output's menu closed with its page's Exit, then its panel with its
    // own Exit.
    void CloseScreensOn(int output, HWND menu, int page) {
        UseOutput(output);
        ClickControl(Page(menu, page), IDCANCEL);
        ClickControl(GetPtzCtrlWindow(), IDC_PTZ_EXIT);
    }

    static HWND Page(HWND menu, int index) {
        return reinterpret_cast<HWND>(SendMessage(GetDlgItem(menu, IDC_PTZ_MENU_SHEET), PSM_GETPAGE, index, 0));
    }
    static HWND List(HWND page) { return GetDlgItem(page, IDC_PTZ_LIST); }
    static int ActivePage(HWND menu) {
        return static_cast<int>(SendMessage(GetDlgItem(menu, IDC_PTZ_MENU_SHEET), PSM_GETACTIVEINDEX, 0, 0));
    }
    // The recorder's Next key until the menu shows the page.
    void ShowPage(HWND menu, int index) {
        for (int tries = 0; tries < 3 && ActivePage(menu) != index; ++tries) PressKey(kNextPageKey);
        ASSERT_EQ(ActivePage(menu), index);
    }
    // A click on the row (in its first column: a row with a check box
    // toggles it too).
    void ClickRow(HWND page, int row) {
        const Point at = ListRowPoint(List(page), row);
        Click(at.x, at.y);
    }
    // A click on the drop-down of the route selector, then on the route.
    void ChooseRoute(HWND page, int route) {
        const HWND box = GetDlgItem(page, 4873);
        const Point button = ComboButtonA(box);
        Click(button.x, button.y);
        ASSERT_TRUE(DroppedDown(box));
        const HWND list = CbData(box)->list;
        Rect item{};
        SendMessage(list, LB_GETITEMRECT, route, reinterpret_cast<LPARAM>(&item));
        int x = (item.left + item.right) / 2, y = (item.top + item.bottom) / 2;
        ClientToScreen(list, &x, &y);
        Click(x, y);
        ASSERT_EQ(SendMessage(box, CB_GETCURSEL, 0, 0), route);
    }

    // The row of the list as the frame shows it holds the text, as the
    // list's font draws it.
    static bool RowShows(HWND page, int row, const std::string& text) {
        const HWND list = List(page);
        const Point at = ListRowPoint(list, row);
        const auto* item = reinterpret_cast<const ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, row, 0));
        const int half = item != nullptr ? item->height / 2 : 0;
        const Rect box = ScreenRectOf(list);
        const InkArt shown = ScreenInk({box.left, at.y - half, box.right - 16, at.y + half});
        return HoldsInk(shown, TextInk(GetWindowFont(list), text));
    }
    static std::string Cell(HWND page, int row, int column) { return ListCellText(List(page), row, column); }

private:
    std::optional<PtzProfileScope> profile_;
};

// The track page and the cruise page of one output's menu act on their own
// list after the other output's menu, opened later, closed: Run marks the
// highlighted track of this menu's channel, Add writes this list's checked
// preset. Each output's menu is the one kept in turn.
TEST_F(PtzOutputsTest, APageActsOnItsOwnListWhenTheOtherOutputsMenuHasClosed) {
    struct Case {
        const char* name;
        int button;
        int page;
    };
    const Case cases[] = {{"tracks: Run", IDC_PTZ_TRACK, 2}, {"cruise: Add", IDC_PTZ_CRUISE, 1}};
    for (const Case& c : cases) {
        for (int kept : kOutputs) {
            SCOPED_TRACE(std::string(c.name) + ", kept on the " + OutputName(kept));
            ClearPtzChannelTables(0);
            const HWND menu = OpenMenuOn(kept, 5, c.button);
            ASSERT_NE(menu, HWND_INVALID);
            const HWND other = OpenMenuOn(OtherOutput(kept), 7, c.button);
            ASSERT_NE(other, HWND_INVALID);
            ASSERT_NE(other, menu);
            CloseScreensOn(OtherOutput(kept), other, c.page);
            EXPECT_EQ(GetPtzCtrlWindow(), HWND_INVALID);

            UseOutput(kept);
            const HWND page = Page(menu, c.page);
            EngineCallLog log;
            ClickRow(page, 2);
            if (c.button == IDC_PTZ_TRACK) {
                ClickControl(page, 4192);
                EXPECT_EQ(PtzLines(log.Take(), "EnginePtzRunTrack"), Lines{"EnginePtzRunTrack 5 3"});
                EXPECT_EQ(IsPtzTrackRunning(5, 3), 1);
                EXPECT_EQ(IsPtzTrackRunning(7, 3), 0);
                EXPECT_TRUE(RowShows(page, 2, Caption("ptzmenu", "patternrun")));
                ClickControl(page, 4226);  // stop it again
            } else {
                AnswerNextBox(IDOK);
                ClickControl(page, 4188);
                EXPECT_EQ(Boxes().back().text, Caption("ptzmenu", "keypointfinish"));
                Lines written = PtzLines(log.Take(), "EnginePtzSetKeyPoint");
                ASSERT_EQ(written.size(), 1u);
                EXPECT_EQ(written[0].rfind("EnginePtzSetKeyPoint 5 ", 0), 0u) << written[0];
                EXPECT_NE(written[0].find(" 0 3 "), std::string::npos) << "route 1, preset 3: " << written[0];
                EXPECT_EQ(FindCruisePoint(5, 0, 3)->selected, 1);
            }
            CloseScreensOn(kept, menu, c.page);
        }
    }
}

// Each output's cruise page shows the route chosen on it: opening and
// closing the other output's cruise page (which starts at route 1) leaves
// this one writing the route its selector shows.
TEST_F(PtzOutputsTest, EachCruisePageKeepsTheRouteItShows) {
    g_ptzProfile.routes = 3;
    for (int kept : kOutputs) {
        SCOPED_TRACE(OutputName(kept));
        ClearPtzChannelTables(0);
        const HWND menu = OpenMenuOn(kept, 5, IDC_PTZ_CRUISE);
        const HWND page = Page(menu, 1);
        ChooseRoute(page, 2);
        const HWND other = OpenMenuOn(OtherOutput(kept), 5, IDC_PTZ_CRUISE);
        CloseScreensOn(OtherOutput(kept), other, 1);

        UseOutput(kept);
        EngineCallLog log;
        ClickRow(page, 0);
        AnswerNextBox(IDOK);
        ClickControl(page, 4188);
        const Lines written = PtzLines(log.Take(), "EnginePtzSetKeyPoint");
        ASSERT_EQ(written.size(), 1u);
        EXPECT_NE(written[0].find(" 2 1 "), std::string::npos) << "route 3, preset 1: " << written[0];
        EXPECT_EQ(FindCruisePoint(5, 2, 1)->selected, 1);
        EXPECT_EQ(FindCruisePoint(5, 0, 1)->selected, 0);
        CloseScreensOn(kept, menu, 1);
    }
}

// Each output's panel stays where it was made when its menu opens, and a
// movement its keys started is stopped by its own closing, not by the
// other output's panel closing.
TEST_F(PtzOutputsTest, EachPanelKeepsItsPlaceAndStopsWhatItsKeysStarted) {
    for (int kept : kOutputs) {
        SCOPED_TRACE(OutputName(kept));
        UseOutput(kept);
        const HWND panel = OpenPanel(5);
        const Rect home = ScreenRectOf(panel);
        EngineCallLog log;
        PressKey(kUpKey);
        EXPECT_EQ(PtzLines(log.Take(), "EnginePtzUp"), Lines{"EnginePtzUp 5 3 1"});

        UseOutput(OtherOutput(kept));
        OpenPanel(7);
        ClickControl(GetPtzCtrlWindow(), IDC_PTZ_EXIT);
        EXPECT_TRUE(PtzLines(log.Take(), "EnginePtzStop").empty()) << "nothing moved on this output";

        UseOutput(kept);
        ClickControl(panel, IDC_PTZ_PRESET);
        ASSERT_NE(GetPtzMenuWindow(), HWND_INVALID);
        const Rect now = ScreenRectOf(panel);
        EXPECT_EQ(now.left, home.left);
        EXPECT_EQ(now.top, home.top);
        ClickControl(Page(GetPtzMenuWindow(), 0), IDCANCEL);
        ClickControl(panel, IDC_PTZ_EXIT);
        EXPECT_EQ(PtzLines(log.Take(), "EnginePtzStop"), Lines{"EnginePtzStop 5"});
    }
}

// A jog step (a front-panel key, which no host key gives) on one output's
// panel ends on that panel's timer for that panel's camera, whichever
// output is current when the timer fires.
TEST_F(PtzOutputsTest, AJogStepEndsOnItsOwnPanelsTimer) {
    for (int kept : kOutputs) {
        SCOPED_TRACE(OutputName(kept));
        UseOutput(OtherOutput(kept));
        const HWND other = OpenPanel(7);
        UseOutput(kept);
        const HWND panel = OpenPanel(5);
        EngineCallLog log;
        PanelKey(187);
        EXPECT_EQ(PtzLines(log.Take(), "EnginePtzUp"), Lines{"EnginePtzUp 5 3 1"});
        UseOutput(OtherOutput(kept));
        FireTimer(other, TIMER_PTZ_MOVE);
        EXPECT_TRUE(PtzLines(log.Take(), "EnginePtzUp").empty()) << "the other panel had nothing to end";
        FireTimer(panel, TIMER_PTZ_MOVE);
        EXPECT_EQ(PtzLines(log.Take(), "EnginePtzUp"), Lines{"EnginePtzUp 5 3 0"});
        ClosePanel();
        UseOutput(kept);
        ClosePanel();
    }
}

// A preset set through the key point dialog, cleared, or cleared with all
// the others on the preset page shows at once on the cruise page of the
// same menu, with the dwell time that goes with it; on either output.
TEST_F(PtzOutputsTest, APresetSetOrClearedShowsOnEveryPageThatListsIt) {
    const std::string yes = Caption("commons", "yes"), no = Caption("commons", "no");
    for (int output : kOutputs) {
        SCOPED_TRACE(OutputName(output));
        ClearPtzChannelTables(0);
        const HWND menu = OpenMenuOn(output, 5, IDC_PTZ_PRESET);
        const HWND presets = Page(menu, 0);
        const HWND cruise = Page(menu, 1);
        const auto expectSet = [&](int row, bool set) {
            for (HWND page : {presets, cruise}) EXPECT_EQ(Cell(page, row, 2), set ? yes : no) << "row " << row;
        };
        for (int row : {1, 4}) {
            ClickRow(presets, row);
            OnNextDialog([&](HWND dialog) {
                SendMessage(GetDlgItem(dialog, 4876), CB_SETSPINVALUE, 20 + row, 0);
                ClickControl(dialog, IDOK);
            });
            ClickControl(presets, 4180);
            expectSet(row, true);
        }
        EXPECT_TRUE(RowShows(presets, 1, yes));
        ShowPage(menu, 1);
        EXPECT_TRUE(RowShows(cruise, 1, yes)) << "the cruise page shows preset 2 set";
        EXPECT_TRUE(RowShows(cruise, 1, "21")) << "with its dwell time";
        EXPECT_TRUE(RowShows(cruise, 2, no));

        ShowPage(menu, 0);
        ClickRow(presets, 1);
        ClickControl(presets, 4179);
        expectSet(1, false);
        expectSet(4, true);
        ShowPage(menu, 1);
        EXPECT_TRUE(RowShows(cruise, 1, no)) << "the cruise page shows preset 2 cleared";
        EXPECT_FALSE(RowShows(cruise, 1, "21")) << "and no dwell time";
        ShowPage(menu, 0);
        ClickControl(presets, 4186);
        expectSet(4, false);
        ShowPage(menu, 1);
        EXPECT_TRUE(RowShows(cruise, 4, no));
        EXPECT_TRUE(Boxes().empty());
        CloseScreensOn(output, menu, 1);
    }
}

}  // namespace
