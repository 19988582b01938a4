// Reading and checking schedule segments (see schedule_segments.h).
#include "schedule_segments.h"

#include "control.h"
#include "hints.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// A spin box's value within max (the boxes' own ranges keep it there).
uint8_t SpinValue(HWND dialog, int id, int max) {
    const LRESULT v = SendDlgItemMessage(dialog, id, CB_GETSPINVALUE, 0, 0);
    return static_cast<uint8_t>(v < 0 ? 0 : v > max ? max : v);
}

}  // namespace

int ReadScheduleSegments(HWND dialog, ScheduleSegment* out, int count) {
    if (!out || count < 0) return 0;
    if (count > SCHEDULE_SEGMENTS) count = SCHEDULE_SEGMENTS;
    int starts[SCHEDULE_SEGMENTS] = {};
    int ends[SCHEDULE_SEGMENTS] = {};
    for (int i = 0; i < count; ++i) {
        const int id = IDC_SEGMENT_FIRST_SPIN + 4 * i;
        ScheduleSegment& s = out[i];
        s.startHour = SpinValue(dialog, id, 24);
        s.startMinute = SpinValue(dialog, id + 1, 59);
        s.stopHour = SpinValue(dialog, id + 2, 24);
        s.stopMinute = SpinValue(dialog, id + 3, 59);
        starts[i] = s.startHour * 60 + s.startMinute;
        ends[i] = s.stopHour * 60 + s.stopMinute;
    }
    return CheckTimeSegments(count, starts, ends);
}

void ShowScheduleSegmentError(HWND dialog, int code) {
    if (code == -3)
        ShowSetTimeErrHint(dialog);
    else if (code == -2)
        ShowHint(dialog, "recordset", "settimeerr");
    else
        return;
    // The refused segment is the last of the shortest run of rows that the
    // check refuses for the same reason.
    ScheduleSegment segments[SCHEDULE_SEGMENTS]{};
    for (int n = 1; n <= SCHEDULE_SEGMENTS; ++n) {
        if (ReadScheduleSegments(dialog, segments, n) != code) continue;
        if (HWND first = GetDlgItem(dialog, IDC_SEGMENT_FIRST_SPIN + 4 * (n - 1)); first && first != HWND_INVALID)
            SetFocusChild(first);
        return;
    }
}

int SegmentSeparatorX(const char* text, int leftEnd, int rightStart) {
    return leftEnd + (rightStart - leftEnd - MeasureTextWidth(text, 0)) / 2;
}
