// The combo box's date kind: the date text in the configured format, its
// parsing, the drop-down month calendar, typed editing with the saved text
// put back on a bad date, and the date getters and setters. The texts of
// typed editing are shared by every date combo box (only the focused one
// edits). GUI thread only.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config.h"
#include "control.h"
#include "controls/combobox_internal.h"
#include "output_state.h"
#include "window.h"
#include "window/window_internal.h"

namespace {

LPARAM L(const void* p) { return reinterpret_cast<LPARAM>(p); }

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 2037;
constexpr int kNoDate = 1;  // the calendar's flag word: no date chosen

// Filled by StartTyping as typing begins. Repair, GetYear and CbDateToggle fall back on it when
// the field's text does not parse.
char g_savedText[CB_DATE_TEXT];
char g_yearText[CB_DATE_TEXT];
char g_monthText[CB_DATE_TEXT];
char g_dayText[CB_DATE_TEXT];

const char* LayoutNoDateText() {
    // The caption is handed out by pointer, not copied, so NoDateText copies what it needs before
    // using it.
    CtrlInfo* info = nullptr;
    if (GetCtrlInfo("preview", "mc_none_static", &info) != 1 || !info) return nullptr;
    return info->caption;
}

// Never NULL, since SetComboNoDateSource turns a NULL into the layout source. NoDateText therefore
// calls it without a check.
const char* (*g_noDateSource)() = LayoutNoDateText;

// Without a calendar every request answers -1, which differs from kNoDate, so NoDate is then
// false.
LRESULT ToCalendar(ComboBoxData* d, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return d->calendar ? SendMessage(d->calendar, message, wParam, lParam) : -1;
}

bool NoDate(ComboBoxData* d) { return ToCalendar(d, MCM_GETKEYMODE) == kNoDate; }

// The no-date text cut to the 12-byte field text: at most 11 bytes, never
// half of a double-byte character, always terminated.
bool NoDateText(char* out) {
    // When the source has no text, out is left untouched, and callers rely on that to keep what
    // they had.
    const char* text = g_noDateSource();
    if (!text) return false;
    int n = 0;
    while (text[n]) {
        // A byte from 0x80 up counts as a pair with the byte after it, unless that byte is the
        // terminator. Six pairs would need 12 bytes, so the loop stops after five and keeps 10
        // bytes.
        const int len = (static_cast<unsigned char>(text[n]) >= 0x80 && text[n + 1]) ? 2 : 1;
        if (n + len > CB_DATE_TEXT - 1) break;
        n += len;
    }
    std::memcpy(out, text, static_cast<size_t>(n));
    out[n] = '\0';
    return true;
}

bool OneYearRange(ComboBoxData* d) {
    int first = 0, last = 0;
    // The calendar fills both ints through the pointers. With no calendar they stay 0, and the
    // test for first > 0 keeps 0 == 0 from passing as a one-year range.
    ToCalendar(d, MCM_GETYEARRANGE, reinterpret_cast<WPARAM>(&first), L(&last));
    return first == last && first > 0;
}

void ReadField(ComboBoxData* d, char* text) {
    std::memset(text, 0, CB_DATE_TEXT);
    CbFieldText(d, text, CB_DATE_TEXT);
}

void SendDate(ComboBoxData* d, const ComboDate& date) {
    // The calendar gets a pointer to this local array, in the order year, month, day, so it has to
    // read the values during the call.
    const int value[3] = {date.year, date.month, date.day};
    ToCalendar(d, MCM_SETCURDATE, 0, L(value));
}

// A field that does not parse: the saved text when that parses, else the
// calendar's date.
void Repair(HWND hwnd, ComboBoxData* d, ComboDate* saved) {
    if (ParseComboDate(d->calendar, g_savedText, saved))
        CbSetFieldText(d, g_savedText);
    else
        CbDateFromCalendar(hwnd, d);
}

// One number of a date text: up to the next "-" (or the end for the last),
// at most four characters; false when too long or the "-" is missing.
bool ReadNumber(const char** p, bool last, int* value) {
    const char* end = last ? *p + std::strlen(*p) : std::strchr(*p, '-');
    // The limit of four also keeps the copy inside digits, whose zeroed fifth byte ends the
    // string. From "2024-03-05" the first call reads 2024 and leaves p at "03-05". An empty or
    // non-numeric piece becomes 0, which the range checks of ParseComboDate refuse.
    if (!end || end - *p > 4) return false;
    char digits[5] = {};
    std::memcpy(digits, *p, static_cast<size_t>(end - *p));
    *value = std::atoi(digits);
    *p = last ? end : end + 1;
    return true;
}

void StartTyping(HWND hwnd, ComboBoxData* d, WPARAM scancode) {
    // Sent before the check for a field, so the owner hears of it even when there is nothing to
    // type into.
    CbNotifyAlways(hwnd, CBN_SELCHANGE);
    if (!d->edit) return;
    d->edit->Style &= ~CB_EDIT_READONLY;
    d->edit->Style |= CB_EDIT_TYPING;
    // Ten characters are a full date such as 2024-03-05, and with the terminator they fit a
    // CB_DATE_TEXT buffer.
    SendMessage(d->edit, EM_LIMITTEXT, 10, 0);
    SendMessage(d->edit, MSG_KEYDOWN, CB_KEY_ENTER, 0);
    std::memset(g_savedText, 0, sizeof g_savedText);
    CbFieldText(d, g_savedText, 11);
    // The code is shared by the whole class, so EndTyping must set it back to CB_DLGC_NORMAL.
    g_comboDlgCode = CB_DLGC_EDITING;
    RepaintEditedField(hwnd);
    if (scancode == CB_KEY_PANELENTER) {
        HideInputHelpers();
        SendMessage(d->edit, EM_SETCARETPOS, 0, static_cast<LPARAM>(std::strlen(g_savedText)));
    }
}

// Enter and Esc both end here, so Esc keeps a typed date that parses. The calendar is not told of
// the typed date at this point; CbDateToggle hands it over at the next drop-down.
void EndTyping(HWND hwnd, ComboBoxData* d) {
    char text[CB_DATE_TEXT];
    ReadField(d, text);
    ComboDate date{}, saved{};
    if (!ParseComboDate(d->calendar, text, &date)) Repair(hwnd, d, &saved);
    char none[CB_DATE_TEXT];
    // The no-date flag outranks the typed text: while the calendar has it set, the field goes back
    // to the no-date text.
    if (NoDate(d) && NoDateText(none)) CbSetFieldText(d, none);
    ResetInputHelperState();
    if (d->edit) d->edit->Style |= CB_EDIT_READONLY;
    g_comboDlgCode = CB_DLGC_NORMAL;
    RepaintEditedField(hwnd);
    // The owner is notified only once the text is settled and the field is read-only again, so a
    // handler that asks for the date reads the final text.
    CbNotify(hwnd, CBN_SELENDOK);
    CbNotify(hwnd, CBN_CLOSEUP);
    if (d->edit) SetFocusChild(d->edit);
    // The field keeps the focus and shows it, marked as Tab marks it (the
    // caret of typing is gone, and nothing else would show it).
    CbMarkFocusedField(hwnd, d);
}

// Asking for the year can rewrite the field. With "2024-13-01" in the field and "2024-03-05" saved
// (year first), the saved text is put back and 2024 returned. If neither parses, the calendar
// supplies both text and year, or -1 when no date is chosen.
int GetYear(HWND hwnd, ComboBoxData* d) {
    ReadField(d, g_yearText);
    ComboDate date{};
    if (ParseComboDate(d->calendar, g_yearText, &date)) return date.year;
    ComboDate saved{};
    if (ParseComboDate(d->calendar, g_savedText, &saved)) {
        CbSetFieldText(d, g_savedText);
        return saved.year;
    }
    CbDateFromCalendar(hwnd, d);
    if (NoDate(d)) return -1;
    return static_cast<int>(ToCalendar(d, MCM_GETCURYEAR));
}

int GetPart(ComboBoxData* d, char* scratch, bool month) {
    ReadField(d, scratch);
    ComboDate date{};
    // The result is not checked, because the parser stores each part as it passes. For
    // "2024-03-99", year first, the month is 3 and the day stays 0. Unlike GetYear, this leaves
    // the field as it is.
    ParseComboDate(d->calendar, scratch, &date);
    if (NoDate(d)) return -1;
    return month ? date.month : date.day;
}

LRESULT SetPart(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam, int calendarMessage) {
    const int value = static_cast<int>(wParam);
    // The mode word is read first so that only the no-date bit changes and the other bits are
    // written back as they were.
    const int flags = static_cast<int>(ToCalendar(d, MCM_GETKEYMODE));
    if (value == -1) {
        char none[CB_DATE_TEXT];
        if (NoDateText(none)) {
            ToCalendar(d, MCM_SETKEYMODE, static_cast<WPARAM>(flags | kNoDate));
            CbSetFieldText(d, none);
        }
    } else {
        // The flag is cleared before the value is set, since a chosen part means there is a date
        // again. This branch does not write the field itself; CbDateCalendarNotify does so when
        // the calendar reports a change.
        ToCalendar(d, MCM_SETKEYMODE, static_cast<WPARAM>(flags & ~kNoDate));
        ToCalendar(d, calendarMessage, wParam);
    }
    return DefaultControlProc(hwnd, message, wParam, lParam);
}

}  // namespace

