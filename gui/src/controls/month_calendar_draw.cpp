// The month calendar's drawing: layout, title, week-day row, days, the none
// label, and the cells redrawn when the focus moves. Texts come from the
// layout database of the current language.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "controls/month_calendar_internal.h"
#include "engine_port.h"
#include "graphics.h"
#include "output_state.h"
#include "text.h"
#include "window/window_internal.h"

namespace {

// Lays out and paints the month calendar on a device context. McLayout turns the client size,
// style and font into rectangles and cell sizes, and painting, focus moves and single-day redraws
// compute it afresh, so they work from the same grid. McPaint draws the ground first, then title,
// names, days and none label over it, and writes the cell size and the focused day's row and
// column back to the MonthCalData record. McMoveFocusDay depends on that stored place to find the
// cell it has to restore. McFittingSize is the arithmetic of McLayout turned round.
constexpr uint32_t DT_CALENDAR_CENTRED = 0x125;  // centred both ways, one line, not clipped
// A drop-down's frame: one line in the colour menus frame their items with,
// and one pixel of its ground inside it before the title and the days.
constexpr int kDropFrame = 2;
constexpr int kWecMenuItemFrame = 21;

bool IsDropDown(HWND hwnd) { return (hwnd->Style & MCS_DROPDOWN) != 0; }

// The ground and frame of a drop-down, over its whole client area.
void DrawDropGround(HWND hwnd, HDC hdc) {
    const int w = hwnd->Client.right - hwnd->Client.left, h = hwnd->Client.bottom - hwnd->Client.top;
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, GetWindowBkColor(hwnd));
    FillBox(hdc, 0, 0, w, h);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, GetWindowElementColorEx(hwnd, kWecMenuItemFrame));
    // FillBox takes a width and a height but Rectangle takes two corners, so the far corner is w -
    // 1, h - 1, the last pixel of the client area.
    Rectangle(hdc, 0, 0, w - 1, h - 1);
}
// Keys for the layout database, not shown text, so their spelling must match the entries there.
// Indexed by month - 1.
constexpr const char* kMonthKeys[12] = {"Jan", "Feb", "Mar", "Apr", "May", "June",
                                        "July", "Aug", "Sep", "Oct", "Nov", "Dec"};
// Sunday comes first because column 0 of the grid and firstWeekday 0 both mean Sunday.
constexpr const char* kWeekdayKeys[7] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};

// Can still return null when neither the system slot nor the window has a font; McLayout and
// McFittingSize then reckon with a size of 16.
LogFont* CalendarFont(HWND hwnd) {
    LogFont* font = g_SysLogFont[IsCurrentOutputMain() ? 3 : 6];
    return font ? font : GetWindowFont(hwnd);
}

// The entry is not checked: it must lie below MC_COLOR_COUNT, in the order of the table in
// McDefaultColors, and d->colors must be set.
Pixel Colour(const MonthCalData* d, int entry) { return d->colors->entries[entry]; }

void TextColour(HDC hdc, Pixel p) { SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, p); }

// Returns the record's own caption, not a copy, or null when the key or its caption is missing, so
// callers have to allow for null.
const char* Caption(const char* window, const char* key) {
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo(window, key, &info) != 1 || !info || !info->caption) return nullptr;
    return info->caption;
}

void DrawCentered(HDC hdc, const char* text, Rect rc) {
    if (!text) return;
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    DrawTextEx2(hdc, text, static_cast<int>(std::strlen(text)), &rc, 0, DT_CALENDAR_CENTRED, nullptr);
}

