// The daylight-saving page of the display settings (see display_dst_page.h).
#include "display_dst_page.h"

#include <cstdio>
#include <cstring>

#include "config.h"
#include "control.h"
#include "display_page_kit.h"
#include "screen_sheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Builds the daylight-saving rows from layout records, fills them from the shared device record
// and writes them back on Apply or OK. DisplayDstPageProc routes the messages: InitPage creates
// the controls, Command enables Apply after a change, and Store, reached through ApplyDisplayPage,
// reads the controls back. The page takes the shared record as it finds it, so the sheet must have
// loaded it from the engine before the page is created. One DstRowIds per row lets the same
// functions serve the start and the end of summer time.
constexpr char kSection[] = "displayset";

namespace {

constexpr uint32_t kListStyle = 0x4C00000B;
constexpr uint32_t kSpinStyle = 0x4C000009;
constexpr uint32_t kCheckStyle = 0x48000003;
enum { kEditLen = 0, kCheckLen = 1, kMonthLen = 19, kGap = 21 };
// Keys of layout records, whose captions are what the lists show. Position decides the value an
// entry gets (index + 1), so Jan must stay first and, below, sun must stay last.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr const char* kWeeks[] = {"1st", "2nd", "3rd", "4th", "last"};
constexpr const char* kWeekdays[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
constexpr int kBiasMinutes[] = {30, 60, 90, 120};

struct DstRowIds {
    const char* key;
    int month, week, weekday, hour;
};
constexpr DstRowIds kStartRow{"dststart", IDC_DST_START_MONTH, IDC_DST_START_WEEK, IDC_DST_START_WEEKDAY,
                              IDC_DST_START_HOUR};
constexpr DstRowIds kEndRow{"dstend", IDC_DST_END_MONTH, IDC_DST_END_WEEK, IDC_DST_END_WEEKDAY, IDC_DST_END_HOUR};

// Entries carry the values 1..count, so a month or week number from the record selects its entry
// directly: 3 picks Mar. A key without a caption still adds an empty entry, which keeps the
// positions complete.
HWND CreateList(HWND page, int id, int x, int y, int w, int h, const char* section, const char* const* keys,
                int count, int selected) {
    const HWND box = CreateWindowEx("combobox", "", kListStyle, 0, id, x, y, w, h, page, 0);
    if (box == HWND_INVALID || !box) return box;
    for (int i = 0; i < count; ++i) {
        const CtrlInfo* r = FindMainRecord(section, keys[i]);
        SendMessage(box, CB_ADDSTRING, i + 1, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
    }
    SendMessage(box, CB_SETCURINDEX, selected, 0);
    return box;
}

void CreateRow(HWND page, const DstRowIds& ids, const DstPoint& point) {
    const CtrlInfo* r = FindMainRecord(kSection, ids.key);
    // Without its layout record the row is not created; ShownPoint then falls back to the stored
    // values, so Store leaves that point unchanged.
    if (!r) return;
    // Each list is mo + 25 wide and the next starts iv + mo + 15 further right, which leaves iv -
    // 10 between them; with mo 40 and iv 20 the lists start at x, x + 75 and x + 150.
    const int mo = GetGlobalDefine(kMonthLen), iv = GetGlobalDefine(kGap), x = r->x + r->w;
    CreateList(page, ids.month, x, r->y, mo + 25, r->h, kSection, kMonths, 12, point.month);
    CreateList(page, ids.week, x + iv + mo + 15, r->y, mo + 25, r->h, kSection, kWeeks, 5, point.week);
    // A Sunday stored as 0 has no entry of that value, so it is mapped to 7, the value of sun.
    CreateList(page, ids.weekday, x + 2 * iv + 2 * mo + 30, r->y, mo + 25, r->h, "handle", kWeekdays, 7,
               point.weekday == 0 ? 7 : point.weekday);
    const HWND hour = CreateWindowEx("combobox", "", kSpinStyle, 0, ids.hour, x + 3 * iv + 3 * mo + 45, r->y, mo + 15,
                                     r->h, page, 0);
    if (hour == HWND_INVALID || !hour) return;
    SendMessage(hour, CB_SETSPINRANGE, 0, 23);
    SendMessage(hour, CB_SETSPINVALUE, point.hour, 0);
}

// Entries here carry 0..3, the index into kBiasMinutes, and Store uses that index to get the
// minutes back. Without the unit's record the box stays empty.
void CreateBias(HWND page, uint32_t bias) {
    const CtrlInfo* r = FindMainRecord(kSection, "dstbias");
    if (!r) return;
    const HWND box = CreateWindowEx("combobox", "", kListStyle, 0, IDC_DST_BIAS, r->x + r->w, r->y,
                                    GetGlobalDefine(kEditLen), r->h, page, 0);
    const CtrlInfo* unit = FindMainRecord(kSection, "minutes_unit");
    if (box == HWND_INVALID || !box || !unit) return;
    for (int i = 0; i < 4; ++i) {
        char text[64];
        FormatTextCut(text, sizeof text, "%d %s", kBiasMinutes[i], unit->caption ? unit->caption : "");
        SendMessage(box, CB_ADDSTRING, i, reinterpret_cast<LPARAM>(text));
    }
    // A bias above 120 gives -1 and selects nothing, so a value the list cannot show is not
    // replaced by a wrong entry.
    if (const int entry = DstBiasEntry(bias); entry >= 0) SendMessage(box, CB_SETCURSEL, entry, 0);
}

// Walks the ids as one run from 5153 to 5161, so the row and bias ids must stay consecutive and
// the on/off box, 5152, must stay outside the run or it could disable itself.
void EnableRows(HWND page, int enable) {
    for (int id = IDC_DST_START_MONTH; id <= IDC_DST_BIAS; ++id) SendDlgItemMessage(page, id, MSG_ENABLE, enable, 0);
}

void InitPage(HWND page) {
    DeviceConfig* config = GetDeviceConfig();
    CreateDisplayPageButtons(page);
    CreateRow(page, kStartRow, config->dstStart);
    CreateRow(page, kEndRow, config->dstEnd);
    if (const CtrlInfo* r = FindMainRecord(kSection, "dstenable")) {
        const int len = GetGlobalDefine(kCheckLen);
        CreateWindowEx("button", "", kCheckStyle, 0, IDC_DST_ENABLE, r->x - len, r->y, len, r->h, page, 0);
        CheckDlgButton(page, IDC_DST_ENABLE, config->dstEnabled ? BST_CHECKED : 0);
    }
    CreateBias(page, config->dstBias);
    // Comes last because the messages go to controls that must already exist, the bias box
    // included.
    EnableRows(page, config->dstEnabled ? 1 : 0);
}

// Starts from the stored point, so a missing control or a list without a selection keeps its
// stored part. The lists return their entry values, which means Sunday comes back as 7.
DstPoint ShownPoint(HWND page, const DstRowIds& ids, const DstPoint& stored) {
    DstPoint p = stored;
    p.month = static_cast<uint8_t>(DisplayListValue(page, ids.month, stored.month));
    p.week = static_cast<uint8_t>(DisplayListValue(page, ids.week, stored.week));
    p.weekday = static_cast<uint8_t>(DisplayListValue(page, ids.weekday, stored.weekday));
    if (HWND hour = GetDlgItem(page, ids.hour); hour != HWND_INVALID && hour)
        p.hour = static_cast<uint8_t>(SendMessage(hour, CB_GETSPINVALUE, 0, 0));
    return p;
}

// Stores what the page shows over the engine's record. 0, or -1 when the
// right is missing (its hint shown).
int Store(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return -1;
    DeviceConfig* config = GetDeviceConfig();
    DeviceConfig fresh{};
    // Takes over the engine's current record first, so that fields this page does not show are
    // written back as the engine has them. If the read fails, the shared record is used as it
    // stands.
    if (EngineGetDeviceConfig(&fresh) == 0) std::memcpy(config, &fresh, sizeof fresh);
    config->dstEnabled = static_cast<uint8_t>(DisplayCheckValue(page, IDC_DST_ENABLE, config->dstEnabled != 0));
    // The rows are read even while the switch is off, so dates set before switching off are kept.
    config->dstStart = ShownPoint(page, kStartRow, config->dstStart);
    config->dstEnd = ShownPoint(page, kEndRow, config->dstEnd);
    // With no entry selected the fallback -1 fails the range test and the stored bias survives;
    // entry 2 stores 90.
    const int bias = DisplayListValue(page, IDC_DST_BIAS, -1);
    if (bias >= 0 && bias < 4) config->dstBias = static_cast<uint32_t>(kBiasMinutes[bias]);
    EngineSetDeviceConfig(GetCurLoginId(), config);
    EngineSaveParams();
    // Reads the record back so that the shared copy holds what the engine now has, not just what
    // was sent.
    EngineGetDeviceConfig(config);
    return 0;
}

int ApplyPage(HWND page) { return ApplyDisplayPage(page, Store); }

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_DST_ENABLE:
        // The rows follow the check box at once, before anything is stored.
        EnableRows(page, IsDlgButtonChecked(page, IDC_DST_ENABLE) == BST_CHECKED ? 1 : 0);
        EnableDisplayApply(page, 1);
        break;
    case IDC_DST_START_HOUR: case IDC_DST_END_HOUR:
        if (code == 5) EnableDisplayApply(page, 1);
        break;
    case IDC_DST_BIAS: case IDC_DST_START_MONTH: case IDC_DST_START_WEEK: case IDC_DST_START_WEEKDAY: case IDC_DST_END_MONTH:
    case IDC_DST_END_WEEK: case IDC_DST_END_WEEKDAY:
        if (code == 1) EnableDisplayApply(page, 1);
        break;
    default: DisplayPageButton(page, id, ApplyPage); break;
    }
}

// ": 00" after each hour box: summer time starts and ends on the hour.
void DrawFullHours(HDC hdc) {
    // The hour box starts at 3 * iv + 3 * mo + 45 and is mo + 15 wide, so it ends at 3 * iv + 4 *
    // mo + 60 and the text begins 5 pixels after it. A change to the widths in CreateRow must be
    // repeated here.
    const int mo = GetGlobalDefine(kMonthLen), iv = GetGlobalDefine(kGap);
    for (const char* key : {"dststart", "dstend"})
        if (const CtrlInfo* r = FindMainRecord(kSection, key))
            TextOutLen(hdc, r->x + r->w + 3 * iv + 4 * mo + 65, r->y, ": 00", -1);
}

}  // namespace

int DstBiasEntry(uint32_t bias) {
    // Taken first because bias / 30 is 0 here and the unsigned subtraction below would wrap.
    // Further up the division rounds down: 45 gives entry 0 (30 minutes) and 100 gives entry 2 (90
    // minutes).
    if (bias < 30) return 1;
    return bias <= 120 ? static_cast<int>(bias / 30 - 1) : -1;
}

LRESULT DisplayDstPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_PAINT: PaintDisplayPage(page, {"dstenable", "dststart", "dstend", "dstbias"}, DrawFullHours); return 0;
    case MSG_DISPLAY_PAGE_LEAVE: return 1;
    case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, {nullptr, ApplyPage});
    case MSG_COMMAND:
        Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