void FormatComboDate(char* text, int year, int month, int day, BOOL withYear) {
    if (!text) return;
    const int format = GetDateFormat();
    // An unknown format is written with the year, in the year-first layout of the last branch.
    if (format != 0 && format != 1 && format != 2) withYear = TRUE;
    if (!withYear) {
        // Without the year, formats 0 and 1 both put the month first: 5 March is "03-05", and
        // "05-03" in format 2.
        const bool dayFirst = format == 2;
        std::snprintf(text, CB_DATE_TEXT, "%02d-%02d", dayFirst ? day : month, dayFirst ? month : day);
    } else if (format == 1) {
        std::snprintf(text, CB_DATE_TEXT, "%02d-%02d-%4d", month, day, year);
    } else if (format == 2) {
        std::snprintf(text, CB_DATE_TEXT, "%02d-%02d-%4d", day, month, year);
    } else {
        std::snprintf(text, CB_DATE_TEXT, "%4d-%02d-%02d", year, month, day);
    }
}

// The day is checked against the month of the year the text names, even
// when the year comes after it, so that 02-29-2011 is no date.
int ParseComboDate(HWND calendar, const char* text, ComboDate* date) {
    const int format = GetDateFormat();
    // Under an unknown format any text counts as valid and date is not written, so callers pass in
    // a zeroed ComboDate.
    if (format != 0 && format != 1 && format != 2) return 1;
    if (!text || !date) return 0;
    static constexpr char kOrder[3][3] = {{'y', 'm', 'd'}, {'m', 'd', 'y'}, {'d', 'm', 'y'}};
    int values[3] = {};
    int readable = 0;  // numbers read before the first bad one
    const char* p = text;
    while (readable < 3 && ReadNumber(&p, readable == 2, &values[readable])) ++readable;
    // The year is picked out ahead of the checks because the length of February depends on it, and
    // in formats 1 and 2 it comes last.
    int year = 0;
    for (int i = 0; i < readable; ++i)
        if (kOrder[format][i] == 'y') year = values[i];
    // The parts are checked and stored in the order of the format, so a failure leaves the earlier
    // ones already written to date.
    for (int i = 0; i < 3; ++i) {
        if (i >= readable) return 0;
        const int v = values[i];
        switch (kOrder[format][i]) {
        case 'y':
            if (v < kFirstYear || v > kLastYear) return 0;
            date->year = v;
            break;
        case 'm':
            if (v < 1 || v > 12) return 0;
            date->month = v;
            break;
        default: {
            // The month is the first number in format 1 and the second in the other two. In format
            // 2 the day is checked before the month, so the month used here may still be out of
            // range; its own check follows.
            const int month = kOrder[format][0] == 'm' ? values[0] : values[1];
            const LRESULT days = calendar ? SendMessage(calendar, MCM_GETMONTHDAYS, static_cast<WPARAM>(year), month)
                                          : DaysInMonth(year, month);
            if (v < 1 || v > days) return 0;
            date->day = v;
            break;
        }
        }
    }
    return 1;
}

