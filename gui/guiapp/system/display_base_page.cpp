// The general page of the display settings (see display_base_page.h).
#include "display_base_page.h"

#include <algorithm>
#include <array>
#include <span>
#include <cstdio>
#include <cstring>

#include "config.h"
#include "control.h"
#include "text.h"
#include "display_page_kit.h"
#include "display_set_sheet.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "lang_select_dialog.h"
#include "layout_buttons.h"
#include "live_restart.h"
#include "resolution_confirm_dialog.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "shared_screen_state.h"
#include "shown_time.h"
#include "text_helpers.h"
#include "time_zones.h"
#include "user_rights.h"
#include "window.h"

// Builds the general settings page and applies its values, comparing them with a snapshot to
// decide what must restart. InitPage saves the opening record, time, zone and mouse speed in the
// shared display state before it creates the controls. Apply copies the controls into the cached
// record and sends it to the engine; AfterApply then compares the engine's record with the
// snapshot and starts the follow-ups for standard, resolution and language. The mouse bar is the
// exception: it takes effect while it moves, and the state's mouseApplied flag tells whether that
// speed has been stored.
constexpr char kSection[] = "displayset";

namespace {

constexpr uint32_t kListStyle = 0x4800000B;
constexpr uint32_t kDateStyle = 0x4800000C;
constexpr uint32_t kTrackStyle = 0x08000001;
constexpr uint32_t kTrackExStyle = 0x20;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr int kVgaOutput = 3;
constexpr int kMsgPageLeave = 298;
enum { kEditLen = 0, kCheckLen = 1, kTimeRowOffset = 7, kYearLen = 18, kMonthLen = 19, kDayLen = 20, kGap = 21 };

struct MousePair {
    int scale;
    int threshold;
};
// The index is the position of the mouse bar, so the number of rows has to agree with the bar's
// range of 0 to 3 and with the bound in MouseSpeedPair.
constexpr std::array<MousePair, 4> kMouseSpeeds{{{1, 0}, {3, 5}, {4, 7}, {6, 10}}};

struct ValueText {
    const char* text;
    int value;
};
constexpr ValueText kStandards[] = {{"NTSC", 1}, {"PAL", 2}};
constexpr ValueText kResolutions[] = {{"1024*768/60HZ", 3}, {"1024*768/70HZ", 4}, {"1280*1024/60HZ", 5}};
// Offered in place of kResolutions when GetVariantFlag is set. The same picture size has another
// value here: 1024*768/60HZ is 10 in this table and 3 in the other.
constexpr ValueText kVariantResolutions[] = {{"1024*768/60HZ", 10}, {"1280*1024/60HZ", 12}, {"1920*1080/60HZ", 13}};

// The right edge of a caption, where its control begins. The record must not be null.
int Field(const CtrlInfo* r) { return r->x + r->w; }

HWND CreateRowList(HWND page, const char* key, int id, uint32_t style = kListStyle) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return HWND_INVALID;
    return CreateWindowEx("combobox", "", style, 0, id, Field(r), r->y, GetGlobalDefine(kEditLen), r->h, page, 0);
}

// Every row carries its own value and the selection is made by that value, so selecting 12 picks
// the second row of kVariantResolutions.
void AddValues(HWND box, std::span<const ValueText> rows, int selected) {
    for (const ValueText& row : rows) SendMessage(box, CB_ADDSTRING, row.value, reinterpret_cast<LPARAM>(row.text));
    SendMessage(box, CB_SETCURINDEX, selected, 0);
}

// Keys are numbered from first, but the values attached to the rows run from 0. With prefix
// "timezone" and first 1, the caption "timezone1" gets value 0; with "osdype" and first 0, the two
// numbers agree.
void AddCaptions(HWND box, const char* section, const char* prefix, int first, int count) {
    for (int i = 0; i < count; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "%s%d", prefix, first + i);
        const CtrlInfo* r = FindMainRecord(section, key);
        SendMessage(box, CB_ADDSTRING, i, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
    }
}

