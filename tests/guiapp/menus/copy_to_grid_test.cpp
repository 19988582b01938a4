// Every Copy To list, and every other list of channels or alarms with an
// "all" entry, opens as a grid of numbered cells read the same way on every
// screen: the all cell first, labelled "O", then one cell per channel (or
// alarm) numbered from 1, and the cell a user clicks picks what its label
// says: "O" all, "5" the fifth channel. Opened and picked through the input
// engine as a user's mouse, the labels read where the list draws them. The
// PTZ settings added their "all" entry as an ordinary row: the grid numbered
// it 1 and the channels 2 to 17, and the cell "2" picked channel 1, where
// the OSD page's "1" does.
#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "alarm_in_page.h"
#include "alarm_out_page.h"
#include "alarm_settings_sheet.h"
#include "combo_probe.h"
#include "drawn_texts.h"
#include "form_focus.h"
#include "menu_screens.h"
#include "osd_page.h"
#include "picture_advanced_page.h"
#include "picture_set_sheet.h"
#include "ptz_set_dialog.h"
#include "record_schedule_page.h"
#include "record_set_sheet.h"
#include "record_stream_page.h"
#include "screen_harness.h"

namespace copy_to_tests {

constexpr int kNextPage = 156;

struct GridList {
    const char* name;  // a test name: letters and digits only
    int (*open)(HWND host);
    int page;        // the page of the screen's sheet the list stands on
    int id;          // the list
    bool channels;   // its entries carry their channel numbers
};

const GridList kGridLists[] = {
    {"PtzCopyTo", OpenPtzSetDialog, 0, IDC_PTZSET_COPYTO, true},
    {"OsdCopyTo", menu_screens::OpenPictureOfChannelOne, 0, IDC_OSD_COPY_TO, true},
    {"DetectionCopyTo", menu_screens::OpenPictureOfChannelOne, 1, IDC_ADV_COPY_TO, true},
    {"StreamCopyTo", OpenRecordSetDialog, 0, IDC_STREAM_COPY_TO, true},
    {"ScheduleCopyTo", OpenRecordSetDialog, 2, IDC_SCHEDULE_COPY_TO, true},
    {"AlarmInCopyTo", OpenAlarmSettingsSheet, 0, IDC_ALARMIN_COPY_TO, false},
    {"AlarmInPtzChannel", OpenAlarmSettingsSheet, 0, IDC_ALARMIN_PTZ, true},
    {"AlarmOutCopyTo", OpenAlarmSettingsSheet, 1, IDC_ALARMOUT_COPY_TO, false},
};

void PrintTo(const GridList& g, std::ostream* os) { *os << g.name; }

// A cell of an open grid: its label and where the list drew it.
struct Cell {
    std::string label;
    Point at;  // the label's centre, on the screen
};

// What a cell picked: the entry's position and the value it carries.
struct Pick {
    LRESULT position, value;
    bool operator==(const Pick&) const = default;
};

void PrintTo(const Pick& p, std::ostream* os) { *os << "entry " << p.position << " (value " << p.value << ")"; }

class GridListTest : public ScreenTest {
protected:
    void OpenList(HWND combo) {
        const Point button = ComboButtonA(combo);
        Click(button.x, button.y);
        ASSERT_TRUE(DroppedDown(combo)) << "a click on its button opens the list";
    }

    // The cells' labels as the open list drew them, in reading order; the
    // text of the chosen entry, which the grid writes under its cells, is
    // no label.
    static std::vector<Cell> CellsDrawn(const std::vector<DrawnText>& drawn, HWND list) {
        // By row and column: the chosen cell's label stands a pixel lower.
        const int top = ScreenRectOf(list).top, rowHeight = std::max(1, LbData(list)->itemHeight);
        std::map<std::pair<int, int>, Cell> cells;
        for (const DrawnText& t : drawn) {
            if (t.hwnd != list || t.text.empty()) continue;
            const bool number = std::all_of(t.text.begin(), t.text.end(), [](unsigned char c) { return std::isdigit(c); });
            if (!number && t.text != "O") continue;
            const Point at{(t.box.left + t.box.right) / 2, (t.box.top + t.box.bottom) / 2};
            cells[{(at.y - top) / rowHeight, at.x}] = {t.text, at};
        }
        std::vector<Cell> out;
        for (const auto& [place, cell] : cells) out.push_back(cell);
        return out;
    }

