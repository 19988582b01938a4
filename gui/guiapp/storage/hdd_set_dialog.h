// The settings of one disk: its property (redundant, read-only,
// read/write), its HDD group and, for a network disk, its server and path.
// Opened from the disk manager's list for the chosen row. GUI thread only.
#pragma once

#include "common.h"

enum {
    IDC_HDDSET_REDUNDANT = 5042,
    IDC_HDDSET_READONLY = 5043,
    IDC_HDDSET_READWRITE = 5044,
    IDC_HDDSET_ADDRESS = 5046,
    IDC_HDDSET_PATH = 5047,
    IDC_HDDSET_GROUP_FIRST = 61450,  // group k + 1: IDC_HDDSET_GROUP_FIRST + k, k = 0..15
};
inline constexpr int HDD_GROUP_COUNT = 16;

// Runs the dialog over owner for the disk manager's chosen row; -1 at once
// (nothing opened) when the chosen row is not a listed disk.
int OpenHddSetDialog(HWND owner);
LRESULT HddSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Checks the fields and hands the changes to the engine: 0, or the code
// ShowHddSetError explains (-13 .. -17, or the engine's).
int ApplyHddSet(HWND dialog);
void ShowHddSetError(HWND dialog, int code);
