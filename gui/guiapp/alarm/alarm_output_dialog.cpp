// The manual alarm output dialog (see alarm_output_dialog.h).
#include "alarm_output_dialog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "alarm_list.h"
#include "alarm_numbers.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Each list row carries one integer that packs the IP channel and the output index. It is stored
// as the row's item data and unpacked again whenever a command or a new highlight needs the
// output. The dialog builds its buttons first, then the list with its columns and callback, and
// fills the list last. No on/off state is kept here: captions and status cells follow what the
// engine reports, except right after a command, when the button shows the state just asked for.
constexpr char kSection[] = "alarmoutput";

namespace {

constexpr int kIdSwitch = 4196;
constexpr int kIdAllOn = 4197;
constexpr int kIdAllOff = 4186;
constexpr uint32_t kListStyle = 0x484c0000;
constexpr size_t kCellLen = 80;
constexpr int kStateColumn = 3;
constexpr TypeTextRow kStateTexts[] = {{"no", 0}, {"yes", 1}};

// Turns HWND_INVALID into nullptr so that callers need only one test. There is no list when the
// hint record was not found, because CreateOutputList then returns early.
HWND ListOf(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_ALARM_LIST);
    return list == HWND_INVALID ? nullptr : list;
}

// Channel 0 stands for the recorder's own outputs. Example: value 514 gives channel 514 >> 8 = 2
// and index 514 & 255 = 2, the third output of camera 2.
int IpChannelOf(int value) { return value >> 8; }
int OutputIndexOf(int value) { return value & 255; }

// 1 when the output of the row value is on, by the engine's state now.
int OutputIsOn(int value) {
    const int n = IpChannelOf(value);
    const int index = OutputIndexOf(value);
    // A camera's answer is cut to its low eight bits, so an index above 7 reads as off there,
    // while local outputs use the whole 32-bit word.
    const uint32_t states = n == 0 ? static_cast<uint32_t>(EngineGetAlarmOutState())
                                   : static_cast<uint32_t>(EngineGetIpAlarmOutState(n)) & 255u;
    // The index is tested first because shifting a 32-bit word by 32 or more is undefined.
    // Example: states 5 (binary 101) means indexes 0 and 2 are on and index 1 is off.
    return index < 32 && (states >> index) & 1u ? 1 : 0;
}

// The caption names what the next press will do, not the present state: an output that is on gets
// the clear text. A missing record leaves the button blank.
void SetSwitchCaption(HWND dialog, int on) {
    const CtrlInfo* r = FindMainRecord(kSection, on ? "clear_single" : "trigger_single");
    SetDlgItemText(dialog, kIdSwitch, r && r->caption ? r->caption : "");
}

void StateText(int on, char* out) { LookupTypeText("commons", kStateTexts, 2, on, out, kCellLen); }

void AddOutputRow(HWND list, int position, int value, const char* address) {
    AlarmOutConfig config;
    std::memset(&config, 0, sizeof config);  // the engine may write nothing
    EngineGetAlarmOutConfig(value, &config);
    std::array<std::array<char, kCellLen>, 4> text{};
    const int n = IpChannelOf(value);
    // Shown numbers count from 1 while row values count from 0: value 514 (channel 2, index 2) is
    // formatted as number 2 * 256 + 2 + 1 = 515.
    FormatAlarmText(ALARM_OUTPUTS, n * ALARM_IP_STEP + OutputIndexOf(value) + 1, text[0].data(), kCellLen);
    CopyFieldText(text[1].data(), kCellLen, config.name, sizeof config.name);
    CopyTextCut(text[2].data(), kCellLen, address);
    StateText(OutputIsOn(value), text[3].data());
    const std::array<const char*, 4> cells = {text[0].data(), text[1].data(), text[2].data(), text[3].data()};
    AddAlarmListRow(list, position, value, 0, cells);
}

