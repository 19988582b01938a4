// The month calendar: dates, the record and the messages. Drawing lives in
// month_calendar_draw.cpp.
//
// GUI thread only, like every control; the dialog code is shared by all
// calendars (Enter toggles it for whichever has the focus).
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "config.h"
#include "control.h"
#include "controls/month_calendar_internal.h"
#include "gdi.h"
#include "graphics.h"
#include "window.h"

namespace {

enum : int { DLGC_CALENDAR = 0x13, DLGC_TAKES_ALL = 0x4 };
enum : int { SC_ENTER = 28, SC_TAB = 15, SC_UP = 103, SC_LEFT = 105, SC_RIGHT = 106, SC_DOWN = 108 };
enum : int { MIN_WIDTH = 200, MIN_HEIGHT = 120, FIRST_YEAR = 1970, LAST_YEAR = 2037 };

// One value for all calendars. Enter flips the 0x4 bit, so it alternates between 0x13 and 0x17.
int g_mcDlgCode = DLGC_CALENDAR;
// The source of "today", read once per calendar in InitData; SetMonthCalendarClock replaces it.
time_t (*g_mcClock)(time_t*) = GetTimeNow;

MonthCalData* DataOf(HWND hwnd) { return reinterpret_cast<MonthCalData*>(hwnd->AddData2); }

void Notify(HWND hwnd, int code) {
    // A double click is reported even without MCS_NOTIFY; the other notices need that style.
    if (code == MCN_DBLCLK || (hwnd->Style & MCS_NOTIFY)) NotifyParentEx(hwnd, hwnd->ID, code, 0);
}

void Invalidate(HWND hwnd, BOOL erase) { InvalidateRect(hwnd, nullptr, erase); }

// After every change of month or year: the day lowered to fit, the grid
// position of the first and of the current day. The previous day is kept
// inside the month too, so a plain redraw never reads a mark outside it.
void MonthFacts(MonthCalData* d) {
    // The order counts: the month length depends on year and month, and both days are clamped to
    // that length. Going from 31 January to February 2023 gives a length of 28 and lowers the day
    // to 28.
    d->curYear = std::clamp(d->curYear, d->minYear, d->maxYear);
    d->curMonth = std::clamp(d->curMonth, 1, 12);
    d->monthLen = DaysInMonth(d->curYear, d->curMonth);
    d->curDay = std::clamp(d->curDay, 1, d->monthLen);
    d->prevDay = std::clamp(d->prevDay, 1, d->monthLen);
    // WeekdayOfDate answers -1 for a date it cannot work out; the grid then starts at column 0
    // instead of a negative one.
    d->firstWeekday = std::max(WeekdayOfDate(d->curYear, d->curMonth, 1), 0);
    McDayCell(d, d->curDay, &d->row, &d->col);
}

// The cur fields are the date being shown and stepped, the sel fields the date picked. Paths that
// pick a date call this after MonthFacts; TitleMessage leaves it out on purpose of keeping the
// selection.
void SelectCurrent(MonthCalData* d) {
    d->selMonth = d->curMonth;
    d->selYear = d->curYear;
    d->selDay = d->curDay;
}

// A stock picture, or NULL when it is missing or configured empty.
const Bitmap* Picture(const char* name) {
    const Bitmap* bmp = GetStockBitmap(name, -1, -1);
    return bmp && bmp->w > 0 && bmp->h > 0 ? bmp : nullptr;
}

// Fills a zeroed record, starting at today's date. FALSE means that one of the four pictures is
// missing, and Create then frees the record.
BOOL InitData(HWND hwnd, MonthCalData* d) {
    time_t now = 0;
    g_mcClock(&now);
    const struct tm* local = ConvertToLocalTime(&now);
    // The year range has to be set before MonthFacts, which clamps the year to it.
    d->maxYear = LAST_YEAR;
    d->minYear = FIRST_YEAR;
    // struct tm counts years from 1900 and months from 0. Without a local time the calendar starts
    // at 1 January 1970.
    d->curYear = local ? local->tm_year + 1900 : FIRST_YEAR;
    d->curMonth = local ? local->tm_mon + 1 : 1;
    d->curDay = local ? local->tm_mday : 1;
    d->prevDay = d->curDay;
    MonthFacts(d);
    SelectCurrent(d);
    // Taken after MonthFacts, so the stored "today" is already within the range. MCM_SETTODAY
    // returns to this date; the clock is not read again.
    d->baseYear = d->curYear;
    d->baseMonth = d->curMonth;
    d->baseDay = d->curDay;
    d->baseWeekCol = d->col;
    d->noneWidth = 2;
    d->keyMode = 0;
    d->focus = Picture("calendar_focus");
    d->plan = Picture("calendar_plan");
    d->alarm = Picture("calendar_alarm");
    d->record = Picture("calendar_record");
    if (!d->focus || !d->plan || !d->alarm || !d->record) return FALSE;
    McDefaultColors(hwnd, d->colors);
    return TRUE;
}

void FreeData(HWND hwnd) {
    // Takes the record back from the window and deletes it on return; the colours are a separate
    // allocation and go first. A window without a record is fine.
    std::unique_ptr<MonthCalData> d(DataOf(hwnd));
    hwnd->AddData2 = 0;
    if (d) std::unique_ptr<MonthCalColors>(d->colors).reset();
}

LRESULT Create(HWND hwnd) {
    const Rect rc = hwnd->Rect;
    if (rc.right - rc.left < MIN_WIDTH) MoveWindow(hwnd, rc.left, rc.top, MIN_WIDTH, rc.bottom - rc.top, FALSE);
    // Read again after the first move, so that raising the height keeps the widened width.
    const Rect now = hwnd->Rect;
    if (now.bottom - now.top < MIN_HEIGHT) MoveWindow(hwnd, now.left, now.top, now.right - now.left, MIN_HEIGHT, FALSE);
    // Cleared: the previous day and the day colours are read before anything
    // sets them otherwise.
    std::unique_ptr<MonthCalData> d(new (std::nothrow) MonthCalData{});
    if (!d) return -1;
    std::unique_ptr<MonthCalColors> colors(new (std::nothrow) MonthCalColors{});
    if (!colors) return -1;
    d->colors = colors.release();
    // From here the window owns the record, and a later failure must go through FreeData. Before
    // this line the smart pointers clean up.
    hwnd->AddData2 = reinterpret_cast<DWORD_PTR>(d.release());
    if (!InitData(hwnd, DataOf(hwnd))) {
        FreeData(hwnd);
        return -1;
    }
    return 0;
}

// One month or year forward or back; false, and nothing changed, when the
// year would leave the range.
bool StepTo(MonthCalData* d, bool year, int dir) {
    // Works on copies, so a refused step leaves the record untouched. One month on from December
    // 2037 gives month 13, which wraps to January 2038; with the default range that is refused.
    int month = d->curMonth, y = d->curYear;
    if (year) {
        y += dir;
    } else {
        month += dir;
        if (month > 12) month = 1, ++y;
        if (month < 1) month = 12, --y;
    }
    if (y < d->minYear || y > d->maxYear) return false;
    d->curMonth = month;
    d->curYear = y;
    MonthFacts(d);
    return true;
}

}  // namespace

