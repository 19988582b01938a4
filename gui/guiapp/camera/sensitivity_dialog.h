// The detection sensitivity dialog: opened by the live view while the user
// draws the tamper area (screen mode 7) or the motion grid (mode 8), it
// writes the chosen sensitivity into the detection record the area set-up
// handed over (GetPicEditParam); the engine gets it with the next store of
// the picture settings. GUI thread only.
#pragma once

#include "common.h"

enum : int { IDC_SENSITIVITY = 5808 };

// Runs the dialog modally over the live-view window (whatever window is
// given); its end code (0).
int OpenSensitivityDialog(HWND window);
LRESULT SensitivityDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
