// The IP channel dialog (see ip_channel_dialog.h).
#include "ip_channel_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "address_text.h"
#include "camera_form.h"
#include "control.h"
#include "gdi.h"
#include "text.h"
#include "gui_state.h"
#include "hints.h"
#include "ipc_search_dialog.h"
#include "layout_buttons.h"
#include "live_restart.h"
#include "output_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Edits the connection of one IP channel: InitDialog loads the engine's record into the fields,
// and OK builds a new record from them and passes it to EngineAddIpChannel. The channel arrives
// through GetIpcEditChannel, numbered across analog and IP channels, so the analog count is
// subtracted before use. The vendor and the stored password live in g_ipChannel between the
// messages. A refused field keeps the dialog open with the focus on it, while success and cancel
// both reset the handed-over channel to 0.
constexpr char kSection[] = "ipcameraset";

namespace {

constexpr int kRows = 7;
// The order is that of the rows in CreateControls: Paint draws key i at RowY(i), so moving a key
// means moving its control.
constexpr const char* kRowKeys[kRows] = {"ipchannel", "ipaddr", "manageport", "channelport", "title_factory",
                                         "title_username", "password"};
constexpr int kPortMin = 1;
constexpr int kPortMax = 65535;

struct IpChannelState {
    // Counted from 1 among the IP channels; OpenIpChannelEditDialog admits 1..32.
    int ipChannel = 0;
    // Follows the vendor box through OnCommand. The port check and the saved record use this value
    // and do not read the box again.
    int vendor = 0;
    // The stored password stays here: the field starts empty and replaces
    // it only once the user has edited it.
    char storedPassword[sizeof IpChannelConfig::password] = {};
    bool passwordEdited = false;
};
IpChannelState g_ipChannel;

// Rows are evenly spaced from one step below the top: with a spacing of 40 they lie at 40, 80 and
// so on to 280.
int RowY(int row) { return GetGlobalDefine(3) * (row + 1); }

void WipeStoredPassword() { std::memset(g_ipChannel.storedPassword, 0, sizeof g_ipChannel.storedPassword); }

void CreateControls(HWND dialog, const IpChannelConfig& record) {
    char text[64];
    std::snprintf(text, sizeof text, "D%d", g_ipChannel.ipChannel);
    CreateFormField(dialog, kSection, "ipchannel", "static", 0x48000000, IDC_IPCH_NUMBER, text, 0, RowY(0));
    // The extra byte leaves room for a terminator when the address fills its whole array.
    char address[sizeof record.address + 1];
    CopyFieldText(address, sizeof address, record.address, sizeof record.address);
    // An unset address opens as an empty field, and ReadFields refuses that until something is
    // typed.
    CreateFormEdit(dialog, kSection, "ipaddr", 0x48000100, IDC_IPCH_ADDR, 48,
                   std::strcmp(address, "0.0.0.0") == 0 ? "" : address, RowY(1));
    std::snprintf(text, sizeof text, "%d", static_cast<int>(record.port));
    CreateFormEdit(dialog, kSection, "manageport", 0x48000200, IDC_IPCH_PORT, 5, text, RowY(2));
    CreateFormField(dialog, kSection, "channelport", "combobox", 0x4800000B, IDC_IPCH_REMOTE, "", 0, RowY(3));
    CreateFormField(dialog, kSection, "title_factory", "combobox", 0x4800000B, IDC_IPCH_VENDOR, "", 0, RowY(4));
    CopyFieldText(text, sizeof text, record.user, sizeof record.user);
    CreateFormEdit(dialog, kSection, "title_username", 0x48000000, IDC_IPCH_USER, 32, text, RowY(5));
    CreateFormEdit(dialog, kSection, "password", 0x48000020, IDC_IPCH_PASSWORD, 16, "", RowY(6));
    FillRemoteChannels(dialog, IDC_IPCH_REMOTE, record.cameraChannel);
    FillIpcVendorList(dialog, IDC_IPCH_VENDOR, record.vendor);
    CreateLayoutButton(dialog, "commons", "ok", IDOK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    FocusField(dialog, IDCANCEL);
}

void InitDialog(HWND dialog) {
    int mode = 0, channel = 0;
    GetIpcEditChannel(&mode, &channel);
    // Clears the edit flag of an earlier run, which would otherwise make an untouched, empty
    // password field count as typed.
    g_ipChannel = IpChannelState{};
    // With 16 analog channels a handed-over channel of 18 is IP channel 2, shown as D2.
    g_ipChannel.ipChannel = channel - GetDeviceAbility()->analogChanCount;
    IpChannelConfig record{};
    int state = 0;
    EngineGetIpChannelConfig(g_ipChannel.ipChannel, &record, &state);
    g_ipChannel.vendor = record.vendor;
    CopyFieldText(g_ipChannel.storedPassword, sizeof g_ipChannel.storedPassword, record.password,
                  sizeof record.password);
    CreateControls(dialog, record);
    // The copy in g_ipChannel is the one used from here on, so the local one is cleared before the
    // function returns.
    std::memset(record.password, 0, sizeof record.password);
}

// Reads the fields in row order into record; the refused field's id, else 0.
int ReadFields(HWND dialog, IpChannelConfig& record) {
    ReadBoundedText(dialog, IDC_IPCH_ADDR, record.address, sizeof record.address, 64);
    if (record.address[0] == '\0') {
        ShowValidWantedHint(dialog, kSection, "ipaddr");
        return IDC_IPCH_ADDR;
    }
    char port[8];
    ReadBoundedText(dialog, IDC_IPCH_PORT, port, sizeof port, 5);
    // Text that is not a number becomes 0 and ends in the range hint: "80a" is refused like port
    // 0. Five digits at most cannot overflow the int.
    const int value = IsDigitsOnly(port) ? static_cast<int>(std::strtol(port, nullptr, 10)) : 0;
    if (value < kPortMin || value > kPortMax) {
        ShowIntRangeHint(dialog, kSection, "manageport", kPortMin, kPortMax);
        return IDC_IPCH_PORT;
    }
    // The vendor may narrow the range further, so its check follows the general one and has its
    // own message.
    if (!CheckIpcPort(g_ipChannel.vendor, value)) {
        ShowIpcPortError(dialog, g_ipChannel.vendor);
        return IDC_IPCH_PORT;
    }
    record.port = value;
    // The camera's own channel is kept within 1..4 whatever the box returns; anything lower is
    // stored as 1.
    record.cameraChannel = static_cast<uint8_t>(std::clamp(SelectedValue(dialog, IDC_IPCH_REMOTE), 1, 4));
    record.vendor = static_cast<uint16_t>(g_ipChannel.vendor);
    ReadBoundedText(dialog, IDC_IPCH_USER, record.user, sizeof record.user, 32);
    // An untouched field is empty and must not replace the stored password. A field edited and
    // then emptied counts as edited and gives an empty password.
    if (g_ipChannel.passwordEdited)
        ReadBoundedText(dialog, IDC_IPCH_PASSWORD, record.password, sizeof record.password, 16);
    else
        std::memcpy(record.password, g_ipChannel.storedPassword, sizeof record.password);
    record.reserved1 = 0;
    return 0;
}

void ShowAddRefusal(HWND dialog, int result) {
    switch (result) {
    case -1: ShowHint(dialog, kSection, "beadded_hint"); break;
    case -4: ShowHint(dialog, kSection, "ipcadd_conflict"); break;
    case -7: ShowValidWantedHint(dialog, kSection, "ipaddr"); break;
    default: break;
    }
    // Results without a case above show no hint; the dialog just stays open with the focus on the
    // address.
    FocusField(dialog, IDC_IPCH_ADDR);
}

void ApplyIpChannelEdit(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) != 0) return;
    IpChannelConfig record{};
    // ReadFields fetches the password after its last check, so a refusal leaves none in record.
    if (const int refused = ReadFields(dialog, record); refused != 0) {
        FocusField(dialog, refused);
        return;
    }
    const int result = EngineAddIpChannel(GetCurLoginId(), g_ipChannel.ipChannel, &record, 1);
    // Cleared before the result is examined, so the refusal and the success path are both covered.
    std::memset(record.password, 0, sizeof record.password);
    if (result != 0) {
        ShowAddRefusal(dialog, result);
        return;
    }
    // The previews are refreshed only once the engine has accepted the new connection.
    RefreshAllPreviews();
    SetIpcEditChannel(0, 0);
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnCommand(HWND dialog, int id, int code) {
    switch (id) {
    case IDC_IPCH_VENDOR:
        if (code != CBN_SELCHANGE) break;
        // A negative selection counts as vendor 0.
        g_ipChannel.vendor = std::max(SelectedValue(dialog, IDC_IPCH_VENDOR), 0);
        // Replaces the port and user name already in the fields: vendor 0 gives 8000 and "admin",
        // vendor 3 gives 80 and "root".
        ApplyIpcVendorDefaults(dialog, IDC_IPCH_PORT, IDC_IPCH_USER, g_ipChannel.vendor);
        break;
    case IDC_IPCH_PASSWORD:
        // Without this flag ReadFields would keep the stored password and ignore the typed one.
        if (code == EN_CHANGE || code == EN_EDITED) g_ipChannel.passwordEdited = true;
        break;
    case IDOK: ApplyIpChannelEdit(dialog); break;
    case IDCANCEL:
        SetIpcEditChannel(0, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    default: break;
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (int row = 0; row < kRows; ++row) {
        const CtrlInfo* r = FindOutputRecord(kSection, kRowKeys[row]);
        // The label takes x from its record but y from RowY, as the controls do, so the two stay
        // on one line.
        if (r && r->caption) TextOutLen(hdc, r->x, RowY(row), r->caption, -1);
    }
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

LRESULT IpChannelEditDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND: OnCommand(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY:
        // Done on destruction, so it happens after OK and after cancel alike.
        WipeStoredPassword();
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenIpChannelEditDialog(HWND owner) {
    int mode = 0, channel = 0;
    GetIpcEditChannel(&mode, &channel);
    // The same subtraction as in InitDialog: with 16 analog channels, channel 17 gives 1 and is
    // accepted, channel 16 gives 0 and is refused.
    const int ipChannel = channel - GetDeviceAbility()->analogChanCount;
    if (ipChannel < 1 || ipChannel > 32) return -1;  // not an IP channel: nothing to edit
    const MenuInfo& menu = SystemInfo;
    return RunMenuScreen(owner, IpChannelEditDlgProc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
}