// Looks rows up by their stored value, never by computing a position, because cameras that are not
// connected leave gaps in the values. Returns -1 when no row has the value.
int FindRowOf(HWND list, int value) {
    const int count = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int p = 0; p < count; ++p) {
        const LRESULT row = SendMessage(list, LVM_GETITEMBYINDEX, p, 0);
        if (row && SendMessage(list, LVM_GETITEMDATA, 0, row) == value) return p;
    }
    return -1;
}

void ShowRowState(HWND list, int value, int on) {
    const int position = FindRowOf(list, value);
    if (position < 0) return;
    char state[kCellLen] = "";
    StateText(on, state);
    const LRESULT row = SendMessage(list, LVM_GETITEMBYINDEX, position, 0);
    ListViewSubItemInfo cell{};
    cell.column = kStateColumn;
    cell.text = state;
    cell.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// The three buttons of the bar grow to fit their captions and move left
// together so that the row keeps its right end.
void CreateSwitchButtons(HWND dialog) {
    constexpr struct {
        const char* key;
        int id;
    } buttons[] = {{"trigger_single", kIdSwitch}, {"trigger_all", kIdAllOn}, {"clear_all", kIdAllOff}};
    std::array<int, 3> grow{};
    for (size_t i = 0; i < grow.size(); ++i) grow[i] = GetCtrlTextOverflow(FindMainRecord(kSection, buttons[i].key), 4);
    // Each button moves left by its own growth plus that of the buttons after it. Example: growths
    // 10, 0 and 6 give offsets -16, -6 and -6; the last button then widens by 6 and ends where it
    // did before.
    int left = grow[0] + grow[1] + grow[2];
    for (size_t i = 0; i < grow.size(); ++i) {
        CreateLayoutButtonFit(dialog, kSection, buttons[i].key, buttons[i].id, 1, -left, 4);
        left -= grow[i];
    }
}

void CreateOutputList(HWND dialog) {
    const CtrlInfo* hint = FindMainRecord(kSection, "hint");
    if (!hint) return;
    Rect client{};
    GetClientRect(dialog, &client);
    const int w = client.right;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_ALARM_LIST, 0, 0, w, client.bottom - hint->h,
                               dialog, 0);
    if (list == HWND_INVALID) return;
    // Multiplying before dividing keeps the integer widths close to the fractions. The four
    // columns take about 29/30 of the width: for w = 1500 they are 300, 500, 450 and 200, together
    // 1450.
    AddAlarmListColumn(list, 0, "sequence", w * 3 / 15, 0, kSection);
    AddAlarmListColumn(list, 1, "alarmdevice", w * 5 / 15, 0, kSection);
    AddAlarmListColumn(list, 2, "ipaddr", w * 3 / 10, 0, kSection);
    AddAlarmListColumn(list, 3, "triggerstatus", w * 2 / 15, 0, kSection);
    SetNotificationCallback(list, AlarmOutputListNotify);
    FillAlarmOutputList(dialog);
}