// Vertical lines of 7, 5, 3 and 1 pixels, each a pixel lower and a pixel
// nearer the point than the one before.
void DrawArrow(HDC hdc, const MonthCalData* d, const Rect& box, bool back) {
    const int w = box.right - box.left;
    // An 8-pixel box leaves (8 - 4) / 2 = 2 pixels free on either side of the 4 lines, so both
    // directions fill columns 2 to 5 and differ only in which end is the tall one.
    int x = back ? box.right - (w - 4) / 2 - 1 : box.left + (w - 4) / 2;
    int y = box.top + (box.bottom - box.top - 7) / 2;
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, Colour(d, 3));
    for (int len = 7; len >= 1; len -= 2) {
        FillBox(hdc, x, y, 1, len);
        x += back ? -1 : 1;
        ++y;
    }
}

void DrawTitle(HDC hdc, const MonthCalData* d, const McLayoutRects& l) {
    DrawArrow(hdc, d, l.monthBack, true);
    DrawArrow(hdc, d, l.monthFwd, false);
    // With a range of a single year there is nothing to step to, so neither the year arrows nor
    // the year itself is drawn.
    if (d->maxYear != d->minYear) {
        DrawArrow(hdc, d, l.yearBack, true);
        DrawArrow(hdc, d, l.yearFwd, false);
    }
    TextColour(hdc, Colour(d, 9));
    DrawCentered(hdc, Caption("commons", kMonthKeys[d->curMonth - 1]), l.month);
    if (d->maxYear > d->minYear) {
        char year[16];
        std::snprintf(year, sizeof year, "%d", d->curYear);
        DrawCentered(hdc, year, l.year);
    }
}

int TextWidth(HDC hdc, const char* text) {
    SIZE size{};
    GetTextExtentEx(hdc, text, -1, &size, GetCurDispDev());
    return static_cast<int>(size.cx);
}

// Each name stands centred over its column of days, however long the
// language's names are (one letter, two or three).
void DrawWeekdays(HDC hdc, const MonthCalData* d, const McLayoutRects& l) {
    // The names take the fontSize pixels directly above the grid, since l.grid.top is l.client.top
    // + l.title + l.fontSize - 4.
    const int y = l.client.top + l.title - 4;
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, Colour(d, 4));
    TextColour(hdc, Colour(d, 5));
    // A missing name repeats the one before; the first has none before it
    // and stays empty.
    const char* name = nullptr;
    for (int i = 0; i < 7; ++i) {
        if (const char* c = Caption("commons", kWeekdayKeys[i])) name = c;
        // A 20-pixel name in a 30-pixel column starts 5 pixels in; a wider name than its column
        // starts left of it and runs over both sides.
        if (name) TextOutLen(hdc, l.grid.left + i * l.cellW + (l.cellW - TextWidth(hdc, name)) / 2, y, name, -1);
    }
}

Rect CellRect(const McLayoutRects& l, int row, int col, int offset) {
    const int x = l.grid.left + col * l.cellW, y = l.grid.top + offset + row * l.cellH;
    return {x, y, x + l.cellW, y + l.cellH};
}

void DrawNumber(HDC hdc, int day, const Rect& cell) {
    char text[8];
    std::snprintf(text, sizeof text, day < 10 ? " %d" : "%d", day);
    DrawCentered(hdc, text, cell);
}

bool InMarkWindow(const MonthCalData* d) {
    // Counts the months from the shown one up to the month of creation. The marks have a row per
    // month but no year, so only the last twelve months are unambiguous: created in March 2024,
    // April 2023 gives 12 + 3 - 4 = 11 and has marks, March 2023 gives 12 and April 2024 gives -1,
    // and both have none.
    const int back = (d->baseYear - d->curYear) * 12 + d->baseMonth - d->curMonth;
    return back >= 0 && back < 12;
}

const Bitmap* MarkBitmap(const MonthCalData* d, int day) {
    if (day < 1 || day > 31 || !InMarkWindow(d)) return nullptr;
    switch (d->marks[d->curMonth - 1][day - 1]) {
    case MC_MARK_ALARM: return d->alarm;
    case MC_MARK_PLAN: return d->plan;
    case MC_MARK_RECORD: return d->record;
    default: return nullptr;
    }
}

