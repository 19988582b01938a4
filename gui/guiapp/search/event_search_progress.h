// The event search's progress: hands the kept condition to the engine,
// starts the search and polls it every half second; when the engine
// reports 100 the result list opens over the event search dialog. Cancel
// stops a running search. GUI thread only.
#pragma once

#include "common.h"

inline constexpr int IDC_EVENT_PROGRESS_BAR = 9472;
inline constexpr int EVENT_PROGRESS_TICKS = 5;  // 0.5 s

// Runs the dialog modally over host (the event search dialog); 0.
int OpenEventSearchProgress(HWND host);
LRESULT EventSearchProgressProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
