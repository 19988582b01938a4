// The OSD position editor's boxes (see osd_boxes.h). GUI thread only.
#include "osd_boxes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "area_edit_state.h"
#include "config.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "shown_time.h"
#include "text.h"
#include "text_helpers.h"

namespace {

constexpr int kCellWidth = 16;  // reference pixels of one byte of OSD text
constexpr int kLabelPad = 4;    // around the label on each side

// Sunday first, as struct tm counts the days.
constexpr const char* kDayKeys[7] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

struct OsdBoxes {
    char text[2][OSD_BOX_TEXT_LEN];
    int width[2];
    int height;
};
OsdBoxes g_osdBoxes;

const char* DayName(int day) {
    const CtrlInfo* r = FindMainRecord("handle", kDayKeys[((day % 7) + 7) % 7]);
    return r && r->caption ? r->caption : "";
}

int DayOfWeek(const SystemTimeRecord& time) {
    struct tm date{};
    date.tm_year = time.year - 1900;
    date.tm_mon = time.month - 1;
    date.tm_mday = time.day;
    date.tm_hour = 12;
    const time_t at = timegm(&date);
    struct tm back{};
    if (at == static_cast<time_t>(-1) || !gmtime_r(&at, &back)) return 0;
    return back.tm_wday;
}

void Compose(const OsdBoxLook& look, const SystemTimeRecord& t, const char* day, char (&out)[OSD_BOX_TEXT_LEN]) {
    // Held to their ranges: a record of the engine's is outside data.
    const int year = std::clamp(t.year, 0, 9999), month = std::clamp(t.month, 0, 99);
    const int dd = std::clamp(t.day, 0, 99), hour = std::clamp(t.hour, 0, 23);
    const int minute = std::clamp(t.minute, 0, 99), second = std::clamp(t.second, 0, 99);
    const char sep = look.dateFormat >= 3 && look.dateFormat <= 5 ? '/' : '-';
    const int order = look.dateFormat <= 5 ? look.dateFormat % 3 : 0;  // 0 Y-M-D, 1 M-D-Y, 2 D-M-Y
    char dateText[32];
    if (order == 1) std::snprintf(dateText, sizeof dateText, "%02d%c%02d%c%04d", month, sep, dd, sep, year);
    else if (order == 2) std::snprintf(dateText, sizeof dateText, "%02d%c%02d%c%04d", dd, sep, month, sep, year);
    else std::snprintf(dateText, sizeof dateText, "%04d%c%02d%c%02d", year, sep, month, sep, dd);
    char clock[32];
    if (look.hourFormat == 1)
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d %s", hour % 12 == 0 ? 12 : hour % 12, minute, second,
                      hour < 12 ? "AM" : "PM");
    else
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", hour, minute, second);
    if (look.weekShown) FormatTextCut(out, sizeof out, "%s %s %s", dateText, day, clock);
    else FormatTextCut(out, sizeof out, "%s %s", dateText, clock);
}

// A box's width on the output for a text of bytes bytes drawn label wide.
int BoxWidth(size_t bytes, int label) {
    const int64_t w = GetCurScreenWidth();
    const int64_t refW = std::max(g_areaRefWidth, 1);
    const int64_t cells = static_cast<int64_t>(std::min<size_t>(bytes, OSD_BOX_TEXT_LEN));
    const int64_t width = std::max<int64_t>(w * kCellWidth * cells / refW, label + 2 * kLabelPad);
    return static_cast<int>(std::clamp<int64_t>(width, 0, w));
}

void BuildNameBox(const OsdBoxLook& look, int channel) {
    char* text = g_osdBoxes.text[0];
    CopyFieldText(text, OSD_BOX_TEXT_LEN, look.name, sizeof look.name);
    // A channel without a name shows its number.
    if (text[0] == '\0') {
        char number[CHAN_NAME_TEXT_LEN] = "";
        FormatChanName(channel, number);
        CopyTextCut(text, OSD_BOX_TEXT_LEN, number);
    }
    g_osdBoxes.width[0] = BoxWidth(std::strlen(text), MeasureTextWidth(text, 0));
}

// As wide as the widest of the seven days, so that the place chosen today
// holds the text on any day.
void BuildTimeBox(const OsdBoxLook& look, const SystemTimeRecord& now) {
    Compose(look, now, DayName(DayOfWeek(now)), g_osdBoxes.text[1]);
    size_t bytes = 0;
    int label = 0;
    for (int day = 0; day < 7; ++day) {
        char text[OSD_BOX_TEXT_LEN];
        Compose(look, now, DayName(day), text);
        bytes = std::max(bytes, std::strlen(text));
        label = std::max(label, MeasureTextWidth(text, 0));
        if (!look.weekShown) break;
    }
    g_osdBoxes.width[1] = BoxWidth(bytes, label);
}

}  // namespace

void FormatOsdTimeText(const OsdBoxLook& look, const SystemTimeRecord& time, char (&out)[OSD_BOX_TEXT_LEN]) {
    Compose(look, time, DayName(DayOfWeek(time)), out);
}

void BuildOsdBoxes(const OsdBoxLook& look, int channel) {
    SystemTimeRecord now{};
    ReadDeviceTime(&now);
    BuildNameBox(look, channel);
    BuildTimeBox(look, now);
    const int64_t h = GetCurScreenHeight();
    const int64_t cell = h * AREA_REF_CELL / std::max(g_areaRefHeight, 1);
    g_osdBoxes.height = static_cast<int>(std::clamp<int64_t>(std::max<int64_t>(cell, GetSysCharHeight() + 2), 0, h));
}

const char* GetOsdBoxText(int box) { return box == 0 || box == 1 ? g_osdBoxes.text[box] : ""; }

int GetOsdBoxSize(int box, int* width, int* height) {
    if (box != 0 && box != 1) return 0;
    if (width) *width = g_osdBoxes.width[box];
    if (height) *height = g_osdBoxes.height;
    return 1;
}
