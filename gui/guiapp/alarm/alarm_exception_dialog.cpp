// The alarm and exception status list (see alarm_exception_dialog.h).
#include "alarm_exception_dialog.h"

#include <array>
#include <cstring>

#include "alarm_list.h"
#include "control.h"
#include "gdi.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "log_detail_dialog.h"
#include "output_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Turns the engine's status entries into a five-column list view inside a dialog. On
// MSG_INITDIALOG the list is created, given its columns and filled: ForEachAlarmStatusEntry hands
// over one entry at a time, FormatAlarmStatusCells turns it into text, and the result becomes a
// row. The entry's kind decides which cells get text, through the predicates IsDiskKind,
// HasChannel and HasAddress. No state is kept between messages, so the rows stay as filled until
// the dialog closes.
constexpr char kSection[] = "alarmexception";

namespace {

constexpr uint32_t kListStyle = 0x484c4000;
// Disk value for which both the disk cell and the address cell stay empty.
constexpr int kDiskNone = 31;

constexpr TypeTextRow kEventKinds[] = {
    {"event_hdfull", 0},        {"event_hderror", 1},       {"event_netbroken", 2},  {"event_ipconflict", 3},
    {"event_illegalaccess", 4}, {"event_viexception", 5},   {"event_vidismatch", 6}, {"event_loss", 7},
    {"event_audioloss", 8},     {"event_alarmin", 9},       {"event_tamper", 10},    {"event_motion", 11},
    {"event_record_except", 12}, {"event_ipcconflict", 13}, {"event_ipcchanport", 32},
};

int IsKnownKind(int kind) {
    for (const TypeTextRow& row : kEventKinds)
        if (row.value == kind) return 1;
    return 0;
}

int IsDiskKind(int kind) { return kind == EVENT_HDFULL || kind == EVENT_HDERROR; }

// Works by exclusion: a kind without a row in kEventKinds also counts as a channel event, and its
// value is formatted as a channel.
int HasChannel(int kind) {
    return !IsDiskKind(kind) && kind != EVENT_NETBROKEN && kind != EVENT_ILLEGALACCESS && kind != EVENT_ALARMIN;
}

// Whether the entry names a remote device, by its kind and its value's low
// 16 bits.
int HasAddress(int kind, int value) {
    const int low = value & 0xFFFF;
    const DeviceAbility* ability = GetDeviceAbility();
    switch (kind) {
    case EVENT_NETBROKEN: return 0;
    case EVENT_IPCONFLICT:
    case EVENT_ILLEGALACCESS: return 1;
    // Numbers above the device's own input count belong to IP channels. With 16 local inputs, 16
    // gives no address, while 257 (IP channel 1, input 1) does.
    case EVENT_ALARMIN: return low > ability->alarmInCount;
    case EVENT_HDFULL:
    // Disk values count from 0: 0 to 15 give no address, 16 and up do, except kDiskNone.
    case EVENT_HDERROR: return low >= 16 && low != kDiskNone;
    // The value is a channel from 1 here: with 16 analog channels, 17 is the first one with an
    // address.
    default: return low > ability->analogChanCount;
    }
}

// A kind outside the table still gets a cell, for example "Unknown Type Value: 20". The buffer
// must hold ALARM_STATUS_CELL_LEN bytes.
void EventText(int kind, char* out) {
    if (IsKnownKind(kind))
        LookupTypeText(kSection, kEventKinds, static_cast<int>(std::size(kEventKinds)), kind, out, ALARM_STATUS_CELL_LEN);
    else
        FormatTextCut(out, ALARM_STATUS_CELL_LEN, "%s: %d", "Unknown Type Value", kind);
}

void CreateStatusList(HWND dialog) {
    const CtrlInfo* hint = FindOutputRecord(kSection, "hint");
    // The list's height is what the hint record leaves free, so without that record the dialog
    // opens with no list.
    if (!hint) return;
    Rect client{};
    GetClientRect(dialog, &client);
    const int w = client.right;
    HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_ALARM_LIST, 0, 0, w,
                               client.bottom - hint->h - 2, dialog, 0);
    if (list == HWND_INVALID) return;
    // The widths are fractions of the client width and add up to 23/24 of it: at 1200 they are
    // 350, 200, 200, 120 and 280, together 1150.
    AddAlarmListColumn(list, 0, "alarmexcep_event", w * 7 / 24, 0, kSection);
    AddAlarmListColumn(list, 1, "alarmexcep_chan", w / 6, 0, kSection);
    AddAlarmListColumn(list, 2, "alarmexcep_alarmin", w / 6, 0, kSection);
    AddAlarmListColumn(list, 3, "alarmexcep_hdd", w / 10, 0, kSection);
    AddAlarmListColumn(list, 4, "alarmexcep_ip", w * 7 / 30, 0, kSection);
    FillAlarmExceptionList(dialog);
}

