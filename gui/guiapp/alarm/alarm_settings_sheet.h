// The alarm settings sheet: the alarm input page and the alarm output page,
// opened by the alarm source dialog on the row chosen there. Before opening
// it the caller stores how it was chosen with SetAlarmEditItem (mode 0 an
// input, 1 an output; the row's engine index); the sheet starts on that
// page and that input or output. GUI thread only.
#pragma once

#include "common.h"

inline constexpr int IDC_ALARM_SHEET = 4143;

// Modal over host; 0.
int OpenAlarmSettingsSheet(HWND host);
LRESULT AlarmSettingsSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
