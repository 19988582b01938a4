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

// The preset page.
LRESULT PtzPresetPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void FillPresetList(HWND page);

// Taken and released by the cruise page's "add" around the route write-out.
// Made once for the whole run.
extern pthread_mutex_t g_cruiseLock;

// 1 from the start of a track recording on the track page until it is
// stopped there; cleared when the menu opens and when the panel closes.
extern int g_trackRecordSession;