// McStep.
bool McStep(HWND hwnd, MonthCalData* d, bool year, int dir) {
    if (!StepTo(d, year, dir)) return false;
    // The parent is told after the shown date has moved but before the selection follows it.
    Notify(hwnd, MCN_DATECHANGE);
    d->prevDay = d->curDay;
    SelectCurrent(d);
    Invalidate(hwnd, TRUE);
    return true;
}

void McSetDay(HWND hwnd, MonthCalData* d, int day) {
    // A day outside the shown month is pulled to its nearest end: 0 becomes 1, and 31 becomes 30
    // in a month of 30 days.
    day = std::clamp(day, 1, d->monthLen);
    HDC hdc = GetClientDC(hwnd);
    McMoveFocusDay(hwnd, hdc, d, day);
    // A missing device context is still passed to McMoveFocusDay; only the release is skipped.
    if (hdc) ReleaseDC(hdc);
    d->prevDay = d->curDay;
    SelectCurrent(d);
}

namespace {

// The key mode decides what an arrow key moves: 2 the year, 1 the month, any other value the day,
// by a week for up and down and by one day for left and right. Other keys are ignored and send no
// notice.
void KeyDown(HWND hwnd, MonthCalData* d, int scancode) {
    const bool back = scancode == SC_UP || scancode == SC_LEFT;
    const bool forward = scancode == SC_DOWN || scancode == SC_RIGHT;
    if (!back && !forward) return;
    const int dir = back ? -1 : 1;
    d->prevDay = d->curDay;
    if (d->keyMode == 2 || d->keyMode == 1) {
        McStep(hwnd, d, d->keyMode == 2, dir);
    } else {
        const int step = (scancode == SC_UP || scancode == SC_DOWN) ? 7 : 1;
        const int day = d->curDay + dir * step;
        const int kept = d->curDay;
        if (day > d->monthLen) {
            // Set before the step, because McStep copies the day into the selection. From 28 in a
            // month of 31 days, down gives 35 and so day 4 of the next month; the result is at
            // most 7 and fits every month.
            d->curDay = day - d->monthLen;
            // A refused step leaves the day where it was.
            if (!McStep(hwnd, d, false, 1)) d->curDay = kept;
        } else if (day < 1) {
            if (McStep(hwnd, d, false, -1)) {
                // Set after the step, because the length of the earlier month is known only then.
                // From day 3, up gives -4; in a month of 30 days that is day 26.
                d->curDay = d->monthLen + day;
                // McStep worked out the grid cell for the old day number, so row and column are
                // computed again.
                MonthFacts(d);
                d->prevDay = d->curDay;
                SelectCurrent(d);
            }
        } else {
            McSetDay(hwnd, d, day);
        }
    }
    Notify(hwnd, MCN_KEYDAYCHANGE);
}

// A click on the month before or after the grid's days: the neighbouring
// month, unless the range ends there.
void ClickMonth(HWND hwnd, MonthCalData* d, int dir) {
    // At the end of the year range the click does nothing and sends no notice.
    if (!StepTo(d, false, dir)) return;
    SelectCurrent(d);
    Notify(hwnd, MCN_DATECHANGE);
    Notify(hwnd, MCN_MONTHCHANGE);
    Invalidate(hwnd, TRUE);
}

bool HitArrow(const Rect& box, int x, int y) {
    // The target is larger than the drawn arrow, by 6 pixels at each side and 2 above and below: a
    // box from 20 to 30 takes x from 14 to 35.
    return x >= box.left - 6 && x < box.right + 6 && y >= box.top - 2 && y < box.bottom + 2;
}

// The point must lie in the grid and both cell sizes must be above zero, which ButtonDown checks;
// otherwise the divisions fail.
void ClickGrid(HWND hwnd, MonthCalData* d, const McLayoutRects& l, int x, int y) {
    const int row = (y - l.grid.top) / l.cellH;
    const int col = (x - l.grid.left) / l.cellW;
    // Cells are numbered from 1, row by row. If the month starts in column 3 and has 30 days, row
    // 1, column 2 is cell 10 and thus day 7; cells 1 to 3 belong to the month before and cells
    // from 34 on to the next.
    const int n = row * 7 + col + 1;
    const int first = d->firstWeekday;
    if (n < first + 1) {
        ClickMonth(hwnd, d, -1);
    } else if (n > d->monthLen + first) {
        d->keyMode = 0;
        // With MCS_NONE the first noneWidth cells after the last day do not lead to the next
        // month. With the width of 2 and the month above, these are cells 34 and 35: they leave
        // the date alone, set key mode 1 and send MCN_DATECHANGE.
        if (!(hwnd->Style & MCS_NONE) || n > d->monthLen + first + d->noneWidth) {
            ClickMonth(hwnd, d, 1);
        } else {
            d->keyMode = 1;
            Notify(hwnd, MCN_DATECHANGE);
        }
    } else if (n - first == d->curDay) {
        // The day is already current, so nothing moves and no MCN_DATECHANGE is sent.
        Notify(hwnd, MCN_SAMEDAYCLICK);
    } else {
        HDC hdc = GetClientDC(hwnd);
        // Called directly rather than through McSetDay, which would overwrite the previous day
        // that ButtonDown has just recorded.
        McMoveFocusDay(hwnd, hdc, d, n - first);
        if (hdc) ReleaseDC(hdc);
        SelectCurrent(d);
        Notify(hwnd, MCN_DATECHANGE);
        Notify(hwnd, MCN_DAYCLICK);
    }
}

void ButtonDown(HWND hwnd, MonthCalData* d, int x, int y) {
    d->prevDay = d->curDay;
    d->keyMode = 0;
    McLayoutRects l;
    McLayout(hwnd, d, &l);
    // The arrows belong to the title, so without one their places are not tested. Each hit
    // returns, so one press never both steps and picks a day.
    if (!(hwnd->Style & MCS_NOTITLE)) {
        if (HitArrow(l.monthFwd, x, y)) { McStep(hwnd, d, false, 1); return; }
        if (HitArrow(l.monthBack, x, y)) { McStep(hwnd, d, false, -1); return; }
        // A range of a single year leaves the year arrows nothing to do.
        if (d->maxYear != d->minYear) {
            if (HitArrow(l.yearFwd, x, y)) { McStep(hwnd, d, true, 1); return; }
            if (HitArrow(l.yearBack, x, y)) { McStep(hwnd, d, true, -1); return; }
        }
    }
    if (l.cellW > 0 && l.cellH > 0 && McInRect(l.grid, x, y)) ClickGrid(hwnd, d, l, x, y);
}

void SetCurDate(HWND hwnd, MonthCalData* d, const int* date) {
    if (!date) return;
    d->curYear = std::clamp(date[0], d->minYear, d->maxYear);
    d->curMonth = std::clamp(date[1], 1, 12);
    const int days = DaysInMonth(d->curYear, d->curMonth);
    // The date array holds year, month, day. The day is limited by the length of the clamped
    // month: {2023, 2, 31} becomes 28 February 2023. The parent gets no notice from this path.
    d->curDay = date[2] < 1 ? 1 : std::min(date[2], days);
    MonthFacts(d);
    d->prevDay = d->curDay;
    SelectCurrent(d);
    Invalidate(hwnd, FALSE);
}

void SetColors(HWND hwnd, MonthCalData* d, const MonthCalColors* c) {
    if (!c) return;
    // An entry with its top bit set, such as -1, means keep the present colour, so a caller can
    // change single colours.
    for (int i = 0; i < MC_COLOR_COUNT; ++i)
        if (static_cast<int32_t>(c->entries[i]) >= 0) d->colors->entries[i] = c->entries[i];
    Invalidate(hwnd, FALSE);
}

// A reversed pair is ignored. Otherwise each bound is taken on its own if it lies in 1970 to 2037:
// 1900 and 2030 change only the maximum. The shown date is not touched here.
void SetYearRange(MonthCalData* d, WPARAM lo, LPARAM hi) {
    if (static_cast<uint32_t>(lo) > static_cast<uint32_t>(hi)) return;
    const int min = static_cast<int>(lo), max = static_cast<int>(hi);
    if (min >= FIRST_YEAR && min <= LAST_YEAR) d->minYear = min;
    if (max >= FIRST_YEAR && max <= LAST_YEAR) d->maxYear = max;
}

// The caller's buffer must hold four ints: year, month, day and weekday column. A null pointer is
// ignored.
void WriteDate(LPARAM out, int year, int month, int day, int weekday) {
    if (!out) return;
    int* p = reinterpret_cast<int*>(out);
    p[0] = year, p[1] = month, p[2] = day, p[3] = weekday;
}

// The messages that only read or set values; -2 for the rest.
LRESULT ValueMessage(HWND hwnd, MonthCalData* d, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MCM_GETCURDAY: return d->curDay;
    case MCM_GETCURMONTH: return d->curMonth;
    case MCM_GETCURYEAR: return d->curYear;
    case MCM_GETCURWEEKDAY: return d->col;
    case MCM_GETCURMONLEN: return d->monthLen;
    case MCM_GETFIRSTWEEKDAY: return d->firstWeekday;
    case MCM_GETMINWIDTH: return MIN_WIDTH;
    case MCM_GETMINHEIGHT: return MIN_HEIGHT;
    case MCM_GETKEYMODE: return d->keyMode;
    case MCM_SETKEYMODE: d->keyMode = static_cast<int>(wParam); return 0;
    // Answers -1 for a bad month, which is why "not handled" needs another value, -2.
    case MCM_GETMONTHDAYS: return DaysInMonth(static_cast<int>(wParam), static_cast<int>(lParam));
    case MCM_GETCURDATE: WriteDate(lParam, d->curYear, d->curMonth, d->curDay, d->col); return 0;
    case MCM_GETTODAY: WriteDate(lParam, d->baseYear, d->baseMonth, d->baseDay, d->baseWeekCol); return 0;
    case MCM_GETCOLOR:
        if (lParam) *reinterpret_cast<MonthCalColors*>(lParam) = *d->colors;
        return 0;
    case MCM_SETDAYMARK: {
        // The month is in the high word and the day in the low one: 0x0003000F is 15 March and
        // sets marks[2][14]. A bad month is ignored, while a bad day is clamped to 1 to 31.
        // Nothing is redrawn.
        const int month = static_cast<int>((wParam >> 16) & 0xFFFF);
        const int day = std::clamp(static_cast<int>(wParam & 0xFFFF), 1, 31);
        if (month >= 1 && month <= 12) d->marks[month - 1][day - 1] = static_cast<uint8_t>(lParam);
        return 0;
    }
    default: break;
    }
    (void)hwnd;
    return -2;
}

