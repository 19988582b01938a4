// The host-and-ports dialog: the alarm host, the service and HTTP ports, the
// multicast group and the MTU. A new service port needs a restart; a user
// who declines it gets the old record back.
#include <cstdio>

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
#include "shutdown_notice.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Fills a dialog from the engine's network record and writes the edited fields back to it.
// HostDialogProc turns messages into calls: InitDialog builds the controls, Command handles the
// buttons, and OK runs ApplyHostDialog. That function reloads the shared g_edit, lets ReadFields
// lay the screen values over it, and hands the result to the engine. Failures travel up as nonzero
// codes, and after OK the dialog closes only on 0, so a refused value stays on screen with the
// focus on its field.
constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kIpStyle = 0x48000221;
constexpr uint32_t kMulticastStyle = 0x48000201;
constexpr uint32_t kNumberStyle = 0x48000200;
constexpr uint32_t kUnitStyle = 0x48020000;
constexpr int kAddressConflict = -6;
constexpr const char* kLabels[] = {"alarmhostip", "alarmhostport", "serviceport", "httpport", "multicastip", "host_mtu"};

NetConfig g_edit{};

// The limit counts digits, not value: five digits still admit 99999 and four admit 9999, so
// ReadFields has to check the ranges itself.
void CreateNumber(HWND dialog, const char* key, int id, int limit, long value) {
    HWND field = CreateNetField(dialog, key, "sledit", kNumberStyle, id, GetGlobalDefine(0));
    if (field == HWND_INVALID || !field) return;
    SendMessage(field, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    SetNetNumber(dialog, id, value);
}

void InitDialog(HWND dialog) {
    g_edit = NetConfig{};
    EngineGetNetConfig(&g_edit);
    CreateOutputLayoutButton(dialog, "commons", "ok", IDC_NET_OK, 1);
    CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    FocusField(dialog, IDCANCEL);
    CreateNetField(dialog, "alarmhostip", "ipedit", kIpStyle, IDC_HOST_ALARM_IP, GetGlobalDefine(0));
    SetNetAddress(dialog, IDC_HOST_ALARM_IP, g_edit.alarmHostIp);
    CreateNumber(dialog, "alarmhostport", IDC_HOST_ALARM_PORT, 5, g_edit.alarmHostPort);
    CreateNumber(dialog, "serviceport", IDC_HOST_SERVICE_PORT, 5, g_edit.servicePort);
    CreateNumber(dialog, "httpport", IDC_HOST_HTTP_PORT, 5, g_edit.httpPort);
    CreateNetField(dialog, "multicastip", "ipedit", kMulticastStyle, IDC_HOST_MULTICAST, GetGlobalDefine(0));
    SetNetAddress(dialog, IDC_HOST_MULTICAST, g_edit.multicastIp);
    CreateNumber(dialog, "host_mtu", IDC_HOST_MTU, 4, g_edit.mtu);
    if (const CtrlInfo* unit = NetRecord("host_mtu_unit"))
        CreateWindowEx("static", unit->caption ? unit->caption : "", kUnitStyle, 0, 0, unit->x, unit->y, unit->w,
                       unit->h, dialog, 0);
}

int Refuse(HWND dialog, int id) {
    FocusField(dialog, id);
    return -2;
}

int RefuseRange(HWND dialog, int id, const char* key, int min, int max) {
    ShowIntRangeHint(dialog, kSection, key, min, max);
    return Refuse(dialog, id);
}

// An address field: empty (0) or valid. False after its hint.
bool ReadAddress(HWND dialog, int id, const char* key, uint32_t* address) {
    char text[32];
    if (!ReadNetAddressText(dialog, id, text, sizeof text)) return true;
    if (IsEmptyAddressText(text)) {
        *address = 0;
        return true;
    }
    if (!IsValidIpText(text)) {
        ShowValidWantedHint(dialog, kSection, key);
        return false;
    }
    *address = ParseNetAddress(text);
    return true;
}

// The multicast group's first number lies in 224..239.
bool MulticastRangeOk(HWND dialog, uint32_t address) {
    if (address == 0) return true;
    const int first = NetAddressFirstOctet(dialog, IDC_HOST_MULTICAST);
    if (first >= 224 && first <= 239) return true;
    char text[129] = {};
    if (const char* format = GetCtrlFormat(kSection, "errormulticastip"))
        FormatTextCut(text, sizeof text, format, first, 224, 239);
    else if (const CtrlInfo* r = NetRecord("errormulticastip"); r && r->caption)
        CopyTextCut(text, sizeof text, r->caption);
    ShowHintText(dialog, text);
    return false;
}

// Checks the fields in order into the edit copy; 0 or -2.
int ReadFields(HWND dialog) {
    // Both addresses wait in locals and reach g_edit only after the last check, while each number
    // is stored as soon as it passes. A refusal can leave g_edit half filled, so ApplyHostDialog
    // must return before its write to the engine.
    uint32_t alarmHost = g_edit.alarmHostIp;
    if (!ReadAddress(dialog, IDC_HOST_ALARM_IP, "alarmhostip", &alarmHost)) return Refuse(dialog, IDC_HOST_ALARM_IP);
    long n = 0;
    if (ReadNetDigits(dialog, IDC_HOST_ALARM_PORT, &n)) {
        // The test must come before the cast: 65536 cut to 16 bits would be stored as 0.
        if (n >= 65536) return RefuseRange(dialog, IDC_HOST_ALARM_PORT, "alarmhostport", 0, 65535);
        g_edit.alarmHostPort = static_cast<uint16_t>(n);
    }
    if (ReadNetDigits(dialog, IDC_HOST_SERVICE_PORT, &n)) {
        if (n < 2000 || n > 65535) return RefuseRange(dialog, IDC_HOST_SERVICE_PORT, "serviceport", 2000, 65535);
        g_edit.servicePort = static_cast<uint16_t>(n);
    }
    if (ReadNetDigits(dialog, IDC_HOST_HTTP_PORT, &n)) {
        // Ports 21 and 23 are excluded by value inside an otherwise allowed range, so the hint is
        // a fixed text and not the min and max of RefuseRange.
        if (n < 1 || n > 65535 || n == 21 || n == 23) {
            ShowHint(dialog, kSection, "http_port_hint");
            return Refuse(dialog, IDC_HOST_HTTP_PORT);
        }
        g_edit.httpPort = static_cast<uint16_t>(n);
    }
    uint32_t multicast = g_edit.multicastIp;
    if (!ReadAddress(dialog, IDC_HOST_MULTICAST, "multicastip", &multicast) || !MulticastRangeOk(dialog, multicast))
        return Refuse(dialog, IDC_HOST_MULTICAST);
    if (ReadNetDigits(dialog, IDC_HOST_MTU, &n)) {
        if (n < 500 || n > 9676) return RefuseRange(dialog, IDC_HOST_MTU, "host_mtu", 500, 9676);
        g_edit.mtu = static_cast<uint32_t>(n);
    }
    g_edit.alarmHostIp = alarmHost;
    g_edit.multicastIp = multicast;
    return 0;
}

void Command(HWND dialog, int id) {
    switch (id) {
    case IDC_NET_OK:
        if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ApplyHostDialog(dialog) == 0)
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

// Returns 0 when done, -2 for refused input or a failed write, -6 for an address conflict and -3
// when the restart is declined. The record is loaded first, so members without a field here keep
// the engine's values.
int ApplyHostDialog(HWND dialog) {
    g_edit = NetConfig{};
    EngineGetNetConfig(&g_edit);
    if (ReadFields(dialog) != 0) return -2;
    // Compared after all fields are read, so a port left as it was in the record counts too:
    // service port 8000 with HTTP port 8000 is refused.
    if (g_edit.httpPort == g_edit.servicePort) {
        ShowHint(dialog, kSection, "port_conflict");
        return Refuse(dialog, IDC_HOST_SERVICE_PORT);
    }
    // Taken before the write, since afterwards the engine holds the new values and neither the
    // port comparison nor the way back would work.
    NetConfig old{};
    EngineGetNetConfig(&old);
    const int rc = EngineSetNetConfig(GetCurLoginId(), &g_edit);
    if (rc == kAddressConflict) {
        ShowHint(dialog, kSection, "deviceip_conflict");
        FocusField(dialog, IDC_HOST_SERVICE_PORT);
        return kAddressConflict;
    }
    if (rc != 0) {
        ShowNetWriteError(dialog);
        return -2;
    }
    EngineSaveParams();
    if (g_edit.servicePort == old.servicePort) return 0;
    if (AskRebootHint(dialog, kSection, "dhcpreboothint") == 1) {
        ShowShutdownNotice(dialog, SHUTDOWN_NOTICE_REBOOT);
        return 0;
    }
    // Declining undoes the whole record, not just the port: an MTU changed in the same attempt
    // goes back too. The second save is needed because the new record was already saved above.
    SetNetNumber(dialog, IDC_HOST_SERVICE_PORT, old.servicePort);
    EngineSetNetConfig(GetCurLoginId(), &old);
    EngineSaveParams();
    return -3;
}

LRESULT HostDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Goes on to DefaultDialogProc after building, unlike the messages below, which end here with
    // 0.
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintNetLabels(dialog, kLabels); return 0;
    case MSG_COMMAND: Command(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenHostDialog(HWND host) { return RunNetDialog(host, HostDialogProc, nullptr, "host"); }