void DrawFocusDay(HWND hwnd, HDC hdc, const MonthCalData* d, const Rect& cell, int day) {
    TextColour(hdc, Colour(d, 5));
    if (!(hwnd->Style & MCS_NOSKIN) && d->focus) FillBoxWithBitmap(hdc, cell.left + 1, cell.top + 1, 0, 0, d->focus);
    // Set after the default colour so that the day's own colour wins.
    if (d->dayColorMask & (1u << day)) TextColour(hdc, d->dayColors[day]);
    DrawNumber(hdc, day, cell);
}

void DrawPlainDay(HDC hdc, const MonthCalData* d, const Rect& cell, int day) {
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, Colour(d, 7));
    TextColour(hdc, Colour(d, 5));
    // The last colour set before the number counts: entry 5 for a plain day, entry 1 over a mark
    // picture, and the day's own colour over both.
    if (const Bitmap* mark = MarkBitmap(d, day)) {
        FillBoxWithBitmap(hdc, cell.left + 1, cell.top + 1, 0, 0, mark);
        TextColour(hdc, Colour(d, 1));
    }
    if (d->dayColorMask & (1u << day)) TextColour(hdc, d->dayColors[day]);
    DrawNumber(hdc, day, cell);
}

void DrawDays(HWND hwnd, HDC hdc, MonthCalData* d, const McLayoutRects& l) {
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, Colour(d, 6));
    TextColour(hdc, Colour(d, 8));
    // The day follows the selection again (after a title-only change it may
    // lie beyond the shown month's days).
    d->curDay = std::clamp(d->selDay, 1, d->monthLen);
    // The place is kept in the record because McMoveFocusDay later restores the cell at this row
    // and column. A selDay of 31 in a month of 30 days lands on day 30.
    McDayCell(d, d->curDay, &d->row, &d->col);
    const bool selectedShown = d->selMonth == d->curMonth && d->selYear == d->curYear;
    for (int day = 1; day <= d->monthLen; ++day) {
        int row, col;
        // With firstWeekday 3, day 4 gets column 6 and row (4 - 6 + 5) / 7 = 0, and day 5 gets
        // column 0 and row (5 - 0 + 5) / 7 = 1.
        McDayCell(d, day, &row, &col);
        const Rect cell = CellRect(l, row, col, 2);
        if (selectedShown && day == d->selDay)
            DrawFocusDay(hwnd, hdc, d, cell, day);
        else
            DrawPlainDay(hdc, d, cell, day);
    }
}

void DrawNone(HDC hdc, MonthCalData* d, const McLayoutRects& l) {
    const DeviceConfig* config = GetDeviceConfig();
    d->noneWidth = config && config->language == 2 ? 1 : 2;
    int slot = d->firstWeekday + d->monthLen;  // the cell after the last day
    int row = slot / 7, col = slot % 7;
    // cellW is rounded up, so seven cells reach 1 to 7 pixels past grid.right; the 8 lets a label
    // end in the last column and wraps one that would need an eighth. With firstWeekday 4 and 30
    // days, slot 34 is row 4, column 6, and a label of two cells moves to row 5.
    if (l.grid.left + (col + d->noneWidth) * l.cellW >= l.grid.right + 8) {
        ++row, col = 0;
        ++d->noneWidth;
    }
    Rect rc = CellRect(l, row, col, 2);
    rc.right = rc.left + d->noneWidth * l.cellW;
    TextColour(hdc, Colour(d, 5));
    DrawCentered(hdc, Caption("preview", "mc_none_static"), rc);
}

// The widest of the week-day names, in the selected font.
int WidestWeekday(HDC hdc) {
    int widest = 0;
    for (const char* key : kWeekdayKeys)
        if (const char* name = Caption("commons", key)) widest = std::max(widest, TextWidth(hdc, name));
    return widest;
}

}  // namespace

