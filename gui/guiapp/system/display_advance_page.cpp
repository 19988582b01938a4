// The advanced page of the display settings (see display_advance_page.h).
#include "display_advance_page.h"

#include <cstdlib>
#include <cstring>

#include "config.h"
#include "control.h"
#include "display_page_kit.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Builds a settings page from layout records, fills it from the cached device record and writes
// the edited values back to the engine. InitPage refreshes the cache and creates the controls;
// Command then enables Apply as the user edits. Apply tests the right and the fields before Store
// runs, and Store depends on that order because it converts the number without testing it again.
// The record from GetDeviceConfig is shared state, so Store changes it in place and then reads it
// back.
constexpr char kSection[] = "displayset";

namespace {

constexpr uint32_t kEditStyle = 0x48000000;
constexpr uint32_t kNumberStyle = 0x48000200;
constexpr uint32_t kListStyle = 0x4800000B;
constexpr uint32_t kTrackStyle = 0x08000001;
constexpr uint32_t kTrackExStyle = 0x20;
constexpr uint32_t kCheckStyle = 0x48000003;
enum { kEditLen = 0, kCheckLen = 1 };
constexpr size_t kNameLen = sizeof(DeviceConfig::deviceName);

struct ValueKey {
    const char* key;
    int value;
};
// Each row pairs a caption's key with the value kept in the record. The values are not row
// positions: the fourth row stands for 7, not 3.
constexpr ValueKey kTransparencies[] = {
    {"transparent_11", 0}, {"transparent_31", 1}, {"transparent_13", 2}, {"transparent_no", 7}};
constexpr ValueKey kLockTimes[] = {{"idletime_1", 1},  {"idletime_2", 2},  {"idletime_5", 3},    {"idletime_10", 4},
                                   {"idletime_20", 5}, {"idletime_30", 6}, {"idletime_never", 65535}};

struct CheckRow {
    const char* key;
    int id;
};
constexpr CheckRow kChecks[] = {{"eventhint", IDC_ADV_EVENT_HINT},
                                {"outputhint", IDC_ADV_OUTPUT_HINT},
                                {"mainout", IDC_ADV_MAIN_OUT},
                                {"videoout", IDC_ADV_VIDEO_OUT}};

// Places a control at the right edge of its caption. The offset moves the left edge and is also
// taken off the width, so the right edge stays put: with a caption ending at 180 and a field
// length of 200, offset 10 gives 190 plus 190, which ends at 380 just as offset 0 does. Without a
// layout record nothing is created and HWND_INVALID comes back.
HWND CreateField(HWND page, const char* key, const char* cls, uint32_t style, int id, int offset = 0,
                 uint32_t exStyle = 0) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return HWND_INVALID;
    return CreateWindowEx(cls, "", style, exStyle, id, r->x + r->w + offset, r->y, GetGlobalDefine(kEditLen) - offset, r->h,
                          page, 0);
}

