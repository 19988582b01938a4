// The analog channel group: a check box per analog channel switches it on
// or off; the live-view sequences follow (a channel switched off leaves
// every output's sequences, one switched on joins the current output's).
// Opened from the camera list. GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_GROUP_ALL = 4105,
    IDC_GROUP_FIRST = 61450,  // + analog channel (from 1)
    GROUP_CHANNELS = 32,
};

int OpenAnalogGroupDialog(HWND owner);
LRESULT AnalogGroupDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