// Measures the texts in the calendar's own font and solves McLayout's formulas for the window
// size. A null record counts as having no focus picture, and without a device context the text
// widths stay 0, so the other terms alone decide the width.
void McFittingSize(HWND hwnd, int* w, int* h) {
    // Room between two names, two numbers and two rows of days.
    constexpr int kGap = 6;
    const MonthCalData* d = reinterpret_cast<const MonthCalData*>(hwnd->AddData2);
    const Bitmap* focus = d && !(hwnd->Style & MCS_NOSKIN) ? d->focus : nullptr;
    const int focusW = focus ? static_cast<int>(focus->w) : 0;
    const int focusH = focus ? static_cast<int>(focus->h) : 0;
    LogFont* font = CalendarFont(hwnd);
    const int fs = font ? font->size : 16;
    int names = 0, numbers = 0;
    if (HDC hdc = GetClientDC(hwnd)) {
        SelectFont(hdc, font);
        names = WidestWeekday(hdc);
        numbers = TextWidth(hdc, "30");
        ReleaseDC(hdc);
    }
    // McLayout: names stand (w - 7) / 7 + 2 apart, day cells are one pixel
    // narrower; the focus picture sits a pixel inside its cell.
    const int step = std::max({names + kGap - 2, numbers + kGap - 1, focusW + 1});
    *w = 7 * step + 7;
    // Six rows under the title and the names: (h - 2 fs - 5) / 6 each on the
    // main output, a pixel more on the second.
    const int title = (hwnd->Style & MCS_NOTITLE) ? 0 : fs + 6;
    // With font size 16, a focus picture 20 high and a title, row is 26 and the height 156 + 22 +
    // 15 = 193; McLayout then finds a grid 156 high, which is six rows of 26.
    const int row = std::max(fs, focusH) + kGap;
    *h = 6 * row + title + fs - 1;
    // McLayout takes kDropFrame off all four sides, so adding it twice each way leaves the grid as
    // large as without a frame.
    if (IsDropDown(hwnd)) {
        *w += 2 * kDropFrame;
        *h += 2 * kDropFrame;
    }
}

void McLayout(HWND hwnd, const MonthCalData* d, McLayoutRects* l) {
    (void)d;
    Rect c{0, 0, hwnd->Client.right - hwnd->Client.left, hwnd->Client.bottom - hwnd->Client.top};
    c.right -= 1, c.bottom -= 1;
    if (IsDropDown(hwnd)) c = {c.left + kDropFrame, c.top + kDropFrame, c.right - kDropFrame, c.bottom - kDropFrame};
    const LogFont* font = CalendarFont(hwnd);
    l->client = c;
    l->fontSize = font ? font->size : 16;
    // Without a title the month, year and arrow rectangles end 2 pixels above their top, so
    // McInRect finds no point inside them.
    l->title = (hwnd->Style & MCS_NOTITLE) ? 0 : l->fontSize + 6;
    const int t = l->title;
    l->month = {c.left + 15, c.top, c.left + 75, c.top + t - 2};
    l->year = {c.right - 65, c.top, c.right - 15, c.top + t - 2};
    l->grid = {c.left + 3, c.top + t + l->fontSize - 4, c.right - 3, c.bottom - 2};
    l->monthBack = {l->month.left - 9, l->month.top, l->month.left - 1, l->month.bottom};
    l->monthFwd = {l->month.right + 2, l->month.top, l->month.right + 10, l->month.bottom};
    l->yearBack = {l->year.left - 10, l->year.top, l->year.left - 2, l->year.bottom};
    l->yearFwd = {l->year.right + 2, l->year.top, l->year.right + 10, l->year.bottom};
    const int k = GetCurDispDev() == GetVgaDispDevId() ? 2 : 1;
    // A client 217 wide gives a grid of 210 and cells of 210 / 7 + 1 = 31.
    l->cellW = (l->grid.right - l->grid.left) / 7 + 1;
    l->cellH = (l->grid.bottom - l->grid.top) / 6 + 2 - k;
}