void InitDialog(HWND dialog) {
    CreateSwitchButtons(dialog);
    // The button was created with the trigger caption, so only an output that is on needs a
    // change. Value 0 is the first local output, which is also the first row when the recorder has
    // outputs of its own.
    if (OutputIsOn(0)) SetSwitchCaption(dialog, 1);
    if (CreateLayoutButton(dialog, "commons", "cancel_ok", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    CreateOutputList(dialog);
}

void SwitchSelected(HWND dialog) {
    HWND list = ListOf(dialog);
    int value = 0;
    if (!GetSelectedAlarmRow(list, &value)) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    // The state is asked for again here rather than taken from the status cell, since the output
    // may have changed after the row was drawn, and the command has to be the opposite of the real
    // state.
    const int on = OutputIsOn(value);
    const int n = IpChannelOf(value);
    if (n == 0) {
        // For channel 0 the row value and the output index are the same number, so value is passed
        // without unpacking.
        on ? EngineClearAlarmOut(GetCurLoginId(), value, 1) : EngineTriggerAlarmOut(GetCurLoginId(), value, 1);
    } else if (EngineSetIpAlarmOutState(GetCurLoginId(), n, OutputIndexOf(value), on ? 0 : 1, 1) != 0) {
        return;  // the camera refused: the screen keeps what it showed
    }
    SetSwitchCaption(dialog, !on);
    ShowRowState(list, value, !on);
    // Highlights the same row again after its cell was rewritten, so that a second press acts on
    // the same output.
    SendMessage(list, LVM_SELECTITEM, FindRowOf(list, value), 0);
    InvalidateRect(list, nullptr, TRUE);
}

void SwitchAll(HWND dialog, int on) {
    const int answer = on ? AskHint(dialog, kSection, "triggerall_hint") : AskHint(dialog, "mainmenu", "hint");
    // Only IDNO stops the command; any other answer carries it out.
    if (answer == IDNO) return;
    on ? EngineTriggerAllAlarmOut(GetCurLoginId()) : EngineClearAllAlarmOut(GetCurLoginId());
    // FillAlarmOutputList only appends, so without this every output would be listed twice.
    if (HWND list = ListOf(dialog)) SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
    SetSwitchCaption(dialog, on);
    FillAlarmOutputList(dialog);
}

void OnCommand(HWND dialog, int id) {
    switch (id) {
    case kIdSwitch: SwitchSelected(dialog); return;
    case kIdAllOn: SwitchAll(dialog, 1); return;
    case kIdAllOff: SwitchAll(dialog, 0); return;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return;
    default: return;
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    const CtrlInfo* hint = FindMainRecord(kSection, "hint");
    // The band has the height that CreateOutputList leaves free below the list; both take it from
    // the hint record and must stay in step.
    FillBottomBand(dialog, hdc, hint ? hint->h : 0);
    EndPaint(dialog, hdc);
}

}  // namespace

void FillAlarmOutputList(HWND dialog) {
    HWND list = ListOf(dialog);
    if (!list) return;
    SendMessage(list, LVM_DISABLEFLUSH, 0, 0);
    int position = 0;
    const CtrlInfo* local = FindMainRecord(kSection, "local");
    // The count is limited to the 32 bits of the local state word; an output beyond them could
    // never be shown as on.
    const int localCount = std::clamp(static_cast<int>(GetDeviceAbility()->alarmOutCount), 0, ALARM_OUTPUT_LOCAL_MAX);
    for (int i = 1; i <= localCount; ++i) AddOutputRow(list, position++, i - 1, local && local->caption ? local->caption : "");
    const uint32_t cameras = AlarmIpChannelMask();
    for (int n = 1; n <= ALARM_IP_CHANNELS; ++n) {
        // Bit n - 1 stands for channel n, so channel 3 is listed only when the mask has the bit of
        // value 4.
        if (!(cameras & (1u << (n - 1)))) continue;
        const int count = std::min(IpCameraAlarmCount(n, ALARM_OUTPUTS), ALARM_OUTPUT_CAMERA_MAX);
        char address[ALARM_ADDRESS_LEN] = "";
        // All outputs of a camera share one address, so it is formatted once, from the number of
        // the camera's first output.
        FormatAlarmAddress(n * ALARM_IP_STEP + 1, address, sizeof address);
        for (int j = 1; j <= count; ++j) AddOutputRow(list, position++, n * ALARM_IP_STEP + j - 1, address);
    }
    SendMessage(list, LVM_ENABLEFLUSH, 0, 0);
}

// Besides the caption this rewrites the status cell, so highlighting a row also brings a state
// that changed since the last fill up to date.
void AlarmOutputListNotify(HWND list, int /*id*/, int code, DWORD_PTR /*data*/) {
    if (code != SVN_HILIGHTCHANGE) return;
    int value = 0;
    if (!GetSelectedAlarmRow(list, &value)) return;
    const int on = OutputIsOn(value);
    SetSwitchCaption(GetParent(list), on);
    ShowRowState(list, value, on);
}

int OpenAlarmOutputDialog(HWND parent) {
    if (CheckUserRight(parent, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return 0;
    RunMenuScreen(parent, AlarmOutputDlgProc, kSection, CurrentMenuInfo(), SCREEN_EXSTYLE_FRAMED);
    return 0;
}

LRESULT AlarmOutputDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF)); break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
