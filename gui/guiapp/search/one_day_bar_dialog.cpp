// The one-day record bar (see one_day_bar_dialog.h).
#include "one_day_bar_dialog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>

#include "band_static.h"
#include "busy_cursor.h"
#include "channel_grid.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "playback_state.h"
#include "record_search_state.h"
#include "screen_dialog.h"
#include "search_time.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Shows one day's records in a modal dialog. OpenOneDayBarDialog stores the search window and its
// start day in g_bar; InitDialog then works out the pixel positions, creates the controls and
// fills a table of marks by asking the engine about each channel. Painting draws from that table
// instead of calling FindRecords, but reads the search dialog's check boxes again to choose the
// rows. StepDay changes the stored day, reloads the table and requests a repaint. Loading and
// painting walk the channels through the same ForEachRowChannel, so a new row rule belongs there.
constexpr int kCheckboxLen = 1;    // layout constant cv_checkbox_len
constexpr int kLineInterval = 3;  // layout constant cv_allline_yinterval
constexpr uint32_t kSpanStyle = 0x48020000;

// The day is cut into slots of a quarter of an hour, each marked by what the
// engine finds in it: nothing, records, or an event record among them.
constexpr int kSlots = 96;
// 86400 seconds over 96 slots gives 900 seconds a slot. A different slot count should divide the
// day evenly, or the last seconds fall outside the slots.
constexpr int kSlotSeconds = 24 * 3600 / kSlots;
constexpr int kChannels = 48;  // the channels a row can show
enum SlotMark : uint8_t { SLOT_EMPTY, SLOT_NORMAL, SLOT_EVENT };

struct Day {
    int year = 0;  // 0: no day (no search dialog to take it from)
    int month = 0;
    int day = 0;
};

// Survives the dialog: the marks stay until the next LoadDayRecords, and the positions until the
// next InitDialog. A row of marks is indexed by channel number minus 1, not by its place on
// screen.
struct BarState {
    HWND search = HWND_INVALID;
    int left = 0;
    int startX = 0;
    int endX = 0;
    Day day;
    std::array<std::array<uint8_t, kSlots>, kChannels> marks{};
};
BarState g_bar;

int K() { return GetGlobalDefine(kCheckboxLen); }

// The scale starts 3 K() from the left, so taking 5 K() off the client width leaves 2 K() free on
// the right.
int ScaleWidth(HWND dialog) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    return rc.right - 5 * K();
}

// Rows are two thirds of a step apart, below one full step kept for the hour labels. With a step
// of 30 the rows start at 30, 50 and 70; multiplying before dividing keeps rounding from adding
// up.
int RowY(int row, int step) { return step + step * row * 2 / 3; }

bool SearchAlive() { return g_bar.search && g_bar.search != HWND_INVALID && IsWindow(g_bar.search); }

void FillRect(HDC hdc, Pixel colour, int x, int y, int w, int h) {
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, colour);
    FillBox(hdc, x, y, w, h);
}

// A caption wider than the layout record widens the button, and shift moves it left to make room
// for that growth. Without a layout record no button is created.
void CreateDayButton(HWND dialog, const char* key, int id, int shift) {
    const CtrlInfo* r = FindMainRecord("searchrecord", key);
    if (!r) return;
    Rect rc{};
    GetClientRect(dialog, &rc);
    const char* caption = r->caption ? r->caption : "";
    const int w = std::max(static_cast<int>(r->w), MeasureTextWidth(caption, 4));
    CreateWindowEx("button", caption, LAYOUT_BUTTON_STYLE, 0, id, r->x - shift, rc.bottom - r->h + 1, w, r->h - 2,
                   dialog, 0);
}

int Overflow(const char* key) { return GetCtrlTextOverflow(FindMainRecord("searchrecord", key), 4); }

