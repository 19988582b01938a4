// The log search dialog: a major and a minor log type and a time range; its
// search hands them to the engine and opens the log result list.
#pragma once

#include "common.h"

inline constexpr int IDC_LOG_SEARCH = 4156;

// Runs the dialog modal over host; 0 when it closed through MSG_CLOSE (its
// cancel button), 2 through Escape.
int OpenLogSearchDialog(HWND host);
LRESULT LogSearchDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// The search: hands the chosen types and times to the engine
// (EngineFindRecordFiles with the shared LogSearchResult). 0 after a search
// (the hint "nologfile" shown when it found nothing); -2 with the hint
// "timehint" when the end is before the start (nothing searched); -1 when the
// engine found more entries than it keeps (the overload hint shown, the
// result refreshed). The output switch is allowed again on every way out.
int SearchLogEntries(HWND dialog);
