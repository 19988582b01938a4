// The confirmation after the main output's resolution has changed: the user
// keeps the new picture within fifteen seconds or the old resolution comes
// back by itself. The seconds are counted by the live-view window's timer
// (TIMER_RESOLUTION_RESTORE), which finds the dialog through its
// registration (GetResolutionConfirmWindow). GUI thread only.
#pragma once

#include "common.h"

// The VGA mode in force when the display settings opened: what a restore
// puts back (0 until the display settings have opened).
void SetSavedResolution(int mode);
int GetSavedResolution();

// Runs the dialog over owner; what DialogBoxIndirectParam returns.
int OpenResolutionConfirmDialog(HWND owner);
LRESULT ResolutionConfirmDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// Stops the countdown, puts the saved resolution back into the stored
// device configuration, restarts the current output's live view and closes
// the dialog (when it is a live window). 0.
int RestoreResolution(HWND dialog);
