// The record settings: one modal dialog holding a property sheet with the
// stream page ("baseset"), the advanced page ("advancesetting") and the
// weekly schedule page ("workday"); a page whose layout key is missing is
// left out. Callers first say where they come from (SetRecordSetOrigin: 0
// system menu, 1 picture settings, 2 start-up wizard). GUI thread only.
#pragma once

#include "common.h"

inline constexpr int IDC_RECORD_SHEET = 4143;

// Runs the dialog over owner; its end code (0).
int OpenRecordSetDialog(HWND owner);
LRESULT RecordSetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
