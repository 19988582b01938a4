// The alarm handling sheet: what an alarm sets off. Pages: the record
// channels (alarm inputs and motion only), the arming schedule and the
// actions with the alarm outputs to trigger. It never talks to the engine:
// it edits the caller's record in place (linkage_record.h) and the caller
// writes it on its own OK or Apply.
//
//     SetAlarmInEditParam (&record);                 // or SetPicEditParam
//     SetLinkageSource (number, LINKAGE_SOURCE_ALARMIN);
//     OpenAlarmHandleDialog (page);
//
// OK or Apply of a page stores that page's controls and renews the backup;
// Cancel (or Esc) puts the record back as it was at the opening or at the
// last OK or Apply. GUI thread only.
#pragma once

#include "common.h"
#include "linkage_record.h"

enum : int {
    IDC_HANDLE_SHEET = 4143,
    IDC_ACTION_POPSCREEN = 7936,
    IDC_ACTION_AUDIOOUT = 7937,
    IDC_ACTION_UPLOAD = 7938,
    IDC_ACTION_EMAIL = 7939,
    IDC_ACTION_ALARMOUT = 7940,
    IDC_ACTION_CHOOSE_OUTPUTS = 4164,
    IDC_ACTION_EMAIL_SET = 4200,
};

// Modal over host; 0.
int OpenAlarmHandleDialog(HWND host);
LRESULT AlarmHandleSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT LinkageChannelPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT LinkageActionPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// Store the page's controls into the record; flag 0 then renews the
// backup. 0.
int ReadLinkageChannels(HWND page, int flag);
int ReadLinkageActions(HWND page, int flag);
