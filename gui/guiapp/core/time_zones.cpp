// The time-zone table, zone selection and conversion, and the date-time text
// (see time_zones.h). Calendar arithmetic is done here, on the proleptic
// Gregorian calendar in UTC, so nothing depends on the host's own zone.
#include "time_zones.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gui_state.h"
#include "shared_screen_state.h"

// SelectTimeZone stores a row's index while TimeZoneOffsetSeconds uses it as a subscript, so a
// row's position and its index must stay equal.
const TimeZoneRow TimeZoneTable[TIME_ZONE_COUNT] = {
    {-12, 0, 0},  {-11, 0, 1},  {-10, 0, 2}, {-9, 0, 3},  {-8, 0, 4},  {-7, 0, 5},  {-6, 0, 6},
    {-5, 0, 7},   {-4, 30, 8},  {-4, 0, 9},  {-3, 30, 10}, {-3, 0, 11}, {-2, 0, 12}, {-1, 0, 13},
    {0, 0, 14},   {1, 0, 15},   {2, 0, 16},  {3, 0, 17},  {3, 30, 18}, {4, 0, 19},  {4, 30, 20},
    {5, 0, 21},   {5, 30, 22},  {5, 45, 23}, {6, 0, 24},  {6, 30, 25}, {7, 0, 26},  {8, 0, 27},
    {9, 0, 28},   {9, 30, 29},  {10, 0, 30}, {11, 0, 31}, {12, 0, 32}, {13, 0, 33},
};

namespace {

// The minutes take the sign of the hours: -3 with 30 is -10800 - 1800 = -12600. With hours 0 they
// count east.
int ZoneSeconds(int hours, int minutes) {
    const int m = std::abs(minutes);
    return hours * 3600 + (hours < 0 ? -m : m) * 60;
}

// Days from 1970-01-01 to a date (month 1..12; the day may run over).
int64_t DaysFromCivil(int64_t y, int m, int64_t d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    y -= m <= 2;
    // Years before 0 are shifted first, because division truncates toward zero and the era must
    // round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Day of a year that begins on 1 March: April 1 gives (153 * 1 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe 135080, so 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil, with the same March-based year; mp 0 is March, and 10 and 11 are
// January and February, which get their year back in the last step.
void CivilFromDays(int64_t z, int64_t* y, int* m, int* d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = yoe + era * 400 + (*m <= 2);
}

// Rounds down where / truncates toward zero: -1 by 86400 gives -1, so the second before 1970 falls
// on 1969-12-31 at 23:59:59.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Seconds since 1970 in UTC and back.
int64_t ToSeconds(const DateTimeRecord& r) {
    return DaysFromCivil(r.year, r.month, r.day) * 86400 + int64_t{r.hour} * 3600 +
           int64_t{r.minute} * 60 + r.second;
}

DateTimeRecord FromSeconds(int64_t seconds) {
    const int64_t days = FloorDiv(seconds, 86400);
    // Because days was rounded down, rest is 0 to 86399 for negative seconds too, and the clock
    // fields never turn negative.
    const int64_t rest = seconds - days * 86400;
    DateTimeRecord r{};
    int64_t year = 0;
    CivilFromDays(days, &year, &r.month, &r.day);
    r.year = static_cast<int>(year);
    r.hour = static_cast<int>(rest / 3600);
    r.minute = static_cast<int>(rest % 3600 / 60);
    r.second = static_cast<int>(rest % 60);
    return r;
}

bool ValidIndex(int index) { return index >= 0 && index < TIME_ZONE_COUNT; }

}  // namespace

int TimeZoneOffsetSeconds(int index) {
    if (!ValidIndex(index)) return 0;
    return ZoneSeconds(TimeZoneTable[index].hours, TimeZoneTable[index].minutes);
}

int DeviceZoneOffsetSeconds(const SystemTimeRecord& deviceTime) {
    return ZoneSeconds(deviceTime.zoneHours, deviceTime.zoneMinutes);
}

// Both fields must match exactly, so minutes carrying their own minus sign find no row, although
// ZoneSeconds would accept them.
void SelectTimeZone(SystemTimeRecord deviceTime) {
    for (const TimeZoneRow& row : TimeZoneTable) {
        if (row.hours == deviceTime.zoneHours && row.minutes == deviceTime.zoneMinutes) {
            SetTimeZoneIndex(row.index);
            return;
        }
    }
}

int ShiftTimeZone(int fromIndex, int toIndex, DateTimeRecord* record) {
    if (!record || !ValidIndex(fromIndex) || !ValidIndex(toIndex)) return -1;
    // The month is the one field the day formula cannot carry over, so it is checked before the
    // conversion.
    if (record->month < 1 || record->month > 12) return -1;
    // Taking off the old offset gives UTC and adding the new one gives the target zone: 2024-01-01
    // 03:00 from row 27 (+8) to row 14 (0) becomes 2023-12-31 19:00.
    const int64_t seconds =
        ToSeconds(*record) + TimeZoneOffsetSeconds(toIndex) - TimeZoneOffsetSeconds(fromIndex);
    *record = FromSeconds(seconds);
    return 0;
}

void FormatDateTimeText(const int32_t* timeValue, int shift, char* out) {
    if (!out) return;
    out[0] = '\0';
    if (!timeValue) return;
    // Widened to 64 bits before the zone is added, so a time near the 32-bit limit does not
    // overflow.
    int64_t seconds = *timeValue;
    if (shift) {
        // The simulated engine writes nothing: an untouched record is UTC.
        SystemTimeRecord device{};
        EngineGetSystemTime(&device);
        seconds += DeviceZoneOffsetSeconds(device);
    }
    const DateTimeRecord t = FromSeconds(seconds);
    char date[FORMAT_DATE_TEXT_LEN] = {};
    FormatDateText(date, t.year, t.month, t.day);
    static_assert(FORMAT_DATE_TEXT_LEN + 9 <= DATE_TIME_TEXT_LEN, "the date, \" hh:mm:ss\" and the end fit");
    // " hh:mm:ss" written by hand (each field is 0 to 59, two digits): a
    // long list formats one a row.
    const size_t n = std::strlen(date);
    // Copied without its terminator; the nine clock characters follow directly and the end is
    // written after them.
    std::memcpy(out, date, n);
    char* p = out + n;
    const int fields[3] = {t.hour, t.minute, t.second};
    for (int i = 0; i < 3; ++i) {
        *p++ = i == 0 ? ' ' : ':';
        *p++ = static_cast<char>('0' + fields[i] / 10);
        *p++ = static_cast<char>('0' + fields[i] % 10);
    }
    *p = '\0';
}
