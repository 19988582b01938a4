// The search dialogs' start and end time (see search_time.h).
#include "search_time.h"

#include <cstring>

#include "control.h"
#include "window.h"

namespace {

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

int ReadTime(struct tm* tm, HWND dialog, int fullYear, const TimeFields& f) {
    if (!tm) return -1;
    std::memset(tm, 0, sizeof *tm);
    // The year first: it repairs a mistyped date before month and day are read.
    const int year = Ask(dialog, f.date, CB_GETYEAR);
    tm->tm_year = fullYear ? year : year - 1900;
    tm->tm_mon = Ask(dialog, f.date, CB_GETMONTH) - 1;
    tm->tm_mday = Ask(dialog, f.date, CB_GETDAY);
    tm->tm_hour = Ask(dialog, f.hour, CB_GETSPINVALUE);
    tm->tm_min = Ask(dialog, f.minute, CB_GETSPINVALUE);
    tm->tm_sec = Ask(dialog, f.second, CB_GETSPINVALUE);
    return 0;
}

}  // namespace

int ReadSearchStartTime(struct tm* tm, HWND dialog, int fullYear) {
    return ReadTime(tm, dialog, fullYear, kStart);
}

int ReadSearchEndTime(struct tm* tm, HWND dialog, int fullYear) {
    return ReadTime(tm, dialog, fullYear, kEnd);
}
