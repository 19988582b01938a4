// The event search dialog: the event type (alarm inputs or motion), the time
// range and the sources; its search button keeps the condition
// (g_eventSearchCondition, event_condition.h) and runs the search progress,
// which opens the result list. GUI thread only.
#pragma once

#include "common.h"

// Control ids of the dialog.
inline constexpr int IDC_EVENT_SEARCH = 4148;
inline constexpr int IDC_EVENT_TYPE = 4960;
inline constexpr int IDC_EVENT_INPUT_LIST = 4155;

// Keys of the front panel the dialog handles.
inline constexpr int EVENT_KEY_TOGGLE_ROW = 147;
inline constexpr int EVENT_KEY_TOGGLE_ALL = 155;

// The event type the dialog shows (EVENT_TYPE_ALARM_IN or EVENT_TYPE_MOTION).
extern int g_eventSearchType;

// Runs the dialog modally over host, centred on the current output; what
// the dialog ends with (0 by MSG_CLOSE, 2 by cancel or Escape).
int OpenEventSearchDialog(HWND host);
LRESULT EventSearchDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
