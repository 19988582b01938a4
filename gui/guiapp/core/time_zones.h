// Time zones and the date-time texts of the search and log lists.
//
// The configured zone is a row of TimeZoneTable, kept with
// SetTimeZoneIndex / GetTimeZoneIndex (shared_screen_state.h). A zone west
// of Greenwich with a half hour is stored as negative hours with +30
// minutes: the minutes always count in the direction of the hours' sign
// (-4 with 30 is 4 h 30 min west, -16200 seconds), in the table as in the
// engine's device time record.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui_engine.h"

struct TimeZoneRow {
    int16_t hours;
    int16_t minutes;
    int32_t index;  // equals the row number
};

inline constexpr int TIME_ZONE_COUNT = 34;
inline constexpr int TIME_ZONE_DEFAULT_INDEX = 27;  // 8:00

// Rows -12:00 .. 13:00 in the order of their index.
extern const TimeZoneRow TimeZoneTable[TIME_ZONE_COUNT];

// The offset of a row in seconds east of UTC; 0 for an index outside the
// table.
int TimeZoneOffsetSeconds(int index);
// The offset a device time record's zone fields stand for, by the same rule.
int DeviceZoneOffsetSeconds(const SystemTimeRecord& deviceTime);

// Stores the row whose hours and minutes equal the record's zone as the
// configured zone; a zone not in the table leaves the configured one as it
// is.
void SelectTimeZone(SystemTimeRecord deviceTime);

// A calendar date and time: full year, month 1..12, day, hour, minute,
// second (day and time may run over; they are carried).
struct DateTimeRecord {
    int year, month, day, hour, minute, second;
};
// Moves record from table zone fromIndex to zone toIndex in place; 0, or -1
// (record unchanged) for an index outside the table, a NULL record or a
// month outside 1..12.
int ShiftTimeZone(int fromIndex, int toIndex, DateTimeRecord* record);

// Room FormatDateTimeText needs, terminator included.
inline constexpr size_t DATE_TIME_TEXT_LEN = 32;
// Writes "<date> hh:mm:ss" for *timeValue (seconds since 1970, UTC) into out
// (DATE_TIME_TEXT_LEN bytes), the date in the configured date format; with
// shift non-zero the device's zone (EngineGetSystemTime) is added first.
void FormatDateTimeText(const int32_t* timeValue, int shift, char* out);
