// The alarm-output chooser (see alarm_out_chooser.h).
#include "alarm_out_chooser.h"

#include <array>
#include <cstring>

#include "alarm_list.h"
#include "alarm_numbers.h"
#include "alarm_sheet_pages.h"
#include "control.h"
#include "exception_set_dialog.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "linkage_record.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Shows the alarm outputs as a check list and moves the ticks to and from the bit masks of a
// linkage record owned by whoever opened the dialog. The chooser mode picks that record anew at
// each fill and read, so it must stay the same while the dialog is open. Filling and reading both
// walk the same series of alarm numbers and count positions alongside, so row and number match
// only while that series is unchanged. The masks are written when OK is pressed, before the shared
// dialog procedure gets the command.
constexpr char kSection[] = "alarmset";

namespace {

constexpr int kIdOk = 4101;
constexpr uint32_t kListStyle = 0x484c4000;
constexpr size_t kCellLen = 80;

// The masks the chooser edits; NULL when the caller gave no record.
AlarmLinkage* ChooserLinkage() {
    switch (GetAlarmOutChooserMode()) {
    case ALARM_CHOOSER_ALARMIN: {
        auto* in = static_cast<AlarmInConfig*>(GetAlarmInEditParam());
        return in ? &in->linkage : nullptr;
    }
    case ALARM_CHOOSER_DETECTION: {
        int number = 0;
        int kind = 0;
        GetLinkageSource(&number, &kind);
        // An alarm input as source yields no record in this mode; its masks are reached through
        // the alarm input mode above.
        return kind == LINKAGE_SOURCE_ALARMIN ? nullptr : GetLinkagePartsOf(kind).linkage;
    }
    case ALARM_CHOOSER_EXCEPTION: return GetExceptionEditRecord();
    default: return nullptr;
    }
}

HWND ListOf(HWND dialog) { return GetDlgItem(dialog, IDC_ALARM_LIST); }

// Adds one output with its number text, name and address, and clears allChecked when the output is
// not ticked, so the caller learns after the last row whether all were.
void AddOutputRow(HWND list, int position, int number, int checked, int* allChecked) {
    AlarmOutConfig config;
    std::memset(&config, 0, sizeof config);  // the engine may write nothing
    EngineGetAlarmOutConfig(number - 1, &config);
    std::array<std::array<char, kCellLen>, 3> text{};
    FormatAlarmText(ALARM_OUTPUTS, number, text[0].data(), kCellLen);
    CopyFieldText(text[1].data(), kCellLen, config.name, sizeof config.name);
    FormatAlarmAddress(number, text[2].data(), kCellLen);
    const std::array<const char*, 3> cells = {text[0].data(), text[1].data(), text[2].data()};
    // The row's data word is the engine index, one less than the alarm number.
    ListViewItem* row = AddAlarmListRow(list, position, number - 1, LVIF_CHECKCLICK, cells);
    if (!row) return;
    // Column 0 is sent a second time because the plain cell helper sets no flags, and this cell
    // needs the checkbox flag. The text and colour go along again, as the message carries the
    // whole cell.
    ListViewSubItemInfo first{};
    first.column = 0;
    first.flags = LVFLAG_CHECKBOX;
    first.text = text[0].data();
    first.textPixel = SysPixelIndex[15];
    SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&first));
    if (checked)
        SendMessage(list, LVM_CHECKITEM, 0, reinterpret_cast<LPARAM>(row));
    else
        *allChecked = 0;
}

// Columns are added before the rows, whose cells refer to them by index. Without a list the dialog
// still has its buttons, so it can be closed.
void InitDialog(HWND dialog) {
    CreateOutputLayoutButton(dialog, "commons", "ok", kIdOk, 1);
    if (CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    HWND list = CreateAlarmList(dialog, kListStyle);
    if (!list) return;
    Rect client{};
    GetClientRect(dialog, &client);
    const int w = client.right;
    // The three widths leave a small rest of the client width: at 1000 pixels they are 240, 333
    // and 400, together 973.
    AddAlarmListColumn(list, 0, "list_sequence", w * 6 / 25, LVCF_CHECKALL);
    AddAlarmListColumn(list, 1, "list_alarmname", w / 3, 0);
    AddAlarmListColumn(list, 2, "list_ipaddr", w * 2 / 5, 0);
    FillAlarmOutChooser(dialog);
}

void ToggleSelectedRow(HWND dialog) {
    HWND list = ListOf(dialog);
    const LRESULT row = list ? SendMessage(list, LVM_GETCURRENTITEM, 0, 0) : 0;
    if (!row) {
        ShowHint(dialog, kSection, "itemselect");
        return;
    }
    if (SendMessage(list, LVM_GETCHECK, 0, static_cast<LPARAM>(row)) == 1) {
        // The header box stands for all rows being ticked, so it is cleared as soon as one row
        // loses its tick.
        SendMessage(list, LVM_SETHEADERCHECK, 0, 0);
        SendMessage(list, LVM_UNCHECKITEM, 0, static_cast<LPARAM>(row));
    } else {
        SendMessage(list, LVM_CHECKITEM, 0, static_cast<LPARAM>(row));
    }
    InvalidateRect(list, nullptr, TRUE);
}

// Returns 1 when the key was used, and the dialog procedure then stops there. The select key
// counts only while the list has the focus, so it keeps its normal effect on the buttons; the
// toggle-all key works from any control.
int OnKey(HWND dialog, int scancode) {
    HWND list = ListOf(dialog);
    if (!list) return 0;
    if (scancode == ALARM_LIST_SELECT_KEY && GetFocusChild(dialog) == list) {
        ToggleSelectedRow(dialog);
        return 1;
    }
    if (scancode == ALARM_LIST_TOGGLE_ALL_KEY) {
        SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
        return 1;
    }
    return 0;
}

}  // namespace