// The messages that move the date or change the picture; -2 for the rest.
LRESULT DateMessage(HWND hwnd, MonthCalData* d, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MCM_SETCURDAY: McSetDay(hwnd, d, static_cast<int>(wParam)); return 0;
    case MCM_SETCURDATE: SetCurDate(hwnd, d, reinterpret_cast<const int*>(lParam)); return 0;
    case MCM_SETCOLOR: SetColors(hwnd, d, reinterpret_cast<const MonthCalColors*>(lParam)); return 0;
    case MCM_SETTODAY:
        d->curYear = d->baseYear, d->curMonth = d->baseMonth, d->curDay = d->baseDay;
        // Clamps the stored date again, since the year range may have been narrowed since
        // creation.
        MonthFacts(d);
        SelectCurrent(d);
        Invalidate(hwnd, FALSE);
        return 0;
    case MCM_SETDAYCOLOR: {
        const int day = static_cast<int>(wParam);
        // Days serve directly as bit numbers and array indexes, so bit 0 stays unused and 31 is
        // the highest; a larger shift would leave the 32-bit mask.
        if (day < 1 || day >= 32) return 0;
        d->dayColorMask |= 1u << day;
        d->dayColors[day] = static_cast<Pixel>(lParam);
        McDrawDayColor(hwnd, d, day);
        return 0;
    }
    case MCM_CLEARDAYCOLOR:
        // Only the mask is reset; the stored colours stay in the array.
        d->dayColorMask = 0;
        Invalidate(hwnd, TRUE);
        return 0;
    default: return -2;
    }
}

