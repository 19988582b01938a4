// The search dialogs' start and end time read from their date and spin
// boxes: 29 February in a leap year, with and without the full year, and
// the two ends read from their own boxes.
#include <cstring>
#include <ctime>

#include "control.h"
#include "screen_harness.h"
#include "search_time.h"
#include "gui_state.h"

namespace {

constexpr Rect kTimeDialog{112, 84, 912, 684};

void AddDate(HWND dialog, int id, int y, int year, int month, int day) {
    HWND date = CreateWindowEx("combobox", "", 0x48000004, 0, id, 100, y, 160, 24, dialog, 0);
    // As the search screens set it: the date's text in the configured format.
    char text[12];  // what FormatComboDate writes at most
    FormatComboDate(text, year, month, day, TRUE);
    SendMessage(date, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void AddSpin(HWND dialog, int id, int x, int y, int max, int value) {
    HWND spin = CreateWindowEx("combobox", "", 0x48000001, 0, id, x, y, 60, 24, dialog, 0);
    SendMessage(spin, CB_SETSPINRANGE, 0, max);
    SendMessage(spin, CB_SETSPINVALUE, value, 0);
}

struct Moment {
    int year, month, day, hour, minute, second;
};

// A search dialog's two ends of the range.
void AddRange(HWND dialog, const Moment& from, const Moment& to) {
    AddDate(dialog, IDC_SEARCH_START_DATE, 100, from.year, from.month, from.day);
    AddSpin(dialog, IDC_SEARCH_START_HOUR, 300, 100, 23, from.hour);
    AddSpin(dialog, IDC_SEARCH_START_MINUTE, 380, 100, 59, from.minute);
    AddSpin(dialog, IDC_SEARCH_START_SECOND, 460, 100, 59, from.second);
    AddDate(dialog, IDC_SEARCH_END_DATE, 160, to.year, to.month, to.day);
    AddSpin(dialog, IDC_SEARCH_END_HOUR, 300, 160, 23, to.hour);
    AddSpin(dialog, IDC_SEARCH_END_MINUTE, 380, 160, 59, to.minute);
    AddSpin(dialog, IDC_SEARCH_END_SECOND, 460, 160, 59, to.second);
}

void ExpectTm(const struct tm& tm, int year, int mon, int mday, int hour, int min, int sec) {
    EXPECT_EQ(tm.tm_year, year);
    EXPECT_EQ(tm.tm_mon, mon);
    EXPECT_EQ(tm.tm_mday, mday);
    EXPECT_EQ(tm.tm_hour, hour);
    EXPECT_EQ(tm.tm_min, min);
    EXPECT_EQ(tm.tm_sec, sec);
    EXPECT_EQ(tm.tm_isdst, 0);
    EXPECT_EQ(tm.tm_wday, 0);
}

class SearchTimeTest : public ScreenTest {};

TEST_F(SearchTimeTest, TheTwentyNinthOfFebruaryWithAndWithoutTheFullYear) {
    RunModal([&] { return OpenDialog(DefaultDialogProc, kTimeDialog); }, [&](HWND dialog) {
        AddRange(dialog, {2024, 2, 29, 23, 59, 58}, {2028, 2, 29, 0, 0, 1});
        struct tm tm;
        std::memset(&tm, 0x5A, sizeof tm);  // whatever the caller's record held is cleared
        EXPECT_EQ(ReadSearchStartTime(&tm, dialog, 0), 0);
        ExpectTm(tm, 124, 1, 29, 23, 59, 58);
        EXPECT_EQ(ReadSearchStartTime(&tm, dialog, 1), 0);
        ExpectTm(tm, 2024, 1, 29, 23, 59, 58);
        EXPECT_EQ(ReadSearchEndTime(&tm, dialog, 0), 0);
        ExpectTm(tm, 128, 1, 29, 0, 0, 1);
        EXPECT_EQ(ReadSearchEndTime(&tm, dialog, 7), 0);
        ExpectTm(tm, 2028, 1, 29, 0, 0, 1);
        // The record makes the time the dialog shows.
        ReadSearchStartTime(&tm, dialog, 0);
        const time_t t = mktime(&tm);
        struct tm back;
        localtime_r(&t, &back);
        EXPECT_EQ(back.tm_mon, 1);
        EXPECT_EQ(back.tm_mday, 29);
        EXPECT_EQ(ReadSearchStartTime(nullptr, dialog, 0), -1);
        EXPECT_EQ(ReadSearchEndTime(nullptr, dialog, 1), -1);
    });
}

TEST_F(SearchTimeTest, TheDateIsReadInEveryDateFormat) {
    for (int format : {0, 1, 2}) {
        SCOPED_TRACE(format);
        SetDateFormat(format);
        RunModal([&] { return OpenDialog(DefaultDialogProc, kTimeDialog); }, [&](HWND dialog) {
            AddRange(dialog, {2024, 2, 29, 1, 2, 3}, {2024, 3, 1, 4, 5, 6});
            struct tm tm {};
            ReadSearchStartTime(&tm, dialog, 1);
            ExpectTm(tm, 2024, 1, 29, 1, 2, 3);
            ReadSearchEndTime(&tm, dialog, 1);
            ExpectTm(tm, 2024, 2, 1, 4, 5, 6);
        });
    }
    SetDateFormat(0);
}

}  // namespace