void CreateTimeRow(HWND page, const SystemTimeRecord& t) {
    const CtrlInfo* r = FindMainRecord(kSection, "systemtime");
    if (!r) return;
    HWND date = CreateWindowEx("combobox", "", kDateStyle, 0, IDC_DISPLAY_DATE, Field(r), r->y,
                               GetGlobalDefine(kEditLen), r->h, page, 0);
    if (date != HWND_INVALID && date) ShowDateInBox(date, t.year, t.month, t.day);
    // The date box shares the caption's row; the three time boxes sit below it by the time row
    // offset.
    const int y = r->y + GetGlobalDefine(kTimeRowOffset), x = Field(r);
    const int yr = GetGlobalDefine(kYearLen), mo = GetGlobalDefine(kMonthLen), iv = GetGlobalDefine(kGap);
    CreateTimeSpin(page, IDC_DISPLAY_HOUR, {x, y, x + yr, y + r->h}, 23, t.hour);
    CreateTimeSpin(page, IDC_DISPLAY_MINUTE, {x + yr + iv, y, x + yr + iv + mo, y + r->h}, 59, t.minute);
    // The seconds start after the hour, the minute and two gaps. With x 200, hour width 60, minute
    // width 40 and gap 10, the hour spans 200 to 260, the minute 270 to 310, and the seconds begin
    // at 320.
    const int sx = x + yr + 2 * iv + mo;
    CreateTimeSpin(page, IDC_DISPLAY_SECOND, {sx, y, sx + GetGlobalDefine(kDayLen), y + r->h}, 59, t.second);
}

void CreateCheck(HWND page, const char* key, int id, int offset, int checked) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return;
    CreateWindowEx("button", "", kCheckStyle, 0, id, Field(r) + offset, r->y, GetGlobalDefine(kCheckLen), r->h, page,
                   0);
    CheckDlgButton(page, id, checked ? BST_CHECKED : 0);
}

void CreateMouseBar(HWND page, const DeviceConfig& config) {
    const CtrlInfo* r = FindMainRecord(kSection, "mousespeed");
    if (!r) return;
    // As the bar moves right by the offset its width shrinks by the same amount, which keeps its
    // right edge in line with the lists.
    const int offset = GetCtrlTextOverflow(r, 4);
    HWND bar = CreateWindowEx("trackbar", "", kTrackStyle, kTrackExStyle, IDC_DISPLAY_MOUSE, Field(r) + offset, r->y,
                              GetGlobalDefine(kEditLen) - offset, r->h, page, 0);
    if (bar == HWND_INVALID || !bar) return;
    SendMessage(bar, TBM_SETRANGE, 0, 3);
    SendMessage(bar, TBM_SETPOS, MouseSpeedPosition(config.mouseScale), 0);
}

// Takes the state that later applies are measured against. The snapshot is copied straight after
// the engine's read, before any control can change the record. The time is read before the zone
// because SelectTimeZone works from it, and the zone index is fetched only once that selection is
// made.
void ReadOpenValues(DisplaySetState& s, DeviceConfig* config) {
    EngineGetDeviceConfig(config);
    std::memcpy(&s.openCopy, config, sizeof s.openCopy);
    SetDateFormat(config->dateFormat);
    ReadDeviceTime(&s.time);
    SelectTimeZone(s.time);
    s.zoneIndex = GetTimeZoneIndex();
    s.mouseScale = config->mouseScale;
    s.mouseThreshold = config->mouseThreshold;
    const OutputRow* vga = DeviceConfigOutputRow(config, kVgaOutput);
    // Without a VGA row the saved resolution is 0, a value found in neither resolution table.
    SetSavedResolution(vga ? vga->mode : 0);
}