void CbDateFromCalendar(HWND hwnd, ComboBoxData* d) {
    (void)hwnd;
    if (!d->calendar) return;
    const int day = static_cast<int>(ToCalendar(d, MCM_GETCURDAY));
    const int month = static_cast<int>(ToCalendar(d, MCM_GETCURMONTH));
    const int year = static_cast<int>(ToCalendar(d, MCM_GETCURYEAR));
    char text[CB_DATE_TEXT] = {};
    // When the calendar's range is a single year, the year says nothing new and is left out.
    FormatComboDate(text, year, month, day, OneYearRange(d) ? FALSE : TRUE);
    // If there is no no-date text, the formatted date stays in the buffer and is shown instead.
    if (NoDate(d)) NoDateText(text);
    CbSetFieldText(d, text);
}

void CbDateToggle(HWND hwnd, ComboBoxData* d) {
    if (d->state & CB_STATE_DROPPED) {
        d->state &= ~CB_STATE_DROPPED;
        return;
    }
    ComboDate date{};
    if (d->calendar) ShowWindow(d->calendar, SW_SHOW);
    char text[CB_DATE_TEXT];
    ReadField(d, text);
    // The calendar is brought in line with the field, so it opens on the date shown, including one
    // typed since the last drop. Failing that it takes the saved text, and failing both the field
    // takes the calendar's date.
    if (ParseComboDate(d->calendar, text, &date)) {
        SendDate(d, date);
    } else if (ComboDate saved{}; ParseComboDate(d->calendar, g_savedText, &saved)) {
        CbSetFieldText(d, g_savedText);
        SendDate(d, saved);
    } else {
        CbDateFromCalendar(hwnd, d);
    }
    d->state |= CB_STATE_DROPPED;
    CbNotify(hwnd, CBN_DROPDOWN);
}

