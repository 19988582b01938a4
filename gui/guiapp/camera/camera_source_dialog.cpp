// The camera list (see camera_source_dialog.h).
#include "camera_source_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "analog_group_dialog.h"
#include "busy_cursor.h"
#include "control.h"
#include "control_listview.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "hints.h"
#include "ip_channel_dialog.h"
#include "ipc_search_dialog.h"
#include "layout_buttons.h"
#include "list_choice.h"
#include "model_checks.h"
#include "output_state.h"
#include "picture_set_sheet.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Lists the cameras and starts the dialogs that edit, add, group or delete them. A row carries its
// 0-based channel as its value, and the commands read the highlighted value back to find their
// channel. The list is rebuilt from the engine after an edit or a delete, with the choice kept and
// the buttons then set to suit it. The window is also registered in shared state while open, so
// other screens can reach it.
constexpr char kSection[] = "ipcameraset";

namespace {

constexpr uint32_t kListStyle = 0x484C4000;
constexpr int kCellLen = 96;
constexpr int kIpChannels = 32;
constexpr int kOutputs = 3;

bool Exists(HWND h) { return h && h != HWND_INVALID; }
HWND List(HWND dialog) { return GetDlgItem(dialog, IDC_CAMSRC_LIST); }
int AnalogCount() { return GetDeviceAbility()->analogChanCount; }

const char* CaptionOf(const char* key) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    return r && r->caption ? r->caption : "";
}

// Only the first word is used: its bits 0 to 31 stand for IP channels 1 to 32.
uint32_t IpMask() {
    uint32_t mask[2] = {};
    EngineGetIpChannelMask(mask);
    return mask[0];
}

void Enable(HWND dialog, int id, bool on) {
    HWND h = GetDlgItem(dialog, id);
    if (Exists(h)) SendMessage(h, MSG_ENABLE, on ? 1 : 0, 0);
}

void Show(HWND dialog, int id, bool on) {
    HWND h = GetDlgItem(dialog, id);
    if (Exists(h)) ShowWindow(h, on ? SW_SHOW : SW_HIDE);
}

// Flag 1 (an analog channel, or no IP channels): the group button instead
// of delete, and no IP channel editing. The one hidden under the focus (a
// delete that took the last IP channel) hands it to the one shown instead.
void ShowCamSourceButtons(HWND dialog, int flag) {
    const HWND group = GetDlgItem(dialog, IDC_CAMSRC_GROUP), del = GetDlgItem(dialog, IDC_CAMSRC_DELETE);
    // Read before either button is hidden, so the test below sees where the focus was.
    const HWND focus = GetFocusChild(dialog);
    Show(dialog, IDC_CAMSRC_GROUP, flag != 0);
    Show(dialog, IDC_CAMSRC_DELETE, flag == 0);
    const HWND shown = flag != 0 ? group : del;
    // The focus moves only if it sat on the button now hidden; anywhere else it is left alone.
    if (Exists(focus) && (focus == group || focus == del) && focus != shown && Exists(shown)) SetFocusChild(shown);
    Enable(dialog, IDC_CAMSRC_IPCHANNEL, flag == 0);
}

// ---- The list ----

void AddColumns(HWND list, int w, bool url) {
    struct Column {
        const char* key;
        int width;
    };
    // The widths are fractions of the list width. For 1500 they are 300, 400, 350, 200 and 200; a
    // URL model has no connect column and gives its room to the port, 400 wide, so both layouts
    // fill 1450.
    const Column columns[] = {{"channelno", w / 5},
                              {"channelname", 4 * w / 15},
                              {"ipaddr", 3 * w / 10 - w / 15},
                              {"ipport", url ? 4 * w / 15 : 2 * w / 15},
                              {"connect", 2 * w / 15}};
    const int count = url ? 4 : 5;
    for (int i = 0; i < count; ++i) {
        char caption[kCellLen];
        CopyTextCut(caption, sizeof caption, CaptionOf(columns[i].key));
        ListViewColumnInfo info{};
        info.index = i;
        info.width = columns[i].width;
        info.text = caption;
        SendMessage(list, LVM_ADDCOLUMN, 0, reinterpret_cast<LPARAM>(&info));
    }
}

struct RowTexts {
    char number[16];
    char name[kCellLen];
    char address[kCellLen];
    char port[16];
    const char* state;
};

