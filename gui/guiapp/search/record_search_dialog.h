// The record search dialog: the channels (a check-box grid), the record
// type, the file status and a start and an end time. Its search button
// lists the files found (the result list), its detail button shows the
// start day as a one-day bar, and its play button goes to the playback bar
// with the chosen channels and times. Opened by the main menu.
#pragma once

#include "common.h"
#include "record_search_state.h"

inline constexpr int IDC_RECORD_SEARCH = 4148;
inline constexpr int IDC_RECORD_PLAY = 4147;
inline constexpr int IDC_RECORD_DETAIL = 4170;

// Runs the dialog modally over owner; its end code (0 closed, 2 cancelled).
int OpenRecordSearchDialog(HWND owner);
LRESULT RecordSearchDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
