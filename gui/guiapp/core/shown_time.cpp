// Storing the shown date, time and zone (see shown_time.h).
#include "shown_time.h"

#include <cstdio>
#include <ctime>

#include "control.h"
#include "shared_screen_state.h"
#include "time_zones.h"
#include "gui_state.h"
#include "window.h"

namespace {

constexpr uint32_t kSpinStyle = 0x48000009;

// CB_GETCURSEL only tells whether a row is selected; the zone itself comes from CB_GETCURINDEX. A
// missing list, no selection or a number outside the table gives the fallback.
int SelectedZone(HWND page, int zoneListId, int fallback) {
    HWND box = GetDlgItem(page, zoneListId);
    if (box == HWND_INVALID || !box || SendMessage(box, CB_GETCURSEL, 0, 0) < 0) return fallback;
    const int zone = static_cast<int>(SendMessage(box, CB_GETCURINDEX, 0, 0));
    return zone >= 0 && zone < TIME_ZONE_COUNT ? zone : fallback;
}

int32_t SpinValue(HWND page, int id) { return static_cast<int32_t>(SendDlgItemMessage(page, id, CB_GETSPINVALUE, 0, 0)); }

// Leaves out the zone offset, so a caller has to compare the zone separately, as StoreShownTime
// does with its index.
bool SameTime(const SystemTimeRecord& a, const SystemTimeRecord& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second;
}

}  // namespace

int ReadDeviceTime(SystemTimeRecord* time) {
    *time = SystemTimeRecord{};
    const int result = EngineGetSystemTime(time);
    // The record was cleared before the call, so one the engine left unfilled has month 0 and
    // fails here. The local clock then fills in date and time, but the engine's result is still
    // returned: a caller can get an error code together with a usable time.
    if (time->month >= 1 && time->month <= 12 && time->day >= 1 && time->day <= 31) return result;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // struct tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    time->year = local.tm_year + 1900;
    time->month = local.tm_mon + 1;
    time->day = local.tm_mday;
    time->hour = local.tm_hour;
    time->minute = local.tm_min;
    time->second = local.tm_sec;
    return result;
}

void CreateTimeSpin(HWND page, int id, const Rect& place, int max, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    const HWND spin = CreateWindowEx("combobox", text, kSpinStyle, 0, id, place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, page, 0);
    if (spin == HWND_INVALID || !spin) return;
    ShowClockDigits(spin);
    SendMessage(spin, CB_SETSPINRANGE, 0, max);
    SendMessage(spin, CB_SETSPINVALUE, value, 0);
}

void ShowClockDigits(HWND spin) {
    // Shows 7 as 07. The format is a string literal, so its pointer stays valid for as long as the
    // spin box lives.
    if (spin && spin != HWND_INVALID) SendMessage(spin, CB_SETSPINFORMAT, 0, reinterpret_cast<LPARAM>("%02d"));
}

// Sets the box's three date values and its text separately, so both must come from the same date.
void ShowDateInBox(HWND date, int year, int month, int day) {
    SendMessage(date, CB_SETYEAR, year, 0);
    SendMessage(date, CB_SETMONTH, month, 0);
    SendMessage(date, CB_SETDAY, day, 0);
    char text[FORMAT_DATE_TEXT_LEN];
    FormatDateText(text, year, month, day);
    SendMessage(date, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Without a date box it returns false with out and zone untouched. Otherwise the shown fields are
// read as they stand, with no check that they form a real date.
bool ReadShownTime(HWND page, int zoneListId, const ShownTimeBase& base, SystemTimeRecord* out, int* zone) {
    HWND date = GetDlgItem(page, IDC_SHOWN_DATE);
    if (date == HWND_INVALID || !date) return false;
    *zone = SelectedZone(page, zoneListId, base.zoneIndex);
    // Starting from the base keeps the record's fields that the page doesn't show.
    SystemTimeRecord t = base.time;
    t.year = static_cast<int32_t>(SendMessage(date, CB_GETYEAR, 0, 0));
    t.month = static_cast<int32_t>(SendMessage(date, CB_GETMONTH, 0, 0));
    t.day = static_cast<int32_t>(SendMessage(date, CB_GETDAY, 0, 0));
    t.hour = SpinValue(page, IDC_SHOWN_HOUR);
    t.minute = SpinValue(page, IDC_SHOWN_MINUTE);
    t.second = SpinValue(page, IDC_SHOWN_SECOND);
    // The fallback zone comes from the base unchecked, so it may lie outside the table; the base's
    // own offset then stays.
    if (*zone >= 0 && *zone < TIME_ZONE_COUNT) {
        t.zoneHours = TimeZoneTable[*zone].hours;
        t.zoneMinutes = static_cast<int8_t>(TimeZoneTable[*zone].minutes);
    }
    *out = t;
    return true;
}

// Gives 1 when stored, 0 when nothing changed or there is no date box, and -1 when the engine
// refuses.
int StoreShownTime(HWND page, int zoneListId, ShownTimeBase* base) {
    SystemTimeRecord t{};
    int zone = base->zoneIndex;
    if (!ReadShownTime(page, zoneListId, *base, &t, &zone)) return 0;
    // An untouched time must not be sent. If the fields still show 10:00:00 when the device clock
    // has reached 10:05:00, storing them would set it back five minutes.
    if (zone == base->zoneIndex && SameTime(t, base->time)) return 0;
    SetTimeZoneIndex(zone);
    if (EngineSetSystemTime(GetCurLoginId(), &t) != 0) return -1;
    // The base moves only after the engine has accepted the time, so after a refusal the same
    // edits still count as changed and can be sent again.
    base->time = t;
    base->zoneIndex = zone;
    return 1;
}