void AddRow(HWND list, int value, const RowTexts& t, Pixel colour) {
    ListViewItemInfo info{};
    // The value is the 0-based channel, not a running row count; SelectedValue returns it later.
    info.index = value;
    info.height = GetCurFontHeight() + 6;
    const LRESULT added = SendMessage(list, LVM_ADDITEM, 0, reinterpret_cast<LPARAM>(&info));
    // On success the message returns the new row's address, which the cell messages below need, so
    // -1 and 0 both mean that there is no row to fill.
    if (added == -1 || added == 0) return;
    auto* row = reinterpret_cast<ListViewItem*>(added);
    const char* cells[] = {t.number, t.name, t.address, t.port, t.state};
    // Must match the column count in AddColumns, which drops the connect column for URL models.
    const int count = IsUrlCameraModel() ? 4 : 5;
    for (int column = 0; column < count; ++column) {
        char copy[kCellLen];
        CopyTextCut(copy, sizeof copy, cells[column]);
        ListViewSubItemInfo cell{};
        cell.column = column;
        cell.text = copy;
        cell.textPixel = colour;
        SendMessage(list, LVM_SETSUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    }
}

void AddAnalogRows(HWND list) {
    for (int i = 1; i <= AnalogCount(); ++i) {
        PictureConfig picture{};
        // A channel whose picture record cannot be read gets no row. The others keep their
        // numbers, since those come from i and not from the rows added.
        if (EngineGetPictureConfig(i, &picture) == -1) continue;
        const bool on = EngineIsAnalogChannelEnabled(i) != 0;
        RowTexts t{};
        std::snprintf(t.number, sizeof t.number, "A%d", i);
        CopyFieldText(t.name, sizeof t.name, picture.name, sizeof picture.name);
        CopyTextCut(t.address, sizeof t.address, CaptionOf("local"));
        CopyTextCut(t.port, sizeof t.port, NotAvailableText());
        t.state = CaptionOf(on ? "ipconnect" : "ipdisconnect");
        // Channels switched off stay in the list, set apart by their colour.
        AddRow(list, i - 1, t, SysPixelIndex[on ? 15 : 7]);
    }
}

void AddIpRows(HWND list) {
    const uint32_t mask = IpMask();
    const int analog = AnalogCount();
    for (int n = 1; n <= kIpChannels; ++n) {
        // Channel n is bit n - 1: n = 3 tests bit 2.
        if (!(mask >> (n - 1) & 1)) continue;
        IpChannelConfig record{};
        int state = 0;
        EngineGetIpChannelConfig(n, &record, &state);
        PictureConfig picture{};
        RowTexts t{};
        std::snprintf(t.number, sizeof t.number, "D%d", n);
        // Unlike an analog channel, an IP channel without a readable picture record still gets its
        // row, under a made-up name such as "IPCamera 3".
        if (EngineGetPictureConfig(analog + n, &picture) == -1)
            std::snprintf(t.name, sizeof t.name, "IPCamera %d", n);
        else
            CopyFieldText(t.name, sizeof t.name, picture.name, sizeof picture.name);
        CopyFieldText(t.address, sizeof t.address, record.address, sizeof record.address);
        std::snprintf(t.port, sizeof t.port, "%d", static_cast<int>(record.port));
        t.state = CaptionOf(state != 0 ? "status_connect" : "status_disconnect");
        // The engine's record includes the password, which the list does not need, so the local
        // copy is wiped once address and port are taken.
        std::memset(record.password, 0, sizeof record.password);
        // IP values follow the analog ones: with 16 analog channels, IP channel 3 is shown as D3
        // and has value 18.
        AddRow(list, analog + n - 1, t, SysPixelIndex[15]);
    }
}

void FillCamSourceList(HWND dialog) {
    HWND list = List(dialog);
    if (!Exists(list)) return;
    // Analog rows appear only while there are no IP channels. The IP values still start after the
    // analog range either way.
    if (EngineHasIpChannels() == 0) AddAnalogRows(list);
    AddIpRows(list);
}

// The row value (0-based channel) of the highlighted row; -1 when none.
int SelectedValue(HWND dialog) {
    HWND list = List(dialog);
    int index = -1;
    const LRESULT row = Exists(list) ? SendMessage(list, LVM_GETCURRENTITEM, 0, reinterpret_cast<LPARAM>(&index)) : 0;
    return row == 0 || index < 0 ? -1 : index;
}

// The buttons that act on the highlighted channel: the group button for an
// analog channel (or no IP channel at all), delete and IP channel for an IP
// channel.
void ShowButtonsForSelection(HWND dialog) {
    const int value = SelectedValue(dialog);
    // A highlighted row decides by its own channel, counted from 1 here, hence the + 1. Without
    // one, the group button shows only if no IP channels exist.
    ShowCamSourceButtons(dialog, value >= 0 ? IsAnalogChan(value + 1) : EngineHasIpChannels() == 0);
}

// The channel chosen before stays chosen (a camera's picture settings or
// its IP channel closed, another channel deleted), and the buttons follow it.
void RefreshCamSourceList(HWND dialog) {
    HWND list = List(dialog);
    // Taken before the rows are deleted, as the list cannot tell the choice afterwards.
    const ListChoice chosen = TakeListChoice(list);
    {
        // The braces end the busy cursor once the rows are in, before the choice is restored.
        BusyCursor busy;
        if (Exists(list)) SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
        FillCamSourceList(dialog);
    }
    RestoreListChoice(list, chosen);
    // Comes last because it reads the highlighted row, which RestoreListChoice has just set.
    ShowButtonsForSelection(dialog);
}

// ---- Commands ----

void EditCamSourceChannel(HWND dialog) {
    // Asked here as well as at the button, because a key press on the list also leads to this
    // function.
    if (!GetCamSourceEditable()) return;
    const int value = SelectedValue(dialog);
    if (value < 0) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    // An analog channel that is switched off cannot be edited; the user gets a hint instead of the
    // picture settings.
    if (IsAnalogChan(value + 1) && !EngineIsAnalogChannelEnabled(value + 1)) {
        ShowHint(dialog, kSection, "cameradisable_hint");
        return;
    }
    // The settings dialog is given no channel as an argument, so the shared edit channel must be
    // set before it opens.
    SetIpcEditChannel(1, value + 1);
    OpenPictureSetDialog(dialog);
    RefreshCamSourceList(dialog);
}

void EditIpChannel(HWND dialog) {
    const int value = SelectedValue(dialog);
    if (value < 0) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    // Set before the edit dialog opens, as for the picture settings. ShowCamSourceButtons disables
    // this command's button while an analog row is highlighted.
    SetIpcEditChannel(1, value + 1);
    OpenIpChannelEditDialog(dialog);
    RefreshCamSourceList(dialog);
}

// Every output's sequences lose the channel: in each row its first slot
// becomes empty.
void RemoveFromSequences(int value) {
    for (int k = 1; k <= kOutputs; ++k) {
        PreviewConfig record{};
        EngineGetPreviewConfig(k, &record);
        for (int row = 1; row < PREVIEW_ROW_COUNT; ++row) {
            // The slots hold channels from 0, while the engine call below counts from 1: value 18
            // is looked for as 18 and removed as channel 19. Row 0 is not searched.
            auto* slot = std::find(std::begin(record.rows[row]), std::end(record.rows[row]), value);
            if (slot != std::end(record.rows[row])) *slot = PREVIEW_TILE_EMPTY;
        }
        EngineSetPreviewConfig(GetCurLoginId(), k, &record);
        EngineRemoveChannelFromOutput(value + 1, k);
    }
}

void DeleteIpChannel(HWND dialog) {
    // Asked before the selection is looked at, so a user without the right never reaches the
    // delete question.
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_CAMERA, 0) != 0) return;
    const int value = SelectedValue(dialog);
    if (value < 0) {
        ShowHint(dialog, "alarmset", "itemselect");
        return;
    }
    if (AskHint(dialog, kSection, "deletehint") == IDNO) return;
    // Turns the row value into the IP channel number: 18 with 16 analog channels gives 3, while an
    // analog row such as 5 gives -10 and is refused below.
    const int n = value - AnalogCount() + 1;
    // The range tests must stand before the mask test, as they keep the shift within 0..31.
    if (n < 1 || n > kIpChannels || !(IpMask() >> (n - 1) & 1)) return;  // not an IP channel in use
    {
        BusyCursor busy;
        EngineDeleteIpChannel(GetCurLoginId(), n, 1);
        RefreshCamSourceList(dialog);
        SetChanMenuDirty(1);
    }
    // Uses the value read before the deletion; the refresh has rebuilt the list since, and its
    // highlighted row may now be another channel.
    RemoveFromSequences(value);
    // Saved last, so the deletion and the changed sequences are stored together.
    EngineSaveParams();
    Enable(dialog, IDC_CAMSRC_IPCHANNEL, EngineHasIpChannels() != 0);
}

