// The pages of the PTZ menu: presets (ptz_preset_page.cpp), cruise routes
// with the key point dialog (ptz_cruise_page.cpp) and tracks
// (ptz_track_page.cpp). Each page's additional data is the menu window.
#pragma once

#include "common.h"
#include "control_listview.h"
#include "window_messages.h"

// The cruise page while the menu is open; HWND_INVALID otherwise.
extern HWND g_cruisePageWindow;
// The route the cruise page shows (from 0).
extern int g_curCruiseRoute;
// The preset the key point dialog shows, and how it was opened (0 from the
// preset page, 1 from the cruise page).
extern int g_keyPointPreset;
extern int g_keyPointDialogMode;
// The track whose recording started last (from 1).
extern int g_curTrackNo;

LRESULT PtzCruisePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void FillCruiseList(HWND page);
int RefreshCruiseList(HWND page);
int UpdateCruiseSetButton(HWND page, int ch);
int UpdateCruiseAddButton(HWND page, int ch);
int UpdateCruiseClearButton(HWND page, int ch);
int CheckCruiseSelection(HWND page, int ch, int route);
int OpenKeyPointDialogForSelection(HWND page);
// Writes the checked points of a route to the engine.
void WriteCruiseRouteToEngine(HWND page, int ch, int route);

int OpenKeyPointDialog(HWND owner, int mode);
LRESULT KeyPointDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

LRESULT PtzTrackPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
void FillTrackList(HWND page);
void UpdateTrackRunButtons(HWND page, int ch);
void UpdateTrackRecordButtons(HWND page, int ch);
