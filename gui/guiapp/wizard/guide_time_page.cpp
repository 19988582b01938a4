// The wizard's date and time page: zone, date format, date and time, stored
// when the user goes on (see start_guide.h).
#include <cstdio>
#include <cstring>

#include "config.h"
#include "control.h"
#include "text.h"
#include "text_helpers.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "guide_page_kit.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "shown_time.h"
#include "start_guide.h"
#include "time_zones.h"
#include "window.h"

// Shows the device's zone, date format, date and time and writes back what the user changed.
// InitPage reads the values into g_timePage first and then builds the boxes from them. Next runs
// Apply, which compares the boxes with that record, and opens the disk page only when nothing was
// refused. A new date format is shown as soon as it is chosen, but reaches the engine only through
// Apply. Box positions are worked out again in Paint for the colons, so the two must change
// together.
constexpr char kSection[] = "starttime";

namespace {

constexpr uint32_t kListStyle = 0x4800000B;
constexpr uint32_t kDateStyle = 0x4800000C;
// Arguments for GetGlobalDefine, not pixel sizes: the layout supplies the real lengths and
// offsets.
enum { kEditLen = 0, kTimeRowOffset = 7, kYearLen = 18, kMonthLen = 19, kDayLen = 20, kGap = 21 };

// What the page read when it opened, and what it stored since.
struct TimePageState {
    ShownTimeBase shown;
    DeviceConfig config;
};
// Filled again by ReadOpenValues each time the page opens, and used as the baseline that Apply
// compares with.
TimePageState g_timePage{};

// How far the column of boxes (and the time row under it) moves right so
// that the longest of the three labels keeps its room (translations).
int FieldShift() {
    return LabelsOverflow({FindMainRecord(kSection, "starttime_zone"), FindMainRecord(kSection, "starttime_dateformat"),
                           FindMainRecord(kSection, "starttime_time")});
}

// Places a box at the right end of its label plus the common shift: a record at x 20 with w 100
// and a shift of 15 puts it at 135. HWND_INVALID when the record is missing, which the callers
// check before filling the box.
HWND CreateRowBox(HWND page, const char* key, int id, uint32_t style) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return HWND_INVALID;
    return CreateWindowEx("combobox", "", style, 0, id, r->x + r->w + FieldShift(), r->y, GetGlobalDefine(kEditLen),
                          r->h, page, 0);
}

void ReadOpenValues() {
    ReadDeviceTime(&g_timePage.shown.time);
    // The zone is selected from the time just read, so its index can be taken only afterwards.
    SelectTimeZone(g_timePage.shown.time);
    g_timePage.shown.zoneIndex = GetTimeZoneIndex();
    DeviceConfig fresh{};
    // The cache is replaced only after a successful read; otherwise the page goes on with the
    // values cached before.
    if (EngineGetDeviceConfig(&fresh) == 0) std::memcpy(GetDeviceConfig(), &fresh, sizeof fresh);
    std::memcpy(&g_timePage.config, GetDeviceConfig(), sizeof g_timePage.config);
    // Must come before the date box is created, since its text follows the current format.
    SetDateFormat(g_timePage.config.dateFormat);
}

