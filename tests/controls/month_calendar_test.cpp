// The month calendar: the date table, creation, the day keys at the ends of
// months and of the year range, the limits of the date messages, day marks
// in the window of 12 months, colours, notifications and the dialog code.
// Today is Sunday 15 March 2026 from an injected clock, with TZ at UTC; the
// four calendar pictures are one-colour squares of the tests.
#include <cstdlib>
#include <ctime>

#include "../window/control_fixture.h"
#include "controls/month_calendar_internal.h"

namespace {

// These tests drive a month calendar control through window messages and compare what it reports,
// notifies and draws. The fixture installs the fixed clock, the pictures and the window class, and
// then makes the parent window in which the helper creates calendars. Tests set state with
// messages, take click points from the control's own layout and read results back through
// messages, through the list of recorded codes or from screen pixels. The list is a global that
// the callback appends to, so a test with several phases clears it between them. A pixel check
// needs the calendar to have been painted first.
time_t FixedNow(time_t* out) {
    const time_t t = 1773576000;  // 2026-03-15 12:00:00 UTC
    if (out) *out = t;
    return t;
}

// A global, because the callback is a plain function with no pointer to the test. SetUp empties
// it, so codes do not carry over from one test to the next.
std::vector<int> g_calendarCodes;
void RecordCalendarCode(HWND, int, int code, DWORD_PTR) { g_calendarCodes.push_back(code); }

enum : int { SC_ENTER = 28, SC_UP = 103, SC_LEFT = 105, SC_RIGHT = 106, SC_DOWN = 108 };

// The defaulted comparison lets EXPECT_EQ check year, month and day in one step.
struct Date {
    int year, month, day;
    bool operator==(const Date&) const = default;
};

}  // namespace

