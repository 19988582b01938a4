// The PTZ menu: a modeless window over the live view holding a property
// sheet (id 4143) with the preset, cruise and track pages of the current
// output's PTZ channel. Callers choose the first page with
// SetPtzMenuStartPage (1 preset, 2 cruise, 3 track; 0 and 4 the preset page)
// and switch an open menu with PSM_SETACTIVEINDEX to its sheet. GUI thread
// only.
#pragma once

#include <pthread.h>

#include "common.h"
#include "window_messages.h"

enum { IDC_PTZ_MENU_SHEET = 4143, IDC_PTZ_LIST = 4155 };

// Opens the menu hosted by host; its window (HWND_INVALID when it could not
// be made).
HWND CreatePtzMenuWindow(HWND host);
LRESULT PtzMenuWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// What one PTZ menu knows for its pages, kept with its window: each output
// has a menu of its own, open at the same time as the other's, and the two
// share none of it.
struct PtzMenuState {
    int channel = 0;                 // the PTZ channel the menu was opened for
    int cruiseRoute = 0;             // the route its cruise page shows (from 0)
    HWND cruisePage = HWND_INVALID;  // that page, HWND_INVALID until it is made
};
// The state of a PTZ menu window; nullptr for any other window.
PtzMenuState* PtzMenuStateOf(HWND menu);
// The channel of a PTZ menu; the current output's PTZ channel for any other
// window (the key point dialog opened over another owner).
int PtzMenuChannel(HWND menu);
// A preset of the menu's channel was set or cleared, or its point in a
// route changed: every page of the menu that lists it shows it (0 for every
// preset).
void ShowPtzPresetChange(HWND menu, int preset);

// The preset page.
LRESULT PtzPresetPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void FillPresetList(HWND page);
// The preset's row (every row for 0) shows whether it is set.
void ShowPresetRows(HWND page, int preset);

// Taken and released by the cruise page's "add" around the route write-out.
// Made once for the whole run.
extern pthread_mutex_t g_cruiseLock;

// 1 from the start of a track recording on the track page until it is
// stopped there; cleared when the menu opens and when the panel closes.
extern int g_trackRecordSession;
