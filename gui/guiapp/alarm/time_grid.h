// The grid of 8 x 4 time spin boxes in which the alarm family edits a day
// of a weekly schedule: row s holds start hour, start minute, stop hour and
// stop minute (ids 5217 + 4s .. 5220 + 4s, IDC_SEGMENT_FIRST_SPIN of
// schedule_segments.h, which reads and checks them).
//
// Hour boxes take 0..24, minute boxes 0..59, or 0..0 while their hour box
// shows 24. On the main output the rows form one column below the anchor
// key's record; on the second output two columns of four rows, the second
// moved further right when the layout's box width would make them overlap.
// GUI thread only; nothing here keeps state.
#pragma once

#include "common.h"
#include "config.h"
#include "gui_engine.h"

enum TimeGridLayout : int {
    TIME_GRID_SCHEDULE_PAGE = 0,  // the linkage schedule page
    TIME_GRID_OUTPUT_PAGE = 1,    // the alarm output page
};

inline constexpr int TIME_GRID_BOXES = 32;

// Where box j (0..3) of row s goes, in the page's client coordinates.
Rect TimeGridBoxRect(const CtrlInfo& anchor, int layout, int row, int box);
// Creates the 32 boxes (hour ranges 0..24, minutes 0..59).
void CreateTimeGrid(HWND page, const CtrlInfo& anchor, int layout);
// Where the separator after box j (0..2) of row s goes: ":" after the hour
// boxes, "--" after the start minute box, centred between the two boxes.
int TimeGridSeparatorX(const CtrlInfo& anchor, int layout, int row, int box);
// The row numbers and the ":" "--" ":" between the boxes.
void PaintTimeGridLabels(HDC hdc, const CtrlInfo& anchor, int layout);
// Shows the 8 segments of a day.
void ShowTimeGridDay(HWND page, const ScheduleSegment* day);
// 1 for the id of an hour box of the grid.
int IsTimeGridHourBox(int id);
// Sets the minute box next to an hour box to 0..0 at hour 24, else 0..59.
void LimitTimeGridMinute(HWND page, int hourId);