void FillLists(HWND page) {
    if (HWND box = CreateRowBox(page, "starttime_zone", IDC_GUIDE_ZONE, kListStyle); box != HWND_INVALID && box) {
        // The layout keys count from 1 and the list from 0: entry 0 shows "timezone1". A missing
        // caption still adds an empty entry, so every later zone keeps its position and
        // CB_SETCURSEL can use the zone index directly.
        for (int i = 0; i < TIME_ZONE_COUNT; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "timezone%d", i + 1);
            const CtrlInfo* r = FindMainRecord("displayset", key);
            SendMessage(box, CB_ADDSTRING, i, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
        }
        SendMessage(box, CB_SETCURSEL, GetTimeZoneIndex(), 0);
    }
    if (HWND box = CreateRowBox(page, "starttime_dateformat", IDC_GUIDE_DATE_FORMAT, kListStyle);
        box != HWND_INVALID && box) {
        for (int i = 0; i < 3; ++i) {
            char key[16];
            std::snprintf(key, sizeof key, "osdype%d", i);
            const CtrlInfo* r = FindMainRecord("pictureset", key);
            SendMessage(box, CB_ADDSTRING, i, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
        }
        SendMessage(box, CB_SETCURINDEX, g_timePage.config.dateFormat, 0);
    }
}

void CreateTimeBoxes(HWND page) {
    const SystemTimeRecord& t = g_timePage.shown.time;
    const HWND date = CreateRowBox(page, "starttime_time", IDC_GUIDE_DATE, kDateStyle);
    if (date != HWND_INVALID && date) ShowDateInBox(date, t.year, t.month, t.day);
    const CtrlInfo* r = FindMainRecord(kSection, "starttime_hourminsec");
    if (!r) return;
    const int y = r->y + GetGlobalDefine(kTimeRowOffset), h = r->h;
    const int yr = GetGlobalDefine(kYearLen), mo = GetGlobalDefine(kMonthLen), iv = GetGlobalDefine(kGap);
    const int x = r->x + FieldShift();
    // Hour, minute and second stand one gap apart. With x 100, year length 60, month length 40 and
    // gap 20, the hour box spans 120 to 160, the minute box 180 to 220, and the second box starts
    // at 240.
    const int hx = x + yr - mo, mx = x + yr + iv, sx = x + yr + 2 * iv + mo;
    CreateTimeSpin(page, IDC_GUIDE_HOUR, {hx, y, hx + mo, y + h}, 23, t.hour);
    CreateTimeSpin(page, IDC_GUIDE_MINUTE, {mx, y, mx + mo, y + h}, 59, t.minute);
    // The second box takes the day length as its width, the other two the month length.
    CreateTimeSpin(page, IDC_GUIDE_SECOND, {sx, y, sx + GetGlobalDefine(kDayLen), y + h}, 59, t.second);
}

void InitPage(HWND page) {
    SetGuideTimeWindow(page);
    // Has to run before FillLists and CreateTimeBoxes, which take their selections and numbers
    // from g_timePage.
    ReadOpenValues();
    CreateGuideButton(page, "startguide", "guide_prevstep", IDC_GUIDE_PREV);
    const HWND next = CreateGuideButton(page, "startguide", "guide_nextstep", IDC_GUIDE_NEXT);
    CreateGuideButton(page, "startguide", "guide_cancel", IDCANCEL);
    FillLists(page);
    CreateTimeBoxes(page);
    if (next != HWND_INVALID) SetFocusChild(next);
}

// The fallback is returned when the box is missing, has no selection or reports a value outside 0
// to 2, so an unusable box leaves the format as it was.
int ChosenDateFormat(HWND page, int fallback) {
    HWND box = GetDlgItem(page, IDC_GUIDE_DATE_FORMAT);
    if (box == HWND_INVALID || !box || SendMessage(box, CB_GETCURSEL, 0, 0) < 0) return fallback;
    const int format = static_cast<int>(SendMessage(box, CB_GETCURINDEX, 0, 0));
    return format >= 0 && format <= 2 ? format : fallback;
}

// A new format shows at once, in the date box and every later screen.
// The date box's text follows the current format: it is read in the old one.
void ShowDateFormat(HWND page) {
    HWND date = GetDlgItem(page, IDC_GUIDE_DATE);
    const int format = ChosenDateFormat(page, g_timePage.config.dateFormat);
    if (date == HWND_INVALID || !date) {
        SetDateFormat(format);
        return;
    }
    const int year = static_cast<int>(SendMessage(date, CB_GETYEAR, 0, 0));
    const int month = static_cast<int>(SendMessage(date, CB_GETMONTH, 0, 0));
    const int day = static_cast<int>(SendMessage(date, CB_GETDAY, 0, 0));
    // The three numbers are already read at this point; the date is then written again in the new
    // format, so the box keeps the same day.
    SetDateFormat(format);
    ShowDateInBox(date, year, month, day);
}

// Stores what the page shows where it differs from what it opened with:
// zone, date and time, then the date format. 0, or -1 when the engine
// refused one of them.
int Apply(HWND page) {
    DeviceConfig* config = GetDeviceConfig();
    // Taken from the box again, with the cached format as fallback, so Apply does not depend on
    // ShowDateFormat having run.
    config->dateFormat = static_cast<uint8_t>(ChosenDateFormat(page, config->dateFormat));
    // Negative means refused, and the date format is then not sent; a positive result means
    // something was written, and 0 that nothing had to be.
    const int time = StoreShownTime(page, IDC_GUIDE_ZONE, &g_timePage.shown);
    if (time < 0) return -1;
    bool written = time > 0;
    if (config->dateFormat != g_timePage.config.dateFormat) {
        if (EngineSetDeviceConfig(GetCurLoginId(), config) != 0) return -1;
        SetDateFormat(config->dateFormat);
        // Moves the baseline forward: this page stays open below the disk page, so coming back and
        // pressing next again does not send the same format twice.
        std::memcpy(&g_timePage.config, config, sizeof g_timePage.config);
        written = true;
    }
    // One save covers both writes, and an unchanged page saves nothing.
    if (written) EngineSaveParams();
    return 0;
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_GUIDE_DATE_FORMAT:
        if (code == 1) ShowDateFormat(page);
        break;
    case IDC_GUIDE_NEXT:
        // A refusal shows the hint and keeps the page open for another try.
        if (Apply(page) != 0) ShowSetParamErrorHint(page);
        else OpenGuideDiskDialog(page);
        break;
    case IDC_GUIDE_PREV: CloseGuidePage(page); break;
    case IDCANCEL: AskEndStartGuide(page); break;
    default: break;
    }
}

// Has its own paint, not PaintGuidePage, because the colons must go on the same DC between
// BeginPaint and EndPaint.
void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    PaintGuideBand(page, hdc, "startguide", "guide_hint",
                   {{kSection, "starttime_zone"}, {kSection, "starttime_dateformat"}, {kSection, "starttime_time"}});
    if (const CtrlInfo* r = FindMainRecord(kSection, "starttime_hourminsec")) {
        const int y = FieldTextTop(hdc, r->y + GetGlobalDefine(kTimeRowOffset), r->h), yr = GetGlobalDefine(kYearLen);
        const int x = r->x + FieldShift();
        // Each colon starts 5 pixels into a gap between boxes. With the lengths used for
        // CreateTimeBoxes (x 100, 60, 40 and 20) they stand at 165 and 225, after the hour box
        // ending at 160 and the minute box ending at 220.
        TextOutLen(hdc, x + yr + 5, y, ":", -1);
        TextOutLen(hdc, x + GetGlobalDefine(kGap) + yr + GetGlobalDefine(kMonthLen) + 5, y, ":", -1);
    }
    EndPaint(page, hdc);
}

LRESULT GuideTimeProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPage(page); break;
    case MSG_PAINT: Paint(page); return 0;
    case MSG_COMMAND:
        Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE:
        // Undoes the registration from InitPage before the dialog ends; GuidePageDefault would end
        // the dialog without this step.
        SetGuideTimeWindow(HWND_INVALID);
        EndDialog(page, 0);
        return 0;
    default: break;
    }
    return GuidePageDefault(page, message, wParam, lParam);
}

}  // namespace

int OpenGuideTimeDialog(HWND host) { return RunGuidePage(host, GuideTimeProc, 0x20000000); }
