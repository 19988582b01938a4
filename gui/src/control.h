// Controls family: control classes and the controls themselves.
#pragma once

#include <ctime>

#include "common.h"

// The handle itself when it is a control (window type 18), else NULL.
HWND GetControlFromHandle(HWND hwnd);

// ---- Control classes: the class record -------------------------------------
// What the window manager reads of a registered class; the registry itself
// keeps these records.

struct Cursor;
typedef LRESULT (*WNDPROC)(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

inline constexpr int MAXLEN_CLASSNAME = 15;

struct ControlClassInfo {
    char name[MAXLEN_CLASSNAME + 1];  // upper-cased
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
    int32_t useCount;  // live controls of the class
    ControlClassInfo* next;
};

// The caller's description of a class; mask chooses the fields read or
// written.
struct ControlClassDesc {
    const char* name;
    uint32_t mask;
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
};

// Mask bits of ControlClassDesc.
inline constexpr uint32_t CCI_MASK_STYLE = 0x01;  // style and ex-style
inline constexpr uint32_t CCI_MASK_CURSOR = 0x02;
inline constexpr uint32_t CCI_MASK_BKCOLOR = 0x04;
inline constexpr uint32_t CCI_MASK_PROC = 0x08;
inline constexpr uint32_t CCI_MASK_ADDDATA = 0x10;
// CopyControlClassInfo: CCI_GET copies from the record into the
// description, any other value the other way.
inline constexpr int CCI_GET = 1;
inline constexpr int CCI_SET = 2;

// Registry results.
inline constexpr int ERR_CLASS_NAME = -8;       // bad name, taken, unknown or in use
inline constexpr int ERR_CLASS_NAME_LONG = -9;  // more than MAXLEN_CLASSNAME characters
inline constexpr int ERR_CLASS_NO_MEMORY = -10;

// ---- Control classes: the registry -----------------------------------------
// Names are case-insensitive (stored upper-cased), begin with a letter and
// have at most 15 characters; a longer name is refused by every operation.
// Served on the desktop thread (the desktop's class messages), or before it
// starts and after it ends.

// 0; ERR_CLASS_NAME, ERR_CLASS_NAME_LONG or ERR_CLASS_NO_MEMORY. Takes all
// value fields whatever the mask.
int AddNewControlClass(const ControlClassDesc* desc);
// 0 removed; ERR_CLASS_NAME when unknown or while controls of it live.
int DeleteControlClass(const char* name);
ControlClassInfo* FindControlClass(const char* name);
// The masked fields of the class named in desc; 0, or ERR_CLASS_NAME.
int CopyControlClassInfo(ControlClassDesc* desc, int op);
int GetClassAdditionalDataByName(const char* name, DWORD_PTR* out);
int SetClassAdditionalDataByName(const char* name, DWORD_PTR value);
// Every chain to the standard output.
void DumpControlClasses();
// Registers the built-in classes in their order, stopping at the first
// failure; 1 when all succeed.
int InitControlClasses();
void TerminateControlClasses();
// The application's extension classes "monthcalendar" and "ListView",
// registered on the first call and removed on the matching last terminate;
// 1, or 0 when a registration failed.
int InitExtendedControls();
void TerminateExtendedControls();

// ---- Control helpers: notifications, frames, erasing, pages ---------------
// Drawn in the window element colours: a window's own override where the
// helper takes the window's colour, else the system's. Coordinates are the
// DC's; lines and outlines include both end points.

struct Bitmap;

// With a notification callback: callback(hwnd, id, code, addData) and
// nothing else. Otherwise MSG_COMMAND to the parent through
// SendNotifyMessage, wParam (code & 0xFFFF) << 16 | (id & 0xFFFF), lParam
// the control; addData reaches only the callback.
void NotifyParentEx(HWND hwnd, int id, int code, DWORD_PTR addData);

// Frame flags: the low four bits choose the form (0 raised, else sunken;
// Draw3DControlFrameEx draws sunken only for 1); FRAME_FILL fills the inside
// with the fill pixel.
inline constexpr uint32_t FRAME_SUNKEN = 0x1;
inline constexpr uint32_t FRAME_FILL = 0x10;

void Draw3DThickFrameEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom, uint32_t flags,
                        Pixel fillPixel);
void Draw3DThinFrameEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom, uint32_t flags,
                       Pixel fillPixel);
void Draw3DBorderEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom);
void DisabledTextOutEx(HDC hdc, HWND hwnd, int x, int y, const char* text);
// The corners may come in any order.
void Draw3DControlFrameEx(HDC hdc, HWND hwnd, int x0, int y0, int x1, int y1, uint32_t flags,
                          Pixel fillPixel);
// Cut corners of `corner` pixels when corner is 1 or more.
void DrawFlatControlFrameEx(HDC hdc, HWND hwnd, int x0, int y0, int x1, int y1, int corner,
                            uint32_t flags, Pixel fillPixel);
