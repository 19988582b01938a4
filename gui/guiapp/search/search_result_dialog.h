// The record search's result list: the record files the search found, one
// row each (channel, disk, start, end, size, a play mark and the lock
// state), checked for backup; the total size of the checked files; a
// backup button that opens the device file browser for them. A click on a
// row's play mark plays that file under the playback bar, one on its lock
// mark locks or unlocks it. Opened by the record search's search button.
//
// The backup size (kilobytes, 64 bits) is what the device file browser
// checks the device's free space against: the backup button stores the
// checked files' total, a playback clip stores the clips' size.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common.h"
#include "control.h"

inline constexpr int IDC_RESULT_BACKUP = 4174;
inline constexpr int IDC_RESULT_LIST = 4155;
inline constexpr int IDC_RESULT_TOTAL = 0;
// The most rows the list takes, whatever count the engine reports.
inline constexpr int RECORD_RESULT_ROWS_MAX = 4000;
// The list's notifications of a click on a row's play and lock marks.
inline constexpr int RESULT_PLAY_CLICK = LVN_CELLCLICK + 5;
inline constexpr int RESULT_LOCK_CLICK = LVN_CELLCLICK + 6;

int OpenSearchResultDialog(HWND owner);
LRESULT SearchResultDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

void SetSearchResultBackupSize(uint32_t low, uint32_t high);
int64_t GetSearchResultBackupSize();

// Fills the list with the found files (GetFoundFileCount) that are
// recordings, each checked: at once, or the rest of them when the list is
// filling in slices (the dialog opens with its first rows and posts itself
// the rest, MSG_RESULT_FILL). A result without a start time is no recording
// (the engine found nothing there) and has no row.
void FillSearchResultList(HWND dialog);
// 1 when one of the found files is a recording, else 0: a search whose
// results hold none found nothing.
int HasFoundRecording();
// The list's notification callback: totals on check changes, play and lock.
void SearchResultListNotify(HWND list, int id, int code, DWORD_PTR addData);
// Plays the file of list row `row` (from 0): 0, or a playback error.
int PlaySearchResultFile(HWND dialog, int row);
// Locks or unlocks the file of list row `row`, whose row record is
// rowHandle: 0, or -1 when the row, the file or the engine refused.
int ToggleSearchResultLock(HWND dialog, ListViewItem* rowHandle, int row);
// The size of `bytes` in KB, MB or GB into out (SIZE_TEXT_LEN bytes).
void FormatBackupSizeText(char* out, int64_t bytes);