void InitPage(HWND page) {
    DisplaySetState& s = GetDisplaySetState();
    DeviceConfig* config = GetDeviceConfig();
    ReadOpenValues(s, config);
    WizardConfig wizard{};
    EngineGetWizardConfig(&wizard);
    CreateLayoutButton(page, "commons", "ok", IDC_DISPLAY_OK, 1);
    CreateLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateLayoutButton(page, "commons", "apply", IDC_DISPLAY_APPLY, 0);
    if (HWND box = CreateRowList(page, "language", IDC_DISPLAY_LANGUAGE, LANG_LIST_STYLE); box != HWND_INVALID && box)
        FillLanguageList(box);
    if (HWND box = CreateRowList(page, "outtype", IDC_DISPLAY_STANDARD); box != HWND_INVALID && box)
        AddValues(box, kStandards, config->display[1].videoStandard);
    const OutputRow* vga = DeviceConfigOutputRow(config, kVgaOutput);
    if (HWND box = CreateRowList(page, "ratio", IDC_DISPLAY_RESOLUTION); box != HWND_INVALID && box) {
        AddValues(box, GetVariantFlag() ? std::span<const ValueText>(kVariantResolutions)
                                        : std::span<const ValueText>(kResolutions),
                  vga ? vga->mode : 0);
        // The list still shows the stored mode but cannot be changed unless VGA is the main
        // output.
        if (GetMainDispDev() != DISP_DEV_VGA) EnableWindow(box, FALSE);
    }
    if (HWND box = CreateRowList(page, "timezone", IDC_DISPLAY_ZONE); box != HWND_INVALID && box) {
        AddCaptions(box, kSection, "timezone", 1, TIME_ZONE_COUNT);
        // This call takes a row position. AddCaptions numbers the zone rows from 0, so position
        // and value are the same here.
        SendMessage(box, CB_SETCURSEL, s.zoneIndex, 0);
    }
    if (HWND box = CreateRowList(page, "dateformat", IDC_DISPLAY_DATE_FORMAT); box != HWND_INVALID && box) {
        AddCaptions(box, "pictureset", "osdype", 0, 3);
        SendMessage(box, CB_SETCURINDEX, config->dateFormat, 0);
    }
    CreateTimeRow(page, s.time);
    CreateMouseBar(page, *config);
    // Both captions go into one offset, so the two boxes line up, even when the second is not
    // created.
    const int checkOffset = DisplayCheckOffset({"displayset_base_enablewizard", "operationpasswd"});
    CreateCheck(page, "displayset_base_enablewizard", IDC_DISPLAY_WIZARD, checkOffset, wizard.startWizard);
    if (IsAdminUser(GetCurUserIndex()))
        CreateCheck(page, "operationpasswd", IDC_DISPLAY_OP_PASSWORD, checkOffset, config->opPassword != 0);
}

