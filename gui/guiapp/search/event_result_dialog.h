// The event result list: one row per event the search found, the seconds
// played before and after an event, and the start of an event's playback
// (through the channel selection when the event concerns several channels).
// GUI thread only.
#pragma once

#include "common.h"

inline constexpr int IDC_EVENT_RESULT_LIST = 4155;
inline constexpr int IDC_EVENT_PRE_SECONDS = 10558;
inline constexpr int IDC_EVENT_POST_SECONDS = 10559;
inline constexpr int EVENT_KEY_PLAY = 150;
inline constexpr int EVENT_PLAY_CELL_CLICK = 23;  // a click on the play picture (column 3)

// Runs the list modally over host (the event search dialog); 0.
int OpenEventResultDialog(HWND host);
LRESULT EventResultDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// Plays result row `row` (from 0) on the current output: 0 (also when the
// output already plays, or the choice of channels was cancelled), -1 when
// the user may play none of its channels or the engine has no such result,
// or the error of a failed start.
int PlayEventResult(HWND dialog, int row);
