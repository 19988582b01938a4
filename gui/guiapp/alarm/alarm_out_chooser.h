// The alarm-output chooser: a check list of every alarm output (local ones,
// then outputs 1..8 of each IP channel) that edits which outputs an alarm
// triggers, straight in the caller's record. The caller says whose masks it
// edits with SetAlarmOutChooserMode before opening it:
//   0 (ALARM_CHOOSER_ALARMIN)   the AlarmInConfig of GetAlarmInEditParam;
//   1 (ALARM_CHOOSER_DETECTION) the PictureConfig of GetPicEditParam, the
//       linkage of the kind the open alarm handling sheet edits;
//   2 (ALARM_CHOOSER_EXCEPTION) the record GetExceptionEditRecord names (a
//       kind's record, or the one record of "All"); with none, every row
//       shows unchecked and nothing is stored.
// OK stores the checked rows; Cancel stores nothing. Key 147 toggles the
// highlighted row, key 155 every row. GUI thread only.
#pragma once

#include "common.h"

enum AlarmChooserMode : int {
    ALARM_CHOOSER_ALARMIN = 0,
    ALARM_CHOOSER_DETECTION = 1,
    ALARM_CHOOSER_EXCEPTION = 2,
};

// A camera's outputs the chooser lists: its mask byte holds eight.
inline constexpr int ALARM_CHOOSER_CAMERA_OUTPUTS = 8;

// Modal over host; 0.
int OpenAlarmOutChooser(HWND host);
LRESULT AlarmOutChooserDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
void FillAlarmOutChooser(HWND dialog);
void ReadAlarmOutChooser(HWND dialog);
