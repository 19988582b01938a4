// The disk manager: a property sheet with the disk list, the S.M.A.R.T.
// switch and the disk groups' channels. The format, HDD settings and
// network-disk dialogs open over its list page and read the list's state
// through the accessors below.
//
// The disk table holds DISK_TABLE_ROWS rows; the engine's disk count is
// clamped into 0..DISK_TABLE_ROWS, so no loop ever leaves the table, and only
// the rows below the count are disks. A disk's id selects bit id of the
// 64-bit selection mask; ids above 63 cannot be selected. GUI thread only.
#pragma once

#include <cstdint>

#include "common.h"
#include "gui_engine_records.h"

inline constexpr int DISK_TABLE_ROWS = 33;
// What FindHddRowById answers when no listed disk has the id.
inline constexpr int NO_DISK_ROW = DISK_TABLE_ROWS;
inline constexpr int FIRST_NET_DISK_ID = 16;
inline constexpr int NET_DISK_IDS_END = FIRST_NET_DISK_ID + NET_HDD_COUNT;

// Control ids of the sheet and its pages.
enum {
    IDC_DISK_SHEET = 4143,
    IDC_DISK_LIST = 4155,
    IDC_DISK_FORMAT = 4154,
    IDC_DISK_ADD = 4188,
    IDC_DISK_REMOVE = 4199,
    IDC_DISK_SET = 4164,
    IDC_SMART_ENABLE = 5040,
    IDC_SMART_DISK = 5041,
    IDC_GROUP_BOX = 5040,
};
// The recorder keys the list page answers: toggle the highlighted disk,
// toggle every disk.
enum { DISK_KEY_TOGGLE = 147, DISK_KEY_TOGGLE_ALL = 155 };

// Runs the disk manager modally over owner; the dialog's result.
int OpenDiskManagerDialog(HWND owner);
LRESULT DiskManagerDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
LRESULT DiskListPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT SmartPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT GroupChannelsPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// The checked disks: bit id for each checked disk of id 0..63.
uint64_t GetSelectedDiskMask();
void SetSelectedDiskMask(uint64_t mask);
// The row whose HDD settings are open; NO_DISK_ROW when none.
int GetChosenDiskRow();
void SetChosenDiskRow(int row);
// The first listed row whose id is id; NO_DISK_ROW when none.
int FindHddRowById(int id);

// The disk count of the last reading (0 while the sheet is closed).
int GetDiskCount();
// Reads the disk list from the engine into the zeroed table; the count,
// clamped into 0..DISK_TABLE_ROWS.
int ReloadDiskTable();
// A listed row; NULL outside 0..count - 1.
HddInfo* GetDiskRow(int row);
// Fills table (DISK_TABLE_ROWS rows) from the engine the same way; the
// clamped count.
int ReadDiskList(HddInfo* table);

// The group page, refreshed after disks or groups changed; nothing while
// the sheet is closed.
void RefreshGroupPage();
void SetGroupPage(HWND page);
HWND GetGroupPage();

// Back to the values of a closed sheet (tests, and each opening).
void ResetDiskManagerState();
