// The arming schedule page of the alarm handling sheet: one day at a time
// of the source's weekly schedule in the time grid, a day copied to
// another day or to the whole week. Changing the day stores the grid into
// the day left; OK and Apply store the shown day and renew the sheet's
// backup. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

enum : int {
    IDC_LINKAGE_DAY = 5216,
    IDC_LINKAGE_COPY_TO = 5266,
};

inline constexpr int LINKAGE_ALL_WEEK = 7;

LRESULT LinkageSchedulePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void StoreLinkageScheduleDay(int day, const ScheduleSegment* segments);
void ShowLinkageScheduleDay(HWND page, int day);
// 0, or the segment check's code (nothing stored).
int ReadLinkageSchedule(HWND page, int flag);
int SwitchLinkageScheduleDay(HWND page, int day);
int CopyLinkageScheduleDay(HWND page, int from, int to);
