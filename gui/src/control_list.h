// Controls family, lists and pickers: the list box, the combo box, the combine
// control and the month calendar.
#pragma once

#include <cstddef>
#include <ctime>

#include "common.h"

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
// A drop-down (a date field's): a frame and the ground of a dropped list
// of its own instead of the skin's background picture, so that it stands
// apart from the form it lies over.
inline constexpr uint32_t MCS_DROPDOWN = 0x80;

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

// ---- List box ----------------------------------------------------------------
// The "listbox" class: text items with an optional check mark, icon or
// bitmap, single or multiple selection, sorted insertion and a grid layout
// of numbered cells, six to a row. Results: LB_ERR_ARG for no such item or a
// bad argument, LB_ERR_SPACE for lack of memory.

inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_SORT = 0x0002;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr uint32_t LBS_LANGFONT = 0x0100;
inline constexpr uint32_t LBS_GRID = 0x0800;
inline constexpr uint32_t LBS_CHECKBOX = 0x1000;
inline constexpr uint32_t LBS_USEICON = 0x2000;
inline constexpr uint32_t LBS_AUTOCHECK = 0x4000;
inline constexpr uint32_t LBS_SBALWAYS = 0x8000;

inline constexpr int LB_ERR_ARG = -3;
inline constexpr int LB_ERR_SPACE = -2;

inline constexpr int LB_ADDSTRING = 0xF180;
inline constexpr int LB_INSERTSTRING = 0xF181;
inline constexpr int LB_DELETESTRING = 0xF182;
inline constexpr int LB_RESETCONTENT = 0xF184;
inline constexpr int LB_SETSEL = 0xF185;
inline constexpr int LB_SETCURSEL = 0xF186;
inline constexpr int LB_GETSEL = 0xF187;
inline constexpr int LB_GETCURSEL = 0xF188;
inline constexpr int LB_GETTEXT = 0xF189;
inline constexpr int LB_GETTEXTLEN = 0xF18A;
inline constexpr int LB_GETCOUNT = 0xF18B;
inline constexpr int LB_GETTOPINDEX = 0xF18E;
inline constexpr int LB_FINDSTRING = 0xF18F;
inline constexpr int LB_GETSELCOUNT = 0xF190;
inline constexpr int LB_GETSELITEMS = 0xF191;
inline constexpr int LB_SETTOPINDEX = 0xF197;
inline constexpr int LB_GETITEMRECT = 0xF198;
inline constexpr int LB_GETITEMDATA = 0xF199;
inline constexpr int LB_SETITEMDATA = 0xF19A;
inline constexpr int LB_SETCARETINDEX = 0xF19E;
inline constexpr int LB_GETCARETINDEX = 0xF19F;
inline constexpr int LB_SETITEMHEIGHT = 0xF1A0;
inline constexpr int LB_GETITEMHEIGHT = 0xF1A1;
inline constexpr int LB_FINDSTRINGEXACT = 0xF1A2;
inline constexpr int LB_SETTEXT = 0xF1AA;
inline constexpr int LB_GETCHECKMARK = 0xF1AB;
inline constexpr int LB_SETCHECKMARK = 0xF1AC;
inline constexpr int LB_GETITEMADDDATA = 0xF1AD;
inline constexpr int LB_SETITEMADDDATA = 0xF1AE;
inline constexpr int LB_SETSTRCMPFUNC = 0xF1AF;
inline constexpr int LB_ADDALLITEM = 0xF1B1;
inline constexpr int LB_ADDALTSTRING = 0xF1B2;
inline constexpr int LB_GETSELTAG = 0xF1B3;
inline constexpr int LB_SELECTTAG = 0xF1B4;

inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SELCANCEL = 3;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;
inline constexpr int LBN_CLICKCHECKMARK = 6;
inline constexpr int LBN_CLICKED = 7;
inline constexpr int LBN_ENTER = 8;
inline constexpr int LBN_ERRSPACE = 255;

// ListboxItemInfo flags.
inline constexpr int LBIF_CHECKED = 0x01;
inline constexpr int LBIF_PARTCHECKED = 0x02;
inline constexpr int LBIF_BITMAP = 0x10;

// The caller's item with LBS_CHECKBOX or LBS_USEICON: lParam of the adding
// messages, LB_GETITEMDATA and LB_SETITEMDATA. image is an Icon, or a Bitmap
// with LBIF_BITMAP; it is not owned by the list.
struct ListboxItemInfo {
    const char* text;
    int flags;
    void* image;
};

// The text comparison of sorted lists: strncmp's shape.
typedef int (*LbStrCmpFunc)(const char* a, const char* b, size_t n);

// Registers "listbox"; 0 when the stock bitmap "checkmark" is missing.
int RegisterListboxControl();

// ---- Combo box ---------------------------------------------------------------
// The "combobox" class: an "sledit" field (id 100) with, by kind, a list
// box (id 101) always shown, dropped down or hidden behind spin arrows, a
// spin pair stepping a number, or a drop-down "MonthCalendar" (id 102).
// Results: LB_ERR_ARG (-3) for a bad index or argument, as the list box.

