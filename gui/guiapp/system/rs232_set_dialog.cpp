// The serial port dialog (see rs232_set_dialog.h).
#include "rs232_set_dialog.h"

#include <array>
#include <cstdio>
#include <span>

#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "shutdown_notice.h"
#include "text.h"
#include "user_rights.h"
#include "window.h"

constexpr char kSection[] = "232set";

namespace {

constexpr uint32_t kBoxStyle = 0x4800000B;  // drop-down list, notifies

// The dialog's copy of the record: what the engine gave when it opened, with
// the boxes' choices put over it on OK.
SerialConfig g_editConfig{};
// Per box: it shows no value of its own (the stored byte is not one it
// offers), so OK keeps the byte until the user chooses in it.
std::array<bool, 6> g_keepByte{};
// The work mode the port was last set to without a restart; until the
// dialog first opens, unknown: it then takes the stored mode, which the port
// has run with since the start, so an unchanged mode asks for no restart.
uint8_t g_appliedWorkMode = 0;
bool g_workModeKnown = false;

constexpr std::array<const char*, 15> kBaudTexts = {"50",   "75",   "110",   "150",   "300",
                                                     "600",  "1200", "2400",  "4800",  "9600",
                                                     "19200", "38400", "57600", "76800", "115200"};

// How a box shows its byte: by position (the numbers) or by tag (the
// captions, whose first value need not be 0).
enum class BoxRead { kPosition, kTag };

struct SerialBox {
    int id;
    const char* label;
    uint8_t SerialConfig::*field;
    BoxRead read;
    int first;  // the values the box offers
    int last;
};
constexpr std::array<SerialBox, 6> kBoxes = {{
    {IDC_RS232_BAUD, "speed", &SerialConfig::baudRate, BoxRead::kPosition, 0, 14},
    {IDC_RS232_DATA, "data", &SerialConfig::dataBits, BoxRead::kPosition, 0, 3},
    {IDC_RS232_STOP, "stop", &SerialConfig::stopBits, BoxRead::kPosition, 0, 1},
    {IDC_RS232_PARITY, "check", &SerialConfig::parity, BoxRead::kTag, 0, 2},
    {IDC_RS232_FLOW, "control", &SerialConfig::flowControl, BoxRead::kTag, 0, 2},
    {IDC_RS232_MODE, "fashion", &SerialConfig::workMode, BoxRead::kTag, 1, 2},
}};

// What "default" puts in the boxes: 9600 baud, 8 data bits, 1 stop bit, no
// parity, no flow control, parameter console.
constexpr SerialConfig kDefaultConfig{9, 3, 0, 0, 0, 1};

struct Choice {
    const char* key;
    int tag;
};
constexpr std::array<Choice, 3> kParityChoices = {{{"noset", 0}, {"odd", 1}, {"even", 2}}};
constexpr std::array<Choice, 3> kFlowChoices = {{{"noset", 0}, {"softcontrol", 1}, {"hardcontrol", 2}}};
constexpr std::array<Choice, 2> kModeChoices = {{{"232forparam", 1}, {"transparent", 2}}};

HWND Box(HWND dialog, int id) {
    HWND box = GetDlgItem(dialog, id);
    return box != HWND_INVALID && box ? box : HWND_INVALID;
}

void AddText(HWND box, const char* text, int tag) {
    SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(tag), reinterpret_cast<LPARAM>(text));
}

void AddChoices(HWND box, std::span<const Choice> choices) {
    for (const Choice& c : choices) {
        const CtrlInfo* r = FindOutputRecord(kSection, c.key);
        AddText(box, r && r->caption ? r->caption : "", c.tag);
    }
}

void AddNumbers(HWND box, int first, int last) {
    for (int n = first; n <= last; ++n) {
        char text[12];
        std::snprintf(text, sizeof text, "%d", n);
        AddText(box, text, n - first);
    }
}

void FillBox(HWND dialog, int id) {
    HWND box = Box(dialog, id);
    if (box == HWND_INVALID) return;
    switch (id) {
    case IDC_RS232_BAUD:
        for (size_t i = 0; i < kBaudTexts.size(); ++i) AddText(box, kBaudTexts[i], static_cast<int>(i));
        break;
    case IDC_RS232_DATA: AddNumbers(box, 5, 8); break;
    case IDC_RS232_STOP: AddNumbers(box, 1, 2); break;
    case IDC_RS232_PARITY: AddChoices(box, kParityChoices); break;
    case IDC_RS232_FLOW: AddChoices(box, kFlowChoices); break;
    case IDC_RS232_MODE: AddChoices(box, kModeChoices); break;
    default: break;
    }
}

void CreateBoxes(HWND dialog) {
    for (const SerialBox& b : kBoxes) {
        const CtrlInfo* label = FindOutputRecord(kSection, b.label);
        if (!label) continue;
        CreateWindowEx("combobox", "", kBoxStyle, 0, b.id, label->x + label->w, label->y, GetGlobalDefine(0),
                       label->h, dialog, 0);
        FillBox(dialog, b.id);
    }
}