class MonthCalendarTest : public ControlTest {
protected:
    // The clock and the four pictures are in place before a calendar is created, since creation
    // starts on today's date and fails when a picture is empty. A failed ASSERT here skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        ControlTest::SetUp();
        savedTz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
        hadTz_ = std::getenv("TZ") != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library takes up a changed TZ reliably only after tzset.
        tzset();
        SetMonthCalendarClock(FixedNow);
        // The call names no window, so this state is not tied to one calendar. Without the reset,
        // a test that pressed Enter could leave 0x17 behind for the next one.
        McResetDialogCode();
        // The four colours differ, so a single pixel tells which picture was drawn in a cell.
        MakeSkin("calendar_focus", 4, 4, 250, 250, 0);
        MakeSkin("calendar_alarm", 4, 4, 250, 0, 0);
        MakeSkin("calendar_plan", 4, 4, 0, 250, 0);
        MakeSkin("calendar_record", 4, 4, 0, 0, 250);
        ASSERT_EQ(RegisterMonthCalendarClass(), 1);
        g_calendarCodes.clear();
        parent_ = Main({0, 0, 600, 400});
        ASSERT_NE(parent_, HWND_INVALID);
    }

    void TearDown() override {
        // Windows go from the newest to the oldest, and before their class is unregistered below.
        // The list is then cleared so that the base TearDown finds no destroyed handles in it.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ForceDestroy(*it);
        created_.clear();
        UnregisterMonthCalendarClass();
        SetMonthCalendarClock(nullptr);
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        // Needed again so that the restored zone, and not UTC, holds for whatever runs later in
        // this process.
        tzset();
        ControlTest::TearDown();
    }

    // Makes a calendar with id 7 at (10, 10) in the parent. The default 280 x 200 is above the
    // minimum of 200 x 120, so it is not enlarged. The callback is set after creation, so it
    // records nothing sent before that. On failure the result is HWND_INVALID, which callers must
    // check before using it.
    HWND Calendar(uint32_t style = 0, int w = 280, int h = 200) {
        HWND cal = CreateWindowEx("MonthCalendar", "", STYLE_VISIBLE | style, 0, 7, 10, 10, w, h, parent_, 0);
        if (cal != HWND_INVALID) cal->NotifCallback = RecordCalendarCode;
        return cal;
    }

    // Returns the first three integers of the buffer as year, month and day. The buffer has room
    // for a fourth, the place where MCM_GETTODAY puts the weekday.
    static Date Current(HWND cal) {
        int d[4] = {};
        SendMessage(cal, MCM_GETCURDATE, 0, reinterpret_cast<LPARAM>(d));
        return {d[0], d[1], d[2]};
    }

    // Passes the values on unchecked, because the range tests send impossible dates through here.
    static void SetDate(HWND cal, Date date) {
        int d[3] = {date.year, date.month, date.day};
        SendMessage(cal, MCM_SETCURDATE, 0, reinterpret_cast<LPARAM>(d));
    }

    // Asks the control's own layout function, so clicks and pixel checks follow the real geometry
    // instead of numbers copied into the tests. AddData2 holds the pointer to the calendar's data.
    static McLayoutRects Layout(HWND cal) {
        McLayoutRects l;
        McLayout(cal, reinterpret_cast<MonthCalData*>(cal->AddData2), &l);
        return l;
    }

    // Client point in the middle of a day's cell (as clicks find it).
    static LPARAM DayPoint(HWND cal, int day) {
        const McLayoutRects l = Layout(cal);
        // Slots count from 0 at the top left cell, seven to a row. March 2026 starts on weekday 0,
        // so day 20 is slot 19, which is column 5 of row 2. Days past the end of the month also
        // work: 32 gives slot 31, column 3 of row 4.
        const int slot = static_cast<int>(SendMessage(cal, MCM_GETFIRSTWEEKDAY, 0, 0)) + day - 1;
        const int x = l.grid.left + (slot % 7) * l.cellW + l.cellW / 2;
        const int y = l.grid.top + (slot / 7) * l.cellH + l.cellH / 2;
        // Mouse messages carry y in the high 16 bits and x in the low 16.
        return (y << 16) | x;
    }

    // Screen pixel at a day's cell + (1, 1), where its picture goes, after a
    // full paint.
    Pixel CellPicture(HWND cal, int day) {
        const McLayoutRects l = Layout(cal);
        const int slot = static_cast<int>(SendMessage(cal, MCM_GETFIRSTWEEKDAY, 0, 0)) + day - 1;
        int x = l.grid.left + (slot % 7) * l.cellW + 2;
        int y = l.grid.top + 2 + (slot / 7) * l.cellH + 2;
        // Converts in place, since the frame buffer is read in screen coordinates.
        ClientToScreen(cal, &x, &y);
        return ScreenPixel(x, y);
    }

    // Invalidates the whole client area and paints at once, so that pixels can be read on return.
    // Tests of what the control redraws by itself must not use this, as it would hide a cell that
    // was left stale.
    void Paint(HWND cal) {
        InvalidateRect(cal, nullptr, TRUE);
        UpdateWindow(cal, TRUE);
    }

    HWND parent_ = nullptr;
    std::string savedTz_;
    // Tells an unset TZ from an empty one, as savedTz_ is empty in both cases.
    bool hadTz_ = false;
};

TEST(MonthCalendarDates, LeapYearsMonthLengthsAndWeekdays) {
    // This test runs without the fixture, so it sets the zone itself.
    setenv("TZ", "UTC", 1);
    tzset();
    struct Row {
        // Weekdays count from 0 for Sunday, and -1 means no answer. The two functions have
        // different limits: February 2100 has 28 days but no weekday, because weekdays end with
        // 2037, while months 0 and 13 give -1 for both.
        int year, month, days, firstWeekday;
    };
    const Row rows[] = {
        {2000, 2, 29, 2},  // divisible by 400
        {2024, 2, 29, 4},  {2026, 2, 28, 0}, {2100, 2, 28, -1},  // divisible by 100 only; beyond the range
        {1900, 2, 28, -1}, {1970, 1, 31, 4}, {2037, 12, 31, 2}, {2038, 1, 31, -1},
        {2026, 4, 30, 3},  {2026, 0, -1, -1}, {2026, 13, -1, -1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DaysInMonth(r.year, r.month), r.days) << r.year << "-" << r.month;
        EXPECT_EQ(WeekdayOfDate(r.year, r.month, 1), r.firstWeekday) << r.year << "-" << r.month;
    }
    EXPECT_EQ(WeekdayOfDate(2026, 3, 0), -1);
    EXPECT_EQ(WeekdayOfDate(2026, 3, 32), -1);
    EXPECT_EQ(WeekdayOfDate(2026, 3, 15), 0);
    // The leap year rule is not bound to the calendar's year range: 1600 is divisible by 400, 1900
    // only by 100.
    EXPECT_TRUE(IsLeapYear(1600));
    EXPECT_FALSE(IsLeapYear(1900));
}

