// Quick clicks on a list row's check box, on every screen whose list has
// check boxes: each click toggles the box, also the second of a pair that
// arrives as a double click (the disk list decides what Format erases).
// Clicked through the input path at the row's check box, each press within
// the double-click time of the one before.
#include <strings.h>

#include <cstring>
#include <functional>
#include <string>

#include "alarm_out_chooser.h"
#include "control.h"
#include "control_listview.h"
#include "disk_manager.h"
#include "engine_fixture.h"
#include "event_condition.h"
#include "event_result_dialog.h"
#include "event_search_dialog.h"
#include "gui_state.h"
#include "list_rows.h"
#include "list_screens.h"
#include "playback_panel.h"
#include "ptz_menu.h"
#include "screen_harness.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"

namespace {

constexpr int kCheckListId = 4155;

// The shown list view of the list id under window, searched through its
// pages.
HWND ShownCheckList(HWND window) {
    for (HWND c = GetNextChild(window, nullptr); c && c != HWND_INVALID; c = GetNextChild(window, c)) {
        if (!IsWindowVisible(c)) continue;
        if (GetDlgCtrlID(c) == kCheckListId && strcasecmp(GetClassName(c), "ListView") == 0) return c;
        if (HWND inner = ShownCheckList(c)) return inner;
    }
    return nullptr;
}

bool FirstRowChecked(HWND list) {
    const LRESULT row = SendMessage(list, LVM_GETITEMBYINDEX, 0, 0);
    return SendMessage(list, LVM_GETCHECK, 0, row) == 1;
}

class CheckListClicksTest : public ListScreenTest<ScreenTest> {
protected:
    // Clicks n times quickly on the first row's box of the list, unticked
    // first, and gives back whether it ends ticked.
    bool TickedAfter(HWND list, int n) {
        SendMessage(list, LVM_UNCHECKITEM, 0, SendMessage(list, LVM_GETITEMBYINDEX, 0, 0));
        Pump();
        EXPECT_FALSE(FirstRowChecked(list));
        const Point at = ListCheckBoxPoint(list, 0);
        ClicksInARow(at.x, at.y, n);  // the first press apart from the last row's
        return FirstRowChecked(list);
    }
};

TEST_F(CheckListClicksTest, EveryQuickClickOnARowsCheckBoxCounts) {
    const ListScreen screens[] = {
        {"disks", [] {}, OpenDiskManagerDialog, nullptr},
        {"record search results", [] { SetFoundFileCount(3); }, OpenSearchResultDialog, nullptr},
        {"event search alarm inputs", [] {}, OpenEventSearchDialog, nullptr},
        {"event search results", [] { GetEventSearchCondition()->type = EVENT_TYPE_MOTION; }, OpenEventResultDialog,
         nullptr},
        {"alarm output chooser", [] { SetAlarmOutChooserMode(0); }, OpenAlarmOutChooser, nullptr},
        {"playback channels", [] {}, nullptr, CreatePlaybackSelectPanel},
        {"PTZ cruise presets", [] { SetPtzMenuStartPage(2); }, nullptr, CreatePtzMenuWindow},
        {"PTZ tracks", [] { SetPtzMenuStartPage(3); }, nullptr, CreatePtzMenuWindow},
    };
    const listed_rows::Served served;
    SetCurPtzChannel(1);
    const EventSearchCondition condition = *GetEventSearchCondition();
    for (const ListScreen& s : screens) {
        SCOPED_TRACE(s.name);
        OnListScreen(s, [&](HWND window) {
            HWND list = ShownCheckList(window);
            ASSERT_NE(list, nullptr);
            ASSERT_GT(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
            // Clicks: 1 and 3 leave the box ticked, 2 and 4 unticked.
            for (int n = 1; n <= 4; ++n) EXPECT_EQ(TickedAfter(list, n), n % 2 == 1) << n << " clicks";
        });
    }
    *GetEventSearchCondition() = condition;
}

}  // namespace
