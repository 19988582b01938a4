// The search dialogs' start and end time (see search_time.h).
#include "search_time.h"

#include <cstring>

#include "control.h"
#include "gdi.h"
#include "screen_dialog.h"
#include "shown_time.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// The control ids of one end of the range, so that the same code creates and reads both ends.
struct TimeFields {
    int date, hour, minute, second;
};

constexpr TimeFields kStart{IDC_SEARCH_START_DATE, IDC_SEARCH_START_HOUR, IDC_SEARCH_START_MINUTE,
                            IDC_SEARCH_START_SECOND};
constexpr TimeFields kEnd{IDC_SEARCH_END_DATE, IDC_SEARCH_END_HOUR, IDC_SEARCH_END_MINUTE,
                          IDC_SEARCH_END_SECOND};

int Ask(HWND dialog, int id, int message) {
    return static_cast<int>(SendDlgItemMessage(dialog, id, message, 0, 0));
}

// Fills the record from the five-part set of controls without normalising it. The fields not read
// stay 0 from the clearing, tm_isdst among them, so mktime takes the result as standard time.
int ReadTime(struct tm* tm, HWND dialog, int fullYear, const TimeFields& f) {
    if (!tm) return -1;
    std::memset(tm, 0, sizeof *tm);
    // The year first: it repairs a mistyped date before month and day are read.
    const int year = Ask(dialog, f.date, CB_GETYEAR);
    // For 2024 this stores 124, or 2024 itself when fullYear is set.
    tm->tm_year = fullYear ? year : year - 1900;
    // The box counts months from 1 and struct tm from 0, so March goes from 3 to 2.
    tm->tm_mon = Ask(dialog, f.date, CB_GETMONTH) - 1;
    tm->tm_mday = Ask(dialog, f.date, CB_GETDAY);
    tm->tm_hour = Ask(dialog, f.hour, CB_GETSPINVALUE);
    tm->tm_min = Ask(dialog, f.minute, CB_GETSPINVALUE);
    tm->tm_sec = Ask(dialog, f.second, CB_GETSPINVALUE);
    return 0;
}

// Layout constants of the time fields.
enum { kEditLen = 0, kTimeRowOffset = 7, kYearLen = 18, kMonthLen = 19, kDayLen = 20, kGap = 21 };

constexpr uint32_t kDateStyle = 0x48000004;
constexpr uint32_t kSpinStyle = 0x48000001;

// The digit format and the range go in before the value, so that an hour of 23 or a minute of 59
// is set against its own range. A failed creation just leaves the field out.
void CreateSpin(HWND dialog, int id, int x, int y, int w, int h, int max, int value) {
    HWND spin = CreateWindowEx("combobox", "", kSpinStyle, 0, id, x, y, w, h, dialog, 0);
    if (!spin || spin == HWND_INVALID) return;
    ShowClockDigits(spin);
    SendMessage(spin, CB_SETSPINRANGE, 0, max);
    SendMessage(spin, CB_SETSPINVALUE, value, 0);
}

}  // namespace

// The fields begin at the right edge of the key's layout record, and without that record none are
// made. The start begins at 00:00:00 and the end at 23:59:59, so an untouched range covers whole
// days. The date boxes get no date here.
void CreateSearchTimeFields(HWND dialog, const char* section, const char* key, int end) {
    const CtrlInfo* r = FindOutputRecord(section, key);
    if (!r) return;
    const TimeFields& f = end ? kEnd : kStart;
    const int x = r->x + r->w;
    CreateWindowEx("combobox", "", kDateStyle, 0, f.date, x, r->y, GetGlobalDefine(kEditLen), r->h, dialog, 0);
    const int y = r->y + GetGlobalDefine(kTimeRowOffset);
    const int year = GetGlobalDefine(kYearLen), month = GetGlobalDefine(kMonthLen), gap = GetGlobalDefine(kGap);
    CreateSpin(dialog, f.hour, x, y, year, r->h, 23, end ? 23 : 0);
    // The year, month and day widths serve for hour, minute and second. With widths 40 and 30 and
    // a gap of 10, the hour is at x, the minute at x + 50 and the second at x + 90.
    CreateSpin(dialog, f.minute, x + gap + year, y, month, r->h, 59, end ? 59 : 0);
    CreateSpin(dialog, f.second, x + 2 * gap + year + month, y, GetGlobalDefine(kDayLen), r->h, 59, end ? 59 : 0);
}

void PaintSearchTimeLabel(HDC hdc, const char* section, const char* key) {
    const CtrlInfo* r = FindOutputRecord(section, key);
    if (!r) return;
    DrawRecordCaption(hdc, section, key);
    const int x = r->x + r->w, y = FieldTextTop(hdc, r->y + GetGlobalDefine(kTimeRowOffset), r->h);
    const int year = GetGlobalDefine(kYearLen);
    TextOutLen(hdc, x + year + 5, y, ":", -1);
    // Each colon stands 5 pixels past the end of a spin box. With widths 40 and 30 and a gap of 10
    // they fall at x + 45 and x + 85, so these sums must change together with those in
    // CreateSearchTimeFields.
    TextOutLen(hdc, x + GetGlobalDefine(kGap) + year + GetGlobalDefine(kMonthLen) + 5, y, ":", -1);
}

int ReadSearchStartTime(struct tm* tm, HWND dialog, int fullYear) {
    return ReadTime(tm, dialog, fullYear, kStart);
}

int ReadSearchEndTime(struct tm* tm, HWND dialog, int fullYear) {
    return ReadTime(tm, dialog, fullYear, kEnd);
}
