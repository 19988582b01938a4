// The date, time and zone a settings page shows (the date box 4946, the
// hour, minute and second spin boxes 4949..4951 and a zone list whose item
// values are TimeZoneTable rows) written to the engine when they differ from
// what the page opened with. Used by the display settings and the start-up
// wizard's date page. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

inline constexpr int IDC_SHOWN_DATE = 4946;
inline constexpr int IDC_SHOWN_HOUR = 4949;
inline constexpr int IDC_SHOWN_MINUTE = 4950;
inline constexpr int IDC_SHOWN_SECOND = 4951;

// The device's date and time as the pages show them: the engine's record,
// or, when it answers no date (a device without a clock of its own), the
// host's local date and time of day in its place, zone untouched, as the
// date box itself would show. What EngineGetSystemTime returned.
int ReadDeviceTime(SystemTimeRecord* time);

// A spin box of the time row (hour 0..23, minute or second 0..59 by max)
// at (x, y), w x h, showing value.
void CreateTimeSpin(HWND page, int id, const Rect& place, int max, int value);

// A spin box that holds one part of a clock time shows it in two digits,
// as the clock reads (08:05:00, not 8:5:0). Every screen's hour, minute and
// second boxes go through it.
void ShowClockDigits(HWND spin);

// Puts a date into a date box: its calendar and its text in the current
// date format (the box shows its text, which the calendar alone does not
// change).
void ShowDateInBox(HWND date, int year, int month, int day);

// What a page opened with, and what it stored last.
struct ShownTimeBase {
    SystemTimeRecord time;
    int zoneIndex;
};

// The record the page shows: the date box's date, the spin boxes' time and
// the zone of the list's selection (the base's zone when nothing is
// selected or the list is missing). False without a date box.
bool ReadShownTime(HWND page, int zoneListId, const ShownTimeBase& base, SystemTimeRecord* out, int* zone);

// Writes zone and time (SetTimeZoneIndex, EngineSetSystemTime) when one of
// them differs from base, and makes them the new base. 1 when written, 0
// when nothing differed (or there is no date box), -1 when the engine
// refused the time (base unchanged).
int StoreShownTime(HWND page, int zoneListId, ShownTimeBase* base);
