// The restore-defaults dialog: asks the administrator to confirm a return
// to the default settings. OK restores them (the records the engine keeps,
// the values of the main configuration file the interface writes), shows
// the restart notice and restarts the interface as at the program's start;
// Cancel changes nothing. GUI thread only.
#pragma once

#include "common.h"

// Runs the dialog over owner; what DialogBoxIndirectParam returns.
int OpenDefaultSetDialog(HWND owner);
LRESULT DefaultSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