template <size_t N>
void FillList(HWND box, const ValueKey (&rows)[N], int selected) {
    if (box == HWND_INVALID || !box) return;
    for (const ValueKey& row : rows) {
        const CtrlInfo* r = FindMainRecord(kSection, row.key);
        // A row without a caption is still added, with empty text, so its value stays in the list.
        SendMessage(box, CB_ADDSTRING, row.value, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
    }
    // The selection is given as a row's value, such as 65535, and not as its position.
    SendMessage(box, CB_SETCURINDEX, selected, 0);
}

// The switches as the record holds them, in the order of kChecks.
uint8_t* CheckField(DeviceConfig* config, int id) {
    switch (id) {
    case IDC_ADV_EVENT_HINT: return &config->eventHint;
    case IDC_ADV_OUTPUT_HINT: return &config->outputHint;
    case IDC_ADV_MAIN_OUT: return &config->display[1].outputEnabled;
    // The default branch serves the video output box, so a new row in kChecks needs its own case
    // here or it would share that switch.
    default: return &config->display[2].outputEnabled;
    }
}

void CreateNameAndNumber(HWND page, const DeviceConfig& config) {
    // The name may fill its field without a terminator: it is shown whole.
    if (HWND name = CreateField(page, "devicename", "sledit", kEditStyle, IDC_ADV_NAME); name != HWND_INVALID && name) {
        char text[kNameLen + 1];
        CopyFieldText(text, sizeof text, config.deviceName, kNameLen);
        SendMessage(name, EM_LIMITTEXT, kNameLen, 0);
        SendMessage(name, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    if (HWND number = CreateField(page, "devicenum", "sledit", kNumberStyle, IDC_ADV_NUMBER);
        number != HWND_INVALID && number) {
        char text[16];
        FormatTextCut(text, sizeof text, "%d", static_cast<int>(config.deviceNo));
        // Four characters can be typed but ReadNumber accepts at most three, so an entry of 1000
        // is refused by CheckPage with the range hint.
        SendMessage(number, EM_LIMITTEXT, 4, 0);
        SendMessage(number, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
}

void InitPage(HWND page) {
    const int checkOffset = DisplayCheckOffset({"eventhint", "outputhint", "mainout", "videoout"});
    const int trackOffset = GetCtrlTextOverflow(FindMainRecord(kSection, "brightness"), 4);
    DeviceConfig* config = GetDeviceConfig();
    DeviceConfig fresh{};
    // The fresh copy replaces the cache only when the engine reports success; otherwise the page
    // shows the record as it was cached before.
    if (EngineGetDeviceConfig(&fresh) == 0) std::memcpy(config, &fresh, sizeof fresh);
    CreateDisplayPageButtons(page);
    CreateNameAndNumber(page, *config);
    if (HWND bar = CreateField(page, "brightness", "trackbar", kTrackStyle, IDC_ADV_BRIGHTNESS, trackOffset,
                               kTrackExStyle);
        bar != HWND_INVALID && bar) {
        SendMessage(bar, TBM_SETRANGE, 0, 9);
        SendMessage(bar, TBM_SETPOS, config->display[1].brightness, 0);
    }
    FillList(CreateField(page, "contrast", "combobox", kListStyle, IDC_ADV_TRANSPARENCY), kTransparencies,
             config->display[1].menuTransparency);
    // A stored 0 has no row in kLockTimes, so it is shown as the "never" row, whose value is
    // 65535.
    const int lock = config->display[1].lockTime == 0 ? 65535 : config->display[1].lockTime;
    FillList(CreateField(page, "locktime", "combobox", kListStyle, IDC_ADV_LOCK_TIME), kLockTimes, lock);
    for (const CheckRow& row : kChecks) {
        // Without an auxiliary output the box is not created, and Paint leaves out its caption
        // under the same condition.
        if (row.id == IDC_ADV_VIDEO_OUT && !EngineHasAuxOutput()) continue;
        const CtrlInfo* r = FindMainRecord(kSection, row.key);
        if (!r) continue;
        CreateWindowEx("button", "", kCheckStyle, 0, row.id, r->x + r->w + checkOffset, r->y,
                       GetGlobalDefine(kCheckLen), r->h, page, 0);
        CheckDlgButton(page, row.id, *CheckField(config, row.id) ? BST_CHECKED : 0);
    }
}

// The name field's text, cut on a whole character within the record's 32
// bytes.
void ReadName(HWND page, char (&out)[kNameLen + 1]) {
    // The buffer holds twice the record's name length plus a terminator, so a text longer than the
    // field arrives here uncut and CutTextLength can choose where to end it.
    char text[2 * kNameLen + 1] = {};
    SendDlgItemMessage(page, IDC_ADV_NAME, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    text[sizeof text - 1] = '\0';
    std::memset(out, 0, sizeof out);
    std::memcpy(out, text, CutTextLength(text, kNameLen));
}

// The number field's device number, or -1 when it is not 1..255.
int ReadNumber(HWND page) {
    char text[65] = {};
    SendDlgItemMessage(page, IDC_ADV_NUMBER, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    text[sizeof text - 1] = '\0';
    // The digit test rejects signs and spaces, and the length test keeps atoi far from overflow.
    // "007" gives 7, "000" falls to the range test below, and "0255" is refused for its four
    // characters.
    if (!text[0] || !IsDigitsOnly(text) || std::strlen(text) > 3) return -1;
    const int number = std::atoi(text);
    return number >= 1 && number <= 255 ? number : -1;
}

// Each list and box is read with the record's current value as the fallback argument, and the
// brightness is left alone when its bar does not exist.
void ReadShownValues(HWND page, DeviceConfig* config) {
    DisplayBlock& block = config->display[1];
    if (HWND bar = GetDlgItem(page, IDC_ADV_BRIGHTNESS); bar != HWND_INVALID && bar)
        block.brightness = static_cast<uint16_t>(SendMessage(bar, TBM_GETPOS, 0, 0));
    block.menuTransparency = static_cast<uint8_t>(DisplayListValue(page, IDC_ADV_TRANSPARENCY, block.menuTransparency));
    block.lockTime = static_cast<uint16_t>(DisplayListValue(page, IDC_ADV_LOCK_TIME, block.lockTime));
    for (const CheckRow& row : kChecks) {
        uint8_t* field = CheckField(config, row.id);
        *field = static_cast<uint8_t>(DisplayCheckValue(page, row.id, *field));
    }
}

void FocusField(HWND page, int id) {
    if (HWND field = GetDlgItem(page, id); field != HWND_INVALID && field) SetFocusChild(field);
}

// The name and the number as the page shows them: 0, or -1 after the
// refusal's hint with the field focused.
int CheckPage(HWND page) {
    // The name is tested first, so when both fields are wrong the user sees only the name's hint
    // and the focus goes there.
    char name[kNameLen + 1];
    ReadName(page, name);
    if (HasBadNameChar(name)) {
        ShowNameHint(page, kSection, "devicename");
        FocusField(page, IDC_ADV_NAME);
        return -1;
    }
    if (ReadNumber(page) < 0) {
        ShowIntRangeHint(page, kSection, "devicenum", 1, 255);
        FocusField(page, IDC_ADV_NUMBER);
        return -1;
    }
    return 0;
}

// Writes what the page shows (checked) over the cached record.
void Store(HWND page) {
    DeviceConfig* config = GetDeviceConfig();
    char name[kNameLen + 1];
    ReadName(page, name);
    // Only the field's own bytes are copied, not the extra terminator. A name that fills the field
    // is therefore stored without one, which CreateNameAndNumber allows for when it shows the
    // name.
    std::memcpy(config->deviceName, name, kNameLen);
    // The cast relies on CheckPage having passed: a -1 from ReadNumber would become 4294967295.
    config->deviceNo = static_cast<uint32_t>(ReadNumber(page));
    ReadShownValues(page, config);
    EngineSetDeviceConfig(GetCurLoginId(), config);
    EngineSaveParams();
    // Reading back makes the cache hold the record as the engine now reports it.
    EngineGetDeviceConfig(config);
}

// The right, the check, the store. 0 when stored.
int Apply(HWND page) {
    // The right is tested first, so a user without it gets no hints about the fields, and nothing
    // is written unless both tests pass.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || CheckPage(page) != 0) return -1;
    Store(page);
    return 0;
}

int ApplyPage(HWND page) { return ApplyDisplayPage(page, Apply); }

// Edits only enable the Apply button; nothing reaches the record until Apply runs. For the fields,
// bar and lists just the listed notification codes count, while the check boxes react to any code.
void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_ADV_NAME: case IDC_ADV_NUMBER:
        if (code == 3) EnableDisplayApply(page, 1);
        break;
    case IDC_ADV_BRIGHTNESS:
        if (code == 6 || code == 7) EnableDisplayApply(page, 1);
        break;
    case IDC_ADV_TRANSPARENCY: case IDC_ADV_LOCK_TIME:
        if (code == 1) EnableDisplayApply(page, 1);
        break;
    case IDC_ADV_EVENT_HINT: case IDC_ADV_OUTPUT_HINT: case IDC_ADV_MAIN_OUT: case IDC_ADV_VIDEO_OUT:
        EnableDisplayApply(page, 1);
        break;
    default: DisplayPageButton(page, id, ApplyPage); break;
    }
}

void Paint(HWND page) {
    if (EngineHasAuxOutput())
        PaintDisplayPage(page, {"devicename", "devicenum", "brightness", "contrast", "locktime", "eventhint",
                                "outputhint", "mainout", "videoout"});
    else
        PaintDisplayPage(page, {"devicename", "devicenum", "brightness", "contrast", "locktime", "eventhint",
                                "outputhint", "mainout"});
}

}  // namespace

LRESULT DisplayAdvancePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_PAINT: Paint(page); return 0;
    case MSG_DISPLAY_PAGE_LEAVE: return 1;
    // CheckPage writes nothing to the record, so it can be called on its own; Apply runs it again
    // before storing.
    case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, {CheckPage, ApplyPage});
    case MSG_COMMAND:
        Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
