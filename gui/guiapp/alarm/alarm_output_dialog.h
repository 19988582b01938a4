// The manual alarm output: every alarm output of the recorder (its own
// relays, then the outputs of each connected IP camera) with its name, where
// it is and whether it is on; switches the highlighted output, or all of
// them at once.
//
// Row value: local output i is i - 1; output j of IP channel n is
// n * 256 + j - 1. States come from the engine on each command: bit i - 1 of
// the local state word, bit j - 1 of the camera's state byte. So the list
// holds at most 32 local outputs and 8 outputs of each camera, the widths
// those states have. GUI thread only.
#pragma once

#include "common.h"

inline constexpr int ALARM_OUTPUT_LOCAL_MAX = 32;
inline constexpr int ALARM_OUTPUT_CAMERA_MAX = 8;

// Checks USER_RIGHT_LOCAL_ADVANCE (a refusal shows the permission hint and
// opens nothing), then runs the dialog modal over parent; 0.
int OpenAlarmOutputDialog(HWND parent);
LRESULT AlarmOutputDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Refills the list from the engine.
void FillAlarmOutputList(HWND dialog);
// The list's notification callback: a new highlight shows its output's state.
void AlarmOutputListNotify(HWND list, int id, int code, DWORD_PTR data);
