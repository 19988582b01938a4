// Every screen's clock-time boxes (hour, minute, second of a date and time,
// the start and stop of a schedule's segments) show two digits, as a clock
// reads: "08 : 05 : 00", never "8 : 5 : 0".
#include <strings.h>

#include <functional>
#include <string>
#include <vector>

#include "alarm_handle_sheet.h"
#include "control.h"
#include "control_list.h"
#include "display_set_sheet.h"
#include "event_search_dialog.h"
#include "record_search_dialog.h"
#include "schedule_edit_dialog.h"
#include "schedule_segments.h"
#include "screen_harness.h"
#include "start_guide.h"

namespace {

constexpr int kFieldId = 100;  // a combo box's own field
constexpr int kFirstTimeBox = 4949, kLastTimeBox = 4951;  // hour, minute, second

bool IsClockBox(int id) {
    return (id >= kFirstTimeBox && id <= kLastTimeBox) ||
           (id >= IDC_SEGMENT_FIRST_SPIN && id < IDC_SEGMENT_FIRST_SPIN + 4 * SCHEDULE_SEGMENTS);
}

// The spin boxes of window and everything under it (a sheet's pages too).
void CollectClockBoxes(HWND window, std::vector<HWND>* out) {
    for (HWND c = GetNextChild(window, nullptr); c && c != HWND_INVALID; c = GetNextChild(window, c)) {
        const char* cls = GetClassName(c);
        if (cls && strcasecmp(cls, "combobox") == 0 && IsClockBox(GetDlgCtrlID(c)) &&
            (GetWindowStyle(c) & CBS_TYPEMASK) == CBS_SPINNUMBER)
            out->push_back(c);
        CollectClockBoxes(c, out);
    }
}

class ClockFieldsTest : public ScreenTest {};

TEST_F(ClockFieldsTest, EveryScreensClockBoxesShowTwoDigits) {
    const struct {
        const char* screen;
        std::function<int(HWND)> open;
    } screens[] = {
        {"display settings", OpenDisplaySetDialog},
        {"wizard time page", OpenGuideTimeDialog},
        {"record search", OpenRecordSearchDialog},
        {"event search", OpenEventSearchDialog},
        {"schedule editor", OpenScheduleEditDialog},
        {"alarm handling", OpenAlarmHandleDialog},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.screen);
        RunModal([&] { return s.open(Host()); }, [&](HWND dialog) {
            std::vector<HWND> boxes;
            CollectClockBoxes(dialog, &boxes);
            EXPECT_FALSE(boxes.empty()) << "the screen shows no clock time";
            for (HWND box : boxes) {
                // One digit wide values: 0 to 9 show with their zero.
                SendMessage(box, CB_SETSPINVALUE, 7, 0);
                char text[16] = "";
                SendDlgItemMessage(box, kFieldId, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
                EXPECT_STREQ(text, "07") << "box " << GetDlgCtrlID(box);
            }
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

}  // namespace