// Keeps the record's current language when the box is missing or its choice is not positive. The
// code goes to the configuration file at once, but in the device record it waits for Apply to send
// it to the engine.
void StoreLanguage(HWND page, DeviceConfig* config) {
    int code = static_cast<int>(config->language);
    if (HWND box = GetDlgItem(page, IDC_DISPLAY_LANGUAGE); box != HWND_INVALID && box) {
        const int chosen = SelectedLanguageCode(box);
        if (chosen > 0) code = chosen;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", code);
    SetValueToEtcFile(ETCFILEPATH, "menuinfo", "language", text);
    config->language = static_cast<uint32_t>(code);
}

void StoreWizardFlag(HWND page) {
    WizardConfig wizard{};
    // The wizard flag lives in a record of its own, read again here so that its other fields are
    // written back as they are.
    EngineGetWizardConfig(&wizard);
    wizard.startWizard = DisplayCheckValue(page, IDC_DISPLAY_WIZARD, wizard.startWizard);
    EngineSetWizardConfig(&wizard);
}

void StoreShownValues(HWND page, DeviceConfig* config) {
    config->display[1].videoStandard =
        static_cast<uint8_t>(DisplayListValue(page, IDC_DISPLAY_STANDARD, config->display[1].videoStandard));
    // The mode is written through the row's pointer into the cached record; when there is no VGA
    // row the resolution is skipped.
    if (OutputRow* vga = DeviceConfigOutputRow(config, kVgaOutput))
        vga->mode = static_cast<uint8_t>(DisplayListValue(page, IDC_DISPLAY_RESOLUTION, vga->mode));
    config->dateFormat = static_cast<uint8_t>(DisplayListValue(page, IDC_DISPLAY_DATE_FORMAT, config->dateFormat));
    // A set flag keeps its stored value; only the administrator has the box.
    if (!DisplayCheckValue(page, IDC_DISPLAY_OP_PASSWORD, config->opPassword != 0)) config->opPassword = 0;
    else if (config->opPassword == 0) config->opPassword = 1;
    if (HWND bar = GetDlgItem(page, IDC_DISPLAY_MOUSE); bar != HWND_INVALID && bar) {
        int scale = 0, threshold = 0;
        MouseSpeedPair(static_cast<int>(SendMessage(bar, TBM_GETPOS, 0, 0)), &scale, &threshold);
        config->mouseScale = static_cast<uint16_t>(scale);
        config->mouseThreshold = static_cast<uint16_t>(threshold);
        // The speed is now part of the record to be stored, which ends the trial state that
        // Command sets when the bar moves.
        GetDisplaySetState().mouseApplied = 1;
    }
}

// Zone, date and time: written only when one of them differs from what the
// page opened with. 0, or -1 when the engine refuses the time.
int StoreTime(HWND page) {
    DisplaySetState& s = GetDisplaySetState();
    // StoreShownTime gets the opening time and zone as its base and may update them. Copying both
    // back makes the next apply compare with the latest base instead of the values the page opened
    // with.
    ShownTimeBase base{s.time, s.zoneIndex};
    const int result = StoreShownTime(page, IDC_DISPLAY_ZONE, &base);
    s.time = base.time;
    s.zoneIndex = base.zoneIndex;
    return result < 0 ? -1 : 0;
}

// 0 when stored; -1 when the right is missing (its hint shown) or the
// engine refused the time (the set-parameter hint shown).
int Apply(HWND page) {
    // The right comes first because the steps below take effect one by one: StoreLanguage already
    // writes to the configuration file.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return -1;
    DeviceConfig* config = GetDeviceConfig();
    StoreLanguage(page, config);
    StoreWizardFlag(page);
    StoreShownValues(page, config);
    // The time goes before the device record, so when it is refused the function returns without
    // sending that record to the engine.
    if (StoreTime(page) != 0) {
        ShowSetParamErrorHint(page);
        return -1;
    }
    EngineSetDeviceConfig(GetCurLoginId(), config);
    EngineSaveParams();
    return 0;
}

// Restarts the preview on the outputs affected by a new video standard. With VGA as the main
// output, output 3 restarts only in mode 13 with layout type 5 or 6, and output 1 only while it
// shows live pictures; otherwise output 1 always restarts. Output 2 depends solely on the
// auxiliary output being present.
void RestartOutputsForStandard() {
    // Indexed by output number, so element 0 stays unused.
    bool marked[4] = {};
    if (GetMainDispDev() == DISP_DEV_VGA) {
        const OutputRow* vga = DeviceConfigOutputRow(GetDeviceConfig(), kVgaOutput);
        const int type = EngineGetLayoutType(GetOutputLayoutModeCopy(kVgaOutput));
        marked[3] = vga && vga->mode == 13 && (type == 5 || type == 6);
        marked[1] = GetScreenModeEx(1) == SCREEN_MODE_LIVE;
    } else {
        marked[1] = true;
    }
    marked[2] = EngineHasAuxOutput() != 0;
    for (int output = 1; output <= 3; ++output)
        if (marked[output])
            EngineStartPreview(output, GetOutputLayoutModeCopy(output), GetOutputPtzChannel(output));
    SendMessage(__gui_hwnd_desktop, MSG_DT_OUTPUTMODECHANGED, 1, 0);
    if (GetMainDispDev() == 1) SendMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
}

// Runs after a successful Apply and takes no page handle, working from the shared state alone; the
// OK path needs this because it has told the sheet to close by then.
void AfterApply() {
    DisplaySetState& s = GetDisplaySetState();
    DeviceConfig* config = GetDeviceConfig();
    EngineGetDeviceConfig(config);
    SetDateFormat(config->dateFormat);
    const OutputRow* now = DeviceConfigOutputRow(config, kVgaOutput);
    const OutputRow* before = DeviceConfigOutputRow(&s.openCopy, kVgaOutput);
    const bool language = config->language != s.openCopy.language;
    // A VGA row missing on either side counts as no change.
    const bool resolution = now && before && now->mode != before->mode;
    const bool standard = config->display[1].videoStandard != s.openCopy.display[1].videoStandard;
    // The snapshot moves forward only after the three differences have been worked out, or they
    // would all be false. It moves before the follow-ups run, so a second apply without edits
    // restarts nothing.
    std::memcpy(&s.openCopy, config, sizeof s.openCopy);
    if (standard) RestartOutputsForStandard();
    if (resolution) ApplyResolutionChange();
    if (language) BeginLangSwitch();
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    SetScreenTextColours(hdc);
    for (const char* key : {"language", "outtype", "ratio", "timezone", "dateformat", "systemtime", "mousespeed",
                            "displayset_base_enablewizard"})
        DrawRecordCaption(hdc, kSection, key);
    // The caption follows the same administrator test as the box in InitPage, so neither appears
    // without the other.
    if (IsAdminUser(GetCurUserIndex())) DrawRecordCaption(hdc, kSection, "operationpasswd");
    if (const CtrlInfo* r = FindMainRecord(kSection, "systemtime")) {
        const int y = FieldTextTop(hdc, r->y + GetGlobalDefine(kTimeRowOffset), r->h), x = Field(r);
        const int yr = GetGlobalDefine(kYearLen);
        // The colons stand 5 to the right of the hour and minute boxes. With x 200, widths 60 and
        // 40 and gap 10, they are drawn at 265 and 315, inside the gaps 260 to 270 and 310 to 320.
        // Changes to the layout in CreateTimeRow have to be made here too.
        TextOutLen(hdc, x + yr + 5, y, ":", -1);
        TextOutLen(hdc, x + yr + GetGlobalDefine(kGap) + GetGlobalDefine(kMonthLen) + 5, y, ":", -1);
    }
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

// The page keeps its sheet's handle as its additional data; OK and Cancel send the close message
// to that sheet, not to the page.
HWND SheetOf(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

// Shows the device's time as it reads in the zone just chosen: the date and
// time rows follow the zone box, and apply stores both together.
void ShowTimeInZone(HWND page) {
    const int zone = DisplayListValue(page, IDC_DISPLAY_ZONE, -1);
    SystemTimeRecord now{};
    // The value -1 stands for no zone chosen. In that case, or when the device's time cannot be
    // read, the rows keep what they show.
    if (zone < 0 || ReadDeviceTime(&now) != 0) return;
    DateTimeRecord t{now.year, now.month, now.day, now.hour, now.minute, now.second};
    // The shift starts from the device's own zone and a fresh reading, not from the shown fields.
    // Trying several zones in a row therefore does not add up their shifts, but a date or time
    // typed before the zone was changed is replaced.
    if (ShiftTimeZone(GetTimeZoneIndex(), zone, &t) != 0) return;
    if (HWND date = GetDlgItem(page, IDC_DISPLAY_DATE); date != HWND_INVALID && date)
        ShowDateInBox(date, t.year, t.month, t.day);
    SendDlgItemMessage(page, IDC_DISPLAY_HOUR, CB_SETSPINVALUE, t.hour, 0);
    SendDlgItemMessage(page, IDC_DISPLAY_MINUTE, CB_SETSPINVALUE, t.minute, 0);
    SendDlgItemMessage(page, IDC_DISPLAY_SECOND, CB_SETSPINVALUE, t.second, 0);
}

// The Apply button: the store and what follows it with the sheet open.
int ApplyPage(HWND page) {
    if (Apply(page) != 0) return -1;
    // The button is disabled only after a successful store, so a refused apply leaves it ready for
    // another try.
    SendDlgItemMessage(page, IDC_DISPLAY_APPLY, MSG_ENABLE, 0, 0);
    AfterApply();
    return 0;
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_DISPLAY_ZONE:
        if (code == 1) {
            // The rows are refreshed here for the new zone, but the device's clock and zone change
            // only when Apply runs.
            ShowTimeInZone(page);
            EnableDisplayApply(page, 1);
        }
        break;
    case IDC_DISPLAY_LANGUAGE: case IDC_DISPLAY_STANDARD: case IDC_DISPLAY_RESOLUTION: case IDC_DISPLAY_DATE:
    case IDC_DISPLAY_DATE_FORMAT:
        if (code == 1) EnableDisplayApply(page, 1);
        break;
    case IDC_DISPLAY_HOUR: case IDC_DISPLAY_MINUTE: case IDC_DISPLAY_SECOND:
        if (code == 5) EnableDisplayApply(page, 1);
        break;
    case IDC_DISPLAY_MOUSE:
        if (code == 3) {
            int scale = 0, threshold = 0;
            MouseSpeedPair(static_cast<int>(SendDlgItemMessage(page, id, TBM_GETPOS, 0, 0)), &scale, &threshold);
            // The speed is set at once so the user can feel it while moving the bar. Clearing
            // mouseApplied marks it as not yet stored, and the opening scale and threshold remain
            // in the shared state.
            SetMouseParams(scale, threshold);
            GetDisplaySetState().mouseApplied = 0;
        } else if (code == 6 || code == 7) {
            EnableDisplayApply(page, 1);
        }
        break;
    case IDC_DISPLAY_WIZARD: case IDC_DISPLAY_OP_PASSWORD: EnableDisplayApply(page, 1); break;
    case IDC_DISPLAY_APPLY: ApplyPage(page); break;
    case IDC_DISPLAY_OK:
        // The sheet's refusal is tested before Apply, so nothing is stored when it objects. The
        // sheet is closed before AfterApply, so the restarts and the language switch begin after
        // the close message has been handled.
        if (!SheetRefusesOk(page, id) && Apply(page) == 0) {
            SendMessage(SheetOf(page), MSG_CLOSE, 0, 0);
            AfterApply();
        }
        break;
    case IDCANCEL: SendMessage(SheetOf(page), MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

// Turns a bar position into its scale and threshold: position 2 gives 4 and 7. A position outside
// 0 to 3 gives the first pair, 1 and 0. Both pointers must be valid, as they are written without a
// test.
void MouseSpeedPair(int position, int* scale, int* threshold) {
    const MousePair pair = position >= 0 && position < 4 ? kMouseSpeeds[static_cast<size_t>(position)] : kMouseSpeeds[0];
    *scale = pair.scale;
    *threshold = pair.threshold;
}

// The reverse lookup, by scale alone: 6 gives position 3, and a scale that is not in the table,
// such as 5, gives 0. It works because no two pairs share a scale.
int MouseSpeedPosition(int scale) {
    for (size_t i = 0; i < kMouseSpeeds.size(); ++i)
        if (kMouseSpeeds[i].scale == scale) return static_cast<int>(i);
    return 0;
}

LRESULT DisplayBasePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_PAINT: Paint(page); return 0;
    case kMsgPageLeave: return 1;
    // There is no separate check to hand over, so the first callback is null; the right and the
    // time are tested inside Apply.
    case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, {nullptr, ApplyPage});
    case MSG_COMMAND:
        Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
