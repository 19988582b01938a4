// The one-day record bar: a 24-hour scale with one grey bar per channel
// (every analog channel, then the IP channels checked in the record
// search, at most 16 rows) on which the day's records stand in the legend's
// colours, a quarter of an hour at a time (normal, or event where the
// engine marks one), the start and end of the searched span as a green and
// a cyan marker, the legend of the normal and event record colours and the
// span as text in the bottom band. Opened by the record search's detail
// button, whose dialog it reads while it paints; it starts on the day the
// search starts on, which its caption names, and the previous and next day
// buttons move it a day at a time (disabled without a search to take a day
// from).
#pragma once

#include "common.h"

inline constexpr int IDC_DAYBAR_PREV = 4193;
inline constexpr int IDC_DAYBAR_NEXT = 4194;
inline constexpr int IDC_DAYBAR_OK = 4101;
inline constexpr int IDC_DAYBAR_SPAN = 0;
inline constexpr int ONE_DAY_BAR_MAX_ROWS = 16;

// Runs the bar modally over the record search dialog searchDialog; 0.
int OpenOneDayBarDialog(HWND searchDialog);
LRESULT OneDayBarDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// Draws row *rowCount (from 0) of the scale for channel, scaleWidth wide with
// row step rowStep, and counts it.
void DrawOneDayBarRow(HDC hdc, int* rowCount, int channel, int scaleWidth, int rowStep);
// Makes channel the one the record search's filters and the current
// output's first selected playback channel name.
void PrepareOneDayChannel(HWND searchDialog, int channel);

// Where the bar draws (tests): the scale's left edge, the two markers' x,
// and the row step and scale width of the current output and client width.
struct OneDayBarGeometry {
    int left;
    int startX;
    int endX;
};
OneDayBarGeometry GetOneDayBarGeometry();
int OneDayBarRowStep();
