// What the month calendar's message handling and its drawing share.
#pragma once

#include <cstdint>

#include "control.h"
#include "gdi.h"
#include "window.h"

// One record per calendar, in AddData2 from MSG_CREATE to MSG_DESTROY.
struct MonthCalData {
    int baseMonth, baseYear, baseDay, baseWeekCol;  // the day of creation
    int maxYear, minYear;
    int curMonth, curYear, curDay;  // shown month, focused day
    int selMonth, selYear, selDay;  // the date with the focus picture
    int row, col;                   // grid place of the current day
    int cellW, cellH;
    int firstWeekday;  // of the current month, 0 Sunday
    int monthLen;
    int noneWidth;  // cells of the none label
    int prevDay;    // the cell redrawn plainly when the focus moves; 1..monthLen
    MonthCalColors* colors;
    int keyMode;  // 0 days, 1 months, 2 years
    const Bitmap* focus;
    const Bitmap* plan;
    const Bitmap* alarm;
    const Bitmap* record;
    uint8_t marks[12][31];  // (month - 1, day - 1): MC_MARK_
    uint32_t dayColorMask;  // bit d: day d has its own text colour
    Pixel dayColors[32];
};

struct McLayoutRects {
    Rect client;  // right and bottom reduced by 1
    int title;    // title row height, 0 without one
    int fontSize;
    Rect month, year, grid;
    Rect monthBack, monthFwd, yearBack, yearFwd;
    int cellW, cellH;
};

inline bool McInRect(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Column and row of a day of the current month.
inline void McDayCell(const MonthCalData* d, int day, int* row, int* col) {
    *col = (d->firstWeekday + day - 1) % 7;
    *row = (day - *col + 5) / 7;
}

void McLayout(HWND hwnd, const MonthCalData* d, McLayoutRects* out);
// The smallest size at which the calendar's own font, week-day names and
// focus picture lay out without touching: names and days with room between
// them, rows as far apart as the focus picture and the text need.
void McFittingSize(HWND hwnd, int* w, int* h);
void McDefaultColors(HWND hwnd, MonthCalColors* colors);
void McPaint(HWND hwnd, HDC hdc, MonthCalData* d);
// Moves the focus to another day of the shown month (hdc 0 draws nothing).
void McMoveFocusDay(HWND hwnd, HDC hdc, MonthCalData* d, int day);
void McDrawDayColor(HWND hwnd, MonthCalData* d, int day);
bool McStep(HWND hwnd, MonthCalData* d, bool year, int dir);
void McSetDay(HWND hwnd, MonthCalData* d, int day);
// The dialog code all calendars share (tests put it back).
int McDialogCode();
void McResetDialogCode();