// Kinds (style & CBS_TYPEMASK).
inline constexpr uint32_t CBS_SIMPLE = 0;
inline constexpr uint32_t CBS_SPINNUMBER = 1;
inline constexpr uint32_t CBS_SPINLIST = 2;
inline constexpr uint32_t CBS_DROPDOWNLIST = 3;
inline constexpr uint32_t CBS_DATE = 4;
inline constexpr uint32_t CBS_TYPEMASK = 0x7;
// Style bits.
inline constexpr uint32_t CBS_NOTIFY = 0x0008;
inline constexpr uint32_t CBS_SPINVERT = 0x0010;
inline constexpr uint32_t CBS_SPINHORZ = 0x0020;
inline constexpr uint32_t CBS_GRIDLIST = 0x0040;
inline constexpr uint32_t CBS_SORT = 0x0100;
inline constexpr uint32_t CBS_AUTOWRAP = 0x0200;
inline constexpr uint32_t CBS_LANGFONT = 0x0800;
inline constexpr uint32_t CBS_EDITREADONLY = 0x1000;   // field style 0x0800
inline constexpr uint32_t CBS_EDITUPPERCASE = 0x2000;  // field style 0x0008
inline constexpr uint32_t CBS_EDITLOWERCASE = 0x4000;  // field style 0x0010
inline constexpr uint32_t CBS_CALENDARNONE = 0x8000;   // calendar style MCS_NONE

inline constexpr int CB_GETEDITSEL = 0xF140;
inline constexpr int CB_LIMITTEXT = 0xF141;
inline constexpr int CB_SETEDITSEL = 0xF142;
inline constexpr int CB_ADDSTRING = 0xF143;
inline constexpr int CB_DELETESTRING = 0xF144;
inline constexpr int CB_DIR = 0xF145;
inline constexpr int CB_GETCOUNT = 0xF146;
inline constexpr int CB_GETCURSEL = 0xF147;
inline constexpr int CB_GETLBTEXT = 0xF148;
inline constexpr int CB_GETLBTEXTLEN = 0xF149;
inline constexpr int CB_INSERTSTRING = 0xF14A;
inline constexpr int CB_RESETCONTENT = 0xF14B;
inline constexpr int CB_FINDSTRING = 0xF14C;
inline constexpr int CB_SELECTSTRING = 0xF14D;
inline constexpr int CB_SETCURSEL = 0xF14E;
inline constexpr int CB_GETITEMDATA = 0xF150;
inline constexpr int CB_SETITEMDATA = 0xF151;
inline constexpr int CB_GETDROPPEDCONTROLRECT = 0xF152;
inline constexpr int CB_SETITEMHEIGHT = 0xF153;
inline constexpr int CB_GETITEMHEIGHT = 0xF154;
inline constexpr int CB_GETDROPPEDSTATE = 0xF157;
inline constexpr int CB_FINDSTRINGEXACT = 0xF158;
inline constexpr int CB_SETSPINFORMAT = 0xF162;
inline constexpr int CB_SETSPINRANGE = 0xF163;
inline constexpr int CB_GETSPINRANGE = 0xF164;
inline constexpr int CB_SETSPINVALUE = 0xF165;
inline constexpr int CB_GETSPINVALUE = 0xF166;
inline constexpr int CB_SETSPINPACE = 0xF167;
inline constexpr int CB_GETSPINPACE = 0xF168;
inline constexpr int CB_ADDALLITEM = 0xF169;  // the list kinds
inline constexpr int CB_SPIN = 0xF169;        // the spin kinds: wParam 0 up, else down
inline constexpr int CB_ADDALTSTRING = 0xF16A;
inline constexpr int CB_FASTSPIN = 0xF170;
inline constexpr int CB_SETSTRCMPFUNC = 0xF171;
// CB_GETCHILDREN (0xF172) is the window manager's (window.h).
inline constexpr int CB_GETYEAR = 0xF173;
inline constexpr int CB_GETMONTH = 0xF174;
inline constexpr int CB_GETDAY = 0xF175;
inline constexpr int CB_SETYEAR = 0xF176;  // -1: no date
inline constexpr int CB_SETMONTH = 0xF177;
inline constexpr int CB_SETDAY = 0xF178;
inline constexpr int CB_SETDAYMARK = 0xF179;
inline constexpr int CB_CLEARTEXT = 0xF17A;
inline constexpr int CB_SETYEARRANGE = 0xF180;
inline constexpr int CB_GETCURINDEX = 0xF181;  // the selected item's tag (its index when 0)
inline constexpr int CB_SETCURINDEX = 0xF182;  // selects by tag

inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
inline constexpr int CBN_SELENDOK = 9;
inline constexpr int CBN_SELENDCANCEL = 10;
inline constexpr int CBN_CLICKED = 11;

LRESULT ComboBoxControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The date text of the date kind in the current date format (GetDateFormat):
// at most 11 characters and the terminator in text[12].
void FormatComboDate(char* text, int year, int month, int day, BOOL withYear);

// ---- Combine control ---------------------------------------------------------
// The "combine" class: a framed box, its caption centred at the top, around
// one spin-list combo box (id 200).

inline constexpr uint32_t CMBS_NOTIFY = 0x0008;

inline constexpr int CMBM_GETCOMBOBOX = 0xF250;  // lParam HWND*
inline constexpr int CMBM_ADDSTRING = 0xF251;
inline constexpr int CMBM_SETCURSEL = 0xF252;
inline constexpr int CMBM_SETCAPTION = 0xF253;
inline constexpr int CMBM_GETCURSEL = 0xF254;
inline constexpr int CMBM_GETCAPTION = 0xF255;  // wParam buffer size, terminator included
inline constexpr int CMBM_GETCURINDEX = 0xF256;

inline constexpr int CMBN_CHANGED = 2;  // the value was stepped
inline constexpr int CMBN_SETFOCUS = 3;
inline constexpr int CMBN_KILLFOCUS = 4;

LRESULT CombineControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