void McDefaultColors(HWND hwnd, MonthCalColors* colors) {
    const Pixel black = SysPixelIndex[16], white = SysPixelIndex[15];
    // The order is what Colour indexes: among others 1 is the text on a marked day, 3 the arrows,
    // 5 the numbers and week-day names, and 9 the title.
    const Pixel table[MC_COLOR_COUNT] = {RGB2Pixel(HDC_SCREEN, 214, 211, 206),
                                         black,
                                         black,
                                         white,
                                         RGB2Pixel(HDC_SCREEN, 46, 46, 46),
                                         white,
                                         white,
                                         RGB2Pixel(HDC_SCREEN, 84, 84, 84),
                                         black,
                                         white,
                                         GetWindowElementColorEx(hwnd, 17)};
    std::copy(std::begin(table), std::end(table), colors->entries);
}

// Needs d->colors, the month fields and the selection filled in beforehand. The caller's font is
// put back at the end.
void McPaint(HWND hwnd, HDC hdc, MonthCalData* d) {
    if (!hdc) return;
    LogFont* old = SelectFont(hdc, CalendarFont(hwnd));
    McLayoutRects l;
    McLayout(hwnd, d, &l);
    if (IsDropDown(hwnd))
        DrawDropGround(hwnd, hdc);
    else if (!(hwnd->Style & MCS_NOSKIN))
        if (const Bitmap* back = GetStockBitmap("calendar_back", -1, -1))
            FillBoxWithBitmap(hdc, l.client.left, l.client.top, 0, 0, back);
    if (l.title > 0) DrawTitle(hdc, d, l);
    d->cellW = l.cellW;
    d->cellH = l.cellH;
    DrawWeekdays(hdc, d, l);
    DrawDays(hwnd, hdc, d, l);
    if (hwnd->Style & MCS_NONE) DrawNone(hdc, d, l);
    SelectFont(hdc, old);
}

// Expects prevDay to name the day at the stored row and column, since that number is printed into
// the old cell. The record is updated even when nothing is drawn, with no device context or with
// MCS_NOSKIN.
void McMoveFocusDay(HWND hwnd, HDC hdc, MonthCalData* d, int day) {
    McLayoutRects l;
    McLayout(hwnd, d, &l);
    const bool skin = !(hwnd->Style & MCS_NOSKIN);
    if (hdc) SelectFont(hdc, CalendarFont(hwnd));
    if (skin && hdc) {
        // The old cell has to be taken before row and col are overwritten below.
        const Rect old = CellRect(l, d->row, d->col, 2);
        DrawPlainDay(hdc, d, old, std::clamp(d->prevDay, 1, d->monthLen));
        const Rect wider{old.left - 2, old.top, old.right + 2, old.bottom};
        // DrawPlainDay does not clear the cell, so the old focus picture goes only with the
        // repaint asked for here.
        InvalidateRect(hwnd, &wider, TRUE);
    }
    d->curDay = std::clamp(day, 1, d->monthLen);
    McDayCell(d, d->curDay, &d->row, &d->col);
    if (skin && hdc) DrawFocusDay(hwnd, hdc, d, CellRect(l, d->row, d->col, 2), d->curDay);
}

// The day is not checked and must lie in 1..monthLen, as it indexes dayColors and fixes the cell.
// Only the number is drawn, over what is already there, whatever dayColorMask says.
void McDrawDayColor(HWND hwnd, MonthCalData* d, int day) {
    McLayoutRects l;
    McLayout(hwnd, d, &l);
    const int slot = d->firstWeekday + day - 1;
    HDC hdc = GetClientDC(hwnd);
    if (!hdc) return;
    SelectFont(hdc, CalendarFont(hwnd));
    TextColour(hdc, d->dayColors[day]);
    DrawNumber(hdc, day, CellRect(l, slot / 7, slot % 7, 0));
    ReleaseDC(hdc);
}