// The span stands on the bottom band under the bars' left end, in the
// middle of the band's height.
void CreateSpanText(HWND dialog) {
    // Subtracting half the sum of both heights centres the text: with a band of 40 and a text of
    // 20 the top lies 30 above the bottom edge, leaving 10 on either side.
    const CtrlInfo* r = FindOutputRecord("recordset", "hint");
    if (!r) return;
    Rect rc{};
    GetClientRect(dialog, &rc);
    int sh, sm, eh, em;
    GetSearchDaySpanStart(&sh, &sm);
    GetSearchDaySpanEnd(&eh, &em);
    char text[32];
    FormatTextCut(text, sizeof text, "%02d:%02d--%02d:%02d", sh, sm, eh, em);
    const int h = std::min(GetCurFontHeight() + 2, static_cast<int>(r->h));
    HWND span = CreateWindowEx("static", text, kSpanStyle, 0, IDC_DAYBAR_SPAN, g_bar.left, rc.bottom - (r->h + h) / 2,
                               MeasureTextWidth(text, 4), h, dialog, 0);
    if (span && span != HWND_INVALID) SendMessage(span, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    SetBandBackground(span);
}

// The channels of the rows as the painting draws them: every analog
// channel, then the IP channels checked in the search, at most 16.
template <class Fn>
void ForEachRowChannel(Fn each) {
    // The row limit counts both kinds together, so 16 analog channels leave no row for an IP
    // channel. Check boxes are numbered from 0 and channels from 1: with 8 analog channels,
    // checked box 10 becomes channel 11. If the search window is gone, the analog rows remain.
    int rows = 0;
    const int analog = GetDeviceAbility()->analogChanCount;
    for (int i = 1; i <= analog && rows < ONE_DAY_BAR_MAX_ROWS; ++i, ++rows) each(i);
    for (int n = analog; n < analog + 32 && rows < ONE_DAY_BAR_MAX_ROWS && SearchAlive(); ++n) {
        if (SendDlgItemMessage(g_bar.search, IDC_CHAN_BOX_FIRST + n, BM_GETCHECK, 0, 0) != 1) continue;
        each(n + 1);
        ++rows;
    }
}

// What the engine finds for the channel between two times: a SlotMark.
uint8_t FindRecords(int channel, std::time_t from, std::time_t to) {
    int32_t results[32] = {};  // cleared: the engine may write nothing
    int asked = channel;
    // A result below 1, failure included, counts as no records. Only the first result word is
    // examined, as only one channel is asked about; either bit of 0x11 makes the slot an event.
    if (EngineFindRecordInTime(results, &asked, 1, static_cast<int>(from), static_cast<int>(to)) < 1)
        return SLOT_EMPTY;
    return (results[0] & 0x11) ? SLOT_EVENT : SLOT_NORMAL;
}

std::time_t DayStart(const Day& day) {
    std::tm tm{};
    tm.tm_year = day.year - 1900;
    tm.tm_mon = day.month - 1;
    tm.tm_mday = day.day;
    // A negative tm_isdst lets mktime work out whether daylight saving applies to that date.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// The records of the bar's day, slot by slot, for the channels of the rows;
// a channel without a record that day is asked once.
void LoadDayRecords() {
    // Clearing comes before the test for a day, so marks of an earlier day or channel selection
    // cannot remain on the bar.
    for (auto& row : g_bar.marks) row.fill(SLOT_EMPTY);
    if (g_bar.day.year == 0) return;
    BusyCursor busy;
    const std::time_t start = DayStart(g_bar.day);
    ForEachRowChannel([&](int channel) {
        if (channel < 1 || channel > kChannels) return;
        // The whole-day question saves the 96 slot questions for an empty channel. A channel with
        // records costs 97 engine calls, which makes this the slow part of opening the dialog or
        // changing the day.
        if (FindRecords(channel, start, start + 24 * 3600 - 1) == SLOT_EMPTY) return;
        auto& row = g_bar.marks[static_cast<size_t>(channel - 1)];
        // Each slot ends one second before the next begins, so neighbours share no second. Slot 10
        // runs from second 9000 to 9899 after the day's start, which is 02:30:00 to 02:44:59 on a
        // day without a clock change.
        for (int i = 0; i < kSlots; ++i)
            row[static_cast<size_t>(i)] = FindRecords(channel, start + i * kSlotSeconds, start + (i + 1) * kSlotSeconds - 1);
    });
}

// The buffer must hold FORMAT_DATE_TEXT_LEN characters; without a day it becomes an empty string.
void CaptionText(const Day& day, char* out) {
    out[0] = '\0';
    if (day.year != 0) FormatDateText(out, day.year, day.month, day.day);
}

// The day before or after the bar's: its caption and its records.
void StepDay(HWND dialog, int days) {
    if (g_bar.day.year == 0) return;
    std::tm tm{};
    tm.tm_year = g_bar.day.year - 1900;
    tm.tm_mon = g_bar.day.month - 1;
    // The day may leave its month here, because mktime normalises it: 31 January plus 1 is passed
    // as day 32 and comes back as 1 February, and day 0 becomes the last day of the previous
    // month.
    tm.tm_mday = g_bar.day.day + days;
    tm.tm_hour = 12;  // clear of a daylight-saving change at midnight
    tm.tm_isdst = -1;
    if (std::mktime(&tm) == static_cast<std::time_t>(-1)) return;
    // The new day must be stored before LoadDayRecords, which reads it from g_bar, and the marks
    // must be loaded before the repaint that shows them. If mktime fails, day, caption and marks
    // stay as they were.
    g_bar.day = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    char caption[FORMAT_DATE_TEXT_LEN];
    CaptionText(g_bar.day, caption);
    SetWindowCaption(dialog, caption);
    LoadDayRecords();
    InvalidateRect(dialog, nullptr, TRUE);
}

void InitDialog(HWND dialog) {
    const int nn = Overflow("nextday"), np = Overflow("prevday");
    const int b = ScaleWidth(dialog);
    // The left edge is set before the markers and the span text, which are placed from it.
    g_bar.left = 3 * K();
    int sh, sm, eh, em;
    GetSearchDaySpanStart(&sh, &sm);
    GetSearchDaySpanEnd(&eh, &em);
    // Minutes since midnight are scaled to the bar's width: on a bar 720 wide, 06:30 is 390
    // minutes and lands 195 pixels from the left edge. The markers hold times of day, so stepping
    // to another day leaves them in place.
    g_bar.startX = g_bar.left + (sh * 60 + sm) * b / 1440;
    g_bar.endX = g_bar.left + (eh * 60 + em) * b / 1440;
    // The next button moves left by its own overflow; the previous button moves by both overflows,
    // since its neighbour has also grown towards it.
    CreateDayButton(dialog, "prevday", IDC_DAYBAR_PREV, nn + np);
    CreateDayButton(dialog, "nextday", IDC_DAYBAR_NEXT, nn);
    if (g_bar.day.year == 0) {  // no day to move from
        SendDlgItemMessage(dialog, IDC_DAYBAR_PREV, MSG_ENABLE, 0, 0);
        SendDlgItemMessage(dialog, IDC_DAYBAR_NEXT, MSG_ENABLE, 0, 0);
    }
    CreateLayoutButton(dialog, "commons", "ok", IDC_DAYBAR_OK, 1);
    if (CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    CreateSpanText(dialog);
    LoadDayRecords();
}

// Labels stand at the quarters of the scale, each pulled left by half a character size so that it
// straddles its mark instead of starting there.
void DrawHourLabels(HDC hdc, int b) {
    const int half = GetCurCharSize() / 2;
    const char* labels[] = {"00", "06", "12", "18", "24"};
    for (int i = 0; i < 5; ++i) TextOutLen(hdc, g_bar.left + b * i / 4 - half, 0, labels[i], -1);
}

void DrawRows(HDC hdc, int b, int step) {
    int rows = 0;
    const int analog = GetDeviceAbility()->analogChanCount;
    char name[CHAN_NAME_TEXT_LEN];
    // The name must be drawn before DrawOneDayBarRow, which advances rows. IP channels are named
    // from 1 again: with 8 analog channels, channel 11 is shown as D3.
    ForEachRowChannel([&](int channel) {
        if (channel <= analog) std::snprintf(name, sizeof name, "A%d", channel);
        else std::snprintf(name, sizeof name, "D%d", channel - analog);
        TextOutLen(hdc, K(), RowY(rows, step), name, -1);
        DrawOneDayBarRow(hdc, &rows, channel, b, step);
    });
    // The markers follow the rows so that they lie on top of the bars, and their height grows with
    // the number of rows drawn; with no rows it is zero.
    FillRect(hdc, SysPixelIndex[10], g_bar.startX, step, 4, step * rows * 2 / 3);
    FillRect(hdc, SysPixelIndex[11], g_bar.endX, step, 4, step * rows * 2 / 3);
}

void DrawLegend(HDC hdc, HWND dialog) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    const int k = K();
    const int y = rc.bottom - OutputRecordHeight("recordset", "hint") - GetCurFontHeight();
    FillRect(hdc, RGB2Pixel(hdc, 101, 119, 253), g_bar.left, y, 2 * k / 3, 2 * k / 3);
    const CtrlInfo* normal = FindMainRecord("playback", "record_type_normal");
    int extra = 0;
    if (normal && normal->caption) {
        TextOutLen(hdc, 4 * k, y, normal->caption, -1);
        // The normal caption has 3 K() of room before the event swatch, and anything wider pushes
        // the swatch and its caption right. With K() at 20 and a caption 75 wide, extra is 15 and
        // the swatch starts at 155 instead of 140.
        extra = std::max(3 * k, MeasureTextWidth(normal->caption, 4)) - 3 * k;
    }
    FillRect(hdc, RGB2Pixel(hdc, 252, 64, 64), 7 * k + extra, y, 2 * k / 3, 2 * k / 3);
    if (const CtrlInfo* event = FindMainRecord("playback", "record_type_event"); event && event->caption)
        TextOutLen(hdc, 8 * k + extra, y, event->caption, -1);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    const int b = ScaleWidth(dialog);
    DrawHourLabels(hdc, b);
    DrawRows(hdc, b, OneDayBarRowStep());
    DrawLegend(hdc, dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("recordset", "hint"));
    EndPaint(dialog, hdc);
}

// The day the bar starts on: the search's start date; none without it.
Day DayOf(HWND searchDialog) {
    // A missing window or date control gives year 0, which the rest of the code treats as no day:
    // no queries, an empty caption and disabled day buttons.
    HWND date = searchDialog && searchDialog != HWND_INVALID && IsWindow(searchDialog)
                    ? GetDlgItem(searchDialog, IDC_SEARCH_START_DATE)
                    : nullptr;
    if (!date || date == HWND_INVALID) return {};
    return {static_cast<int>(SendMessage(date, CB_GETYEAR, 0, 0)), static_cast<int>(SendMessage(date, CB_GETMONTH, 0, 0)),
            static_cast<int>(SendMessage(date, CB_GETDAY, 0, 0))};
}

}  // namespace

int OneDayBarRowStep() {
    // A layout interval of 36 gives a step of 32 on display device 1 and 34 on the others.
    const int line = GetGlobalDefine(kLineInterval);
    return GetCurDispDev() == 1 ? line * 8 / 9 : line - 2;
}

OneDayBarGeometry GetOneDayBarGeometry() { return {g_bar.left, g_bar.startX, g_bar.endX}; }

// The row is placed from *rowCount before that is incremented, so callers start at 0 and pass the
// same counter for each row. The grey bar goes down first, then the marks, then the hour lines. A
// channel outside 1 to 48 gets a bar without marks.
void DrawOneDayBarRow(HDC hdc, int* rowCount, int channel, int scaleWidth, int rowStep) {
    const int y = RowY(*rowCount, rowStep) + rowStep / 4;
    FillRect(hdc, RGB2Pixel(hdc, 196, 196, 196), g_bar.left, y, scaleWidth, rowStep / 3);
    if (channel >= 1 && channel <= kChannels) {
        const auto& row = g_bar.marks[static_cast<size_t>(channel - 1)];
        const Pixel normal = RGB2Pixel(hdc, 101, 119, 253), event = RGB2Pixel(hdc, 252, 64, 64);
        for (int i = 0; i < kSlots; ++i) {
            const uint8_t mark = row[static_cast<size_t>(i)];
            if (mark == SLOT_EMPTY) continue;
            // Both edges come from the same formula, so neighbouring slots meet without gap or
            // overlap even when 96 does not divide the width. At a width of 700, slot 2 covers 14
            // to 21 and slot 3 covers 21 to 29.
            const int x0 = g_bar.left + scaleWidth * i / kSlots, x1 = g_bar.left + scaleWidth * (i + 1) / kSlots;
            FillRect(hdc, mark == SLOT_EVENT ? event : normal, x0, y, x1 - x0, rowStep / 3);
        }
    }
    // Painting therefore changes shared search state: after a repaint the search list and the
    // first selected playback channel name the last row drawn.
    PrepareOneDayChannel(g_bar.search, channel);
    ++*rowCount;
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, static_cast<uint32_t>(SystemInfo.background));
    // Lines in the background colour cut the bar, marks included, into 24 hours.
    for (int i = 0; i < 24; ++i) {
        const int x = g_bar.left + scaleWidth * i / 24;
        MoveTo(hdc, x, y);
        LineTo(hdc, x, y + rowStep / 3);
    }
}