// Month and year of the title: the selected date stays.
LRESULT TitleMessage(HWND hwnd, MonthCalData* d, int message, WPARAM wParam, LPARAM lParam) {
    if (hwnd->Style & MCS_NOTITLE) return DefaultControlProc(hwnd, message, wParam, lParam);
    if (message == MCM_SETCURMONTH)
        d->curMonth = std::clamp(static_cast<int>(wParam), 1, 12);
    else
        d->curYear = std::clamp(static_cast<int>(wParam), d->minYear, d->maxYear);
    // Lowers the day if the new month is shorter and recomputes the grid; SelectCurrent is not
    // called, so the selected date stays.
    MonthFacts(d);
    Invalidate(hwnd, FALSE);
    return 0;
}

}  // namespace

LRESULT MonthCalendarProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_CREATE) {
        if (Create(hwnd) != 0) return -1;
        return DefaultControlProc(hwnd, message, wParam, lParam);
    }
    MonthCalData* d = DataOf(hwnd);
    if (!d) return DefaultControlProc(hwnd, message, wParam, lParam);
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    switch (message) {
    // The record is gone after this; the default procedure that follows does not get it.
    case MSG_DESTROY: FreeData(hwnd); break;
    case MSG_PAINT: {
        HDC hdc = BeginPaint(hwnd);
        McPaint(hwnd, hdc, d);
        EndPaint(hwnd, hdc);
        return 0;
    }
    case MSG_GETDLGCODE: return g_mcDlgCode;
    case MSG_SIZECHANGING: {
        // The creation's own sizing comes after MSG_CREATE: the minimum must
        // hold there too.
        const LRESULT r = DefaultControlProc(hwnd, message, wParam, lParam);
        // Runs after the default handling, so the minimum is applied to its result: a width of 150
        // is raised to 200 by moving the right edge, with left and top fixed.
        if (Rect* rc = reinterpret_cast<Rect*>(lParam)) {
            rc->right = std::max(rc->right, rc->left + MIN_WIDTH);
            rc->bottom = std::max(rc->bottom, rc->top + MIN_HEIGHT);
        }
        return r;
    }
    case MSG_LBUTTONDOWN: ButtonDown(hwnd, d, x, y); break;
    case MSG_LBUTTONDBLCLK: {
        McLayoutRects l;
        McLayout(hwnd, d, &l);
        if (McInRect(l.grid, x, y)) Notify(hwnd, MCN_DBLCLK);
        break;
    }
    case MSG_WANTDBLCLK: {
        // A day is picked twice; the arrows step once for every press.
        McLayoutRects l;
        McLayout(hwnd, d, &l);
        return wParam == MSG_LBUTTONDBLCLK && McInRect(l.grid, x, y) ? 1 : 0;
    }
    case MSG_KEYDOWN:
        // Flips the dialog code shared by all calendars. Tab is passed over and goes to the
        // default procedure alone.
        if (wParam == SC_ENTER)
            g_mcDlgCode ^= DLGC_TAKES_ALL;
        else if (wParam != SC_TAB)
            KeyDown(hwnd, d, static_cast<int>(wParam));
        break;
    case MCM_SETCURMONTH:
    case MCM_SETCURYEAR: return TitleMessage(hwnd, d, message, wParam, lParam);
    case MCM_SETYEARRANGE: SetYearRange(d, wParam, lParam); break;
    case MCM_GETYEARRANGE:
        // Either pointer may be null if the caller wants only one bound.
        if (wParam) *reinterpret_cast<int*>(wParam) = d->minYear;
        if (lParam) *reinterpret_cast<int*>(lParam) = d->maxYear;
        break;
    default: {
        LRESULT r = ValueMessage(hwnd, d, message, wParam, lParam);
        // Each helper answers -2 for a message it does not know, so the second is asked only after
        // the first has declined; if both decline, the default procedure gets it.
        if (r == -2) r = DateMessage(hwnd, d, message, wParam, lParam);
        if (r != -2) return r;
        break;
    }
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

// Century years count only when divisible by 400: 2000 is a leap year, 2100 is not.
BOOL IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The year is not checked; only a bad month gives -1.
    if (month < 1 || month > 12) return -1;
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return kDays[month - 1];
}

