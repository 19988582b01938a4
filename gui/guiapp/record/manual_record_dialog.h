// The manual record dialog: one check box per channel the user may record
// locally, checked while the channel records by hand, and an "all" box per
// channel group (analog, IP). Every change goes to the engine at once; the
// dialog has only a close button. GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_MANUAL_ALL_ANALOG = 4105,
    IDC_MANUAL_ALL_IP = 4173,
    IDC_MANUAL_CHANNEL = 61450,  // + channel index (analog n, then IP A + p)
};

// Runs the dialog over owner when the user holds the local record right
// (else the permission hint and -1); the end code (0).
int OpenManualRecordDialog(HWND owner);
LRESULT ManualRecordDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// 0 when a disk can be recorded on; otherwise the box is unchecked again
// and FindUsableDisk's code returned.
int CheckManualRecordDisk(HWND dialog, int boxId);