void CreateButtons(HWND dialog) {
    CreateLayoutButton(dialog, kSection, "default", IDC_RS232_DEFAULT, 1);
    CreateLayoutButton(dialog, "commons", "ok", IDOK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != HWND_INVALID && cancel) SetFocusChild(cancel);
}

void UpdateDefaultButton(HWND dialog);

void InitDialog(HWND dialog) {
    g_editConfig = SerialConfig{};
    g_keepByte = {};
    CreateButtons(dialog);
    CreateBoxes(dialog);
    LoadSerialConfig(dialog);
    UpdateDefaultButton(dialog);
    if (!g_workModeKnown) {
        g_appliedWorkMode = g_editConfig.workMode;
        g_workModeKnown = true;
    }
}

size_t BoxIndex(int id) { return static_cast<size_t>(id - IDC_RS232_BAUD); }


// The byte a box shows; false when it shows none.
bool ReadBox(HWND dialog, const SerialBox& b, uint8_t* value) {
    HWND box = Box(dialog, b.id);
    if (box == HWND_INVALID || g_keepByte[BoxIndex(b.id)]) return false;
    if (SendMessage(box, CB_GETCURSEL, 0, 0) < 0) return false;
    const LRESULT v = b.read == BoxRead::kPosition ? SendMessage(box, CB_GETCURSEL, 0, 0)
                                                   : SendMessage(box, CB_GETCURINDEX, 0, 0);
    if (v < 0 || v > 255) return false;
    *value = static_cast<uint8_t>(v);
    return true;
}

void Apply(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    if (StoreSerialConfig(dialog) != 0) {
        // Nothing was stored: the user may try again or cancel.
        ShowSetParamErrorHint(dialog);
        return;
    }
    const uint8_t mode = g_editConfig.workMode;
    if (mode != g_appliedWorkMode) {
        if (AskRebootHint(dialog, "netset", "param_reboothint") == 1)
            ShowShutdownNotice(dialog, SHUTDOWN_NOTICE_REBOOT);
        else
            g_appliedWorkMode = mode;
    }
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

// True while every box shows the value "default" would put in it.
bool ShowsDefaults(HWND dialog) {
    for (const SerialBox& b : kBoxes) {
        uint8_t value = 0;
        if (!ReadBox(dialog, b, &value) || value != kDefaultConfig.*b.field) return false;
    }
    return true;
}

// "Default" is offered while the boxes show anything else: pressed over the
// defaults it would change nothing.
void UpdateDefaultButton(HWND dialog) {
    HWND button = GetDlgItem(dialog, IDC_RS232_DEFAULT);
    if (button != HWND_INVALID && button) SendMessage(button, MSG_ENABLE, ShowsDefaults(dialog) ? 0 : 1, 0);
}

bool IsBox(int id) { return id >= IDC_RS232_BAUD && id <= IDC_RS232_MODE; }

void Command(HWND dialog, int id, int code) {
    if (IsBox(id)) {
        if (code != CBN_SELCHANGE) return;
        g_keepByte[BoxIndex(id)] = false;
        UpdateDefaultButton(dialog);
        return;
    }
    switch (id) {
    case IDC_RS232_DEFAULT:
        ShowSerialConfig(dialog, &kDefaultConfig);
        UpdateDefaultButton(dialog);
        break;
    case IDOK: Apply(dialog); break;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    for (const SerialBox& b : kBoxes) {
        const CtrlInfo* r = FindOutputRecord(kSection, b.label);
        if (r && r->caption) TextOutLen(hdc, r->x, r->y, r->caption, -1);
    }
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

int ShowSerialConfig(HWND dialog, const SerialConfig* config) {
    if (!config) return -1;
    for (const SerialBox& b : kBoxes) {
        HWND box = Box(dialog, b.id);
        if (box == HWND_INVALID) continue;
        const int v = config->*b.field;
        const bool offered = v >= b.first && v <= b.last;
        g_keepByte[BoxIndex(b.id)] = !offered;
        if (offered)
            SendMessage(box, b.read == BoxRead::kPosition ? CB_SETCURSEL : CB_SETCURINDEX, static_cast<WPARAM>(v), 0);
        else
            SendMessage(box, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    }
    return 0;
}

int LoadSerialConfig(HWND dialog) {
    g_editConfig = SerialConfig{};
    EngineGetSerialConfig(&g_editConfig);
    return ShowSerialConfig(dialog, &g_editConfig);
}

int StoreSerialConfig(HWND dialog) {
    for (const SerialBox& b : kBoxes) ReadBox(dialog, b, &(g_editConfig.*b.field));
    const int rc = EngineSetSerialConfig(GetCurLoginId(), &g_editConfig);
    if (rc == 0) EngineSaveParams();
    return rc;
}

uint8_t GetAppliedSerialWorkMode() { return g_appliedWorkMode; }
void ResetSerialDialogState() {
    g_appliedWorkMode = 0;
    g_workModeKnown = false;
    g_editConfig = SerialConfig{};
    g_keepByte = {};
}

LRESULT Rs232SetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: Command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenRs232SetDialog(HWND owner) {
    const MenuInfo& menu = CurrentMenuInfo();
    return RunMenuScreen(owner, Rs232SetDlgProc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
}
