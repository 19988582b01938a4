// The pages of the PTZ menu: presets (ptz_preset_page.cpp), cruise routes
// with the key point dialog (ptz_cruise_page.cpp) and tracks
// (ptz_track_page.cpp). Each page's additional data is the menu window,
// whose PtzMenuState (ptz_menu.h) holds what the pages share; a page keeps
// nothing of its own outside its window, so that the menus of the two
// outputs never act on each other's lists.
#pragma once

#include "common.h"
#include "control_listview.h"
#include "window_messages.h"

LRESULT PtzCruisePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void FillCruiseList(HWND page);
int RefreshCruiseList(HWND page);
// The preset's row (every row for 0) shows the preset's point in the route
// shown and whether the preset is set.
void ShowCruisePresetRows(HWND page, int preset);
int UpdateCruiseSetButton(HWND page, int ch);
int UpdateCruiseAddButton(HWND page, int ch);
int UpdateCruiseClearButton(HWND page, int ch);
int CheckCruiseSelection(HWND page, int ch, int route);
int OpenKeyPointDialogForSelection(HWND page);
// Writes the checked points of a route to the engine.
void WriteCruiseRouteToEngine(HWND page, int ch, int route);

// The key point dialog for a preset of the menu's channel, in the route its
// cruise page shows; mode 0 when the preset page opens it (OK then sets
// the preset), 1 from the cruise page. The owner is the PTZ menu.
int OpenKeyPointDialog(HWND menu, int mode, int preset = 1);
LRESULT KeyPointDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

LRESULT PtzTrackPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void FillTrackList(HWND page);
void UpdateTrackRunButtons(HWND page, int ch);
void UpdateTrackRecordButtons(HWND page, int ch);