int OpenAlarmOutChooser(HWND host) {
    const CtrlInfo* title = FindMainRecord(kSection, "alarmoutno");
    char caption[64] = {};
    CopyTextCut(caption, sizeof caption, title ? title->caption : "");
    RunScreenDialog(host, AlarmOutChooserDialogProc,
                    {CurrentMenuInfo().win_width, CurrentMenuInfo().win_height, caption, SCREEN_EXSTYLE_FRAMED});
    return 0;
}

// With no linkage record all masks read as 0, so the outputs are still listed but unticked.
void FillAlarmOutChooser(HWND dialog) {
    HWND list = ListOf(dialog);
    if (!list) return;
    const AlarmLinkage* linkage = ChooserLinkage();
    const uint32_t localMask = linkage ? linkage->alarmOutMask : 0;
    int allChecked = 1;
    int position = 0;
    for (const int number : ListAlarmNumbers(ALARM_OUTPUTS, ALARM_CHOOSER_CAMERA_OUTPUTS)) {
        const int k = AlarmIpChannel(number);
        const int n = number % ALARM_IP_STEP;
        const uint32_t mask = k == 0 ? localMask : linkage ? linkage->ipAlarmOutMask[k - 1] : 0;
        // Output n is bit n - 1 of its mask: number 515 is output 3 of channel 2, so it tests bit
        // 2 (value 4) of ipAlarmOutMask[1]. The limit of 32 keeps the shift within the 32-bit
        // mask; a later local output shows unticked.
        const int checked = n <= 32 && (mask & (1u << (n - 1))) != 0;
        AddOutputRow(list, position++, number, checked, &allChecked);
    }
    // allChecked starts at 1 and stays so for an empty list, hence the test for at least one row.
    if (allChecked && position > 0) SendMessage(list, LVM_TOGGLECHECKALL, 0, 0);
}

// Collects the ticks in local masks first and stores them at the end, so the record is not touched
// when the list or the record is missing.
void ReadAlarmOutChooser(HWND dialog) {
    HWND list = ListOf(dialog);
    AlarmLinkage* linkage = ChooserLinkage();
    if (!list || !linkage) return;
    uint32_t local = 0;
    std::array<uint8_t, ALARM_IP_CHANNELS> ip{};
    int position = 0;
    for (const int number : ListAlarmNumbers(ALARM_OUTPUTS, ALARM_CHOOSER_CAMERA_OUTPUTS)) {
        // The position advances for each number, ticked or not; skipping one would shift all later
        // rows onto the wrong outputs.
        const int checked = SendMessage(list, LVM_GETCHECK, position++, 0) == 1;
        const int k = AlarmIpChannel(number);
        const int n = number % ALARM_IP_STEP;
        if (!checked) continue;
        if (k == 0 && n <= 32)
            local |= 1u << (n - 1);
        else if (k >= 1 && k <= ALARM_IP_CHANNELS && n <= ALARM_CHOOSER_CAMERA_OUTPUTS)
            ip[k - 1] = static_cast<uint8_t>(ip[k - 1] | (1u << (n - 1)));
    }
    // The local mask is replaced whole: outputs 1 and 3 ticked give 1 | 4 = 5, and bits of outputs
    // that are not listed are dropped.
    linkage->alarmOutMask = local;
    // Only the cameras listed now get a fresh byte; the others keep theirs.
    const uint32_t cameras = AlarmIpChannelMask();
    // A listed camera with no ticks gets 0 here, which is how its last output is removed.
    for (int k = 1; k <= ALARM_IP_CHANNELS; ++k)
        if (cameras & (1u << (k - 1))) linkage->ipAlarmOutMask[k - 1] = ip[k - 1];
}

LRESULT AlarmOutChooserDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_PAINT: PaintAlarmListBand(dialog); return 0;
    case MSG_KEYDOWN:
        if (OnKey(dialog, static_cast<int>(wParam))) return 0;
        break;
    case MSG_COMMAND:
        // The ticks must be read while the list still exists, so this comes before the call below
        // that handles the command further.
        if (static_cast<int>(wParam & 0xFFFF) == kIdOk) ReadAlarmOutChooser(dialog);
        break;  // OK and Cancel close
    default: break;
    }
    return AlarmSheetDialogProc(dialog, message, wParam, lParam, InitDialog);
}