void CbDateCalendarNotify(HWND hwnd, ComboBoxData* d, int code) {
    if (code == MCN_DATECHANGE || code == MCN_DAYCLICK || code == MCN_SAMEDAYCLICK || code == MCN_KEYDAYCHANGE)
        CbDateFromCalendar(hwnd, d);
    // Only a click closes the calendar, even one on the day already chosen. Moving by keys updates
    // the text and leaves it open.
    if ((code == MCN_DAYCLICK || code == MCN_SAMEDAYCLICK) && (d->state & CB_STATE_DROPPED)) {
        if (d->calendar) ShowWindow(d->calendar, SW_HIDE);
        d->state &= ~CB_STATE_DROPPED;
        CbNotify(hwnd, CBN_SELENDOK);
        CbNotify(hwnd, CBN_CLOSEUP);
        CbMarkFocusedField(hwnd, d);
    }
    CbNotify(hwnd, CBN_SELCHANGE);
}

LRESULT CbDateKey(HWND hwnd, ComboBoxData* d, WPARAM scancode, LPARAM lParam) {
    // Remembered because the bit is cleared just below, while the focus mark at the end still
    // depends on it.
    const bool closing = d->state & CB_STATE_DROPPED;
    if (closing) {
        if (d->calendar) ShowWindow(d->calendar, SW_HIDE);
        d->state &= ~CB_STATE_DROPPED;
    }
    // A missing field counts as read-only, so the code after this block can use d->edit unchecked.
    const bool readOnly = !d->edit || (d->edit->Style & CB_EDIT_READONLY);
    if (readOnly) {
        if (scancode == CB_KEY_ENTER || scancode == CB_KEY_PANELENTER) {
            StartTyping(hwnd, d, scancode);
            return 0;
        }
        CbChildNotify(hwnd, d, static_cast<int>(scancode), 0);
        // CbDateMessage has no case for MSG_KEYDOWN, so the key ends up in DefaultControlProc.
        const LRESULT r = CbDateMessage(hwnd, d, MSG_KEYDOWN, scancode, lParam);
        if (closing) CbMarkFocusedField(hwnd, d);  // the field took the key too
        return r;
    }
    if (scancode == CB_KEY_ENTER || scancode == CB_KEY_ESC) {
        EndTyping(hwnd, d);
        return 0;
    }
    // The caret is placed at the end of the text, and then the key still goes on to the field.
    if (scancode == CB_KEY_CARETEND) {
        HideInputHelpers();
        char text[CB_DATE_TEXT];
        ReadField(d, text);
        SendMessage(d->edit, EM_SETCARETPOS, 0, static_cast<LPARAM>(std::strlen(text)));
    }
    return SendMessage(d->edit, MSG_KEYDOWN, scancode, lParam);
}

LRESULT CbDateMessage(HWND hwnd, ComboBoxData* d, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case CB_GETYEAR: return GetYear(hwnd, d);
    case CB_GETMONTH: return GetPart(d, g_monthText, true);
    case CB_GETDAY: return GetPart(d, g_dayText, false);
    case CB_SETYEAR: return SetPart(hwnd, d, message, wParam, lParam, MCM_SETCURYEAR);
    case CB_SETMONTH: return SetPart(hwnd, d, message, wParam, lParam, MCM_SETCURMONTH);
    case CB_SETDAY: return SetPart(hwnd, d, message, wParam, lParam, MCM_SETCURDAY);
    case CB_SETDAYMARK: return ToCalendar(d, MCM_SETDAYMARK, wParam, lParam);
    case CB_SETYEARRANGE:
        ToCalendar(d, MCM_SETYEARRANGE, wParam, lParam);
        // A range narrowed to one year changes the text's layout, so the field is rewritten
        // without the year.
        if (OneYearRange(d)) CbDateFromCalendar(hwnd, d);
        return 0;
    case MSG_GETTEXT: return d->edit ? SendMessage(d->edit, message, wParam, lParam) : -1;
    case MSG_SETTEXT:
        if (lParam) {
            ComboDate date{};
            ParseComboDate(d->calendar, reinterpret_cast<const char*>(lParam), &date);
            SendDate(d, date);
        }
        return d->edit ? SendMessage(d->edit, message, wParam, lParam) : -1;
    default: return DefaultControlProc(hwnd, message, wParam, lParam);
    }
}

// This is the shared buffer itself, so its content changes when typing next starts in any date
// combo box.
const char* CbSavedDateText() { return g_savedText; }

// With the saved text empty, it no longer parses in formats 0 to 2, and the fallbacks go straight
// to the calendar's date.
void CbClearDateTexts() {
    for (char* text : {g_savedText, g_yearText, g_monthText, g_dayText}) std::memset(text, 0, CB_DATE_TEXT);
}

void SetComboNoDateSource(const char* (*source)()) { g_noDateSource = source ? source : LayoutNoDateText; }
