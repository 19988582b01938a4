// The alarm input page of the alarm settings sheet: one input at a time in
// an edit copy (name, contact type, handling, and per PTZ channel a preset,
// cruise or track to run), the edits of other inputs kept in a pending
// table, copy to one or all inputs, everything written on OK or Apply.
// The handling button opens the alarm handling sheet on the edit copy.
//
// The PTZ actions are kept for PTZ channels 1..32 only: the channel box
// offers no channel beyond 32, and "all" writes only those. Names are
// edited within 31 bytes (their 32-byte field keeps its end). GUI thread
// only.
#pragma once

#include "common.h"
#include "alarm_page_layout.h"
#include "gui_engine.h"

enum : int {
    IDC_ALARMIN_NUMBER = 5712,
    IDC_ALARMIN_NAME = 5713,
    IDC_ALARMIN_TYPE = 5714,
    IDC_ALARMIN_HANDLING = 5715,
    IDC_ALARMIN_PTZ = 5716,
    IDC_ALARMIN_PRESET_NO = 5717,
    IDC_ALARMIN_CRUISE_NO = 5718,
    IDC_ALARMIN_TRACK_NO = 5719,
    IDC_ALARMIN_COPY_TO = 5720,
    IDC_ALARMIN_PRESET = 5728,
    IDC_ALARMIN_CRUISE = 5729,
    IDC_ALARMIN_TRACK = 5730,
    IDC_ALARMIN_HANDLE = 4205,
};

inline constexpr int ALARMIN_PENDING_MAX = 224;
inline constexpr int ALARM_PTZ_NUMBER_MAX = 255;  // preset, cruise and track numbers are one byte

LRESULT AlarmInPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void ShowAlarmIn(HWND page, int number);
// 0, or ALARM_NAME_REFUSED (nothing read) when the name holds a refused
// character.
int ReadAlarmInControls(HWND page, AlarmInConfig* record);
void StorePtzLinkage(HWND page, int channel, AlarmInConfig* record);
void LoadPtzLinkage(HWND page, int channel);
void ShowPtzLinkChecks(HWND page, const AlarmInConfig* record, int channel);
int CopyAlarmInSettings(HWND page, int current, int target);
int SaveAlarmInSettings(HWND page, int flag);
void ShowAlarmInError(HWND page, int code);
