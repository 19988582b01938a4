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
#include "playback_panel.h"
#include "ptz_menu.h"
#include "screen_harness.h"
#include "search_result_dialog.h"
#include "shared_screen_state.h"

namespace {

constexpr int kCheckListId = 4155;

int ServeRecordFile(void* handle, RecordFileInfo* file) {
    const int n = handle ? *static_cast<int*>(handle) : 0;
    std::memset(file, 0, sizeof *file);
    file->channel = static_cast<uint8_t>(n);
    file->start = 1765785600 + 60 * n;
    file->stop = file->start + 30;
    file->size = 1024 * 1024;
    return 0;
}
int ServeEventCount(int, int) { return 3; }
int ServeEvent(int, int index, EventSearchResult* result) {
    std::memset(result, 0, sizeof *result);
    result->type = EVENT_TYPE_MOTION;
    result->sources = 1;
    result->source = index;
    result->start = 3600 * index;
    result->end = result->start + 60;
    return 0;
}
int ServeCount8(int) { return 8; }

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

class CheckListClicksTest : public ScreenTest {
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

struct Screen {
    const char* name;
    std::function<void()> prepare;             // engine answers and hand-overs
    std::function<int(HWND host)> openModal;   // a modal screen, or
    std::function<HWND(HWND host)> openPanel;  // a modeless one
};

TEST_F(CheckListClicksTest, EveryQuickClickOnARowsCheckBoxCounts) {
    const Screen screens[] = {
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
    EngineOverride files(&EngineOps::GetRecordFileInfo, ServeRecordFile);
    EngineOverride eventCount(&EngineOps::GetSearchResultCount, ServeEventCount);
    EngineOverride events(&EngineOps::GetSearchResult, ServeEvent);
    EngineOverride presets(&EngineOps::GetPtzPresetCount, ServeCount8);
    EngineOverride tracks(&EngineOps::GetPtzTrackCount, ServeCount8);
    SetCurPtzChannel(1);
    const EventSearchCondition condition = *GetEventSearchCondition();
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        s.prepare();
        const auto clicks = [&](HWND window) {
            HWND list = ShownCheckList(window);
            ASSERT_NE(list, nullptr);
            ASSERT_GT(SendMessage(list, LVM_GETITEMCOUNT, 0, 0), 0);
            // Clicks: 1 and 3 leave the box ticked, 2 and 4 unticked.
            for (int n = 1; n <= 4; ++n) EXPECT_EQ(TickedAfter(list, n), n % 2 == 1) << n << " clicks";
        };
        if (s.openModal) {
            RunModal([&] { return s.openModal(Host()); }, [&](HWND dialog) {
                clicks(dialog);
                if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
            });
        } else {
            HWND panel = s.openPanel(Host());
            Pump();
            ASSERT_TRUE(panel && panel != HWND_INVALID);
            clicks(panel);
            SendMessage(panel, MSG_CLOSE, 0, 0);
            Pump();
        }
    }
    *GetEventSearchCondition() = condition;
}

}  // namespace
