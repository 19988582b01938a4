// The alarm source dialog: the entry to the alarm settings from the
// settings menu. Two list pages list every alarm input and every alarm
// output (local ones, then each IP channel's) with name, address and
// contact type or delay; "settings", key 147 or a double click on a row
// opens the alarm settings sheet on it, and both lists are refreshed when
// the sheet returns. GUI thread only.
#pragma once

#include "common.h"

inline constexpr int IDC_ALARM_SOURCE_SHEET = 4143;
inline constexpr int IDC_ALARM_SOURCE_SETTINGS = 4164;

// Modal over host; 0.
int OpenAlarmSourceDialog(HWND host);
LRESULT AlarmSourceDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT AlarmInListPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT AlarmOutListPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void AlarmInListNotify(HWND list, int id, int code, DWORD_PTR data);
void AlarmOutListNotify(HWND list, int id, int code, DWORD_PTR data);
void FillAlarmInList(HWND page);
void FillAlarmOutList(HWND page);
void RefreshAlarmInList(HWND page);
void RefreshAlarmOutList(HWND page);