TEST_F(MonthCalendarTest, CreationGrowsToTheMinimumAndStartsToday) {
    HWND cal = Calendar(0, 150, 100);
    ASSERT_NE(cal, HWND_INVALID);
    EXPECT_EQ(cal->Rect.right - cal->Rect.left, 200);
    EXPECT_EQ(cal->Rect.bottom - cal->Rect.top, 120);
    EXPECT_EQ(SendMessage(cal, MCM_GETMINWIDTH, 0, 0), 200);
    EXPECT_EQ(SendMessage(cal, MCM_GETMINHEIGHT, 0, 0), 120);
    int today[4] = {};
    SendMessage(cal, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(today));
    // The fourth value is the weekday, 0 for Sunday.
    EXPECT_EQ((std::vector<int>{today[0], today[1], today[2], today[3]}), (std::vector<int>{2026, 3, 15, 0}));
    EXPECT_EQ(Current(cal), (Date{2026, 3, 15}));
    EXPECT_EQ(SendMessage(cal, MCM_GETCURMONLEN, 0, 0), 31);
    EXPECT_EQ(SendMessage(cal, MCM_GETFIRSTWEEKDAY, 0, 0), 0);
    // Moves away from today first, so that MCM_SETTODAY has something to change.
    SetDate(cal, {2030, 7, 4});
    SendMessage(cal, MCM_SETTODAY, 0, 0);
    EXPECT_EQ(Current(cal), (Date{2026, 3, 15}));
}

TEST_F(MonthCalendarTest, CreationFailsWithoutACalendarPicture) {
    static const Bitmap empty{};
    // One empty picture out of the four is enough to make creation fail.
    ASSERT_EQ(PlaceStockBitmap("calendar_record", &empty), 1);
    EXPECT_EQ(Calendar(), HWND_INVALID);
    // The failed creation must leave no half-made child linked to the parent.
    EXPECT_EQ(parent_->FirstChild, nullptr);
}