void PrepareOneDayChannel(HWND searchDialog, int channel) {
    int* list = GetRecordSearchChannels();
    // The list is cleared even when the search window is gone; in that case the stored filters
    // keep their earlier values. The channel count kept beside the list is not changed here.
    std::fill(list, list + RECORD_SEARCH_CHANNELS, 0);
    if (searchDialog && searchDialog != HWND_INVALID && IsWindow(searchDialog)) {
        SetSearchRecordType(
            static_cast<uint8_t>(SendDlgItemMessage(searchDialog, IDC_RECORD_FILE_TYPE, CB_GETCURINDEX, 0, 0)));
        SetSearchFileStatus(
            static_cast<uint8_t>(SendDlgItemMessage(searchDialog, IDC_RECORD_FILE_STATUS, CB_GETCURINDEX, 0, 0)));
    }
    GetSelectedPlaybackChannels()[0] = channel;
    list[0] = channel;
}

LRESULT OneDayBarDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            // Cancel clears the playback time range before closing, whereas OK closes and leaves
            // the range as it stands.
            SetPlaybackTimeRange(0, 0);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        if ((wParam & 0xFFFF) == IDC_DAYBAR_OK) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        if ((wParam & 0xFFFF) == IDC_DAYBAR_PREV || (wParam & 0xFFFF) == IDC_DAYBAR_NEXT) {
            StepDay(dialog, (wParam & 0xFFFF) == IDC_DAYBAR_NEXT ? 1 : -1);
            return 0;
        }
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenOneDayBarDialog(HWND searchDialog) {
    // Window and day must be stored before the dialog runs, because InitDialog reads both while it
    // is being created.
    g_bar.search = searchDialog;
    g_bar.day = DayOf(searchDialog);
    char caption[FORMAT_DATE_TEXT_LEN];
    CaptionText(g_bar.day, caption);
    return RunScreenDialog(searchDialog, OneDayBarDialogProc,
                           {SystemInfo.win_width, SystemInfo.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