void OnCommand(HWND dialog, int id) {
    switch (id) {
    case IDC_CAMSRC_EDIT: EditCamSourceChannel(dialog); break;
    case IDC_CAMSRC_IPCHANNEL: EditIpChannel(dialog); break;
    case IDC_CAMSRC_SEARCH: OpenIpcSearchDialog(dialog); break;
    case IDC_CAMSRC_GROUP:
        // The right is checked here because the group dialog does not check it itself.
        if (CheckUserRight(dialog, USER_RIGHT_LOCAL_CAMERA, 0) == 0) OpenAnalogGroupDialog(dialog);
        break;
    case IDC_CAMSRC_DELETE: DeleteIpChannel(dialog); break;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

void CamSourceListNotify(HWND list, int /*id*/, int code, DWORD_PTR /*addData*/) {
    if (!IsWindow(list)) return;
    HWND dialog = GetParent(list);
    // Read through the parent dialog, which finds the list again by its id.
    const int value = SelectedValue(dialog);
    if (code == 2 || code == LVN_ITEMCLICK) {
        ShowButtonsForSelection(dialog);
    } else if (code == LVN_ITEMDBCLK && value >= 0 && GetCamSourceEditable()) {
        EditCamSourceChannel(dialog);
    }
}

namespace {

void CreateButtons(HWND dialog, bool url) {
    CreateLayoutButton(dialog, "commons", "cancel_ok", IDCANCEL, 1);
    if (!url) {
        CreateLayoutButton(dialog, kSection, "analog_status", IDC_CAMSRC_GROUP, 1);
        CreateLayoutButton(dialog, kSection, "delete", IDC_CAMSRC_DELETE, 1);
        const int grow = GetCtrlTextOverflow(FindOutputRecord(kSection, "setipchannel"), 4);
        // The enabled state given here is only a start: InitDialog's refresh sets it again from
        // the highlighted row.
        CreateLayoutButtonFit(dialog, kSection, "setipchannel", IDC_CAMSRC_IPCHANNEL, EngineHasIpChannels() != 0,
                              -grow, 4);
        CreateLayoutButton(dialog, kSection, "addurl", IDC_CAMSRC_SEARCH, 1);
        CreateLayoutButton(dialog, kSection, "editurl", IDC_CAMSRC_EDIT, GetCamSourceEditable() != 0);
    } else if (const CtrlInfo* r = FindOutputRecord(kSection, "editurl")) {
        Rect client{};
        GetClientRect(dialog, &client);
        // The button stands one record width right of the record's x, along the bottom edge. With
        // a client height of 600 and a record 40 high, it runs from y 561 to 599.
        CreateWindowEx("button", r->caption ? r->caption : "",
                       GetCamSourceEditable() ? LAYOUT_BUTTON_STYLE : LAYOUT_BUTTON_STYLE_DISABLED, 0,
                       IDC_CAMSRC_EDIT, r->x + r->w, client.bottom - r->h + 1, r->w, r->h - 2, dialog, 0);
    }
}

void InitDialog(HWND dialog) {
    // Registered while the window is open, so an area set-up can hide it along with the menus;
    // MSG_CLOSE takes it out again.
    SetCamSourceWindow(dialog);
    const bool url = IsUrlCameraModel() != 0;
    Rect client{};
    GetClientRect(dialog, &client);
    if (FindOutputRecord("diskmanager", "hint")) {
        // The list fills the client down to 2 pixels above the bottom band. Without the band's
        // record no list is made, and the functions using it then find none and do nothing.
        const int h = client.bottom - OutputRecordHeight("diskmanager", "hint") - 2;
        HWND list = CreateWindowEx("ListView", "List View", kListStyle, 0, IDC_CAMSRC_LIST, 0, 0, client.right, h,
                                   dialog, 0);
        if (Exists(list)) {
            SetNotificationCallback(list, CamSourceListNotify);
            // The columns must exist before the refresh below adds rows, whose cells are addressed
            // by column number.
            AddColumns(list, client.right, url);
        }
    }
    CreateButtons(dialog, url);
    RefreshCamSourceList(dialog);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (Exists(cancel)) SetFocusChild(cancel);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

LRESULT CamSourceDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_KEYDOWN:
        // Taken only while the list has the focus; with a button focused, the same key goes on to
        // the default handling.
        if (OpensListRow(static_cast<int>(wParam)) && GetFocusChild(dialog) == List(dialog)) {
            EditCamSourceChannel(dialog);
            return 0;
        }
        break;
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CLOSE:
        // Cleared before the dialog ends, so no other screen picks up the handle of a window that
        // is going away.
        SetCamSourceWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenCameraSourceDialog(HWND owner) {
    const MenuInfo& menu = SystemInfo;
    char caption[32] = "";
    // A missing record or caption leaves the title empty, and a long one is cut to the 32-byte
    // buffer.
    if (const CtrlInfo* r = FindMainRecord("pictureset", "camerasource"); r && r->caption)
        CopyTextCut(caption, sizeof caption, r->caption);
    return RunScreenDialog(owner, CamSourceDlgProc, {menu.win_width, menu.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