void InitDialog(HWND dialog) {
    if (CreateOutputLayoutButton(dialog, "commons", "cancel_ok", IDCANCEL, 1))
        SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    CreateStatusList(dialog);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    // The band is sized from the same record that CreateStatusList keeps clear below the list;
    // change both together.
    FillBottomBand(dialog, hdc, OutputRecordHeight(kSection, "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

void FormatAlarmStatusCells(const AlarmStatusEntry& entry, AlarmStatusCells* cells) {
    // Leaves an empty string in each cell, so the cells a kind does not use show blank.
    std::memset(cells, 0, sizeof *cells);
    const int kind = entry.kind;
    const int value = entry.value;
    EventText(kind, cells->text[0]);
    if (HasChannel(kind)) {
        char name[CHAN_NAME_TEXT_LEN] = "";
        FormatChanName(value, name);
        CopyTextCut(cells->text[1], ALARM_STATUS_CELL_LEN, name);
    }
    if (kind == EVENT_ALARMIN) {
        char link[LOG_VALUE_TEXT_LEN] = "";
        FormatAlarmLinkText(link, value, 1);
        CopyTextCut(cells->text[2], ALARM_STATUS_CELL_LEN, link);
    }
    // Shown from 1: disk value 0 reads "1".
    if (IsDiskKind(kind) && value != kDiskNone) FormatTextCut(cells->text[3], ALARM_STATUS_CELL_LEN, "%d", value + 1);
    if (HasAddress(kind, value))
        CopyFieldText(cells->text[4], ALARM_STATUS_CELL_LEN, entry.address, sizeof entry.address);
}

int ForEachAlarmStatusEntry(int output, const std::function<void(const AlarmStatusEntry& entry)>& visit) {
    const void* entries = nullptr;
    const int count = EngineGetAlarmStatusList(output, &entries);
    // The engine's items count from 1. After either way out of the loop n is one past the last
    // visited entry, hence n - 1; a count of 0 or less gives 0.
    int n = 1;
    for (; n <= count && n <= ALARM_STATUS_MAX_ROWS; ++n) {
        const void* item = EngineGetListItem(entries, n);
        if (!item) break;  // the engine has fewer entries than it counted
        AlarmStatusEntry entry;
        // The copy gives visit a properly aligned entry of its own, and the item must be at least
        // that large.
        std::memcpy(&entry, item, sizeof entry);
        visit(entry);
    }
    return n - 1;
}

void FillAlarmExceptionList(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_ALARM_LIST);
    if (!list || list == HWND_INVALID) return;
    // Must be paired with LVM_ENABLEFLUSH below; the early return stands before it so that the
    // pair is not split.
    SendMessage(list, LVM_DISABLEFLUSH, 0, 0);
    int row = 0;
    ForEachAlarmStatusEntry(GetCurDispDev(), [list, &row](const AlarmStatusEntry& entry) {
        AlarmStatusCells cells;
        FormatAlarmStatusCells(entry, &cells);
        // These pointers lead into cells, which ends with this call of the lambda.
        const std::array<const char*, 5> texts = {cells.text[0], cells.text[1], cells.text[2], cells.text[3],
                                                  cells.text[4]};
        AddAlarmListRow(list, row, row, 0, texts);
        ++row;
    });
    SendMessage(list, LVM_ENABLEFLUSH, 0, 0);
}

int OpenAlarmExceptionDialog(HWND parent) {
    char caption[64] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    const int display = GetCurDispDev();
    // The local caption buffer stays valid throughout, because the call is modal and returns only
    // once the dialog has ended.
    RunScreenDialogIn(parent, AlarmExceptionDlgProc,
                      {GetCurMenuWinWidth(), GetCurMenuWinHeight(), caption, SCREEN_EXSTYLE_FRAMED},
                      GetScreenWidthEx(display), GetScreenHeightEx(display));
    return 0;
}

LRESULT AlarmExceptionDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        // Cancel goes through MSG_CLOSE, which leaves EndDialog a single place.
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}
