// The alarm output page of the alarm settings sheet: one output at a time
// in an edit copy (name, delay, weekly schedule in the time grid), the
// edits of other outputs in a pending table, copy to one or all other
// outputs, everything written on OK or Apply.
//
// The page opens on the whole week (day 7) showing Monday's segments. While
// the whole week is shown the grid is written into the seven days only
// once one of its boxes was changed, so looking at an output never copies
// its Monday over its week. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

enum : int {
    IDC_ALARMOUT_NUMBER = 5720,
    IDC_ALARMOUT_NAME = 5721,
    IDC_ALARMOUT_DELAY = 5722,
    IDC_ALARMOUT_DAY = 5723,
    IDC_ALARMOUT_COPY_TO = 5724,
};

inline constexpr int ALARMOUT_PENDING_MAX = 96;
inline constexpr int ALARM_WHOLE_WEEK = 7;

LRESULT AlarmOutPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void ShowAlarmOut(HWND page, int number);
void ShowAlarmOutScheduleDay(HWND page, int day);
// 0, or the segment check's code (nothing stored).
int ReadAlarmOutScheduleDay(HWND page, int day);
int SwitchAlarmOutScheduleDay(HWND page, int day);
// 0, ALARM_NAME_REFUSED, or the segment check's code (-3, -2).
int SaveAlarmOutSettings(HWND page, int flag);
int CopyAlarmOutSettings(HWND page, int current, int target);
void ShowAlarmOutError(HWND page, int code);
