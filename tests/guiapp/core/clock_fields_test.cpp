// Every screen's clock-time boxes (hour, minute, second of a date and time,
// the start and stop of a schedule's segments) show two digits, as a clock
// reads: "08 : 05 : 00", never "8 : 5 : 0".
#include <strings.h>

#include <algorithm>
#include <climits>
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

constexpr struct {
    const char* screen;
    int (*open)(HWND);
} kClockScreens[] = {
    {"display settings", OpenDisplaySetDialog},
    {"wizard time page", OpenGuideTimeDialog},
    {"record search", OpenRecordSearchDialog},
    {"event search", OpenEventSearchDialog},
    {"schedule editor", OpenScheduleEditDialog},
    {"alarm handling", OpenAlarmHandleDialog},
};

class ClockFieldsTest : public ScreenTest {
protected:
    struct Ink {
        int top = INT_MAX, bottom = INT_MIN;
        bool Found() const { return bottom >= top; }
    };
    // The light rows of the frame in [left, right) x [top, bottom).
    static Ink InkRows(int left, int right, int top, int bottom) {
        Ink ink;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const uint32_t p = Pixel(x, y);
                if ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF) <= 600) continue;
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
                break;
            }
        return ink;
    }
    static Rect OnScreen(HWND box) {
        Rect rc{};
        GetClientRect(box, &rc);
        int x = 0, y = 0;
        ClientToScreen(box, &x, &y);
        return {x, y, x + rc.right - rc.left, y + rc.bottom - rc.top};
    }
};

TEST_F(ClockFieldsTest, EveryScreensClockBoxesShowTwoDigits) {
    for (const auto& s : kClockScreens) {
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

namespace {

// What stands between two boxes of a time (":", "--") and a row's number
// left of its first box sit on the line of the values, not at the boxes'
// tops.
TEST_F(ClockFieldsTest, SeparatorsAndRowNumbersStandOnTheValuesLine) {
    MoveMouse(1000, 740);
    for (const auto& s : kClockScreens) {
        SCOPED_TRACE(s.screen);
        RunModal([&] { return s.open(Host()); }, [&](HWND dialog) {
            std::vector<HWND> boxes;
            CollectClockBoxes(dialog, &boxes);
            int checked = 0;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (!IsWindowVisible(boxes[i])) continue;
                const Rect b = OnScreen(boxes[i]);
                // The value's digits: the left part of the field, clear of the arrows.
                const Ink digits = InkRows(b.left, b.left + (b.right - b.left) / 2, b.top, b.bottom);
                if (!digits.Found()) continue;
                SCOPED_TRACE("box " + std::to_string(GetDlgCtrlID(boxes[i])));
                // A schedule row's number stands left of its first box.
                const int id = GetDlgCtrlID(boxes[i]);
                if (id >= IDC_SEGMENT_FIRST_SPIN && (id - IDC_SEGMENT_FIRST_SPIN) % 4 == 0) {
                    const Ink number = InkRows(b.left - 24, b.left - 2, b.top - 8, b.bottom);
                    ASSERT_TRUE(number.Found()) << "no row number";
                    EXPECT_NEAR(number.bottom, digits.bottom, 1) << "the row number is off the line";
                    ++checked;
                }
                for (size_t j = 0; j < boxes.size(); ++j) {
                    const Rect n = OnScreen(boxes[j]);
                    if (j == i || n.top != b.top || n.left <= b.right || n.left - b.right > 40) continue;
                    const Ink separator = InkRows(b.right, n.left, b.top - 8, b.bottom);
                    ASSERT_TRUE(separator.Found()) << "nothing between the boxes";
                    // On the digits' line: a ":" (two dots, rows apart) ends on
                    // their baseline, a "--" (one row or two) stands at their
                    // middle.
                    if (separator.bottom - separator.top >= 3)
                        EXPECT_NEAR(separator.bottom, digits.bottom, 1) << "the \":\" is off the line";
                    else
                        EXPECT_NEAR(separator.top, (digits.top + digits.bottom) / 2, 2) << "the \"--\" is off the line";
                    ++checked;
                }
            }
            EXPECT_GT(checked, 0) << "no separator looked at";
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        });
    }
}

}  // namespace
