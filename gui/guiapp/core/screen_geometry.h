// Where a dialog goes on the current output, and the outline painter of the
// area screens. Nothing in the application calls these today; they keep the
// placement rules in one place for screens that size themselves.
//
// The menu area is SystemInfo's win_width x win_height (the main output's
// [menuinfo]); dialogs are centred on the current output's screen
// (GetCurScreenWidth x GetCurScreenHeight). GUI thread only.
#pragma once

#include "common.h"

// Moves the dialog to 3/4 of the menu area, centred. 1 when moved, 0 when
// the window did not move (or is not a window).
int CentreDialogThreeQuarters(HWND dialog);
// Moves the display settings dialog (GetDisplaySetWindow) to the whole menu
// area, centred. 0 when no display settings dialog is open.
int CentreDisplaySetDialog();

// A line through count points: from the first to each following one, and
// back to the first when closed is non-zero. Exactly two points with band
// non-zero draw a 10-pixel band along the line instead (DrawBandLine).
// Nothing for a NULL array or fewer than two points.
void DrawScreenPolyline(HDC hdc, const Point* points, int count, int closed, int band);