int WeekdayOfDate(int year, int month, int day) {
    // The day is checked against 31 only, not against the length of the month.
    if (year < FIRST_YEAR || year > LAST_YEAR || month < 1 || month > 12 || day < 1 || day > 31) return -1;
    struct tm t {};
    // 15 March 2024 goes in as 124, 2, 15. The negative tm_isdst says that it is not known whether
    // daylight saving time applies.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_isdst = -1;
    if (MakeTimeFromTm(&t) == static_cast<time_t>(-1)) return -1;
    return t.tm_wday;
}

// Null restores the normal clock. Calendars that already exist keep the date they read at
// creation.
void SetMonthCalendarClock(time_t (*now)(time_t*)) { g_mcClock = now ? now : GetTimeNow; }

int McDialogCode() { return g_mcDlgCode; }
// Undoes any Enter toggles, for all calendars at once.
void McResetDialogCode() { g_mcDlgCode = DLGC_CALENDAR; }

int RegisterMonthCalendarClass() {
    ControlClassDesc desc{};
    desc.name = "monthcalendar";
    desc.cursor = GetSystemCursor(0);
    desc.bkColor = WinElementColors[24];  // wec_3dbox_light
    desc.proc = MonthCalendarProc;
    return RegisterWindowClass(&desc) ? 1 : 0;
}

int UnregisterMonthCalendarClass() { return UnregisterWindowClass("MonthCalendar") ? 1 : 0; }
