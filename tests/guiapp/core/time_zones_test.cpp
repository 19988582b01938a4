// Time zones: the table, the zone chosen from the device's time record, the
// conversion between every pair of zones across a day and a year end, and
// the date-time text agreeing with it for the zones with minutes.
#include <cstdio>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "shared_screen_state.h"
#include "time_zones.h"

namespace {

// Checks the zone table, the choice of a row, the shift between two rows and the date text, each
// against values worked out apart from the code under test. Seconds turns a date record into a
// plain count, so a shift is judged by the difference of two counts. The chosen zone is shared
// state that outlives a call, so the fixture resets it after the base set-up and again before the
// base tear-down. The date text takes its zone from the engine's time record, which one test
// serves from g_device, and the result must equal what ShiftTimeZone makes of the same moment.
class TimeZones : public EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        ResetSharedScreenState();
    }
    void TearDown() override {
        ResetSharedScreenState();
        EngineStateTest::TearDown();
    }
};

// Seconds since 1970 of a UTC date, by days counted here the slow way.
int64_t Seconds(const DateTimeRecord& r) {
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int64_t days = 0;
    for (int y = 1970; y < r.year; ++y) days += leap(y) ? 366 : 365;
    // The leap day counts once February is over: 2024-03-01 has 31 + 28 + 1 = 60 days before it,
    // while a date within February gets none extra.
    for (int m = 1; m < r.month; ++m) days += kDays[m - 1] + (m == 2 && leap(r.year) ? 1 : 0);
    days += r.day - 1;
    return days * 86400 + r.hour * 3600 + r.minute * 60 + r.second;
}

// The offsets must rise strictly from row to row, so no two rows may share one. A new row
// therefore has to go in at its place, and the indexes after it move.
TEST_F(TimeZones, TheTableRunsFromMinusTwelveToThirteenInItsIndexOrder) {
    for (int i = 0; i < TIME_ZONE_COUNT; ++i) {
        EXPECT_EQ(TimeZoneTable[i].index, i);
        if (i > 0) {
            EXPECT_GT(TimeZoneOffsetSeconds(i), TimeZoneOffsetSeconds(i - 1)) << i;
        }
    }
    EXPECT_EQ(TimeZoneOffsetSeconds(0), -12 * 3600);
    EXPECT_EQ(TimeZoneOffsetSeconds(8), -16200) << "-4 with 30 is four and a half hours west";
    // The minutes carry the sign of the hours: -3 with 30 is -(3 * 3600 + 30 * 60) = -12600.
    EXPECT_EQ(TimeZoneOffsetSeconds(10), -12600);
    EXPECT_EQ(TimeZoneOffsetSeconds(23), 5 * 3600 + 45 * 60);
    EXPECT_EQ(TimeZoneOffsetSeconds(27), 8 * 3600);
    EXPECT_EQ(TimeZoneOffsetSeconds(33), 13 * 3600);
    // An index outside the table gives 0, the same as UTC, so the offset alone does not reveal a
    // bad index.
    EXPECT_EQ(TimeZoneOffsetSeconds(34), 0);
    EXPECT_EQ(TimeZoneOffsetSeconds(-1), 0);
}

TEST_F(TimeZones, TheDevicesZoneSelectsItsRow) {
    struct Case {
        int16_t hours;
        int8_t minutes;
        int index;  // afterwards
    } cases[] = {{-4, 30, 8}, {-4, 0, 9}, {5, 45, 23}, {0, 0, 14}, {5, 15, 14}, {14, 0, 14}, {13, 0, 33}};
    // The cases run in order without a reset between them. 5:15 and 14:00 match no row, and the
    // index is then still 14, the row that 0:00 selected just before.
    for (const Case& c : cases) {
        SystemTimeRecord t{};
        t.zoneHours = c.hours;
        t.zoneMinutes = c.minutes;
        SelectTimeZone(t);
        EXPECT_EQ(GetTimeZoneIndex(), c.index) << c.hours << ":" << int(c.minutes);
    }
}

TEST_F(TimeZones, ShiftingBetweenEveryPairMovesByTheDifferenceOfTheOffsets) {
    const DateTimeRecord starts[] = {
        {2023, 12, 31, 23, 30, 15},  // a year end ahead
        {2024, 1, 1, 0, 10, 0},      // just after it
        {2024, 2, 28, 22, 0, 0},     // a leap day ahead
        {2024, 3, 1, 1, 0, 59},
        {1999, 12, 31, 12, 0, 0},
    };
    for (const DateTimeRecord& start : starts) {
        for (int from = 0; from < TIME_ZONE_COUNT; ++from) {
            for (int to = 0; to < TIME_ZONE_COUNT; ++to) {
                DateTimeRecord r = start;
                ASSERT_EQ(ShiftTimeZone(from, to, &r), 0);
                // From row 14 (UTC) to row 23 (5:45), for example, the count must grow by 20700.
                const int64_t moved = Seconds(r) - Seconds(start);
                ASSERT_EQ(moved, TimeZoneOffsetSeconds(to) - TimeZoneOffsetSeconds(from))
                    << start.year << "-" << start.month << "-" << start.day << " " << from << "->" << to;
                // The count of seconds cannot tell hour 25 of one day from hour 1 of the next, so
                // the fields' ranges need a check of their own.
                ASSERT_TRUE(r.month >= 1 && r.month <= 12 && r.day >= 1 && r.day <= 31 && r.hour >= 0 &&
                            r.hour < 24 && r.minute >= 0 && r.minute < 60);
                DateTimeRecord back = r;
                ShiftTimeZone(to, from, &back);
                ASSERT_EQ(Seconds(back), Seconds(start));
            }
        }
    }
    // From UTC to -12 across the new year, and to +13 across it forwards.
    DateTimeRecord r{2024, 1, 1, 5, 0, 0};
    // 05:00 less 12 hours is 17:00 on the day before, which is in the old year.
    ShiftTimeZone(14, 0, &r);
    EXPECT_EQ((std::vector<int>{r.year, r.month, r.day, r.hour}), (std::vector<int>{2023, 12, 31, 17}));
    r = {2023, 12, 31, 20, 0, 0};
    // 20:00 plus 13 hours is hour 33, so 09:00 on the next day.
    ShiftTimeZone(14, 33, &r);
    EXPECT_EQ((std::vector<int>{r.year, r.month, r.day, r.hour}), (std::vector<int>{2024, 1, 1, 9}));
}

