// The restore-defaults dialog: asks the administrator to confirm a return
// to the default settings, which the restart notice then announces. The
// dialog itself makes no engine call. GUI thread only.
#pragma once

#include "common.h"

// Runs the dialog over owner; what DialogBoxIndirectParam returns.
int OpenDefaultSetDialog(HWND owner);
LRESULT DefaultSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