// Arrow keys in each key mode, at the ends of months and of the range.
TEST_F(MonthCalendarTest, ArrowKeys) {
    struct Case {
        Date from;
        // Mode 0 moves by a day or a week, mode 1 by a month and mode 2 by a year. In mode 1 Up
        // goes one month back, just as Left does.
        int key, mode;
        Date to;
    };
    // A step into a shorter month cuts the day: 31 March less a month gives 28 February. A step
    // beyond the range is refused and not cut: 29 December 2037 plus 7 days stays on the 29th
    // instead of going to the 31st.
    const Case cases[] = {
        {{2026, 3, 31}, SC_RIGHT, 0, {2026, 4, 1}},
        {{2026, 3, 1}, SC_LEFT, 0, {2026, 2, 28}},
        {{2026, 3, 3}, SC_UP, 0, {2026, 2, 24}},  // 3 + 28 - 7
        {{2026, 3, 28}, SC_DOWN, 0, {2026, 4, 4}},
        {{2026, 3, 10}, SC_DOWN, 0, {2026, 3, 17}},
        {{2024, 12, 31}, SC_RIGHT, 0, {2025, 1, 1}},
        // A refused step keeps the day where it was.
        {{2037, 12, 31}, SC_RIGHT, 0, {2037, 12, 31}},
        {{2037, 12, 29}, SC_DOWN, 0, {2037, 12, 29}},
        {{1970, 1, 1}, SC_LEFT, 0, {1970, 1, 1}},
        {{1970, 1, 5}, SC_UP, 0, {1970, 1, 5}},
        {{2026, 3, 31}, SC_LEFT, 1, {2026, 2, 28}},
        {{2026, 1, 15}, SC_UP, 1, {2025, 12, 15}},
        {{2026, 2, 29 - 1}, SC_UP, 2, {2025, 2, 28}},
        {{2037, 5, 5}, SC_DOWN, 2, {2037, 5, 5}},
    };
    HWND cal = Calendar();
    ASSERT_NE(cal, HWND_INVALID);
    for (const Case& c : cases) {
        // One calendar serves all cases, so the date and the key mode are set anew for each.
        SetDate(cal, c.from);
        SendMessage(cal, MCM_SETKEYMODE, c.mode, 0);
        SendMessage(cal, MSG_KEYDOWN, c.key, 0);
        EXPECT_EQ(Current(cal), c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day << " key "
                                      << c.key << " mode " << c.mode;
    }
}

TEST_F(MonthCalendarTest, DateMessagesStayInTheRange) {
    HWND cal = Calendar();
    ASSERT_NE(cal, HWND_INVALID);
    SetDate(cal, {1900, 13, 40});
    // Each field is held on its own: 1900 becomes 1970, month 13 becomes 12, and day 40 becomes
    // 31, the length of December.
    EXPECT_EQ(Current(cal), (Date{1970, 12, 31}));
    SetDate(cal, {2026, 2, -3});
    EXPECT_EQ(Current(cal), (Date{2026, 2, 1}));
    // Years above the range have no weekday: they are held at its end.
    SendMessage(cal, MCM_SETCURYEAR, 2100, 0);
    EXPECT_EQ(SendMessage(cal, MCM_GETCURYEAR, 0, 0), 2037);
    EXPECT_GE(SendMessage(cal, MCM_GETFIRSTWEEKDAY, 0, 0), 0);
    SendMessage(cal, MCM_SETCURMONTH, 14, 0);
    EXPECT_EQ(SendMessage(cal, MCM_GETCURMONTH, 0, 0), 12);
    SendMessage(cal, MCM_SETCURDAY, 40, 0);
    // The month is December by now, so the day stops at 31.
    EXPECT_EQ(SendMessage(cal, MCM_GETCURDAY, 0, 0), 31);

    int lo = 0, hi = 0;
    SendMessage(cal, MCM_SETYEARRANGE, 2000, 2040);
    SendMessage(cal, MCM_GETYEARRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 2000);
    EXPECT_EQ(hi, 2037) << "2040 lies outside the range";
    SendMessage(cal, MCM_SETYEARRANGE, 2030, 2010);
    // Only the minimum is asked for; a null takes the place of the maximum.
    SendMessage(cal, MCM_GETYEARRANGE, reinterpret_cast<WPARAM>(&lo), 0);
    EXPECT_EQ(lo, 2000) << "a minimum above the maximum changes nothing";
    // The year goes in the first parameter and the month in the second; month 0 has no length and
    // gives -1.
    EXPECT_EQ(SendMessage(cal, MCM_GETMONTHDAYS, 2000, 2), 29);
    EXPECT_EQ(SendMessage(cal, MCM_GETMONTHDAYS, 2000, 0), -1);
}

TEST_F(MonthCalendarTest, ColoursWithNegativeEntriesKept) {
    HWND cal = Calendar();
    ASSERT_NE(cal, HWND_INVALID);
    MonthCalColors before{};
    SendMessage(cal, MCM_GETCOLOR, 0, reinterpret_cast<LPARAM>(&before));
    EXPECT_EQ(before.entries[4], Rgb(46, 46, 46));
    EXPECT_EQ(before.entries[7], Rgb(84, 84, 84));
    EXPECT_EQ(before.entries[10], WinElementColors[17]);
    MonthCalColors set{};
    // An entry of -1 asks the control to keep the colour it has.
    for (Pixel& p : set.entries) p = static_cast<Pixel>(-1);
    set.entries[3] = Rgb(1, 2, 3);
    SendMessage(cal, MCM_SETCOLOR, 0, reinterpret_cast<LPARAM>(&set));
    MonthCalColors after{};
    SendMessage(cal, MCM_GETCOLOR, 0, reinterpret_cast<LPARAM>(&after));
    // The expected set is the old one with entry 3 replaced, so the loop checks both the changed
    // entry and the kept ones.
    before.entries[3] = Rgb(1, 2, 3);
    for (int i = 0; i < MC_COLOR_COUNT; ++i) EXPECT_EQ(after.entries[i], before.entries[i]) << i;
}

// Marks show only for the 12 months that end with today's month.
TEST_F(MonthCalendarTest, DayMarksInTheWindowOfTwelveMonths) {
    HWND cal = Calendar();
    ASSERT_NE(cal, HWND_INVALID);
    // A mark is packed as month in the high 16 bits and day in the low, with no year. The year
    // follows from the window: with today in March 2026 it runs from April 2025 to March 2026, so
    // the April mark shows in 2025 and the February mark in 2026.
    SendMessage(cal, MCM_SETDAYMARK, (3 << 16) | 10, MC_MARK_ALARM);
    SendMessage(cal, MCM_SETDAYMARK, (4 << 16) | 11, MC_MARK_PLAN);
    SendMessage(cal, MCM_SETDAYMARK, (2 << 16) | 12, MC_MARK_RECORD);
    SendMessage(cal, MCM_SETDAYMARK, (13 << 16) | 12, MC_MARK_RECORD);  // ignored
    Paint(cal);
    EXPECT_EQ(CellPicture(cal, 10), Rgb(250, 0, 0));
    EXPECT_EQ(CellPicture(cal, 15), Rgb(250, 250, 0)) << "the focus picture on today";
    // April's mark must not appear on the same day of March.
    EXPECT_NE(CellPicture(cal, 11), Rgb(0, 250, 0));

    // The focus goes to day 1 here and below, so its picture does not cover the marked cells 11
    // and 12.
    SetDate(cal, {2025, 4, 1});  // 11 months back: shown
    Paint(cal);
    EXPECT_EQ(CellPicture(cal, 11), Rgb(0, 250, 0));
    SetDate(cal, {2026, 4, 1});  // after today's month: not shown
    Paint(cal);
    EXPECT_NE(CellPicture(cal, 11), Rgb(0, 250, 0));
    SetDate(cal, {2025, 2, 1});  // 13 months back: stored, not shown
    Paint(cal);
    EXPECT_NE(CellPicture(cal, 12), Rgb(0, 0, 250));
    SetDate(cal, {2026, 2, 1});
    Paint(cal);
    EXPECT_EQ(CellPicture(cal, 12), Rgb(0, 0, 250));
}

// The cell left by the focus gets its own mark back, also when the day moves
// before any click or key set the previous day.
TEST_F(MonthCalendarTest, MovingTheFocusRedrawsTheOldCellWithItsMark) {
    HWND cal = Calendar();
    ASSERT_NE(cal, HWND_INVALID);
    SendMessage(cal, MCM_SETDAYMARK, (3 << 16) | 15, MC_MARK_RECORD);
    Paint(cal);
    // On a marked day that has the focus, the focus picture is the one seen.
    EXPECT_EQ(CellPicture(cal, 15), Rgb(250, 250, 0));
    SendMessage(cal, MCM_SETCURDAY, 20, 0);
    // Only updates, without invalidating: the day change itself must have marked both the old and
    // the new cell for redrawing.
    UpdateWindow(cal, TRUE);
    EXPECT_EQ(CellPicture(cal, 15), Rgb(0, 0, 250));
    EXPECT_EQ(CellPicture(cal, 20), Rgb(250, 250, 0));
    // From a longer month to a shorter one the previous day is kept inside it.
    SetDate(cal, {2026, 1, 31});
    SendMessage(cal, MCM_SETCURMONTH, 2, 0);
    // The previous day was 31, which February lacks, so this move has to cope with an old cell
    // outside the month.
    SendMessage(cal, MCM_SETCURDAY, 3, 0);
    EXPECT_EQ(Current(cal), (Date{2026, 2, 3}));
}

TEST_F(MonthCalendarTest, NotificationsNeedTheNotifyStyleExceptDoubleClicks) {
    HWND quiet = Calendar();
    ASSERT_NE(quiet, HWND_INVALID);
    SendMessage(quiet, MSG_LBUTTONDOWN, 0, DayPoint(quiet, 20));
    SendMessage(quiet, MSG_KEYDOWN, SC_RIGHT, 0);
    SendMessage(quiet, MSG_LBUTTONDBLCLK, 0, DayPoint(quiet, 20));
    EXPECT_EQ(g_calendarCodes, (std::vector<int>{MCN_DBLCLK}));
    // The key moved the day from 20 to 21, and the double click on 20 did not move it back.
    EXPECT_EQ(Current(quiet), (Date{2026, 3, 21}));

    g_calendarCodes.clear();
    HWND cal = Calendar(MCS_NOTIFY);
    ASSERT_NE(cal, HWND_INVALID);
    SendMessage(cal, MSG_LBUTTONDOWN, 0, DayPoint(cal, 20));
    SendMessage(cal, MSG_LBUTTONDOWN, 0, DayPoint(cal, 20));
    SendMessage(cal, MSG_KEYDOWN, SC_LEFT, 0);
    // The first click moves the day from 15 to 20, the second finds 20 already set, and the key
    // then steps back to 19.
    EXPECT_EQ(g_calendarCodes, (std::vector<int>{MCN_DATECHANGE, MCN_DAYCLICK, MCN_SAMEDAYCLICK, MCN_KEYDAYCHANGE}));
    EXPECT_EQ(Current(cal), (Date{2026, 3, 19}));

    // April 2026 starts on a Wednesday: the first cells belong to March.
    g_calendarCodes.clear();
    SetDate(cal, {2026, 4, 10});
    const McLayoutRects l = Layout(cal);
    SendMessage(cal, MSG_LBUTTONDOWN, 0, ((l.grid.top + 2) << 16) | (l.grid.left + 2));
    EXPECT_EQ(g_calendarCodes, (std::vector<int>{MCN_DATECHANGE, MCN_MONTHCHANGE}));
    // Slot 0 shows 29 March, but a click there changes only the month and keeps day 10.
    EXPECT_EQ(Current(cal), (Date{2026, 3, 10}));
    // The month-forward arrow.
    g_calendarCodes.clear();
    const int ax = (l.monthFwd.left + l.monthFwd.right) / 2, ay = (l.monthFwd.top + l.monthFwd.bottom) / 2;
    SendMessage(cal, MSG_LBUTTONDOWN, 0, (ay << 16) | ax);
    EXPECT_EQ(g_calendarCodes, (std::vector<int>{MCN_DATECHANGE}));
    EXPECT_EQ(Current(cal), (Date{2026, 4, 10}));
}

TEST_F(MonthCalendarTest, NoneLabelSwitchesToMonthKeys) {
    HWND cal = Calendar(MCS_NOTIFY | MCS_NONE);
    ASSERT_NE(cal, HWND_INVALID);
    Paint(cal);  // places the label
    SendMessage(cal, MSG_LBUTTONDOWN, 0, DayPoint(cal, 32));  // the cell after the 31st
    // Mode 1 makes the arrow keys move by months. The click itself leaves the date alone, although
    // it sends MCN_DATECHANGE.
    EXPECT_EQ(SendMessage(cal, MCM_GETKEYMODE, 0, 0), 1);
    EXPECT_EQ(g_calendarCodes, (std::vector<int>{MCN_DATECHANGE}));
    EXPECT_EQ(Current(cal), (Date{2026, 3, 15}));
    SendMessage(cal, MSG_KEYDOWN, SC_LEFT, 0);
    EXPECT_EQ(Current(cal), (Date{2026, 2, 15}));
    SendMessage(cal, MSG_LBUTTONDOWN, 0, DayPoint(cal, 3));
    // Clicking a real day returns the keys to moving by days.
    EXPECT_EQ(SendMessage(cal, MCM_GETKEYMODE, 0, 0), 0);
}

TEST_F(MonthCalendarTest, EnterTogglesTheDialogCode) {
    HWND cal = Calendar();
    ASSERT_NE(cal, HWND_INVALID);
    EXPECT_EQ(SendMessage(cal, MSG_GETDLGCODE, 0, 0), 0x13);
    SendMessage(cal, MSG_KEYDOWN, SC_ENTER, 0);
    // The two codes differ in the bit 0x04, which each Enter flips.
    EXPECT_EQ(SendMessage(cal, MSG_GETDLGCODE, 0, 0), 0x17);
    SendMessage(cal, MSG_KEYDOWN, SC_ENTER, 0);
    EXPECT_EQ(SendMessage(cal, MSG_GETDLGCODE, 0, 0), 0x13);
    EXPECT_EQ(Current(cal), (Date{2026, 3, 15})) << "Enter moves no day";
}

// The arrows in colour entry 3: 7, 5, 3 and 1 pixels towards the point; the
// year's only while the range has more than one year.
TEST_F(MonthCalendarTest, TitleArrowsAndAOneYearRange) {
    HWND cal = Calendar();
    ASSERT_NE(cal, HWND_INVALID);
    MonthCalColors set{};
    for (Pixel& p : set.entries) p = static_cast<Pixel>(-1);
    // A colour that the other entries should not share, so that counting its pixels measures the
    // arrow alone.
    set.entries[3] = Rgb(9, 200, 9);
    SendMessage(cal, MCM_SETCOLOR, 0, reinterpret_cast<LPARAM>(&set));
    const McLayoutRects l = Layout(cal);
    // Lengths of the columns of an arrow box, from its left, in the arrow's
    // colour.
    auto columns = [&](const Rect& box) {
        std::vector<int> out;
        for (int x = box.left; x < box.right; ++x) {
            int n = 0;
            for (int y = box.top; y < box.bottom; ++y) {
                int sx = x, sy = y;
                ClientToScreen(cal, &sx, &sy);
                n += ScreenPixel(sx, sy) == Rgb(9, 200, 9);
            }
            out.push_back(n);
        }
        return out;
    };
    Paint(cal);
    // The box is 8 pixels wide, with two empty columns on each side of the arrow. The back arrow
    // grows from its point at the left, and the forward arrow shrinks towards the right.
    EXPECT_EQ(columns(l.monthBack), (std::vector<int>{0, 0, 1, 3, 5, 7, 0, 0}));
    EXPECT_EQ(columns(l.monthFwd), (std::vector<int>{0, 0, 7, 5, 3, 1, 0, 0}));
    EXPECT_EQ(columns(l.yearFwd), (std::vector<int>{0, 0, 7, 5, 3, 1, 0, 0}));
    SendMessage(cal, MCM_SETYEARRANGE, 2026, 2026);
    Paint(cal);
    // Parentheses make eight zeros here; braces would make the two values 8 and 0.
    EXPECT_EQ(columns(l.yearFwd), (std::vector<int>(8, 0)));
    EXPECT_EQ(columns(l.yearBack), (std::vector<int>(8, 0)));
    EXPECT_EQ(columns(l.monthBack), (std::vector<int>{0, 0, 1, 3, 5, 7, 0, 0}));
    // Neither the year arrows nor the keys leave the one year.
    SendMessage(cal, MCM_SETKEYMODE, 2, 0);
    // In mode 2 this would lead to 2027, outside the range, so the step is refused.
    SendMessage(cal, MSG_KEYDOWN, SC_DOWN, 0);
    EXPECT_EQ(Current(cal), (Date{2026, 3, 15}));
}

// Without a skin the focus picture stays away; without a title the month and
// year messages change nothing.
TEST_F(MonthCalendarTest, NoSkinAndNoTitleStyles) {
    HWND plain = Calendar(MCS_NOSKIN);
    ASSERT_NE(plain, HWND_INVALID);
    Paint(plain);
    EXPECT_NE(CellPicture(plain, 15), Rgb(250, 250, 0));
    SendMessage(plain, MSG_KEYDOWN, SC_RIGHT, 0);
    // Read without a full paint, to check that the drawing caused by the key does not bring in the
    // focus picture either.
    EXPECT_NE(CellPicture(plain, 16), Rgb(250, 250, 0));
    EXPECT_EQ(Current(plain), (Date{2026, 3, 16}));

    HWND bare = Calendar(MCS_NOTITLE);
    ASSERT_NE(bare, HWND_INVALID);
    SendMessage(bare, MCM_SETCURMONTH, 7, 0);
    SendMessage(bare, MCM_SETCURYEAR, 2030, 0);
    EXPECT_EQ(Current(bare), (Date{2026, 3, 15}));
    EXPECT_EQ(Layout(bare).title, 0);
    // The same two messages work on a calendar with a title, which shows that the style is what
    // blocked them above.
    HWND titled = Calendar();
    ASSERT_NE(titled, HWND_INVALID);
    SendMessage(titled, MCM_SETCURMONTH, 2, 0);
    SendMessage(titled, MCM_SETCURYEAR, 2030, 0);
    EXPECT_EQ(Current(titled), (Date{2030, 2, 15}));
}