// Stretches a skin of three equal parts (left, repeated middle, right; or
// top, middle, bottom) over rc, centred across it. A skin with parts under
// one pixel draws nothing.
void DrawBoxFromBitmap(HDC hdc, const Rect* rc, const Bitmap* bitmap, BOOL horizontal, BOOL clip);

// Background erasers for MSG_ERASEBKGND (hdc 0: a client DC of their own;
// clipRect NULL: the whole client area). Nothing for a transparent control.
// All return 0.
int EraseBkgndSolid(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoTone(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoToneCaret(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoTone3D(HWND hwnd, HDC hdc, const Rect* clipRect);

// The default procedure of property-sheet pages: key navigation, Esc as
// ID_CANCEL, Enter to the default push button, the separator line.
LRESULT DefaultPageProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The same for the container control, without the separator; Esc with no
// focus child goes on to the default procedure.
LRESULT DefaultContainerDlgProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Month calendar ---------------------------------------------------------
// The extension class "monthcalendar": one month as a grid of days under a
// title row (month, year, four arrows) and a row of week-day names. Dates
// run from 1970 to 2037; day marks show for the 12 months that end with the
// month of the day the control was created.

// Style bits.
inline constexpr uint32_t MCS_NOTIFY = 0x8;    // notifications other than MCN_DBLCLK
inline constexpr uint32_t MCS_NOSKIN = 0x10;   // no background or focus picture
inline constexpr uint32_t MCS_NOTITLE = 0x20;  // no title row
inline constexpr uint32_t MCS_NONE = 0x40;     // a "none" label after the last day

inline constexpr int MCM_SETDAYMARK = 0xF2FF;  // wParam month << 16 | day, lParam MC_MARK_
inline constexpr int MCM_GETCURDAY = 0xF300;
inline constexpr int MCM_GETCURMONTH = 0xF301;
inline constexpr int MCM_GETCURYEAR = 0xF302;
inline constexpr int MCM_GETCURWEEKDAY = 0xF303;
inline constexpr int MCM_GETCURMONLEN = 0xF304;
inline constexpr int MCM_SETCURDAY = 0xF305;
inline constexpr int MCM_SETCURMONTH = 0xF306;
inline constexpr int MCM_SETCURYEAR = 0xF307;
inline constexpr int MCM_SETTODAY = 0xF308;
inline constexpr int MCM_GETFIRSTWEEKDAY = 0xF309;
inline constexpr int MCM_GETCURDATE = 0xF310;  // lParam int[4]: year, month, day, weekday
inline constexpr int MCM_GETTODAY = 0xF311;    // lParam int[4]
inline constexpr int MCM_GETMINWIDTH = 0xF312;
inline constexpr int MCM_GETMINHEIGHT = 0xF313;
inline constexpr int MCM_SETCURDATE = 0xF314;  // lParam int[3]: year, month, day
inline constexpr int MCM_SETCOLOR = 0xF315;    // lParam MonthCalColors, negative entries kept
inline constexpr int MCM_GETCOLOR = 0xF316;
inline constexpr int MCM_SETDAYCOLOR = 0xF317;  // wParam day 1..31, lParam pixel
inline constexpr int MCM_CLEARDAYCOLOR = 0xF318;
inline constexpr int MCM_GETMONTHDAYS = 0xF319;  // wParam year, lParam month
inline constexpr int MCM_SETYEARRANGE = 0xF31A;  // wParam minimum, lParam maximum
inline constexpr int MCM_GETYEARRANGE = 0xF31B;  // wParam int*, lParam int*
inline constexpr int MCM_GETKEYMODE = 0xF31C;
inline constexpr int MCM_SETKEYMODE = 0xF31D;

inline constexpr int MCN_DATECHANGE = 1;
inline constexpr int MCN_DAYCLICK = 2;
inline constexpr int MCN_SAMEDAYCLICK = 3;
inline constexpr int MCN_DBLCLK = 4;  // sent whatever the style
inline constexpr int MCN_KEYDAYCHANGE = 5;
inline constexpr int MCN_MONTHCHANGE = 6;

enum : int { MC_MARK_NONE = 0, MC_MARK_ALARM = 1, MC_MARK_PLAN = 2, MC_MARK_RECORD = 3 };

inline constexpr int MC_COLOR_COUNT = 11;
// Entry 1 marked days' text, 3 arrows, 4 week-day row background, 5 names
// and day numbers, 6 day area background, 7 plain cells' background, 8 the
// text colour before the days, 9 the month name.
struct MonthCalColors {
    Pixel entries[MC_COLOR_COUNT];
};

BOOL IsLeapYear(int year);
// -1 for a month outside 1..12.
int DaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday at local midnight; -1 outside 1970..2037, for a
// month outside 1..12 or a day outside 1..31.
int WeekdayOfDate(int year, int month, int day);

LRESULT MonthCalendarProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// Called by InitExtendedControls and TerminateExtendedControls.
int RegisterMonthCalendarClass();
int UnregisterMonthCalendarClass();
// Where a new calendar reads today (GetTimeNow unless replaced; NULL
// restores it).
void SetMonthCalendarClock(time_t (*now)(time_t*));
