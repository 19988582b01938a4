// The time grid of the alarm schedules (see time_grid.h).
#include "time_grid.h"

#include <algorithm>

#include "control.h"
#include "gui_state.h"
#include "schedule_segments.h"
#include "shown_time.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Places, creates, labels and fills eight rows of four time boxes. Box creation and label painting
// both take their places from RowY and BoxX, which ask for the current output on every call, so
// boxes and labels line up only while the same output is current for both. CreateTimeGrid has to
// run before ShowTimeGridDay and LimitTimeGridMinute, which reach the boxes by id alone.
constexpr uint32_t kSpinStyle = 0x48000009;

bool OnMainOutput() { return GetCurDispDev() == GetVgaDispDevId(); }

// On the second output rows 4..7 reuse the heights of rows 0..3: s = 5 gives 5 - 3 = 2 steps, the
// same as s = 1.
int RowY(const CtrlInfo& k, int layout, int s) {
    const int t = GetGlobalDefine(7);
    if (!OnMainOutput()) return k.y + (s < 4 ? s + 1 : s - 3) * t + 10;
    return layout == TIME_GRID_SCHEDULE_PAGE ? k.y + t + (s + 1) * t : k.y + (s + 1) * t + 10;
}

// How far the second output's second column (rows 5..8) stands right of
// the first: 230, or more when the layout's box width would make the two
// columns overlap.
int SecondColumnShift() { return std::max(230, 4 * GetGlobalDefine(8) + GetCurCharSize() + 32); }

int BoxX(const CtrlInfo& k, int s, int j) {
    const int t = GetGlobalDefine(7);
    const int w = GetGlobalDefine(8);
    const int c = GetCurCharSize();
    if (OnMainOutput()) {
        const int xs[4] = {k.x + t, k.x + t + w + 10, k.x + t + 2 * w + 2 * c, k.x + t + 3 * w + 2 * c + 10};
        return xs[j];
    }
    const int shift = s < 4 ? 0 : SecondColumnShift();
    // The middle gap follows the character size because it holds the "--": with w = 40 and c = 16
    // the boxes start 8, 58, 114 and 164 right of the anchor.
    const int xs[4] = {k.x + 8, k.x + w + 18, k.x + 2 * w + c + 18, k.x + 3 * w + c + 28};
    return xs[j] + shift;
}

void SetSpin(HWND page, int id, int value) { SendDlgItemMessage(page, id, CB_SETSPINVALUE, value, 0); }
void SetRange(HWND page, int id, int max) { SendDlgItemMessage(page, id, CB_SETSPINRANGE, 0, max); }

void PaintLabel(HDC hdc, int x, int y, const char* text) { TextOutLen(hdc, x, y, text, -1); }

const char* SeparatorText(int box) { return box == 1 ? "--" : ":"; }

}  // namespace

Rect TimeGridBoxRect(const CtrlInfo& anchor, int layout, int row, int box) {
    const int x = BoxX(anchor, row, box);
    const int y = RowY(anchor, layout, row);
    return {x, y, x + GetGlobalDefine(8), y + anchor.h};
}

// Reads the left edge of box + 1, so box must stay within 0..2; 3 would index past the four
// positions in BoxX.
int TimeGridSeparatorX(const CtrlInfo& anchor, int layout, int row, int box) {
    return SegmentSeparatorX(SeparatorText(box), TimeGridBoxRect(anchor, layout, row, box).right,
                             TimeGridBoxRect(anchor, layout, row, box + 1).left);
}

void CreateTimeGrid(HWND page, const CtrlInfo& anchor, int layout) {
    for (int s = 0; s < SCHEDULE_SEGMENTS; ++s)
        for (int j = 0; j < 4; ++j) {
            const Rect r = TimeGridBoxRect(anchor, layout, s, j);
            const int id = IDC_SEGMENT_FIRST_SPIN + 4 * s + j;
            ShowClockDigits(CreateWindowEx("combobox", "0", kSpinStyle, 0, id, r.left, r.top, r.right - r.left,
                                           r.bottom - r.top, page, 0));
            SetRange(page, id, j % 2 == 0 ? 24 : 59);
        }
}

void PaintTimeGridLabels(HDC hdc, const CtrlInfo& anchor, int layout) {
    const int c = GetCurCharSize();
    const int x0 = anchor.x + GetGlobalDefine(7) - 10;
    for (int s = 0; s < SCHEDULE_SEGMENTS; ++s) {
        const int y = FieldTextTop(hdc, RowY(anchor, layout, s), anchor.h);  // the row's values' line
        int numberX = x0 - c / 2;
        // Both columns set the number 22 further left than on the main output: 208 + shift - 230
        // is shift - 22.
        if (!OnMainOutput()) numberX += s < 4 ? -22 : 208 + SecondColumnShift() - 230;
        char number[4];
        FormatTextCut(number, sizeof number, "%d", s + 1);
        PaintLabel(hdc, numberX, y, number);
        for (int j = 0; j < 3; ++j) PaintLabel(hdc, TimeGridSeparatorX(anchor, layout, s, j), y, SeparatorText(j));
    }
}

void ShowTimeGridDay(HWND page, const ScheduleSegment* day) {
    if (!day) return;
    for (int s = 0; s < SCHEDULE_SEGMENTS; ++s) {
        const ScheduleSegment& seg = day[s];
        const int id = IDC_SEGMENT_FIRST_SPIN + 4 * s;
        // Each range goes in before its value, so a value never meets the 0..0 that a 24:00 of the
        // day shown before left on its minute box. A segment ending at 24:00 gets 0..0 here, one
        // ending at 23:30 gets 0..59.
        SetRange(page, id, 24);
        SetSpin(page, id, seg.startHour);
        SetRange(page, id + 1, seg.startHour == 24 ? 0 : 59);
        SetSpin(page, id + 1, seg.startMinute);
        SetRange(page, id + 2, 24);
        SetSpin(page, id + 2, seg.stopHour);
        SetRange(page, id + 3, seg.stopHour == 24 ? 0 : 59);
        SetSpin(page, id + 3, seg.stopMinute);
    }
}

int IsTimeGridHourBox(int id) {
    return id >= IDC_SEGMENT_FIRST_SPIN && id < IDC_SEGMENT_FIRST_SPIN + TIME_GRID_BOXES &&
           (id - IDC_SEGMENT_FIRST_SPIN) % 2 == 0;
}

// Hour boxes sit at even offsets in the grid, so the next id is the minute box of the same time.
// Other ids are ignored.
void LimitTimeGridMinute(HWND page, int hourId) {
    if (!IsTimeGridHourBox(hourId)) return;
    const LRESULT hour = SendDlgItemMessage(page, hourId, CB_GETSPINVALUE, 0, 0);
    SetRange(page, hourId + 1, hour == 24 ? 0 : 59);
}
