// The log result list: one row per entry of the engine's current log search
// result (its major type with a picture, time, minor type and parameter
// type). From it the detail dialog opens (key 147, a double click, "detail"),
// the log is exported ("dumpout": the device file browser in its log-export
// mode) and playback starts ("play").
#pragma once

#include "common.h"
#include "control.h"

inline constexpr int IDC_LOG_LIST = 4155;
inline constexpr int IDC_LOG_DETAIL = 4170;
inline constexpr int IDC_LOG_PLAY = 4147;
inline constexpr int IDC_LOG_DUMPOUT = 4174;
// The key that opens the selected row's detail.
inline constexpr int LOG_DETAIL_KEY = 147;
// Rows the list takes at most: an engine count above it lists this many.
inline constexpr int LOG_RESULT_ROWS_MAX = 65535;

// The open log result dialog (HWND_INVALID when none is open).
extern HWND g_logResultWindow;

int OpenLogResultDialog(HWND host);
LRESULT LogResultDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// The list's notifications: a double click (code 9) on a row opens its
// detail over the list's parent.
void LogResultListNotify(HWND list, int id, int code, DWORD_PTR addData);
// The time column's order: row a's entry time less row b's.
int CompareLogTime(ListViewItem* a, ListViewItem* b, ListViewSortInfo* info);

// Plays the selected row's channel around its time: -50 with no row
// selected, -1 for an entry without a channel, -40 when the engine refuses
// the request, else 0. Nothing in the screens calls it.
int PlayLogEntry(HWND dialog);