TEST_F(TimeZones, ABadShiftChangesNothing) {
    const DateTimeRecord start{2024, 5, 6, 7, 8, 9};
    DateTimeRecord r = start;
    EXPECT_EQ(ShiftTimeZone(34, 0, &r), -1);
    EXPECT_EQ(ShiftTimeZone(0, -1, &r), -1);
    EXPECT_EQ(ShiftTimeZone(0, 1, nullptr), -1);
    // A month outside 1 to 12 makes the record itself invalid, so the shift is refused although
    // both rows exist.
    r.month = 13;
    EXPECT_EQ(ShiftTimeZone(0, 1, &r), -1);
    EXPECT_EQ(r.hour, start.hour);
}

SystemTimeRecord g_device{};

int ServeSystemTime(SystemTimeRecord* t) {
    *t = g_device;
    return 0;
}

TEST_F(TimeZones, TheDateTimeTextAgreesWithTheShiftForZonesWithMinutes) {
    EngineOverride time(&EngineOps::GetSystemTime, ServeSystemTime);
    const int32_t value = 1704067200;  // 2024-01-01 00:00:00 UTC
    struct Case {
        int16_t hours;
        int8_t minutes;
        int row;
        const char* text;
    } cases[] = {
        {-4, 30, 8, "2023-12-31 19:30:00"},
        {-3, 30, 10, "2023-12-31 20:30:00"},
        {5, 45, 23, "2024-01-01 05:45:00"},
        {0, 0, 14, "2024-01-01 00:00:00"},
    };
    for (const Case& c : cases) {
        g_device = {};
        g_device.zoneHours = c.hours;
        g_device.zoneMinutes = c.minutes;
        char out[DATE_TIME_TEXT_LEN];
        FormatDateTimeText(&value, 1, out);
        EXPECT_STREQ(out, c.text) << c.hours << ":" << int(c.minutes);
        // The same moment, 2024-01-01 00:00 UTC, goes the second way: a shift from row 14 to the
        // case's row.
        DateTimeRecord r{2024, 1, 1, 0, 0, 0};
        ShiftTimeZone(14, c.row, &r);
        char shifted[32];
        std::snprintf(shifted, sizeof shifted, "%04d-%02d-%02d %02d:%02d:%02d", r.year, r.month, r.day, r.hour,
                      r.minute, r.second);
        EXPECT_STREQ(out, shifted) << "the text and the table agree";
    }
    // Without the shift the device's zone is not read.
    EngineCallLog log;
    char out[DATE_TIME_TEXT_LEN];
    FormatDateTimeText(&value, 0, out);
    EXPECT_STREQ(out, "2024-01-01 00:00:00");
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());
}

TEST_F(TimeZones, TheDateFollowsTheConfiguredFormatAndTheSimulatedEngineGivesUtc) {
    // 951782400 is midnight of that leap day, and 3723 is 3600 + 2 * 60 + 3, so all six fields are
    // non-zero and distinguishable in the three orders.
    const int32_t value = 951782400 + 3723;  // 2000-02-29 01:02:03 UTC
    const char* expected[] = {"2000-02-29 01:02:03", "02-29-2000 01:02:03", "29-02-2000 01:02:03"};
    for (int format = 0; format < 3; ++format) {
        SetDateFormat(format);
        char out[DATE_TIME_TEXT_LEN];
        FormatDateTimeText(&value, 1, out);  // the simulated engine writes no zone
        EXPECT_STREQ(out, expected[format]);
    }
    // A value before 1970 has to borrow from the day: -1 is the last second of 1969.
    const int32_t negative = -1;
    char out[DATE_TIME_TEXT_LEN];
    SetDateFormat(0);
    FormatDateTimeText(&negative, 0, out);
    EXPECT_STREQ(out, "1969-12-31 23:59:59");
    // The buffer still holds the text of the call before, so an empty result shows that a null
    // value clears it.
    FormatDateTimeText(nullptr, 0, out);
    EXPECT_STREQ(out, "");
}

}  // namespace