    // Each cell of the list clicked in turn, the list opened again by a
    // click before each: what each picked, by its label.
    std::vector<std::pair<std::string, Pick>> PickEveryCell(HWND combo) {
        std::vector<Cell> cells;
        {
            DrawnTexts drawn;
            OpenList(combo);
            cells = CellsDrawn(drawn.Take(), CbData(combo)->list);
        }
        std::vector<std::pair<std::string, Pick>> picks;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i > 0) OpenList(combo);
            CatchReactions([&] { Click(cells[i].at.x, cells[i].at.y); });
            EXPECT_FALSE(DroppedDown(combo)) << "the click on cell " << cells[i].label << " closed the list";
            picks.push_back({cells[i].label, {SendMessage(combo, CB_GETCURSEL, 0, 0), SendMessage(combo, CB_GETCURINDEX, 0, 0)}});
        }
        return picks;
    }
};

class CopyToGridTest : public GridListTest, public testing::WithParamInterface<GridList> {};

// The all cell "O" first, picking the first entry, whose value is 0; then
// the cell labelled n picks the nth entry after it, which carries channel n
// in a list of channels; one cell for every entry.
TEST_P(CopyToGridTest, TheAllCellIsOAndEachNumberedCellPicksItsChannel) {
    const GridList& g = GetParam();
    RunModal([&] { return g.open(Host()); }, [&](HWND dialog) {
        for (int i = 0; i < g.page; ++i) PressKey(kNextPage);
        MoveMouse(1, 1);
        const HWND combo = GetDlgItem(form_focus::FormOf(dialog), g.id);
        ASSERT_TRUE(combo && combo != HWND_INVALID && IsWindowVisible(combo));
        const auto picks = PickEveryCell(combo);
        ASSERT_EQ(static_cast<LRESULT>(picks.size()), SendMessage(combo, CB_GETCOUNT, 0, 0)) << "a cell per entry";
        ASSERT_GE(picks.size(), 2u);
        EXPECT_EQ(picks[0].first, "O") << "the all cell";
        EXPECT_EQ(picks[0].second, (Pick{0, 0})) << "the all cell picks all";
        for (size_t n = 1; n < picks.size(); ++n) {
            EXPECT_EQ(picks[n].first, std::to_string(n)) << "cell " << n;
            EXPECT_EQ(picks[n].second.position, static_cast<LRESULT>(n)) << "cell " << picks[n].first;
            if (g.channels) EXPECT_EQ(picks[n].second.value, static_cast<LRESULT>(n)) << "cell " << picks[n].first;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Screens, CopyToGridTest, testing::ValuesIn(kGridLists),
                         [](const testing::TestParamInfo<GridList>& info) { return std::string(info.param.name); });

// The PTZ settings' Copy To reads and picks as the OSD page's does, cell
// for cell.
class PtzCopyToTest : public GridListTest {};

TEST_F(PtzCopyToTest, ReadsAndPicksAsTheOsdPagesCopyTo) {
    const auto picksOf = [&](int (*open)(HWND), int id) {
        std::vector<std::pair<std::string, Pick>> picks;
        RunModal([&] { return open(Host()); }, [&](HWND dialog) {
            MoveMouse(1, 1);
            picks = PickEveryCell(GetDlgItem(form_focus::FormOf(dialog), id));
        });
        return picks;
    };
    const auto osd = picksOf(menu_screens::OpenPictureOfChannelOne, IDC_OSD_COPY_TO);
    ASSERT_FALSE(osd.empty());
    EXPECT_EQ(picksOf(OpenPtzSetDialog, IDC_PTZSET_COPYTO), osd);
}

}  // namespace copy_to_tests
