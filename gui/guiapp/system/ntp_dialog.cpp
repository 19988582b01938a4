// The NTP dialog: time synchronisation on or off, its interval, server and
// port, in the network service record.
#include <algorithm>
#include <array>
#include <cstring>

#include "address_text.h"
#include "control.h"
#include "control_edit.h"
#include "dialog_fields.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "net_set_dialog.h"
#include "net_set_fields.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Lets the user edit the time synchronisation part of the network service record. InitDialog loads
// the whole record into g_edit and fills the controls from it; ApplyNtpDialog puts the checked
// input back into g_edit, and Store hands the complete record to the engine. InitDialog therefore
// has to run before any apply, or the record's other settings would be overwritten with defaults.
// OK closes the dialog only after a successful store, while a refused field or write leaves it
// open.
constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kNumberStyle = 0x4C000200;
constexpr uint32_t kTextStyle = 0x4C000000;
constexpr int kMaxInterval = 10080;  // a week, in minutes
constexpr const char* kLabels[] = {"ntpenable", "interval", "ntpserver", "ntpport"};
constexpr std::array<int, 3> kEdits = {IDC_NTP_INTERVAL, IDC_NTP_SERVER, IDC_NTP_PORT};

// The working copy shared by InitDialog, ApplyNtpDialog and Store. It holds the whole service
// record, so settings not shown here go back as they were loaded.
NetServiceConfig g_edit{};
int g_extra = 0;  // how far the labels push the fields right

void LimitText(HWND dialog, int id, int limit) {
    if (HWND c = NetControl(dialog, id); c != HWND_INVALID) SendMessage(c, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void EnableEdits(HWND dialog, bool on) {
    for (int id : kEdits) EnableNetControl(dialog, id, on);
}

void InitDialog(HWND dialog) {
    // Must come before the width and the fields below, which all use g_extra.
    g_extra = NetLabelOverflow(kLabels);
    // Clears what an earlier run of the dialog left, so old edits can't show up if the engine's
    // read fills nothing.
    g_edit = NetServiceConfig{};
    EngineGetNetServiceConfig(&g_edit);
    CreateOutputLayoutButton(dialog, "commons", "ok", IDC_NET_OK, 1);
    CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    FocusField(dialog, IDCANCEL);
    // The fields shift right by g_extra and shrink by the same amount, so their right edge stays
    // put: with a global width of 200 and an overflow of 30, they run from 30 to 200 past the
    // label.
    const int width = GetGlobalDefine(0) - g_extra;
    CreateNetField(dialog, "ntpenable", "button", NET_CHECK_STYLE, IDC_NTP_ENABLE, GetGlobalDefine(1), g_extra);
    CreateNetField(dialog, "interval", "sledit", kNumberStyle, IDC_NTP_INTERVAL, width, g_extra);
    CreateNetField(dialog, "ntpserver", "sledit", kTextStyle, IDC_NTP_SERVER, width, g_extra);
    CreateNetField(dialog, "ntpport", "sledit", kNumberStyle, IDC_NTP_PORT, width, g_extra);
    LimitText(dialog, IDC_NTP_INTERVAL, 8);
    LimitText(dialog, IDC_NTP_SERVER, 48);
    // Five characters still allow 99999, so this limit doesn't replace the range check in
    // ApplyNtpDialog.
    LimitText(dialog, IDC_NTP_PORT, 5);
    SetNetNumber(dialog, IDC_NTP_INTERVAL, g_edit.ntpInterval);
    // One byte longer than the record's field, leaving room for a terminator when the name fills
    // the field completely.
    char server[sizeof g_edit.ntpServer + 1] = {};
    CopyFieldText(server, sizeof server, g_edit.ntpServer, sizeof g_edit.ntpServer);
    SetNetText(dialog, IDC_NTP_SERVER, server);
    SetNetNumber(dialog, IDC_NTP_PORT, g_edit.ntpPort);
    SetNetChecked(dialog, IDC_NTP_ENABLE, g_edit.ntpEnabled != 0);
    EnableEdits(dialog, g_edit.ntpEnabled != 0);
}

// The unit right of the interval field.
void PaintUnit(HDC hdc) {
    const CtrlInfo* interval = NetRecord("interval");
    const CtrlInfo* unit = NetRecord("minute");
    // Because the fields' right edge doesn't depend on g_extra, the unit can sit 5 past it without
    // taking the overflow into account.
    if (interval && unit && unit->caption)
        TextOutLen(hdc, interval->x + interval->w + GetGlobalDefine(0) + 5, interval->y, unit->caption, -1);
}

// A refused write keeps the dialog open with what was typed.
int Store(HWND dialog) {
    if (EngineSetNetServiceConfig(GetCurLoginId(), &g_edit) != 0) {
        ShowNetWriteError(dialog);
        return -2;
    }
    // Reached only once the engine has accepted the record, so a refused one is never saved.
    EngineSaveParams();
    return 0;
}

int RefuseRange(HWND dialog, int id, const char* key, int min, int max) {
    ShowIntRangeHint(dialog, kSection, key, min, max);
    FocusField(dialog, id);
    return -2;
}

void Command(HWND dialog, int id) {
    switch (id) {
    case IDC_NTP_ENABLE: EnableEdits(dialog, IsNetChecked(dialog, IDC_NTP_ENABLE)); break;
    case IDC_NET_OK:
        // The right is checked first; without it the fields aren't read and g_edit stays as it
        // was.
        if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ApplyNtpDialog(dialog) == 0)
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

int ApplyNtpDialog(HWND dialog) {
    // Switching off skips the field checks: interval, server and port keep the values in g_edit,
    // and bad text in a disabled field can't block the store.
    if (!IsNetChecked(dialog, IDC_NTP_ENABLE)) {
        g_edit.ntpEnabled = 0;
        return Store(dialog);
    }
    g_edit.ntpEnabled = 1;
    long n = 0;
    if (ReadNetDigits(dialog, IDC_NTP_INTERVAL, &n)) {
        // An empty field reads as 0 and is refused here too. The upper bound also keeps the value
        // within the 16 bits it is cast to.
        if (n == 0 || n > kMaxInterval) return RefuseRange(dialog, IDC_NTP_INTERVAL, "interval", 1, kMaxInterval);
        g_edit.ntpInterval = static_cast<uint16_t>(n);
    }
    // Synchronisation needs a server it can reach by that name.
    char server[sizeof g_edit.ntpServer] = {};
    ReadFieldText(dialog, IDC_NTP_SERVER, server, sizeof server);
    if (!IsValidHostName(server)) {
        ShowValidWantedHint(dialog, kSection, "ntpserver");
        FocusField(dialog, IDC_NTP_SERVER);
        return -2;
    }
    // The buffers have the same size and server starts zeroed, so the whole field is replaced, not
    // just the length of the new name.
    std::memcpy(g_edit.ntpServer, server, sizeof server);
    if (ReadNetDigits(dialog, IDC_NTP_PORT, &n)) {
        // The range check comes before the cast; 65536 would otherwise be cut to 0.
        if (n < 1 || n > 65535) return RefuseRange(dialog, IDC_NTP_PORT, "ntpport", 1, 65535);
        g_edit.ntpPort = static_cast<uint16_t>(n);
    }
    return Store(dialog);
}

LRESULT NtpDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintNetLabels(dialog, kLabels, PaintUnit); return 0;
    case MSG_COMMAND: Command(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenNtpDialog(HWND host) { return RunNetDialog(host, NtpDialogProc, "NTP"); }
