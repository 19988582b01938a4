// The basic page of the network settings: card type, DHCP, the addresses
// and the MAC address. DHCP and PPPoE exclude each other; switching DHCP on
// while PPPoE is on restarts the recorder.
#include <array>

#include "address_text.h"
#include "control.h"
#include "control_edit.h"
#include "control_list.h"
#include "control_propsheet.h"
#include "dialog_fields.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "net_set_dialog.h"
#include "net_set_fields.h"
#include "shutdown_notice.h"
#include "user_rights.h"
#include "window.h"
#include "window_desktop.h"

// Edits the addressing part of the engine's network record on one page of a sheet. NetBasePageProc
// loads g_edit and builds the controls; Command watches for edits to switch Apply on, and OK and
// Apply both go through ApplyNetBasePage. That function reloads the record, reads the card type
// and the DHCP box, checks and stores the address fields, and lets Store write and save. Nothing
// reaches the engine until the checks have passed, and the DHCP and PPPoE settings decide which
// checks run.
constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kListStyle = 0x4800000B;
constexpr uint32_t kIpStyle = 0x4C000229;
constexpr uint32_t kMaskStyle = 0x4C000249;
constexpr uint32_t kDnsStyle = 0x4C000289;
constexpr uint32_t kStaticStyle = 0x48000000;
constexpr int kPageLeave = 298;
constexpr int kNoteCode = IPN_EDITED;  // an address field was edited

// The card types in list order; each entry carries its index + 1, since the
// list takes 0 for "no value".
constexpr std::array<const char*, 6> kCardTypes = {"nettype10MB",   "nettype10MBALL",  "nettype100MT",
                                                   "nettype100MALL", "nettype1000MALL", "nettypeadapt"};

// The member pointer lets one loop create and fill the address fields and another store them;
// g_edit.*f.word picks the matching word of the record.
struct AddressField {
    const char* key;
    int id;
    uint32_t style;
    uint32_t NetConfig::*word;
};
constexpr std::array<AddressField, 5> kAddresses = {{
    {"ip", IDC_NET_IP, kIpStyle, &NetConfig::ipAddress},
    {"mask", IDC_NET_MASK, kMaskStyle, &NetConfig::subnetMask},
    {"gateway", IDC_NET_GATEWAY, kIpStyle, &NetConfig::gateway},
    {"dnsserver1ip", IDC_NET_DNS1, kDnsStyle, &NetConfig::dnsServer1},
    {"dnsserver2ip", IDC_NET_DNS2, kDnsStyle, &NetConfig::dnsServer2},
}};
constexpr const char* kLabels[] = {"cardtype", "dhcp", "ip", "mask", "gateway", "dnsserver1ip", "dnsserver2ip",
                                   "macaddress"};

NetConfig g_edit{};  // the page's copy of the engine's record

void ReadRecord() {
    g_edit = NetConfig{};
    EngineGetNetConfig(&g_edit);
}

void CreateCardTypes(HWND page) {
    HWND box = CreateNetField(page, "cardtype", "combobox", kListStyle, IDC_NET_CARDTYPE, GetGlobalDefine(0));
    if (box == HWND_INVALID || !box) return;
    for (size_t i = 0; i < kCardTypes.size(); ++i) {
        // A type without a record still takes its place with an empty text, so the later values
        // keep matching their types.
        const CtrlInfo* r = NetRecord(kCardTypes[i]);
        SendMessage(box, CB_ADDSTRING, i + 1, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
    }
    // A netType of 2 selects value 3, the nettype100MT entry; a number outside the table leaves
    // the box unselected.
    if (g_edit.netType < kCardTypes.size()) SendMessage(box, CB_SETCURINDEX, g_edit.netType + 1u, 0);
}

void CreateControls(HWND page) {
    CreateOutputLayoutButton(page, "commons", "ok", IDC_NET_OK, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateCardTypes(page);
    CreateNetField(page, "dhcp", "button", NET_CHECK_STYLE, IDC_NET_DHCP, GetGlobalDefine(1));
    SetNetChecked(page, IDC_NET_DHCP, g_edit.dhcpEnabled != 0);
    // With DHCP or PPPoE on, the fields still show the record's addresses but cannot be edited.
    const bool editable = g_edit.dhcpEnabled == 0 && g_edit.pppoeEnabled == 0;
    for (const AddressField& f : kAddresses) {
        CreateNetField(page, f.key, "ipedit", f.style, f.id, GetGlobalDefine(0));
        SetNetAddress(page, f.id, g_edit.*f.word);
        EnableNetControl(page, f.id, editable);
    }
    CreateNetField(page, "macaddress", "static", kStaticStyle, IDC_NET_MAC, GetGlobalDefine(0));
    char mac[MAC_TEXT_LEN];
    FormatMacText(mac, g_edit.mac);
    SetNetText(page, IDC_NET_MAC, mac);
    CreateOutputLayoutButton(page, "commons", "apply", IDC_NET_APPLY, 0);
}

void EnableAddresses(HWND page, bool on) {
    for (const AddressField& f : kAddresses) EnableNetControl(page, f.id, on);
}

int Refuse(HWND page, int id, const char* key) {
    ShowValidWantedHint(page, kSection, key);
    FocusField(page, id);
    return -2;
}

// An optional address field: empty, or a valid address.
bool OptionalAddressOk(HWND page, int id) {
    char text[32];
    if (!ReadNetAddressText(page, id, text, sizeof text)) return true;
    return IsEmptyAddressText(text) || IsValidIpText(text);
}

// A gateway outside the subnet of the address and mask is never reached:
// every packet for another network would be lost. An empty gateway (no
// route out) is taken, as is a page without the three fields.
bool GatewayInSubnet(HWND page) {
    char ip[32], mask[32], gateway[32];
    const bool read = ReadNetAddressText(page, IDC_NET_IP, ip, sizeof ip) &&
                      ReadNetAddressText(page, IDC_NET_MASK, mask, sizeof mask) &&
                      ReadNetAddressText(page, IDC_NET_GATEWAY, gateway, sizeof gateway);
    if (!read || IsEmptyAddressText(gateway)) return true;
    const uint32_t m = ParseNetAddress(mask);
    return (ParseNetAddress(ip) & m) == (ParseNetAddress(gateway) & m);
}

// Stops at the first bad field with a hint and the focus there, and returns -2. GatewayInSubnet
// parses without validating, so it has to come after the checks of the address, mask and gateway.
int CheckAddresses(HWND page) {
    if (NetControl(page, IDC_NET_IP) != HWND_INVALID) {
        if (const int code = CheckIpEditValue(page, IDC_NET_IP); code != 0) {
            ShowIpCheckHint(page, code);
            FocusField(page, IDC_NET_IP);
            return -2;
        }
    }
    char text[32];
    if (ReadNetAddressText(page, IDC_NET_MASK, text, sizeof text) && (IsEmptyAddressText(text) || !IsValidIpText(text)))
        return Refuse(page, IDC_NET_MASK, "mask");
    if (!OptionalAddressOk(page, IDC_NET_GATEWAY)) return Refuse(page, IDC_NET_GATEWAY, "gateway");
    // 127 is the loopback range, which no router can have; testing it ahead of the subnet gives
    // the user the more exact hint.
    if (NetAddressFirstOctet(page, IDC_NET_GATEWAY) == 127) {
        ShowHint(page, kSection, "ip_err_127");
        FocusField(page, IDC_NET_GATEWAY);
        return -2;
    }
    if (!GatewayInSubnet(page)) {
        ShowHint(page, kSection, "gateway_subnet");
        FocusField(page, IDC_NET_GATEWAY);
        return -2;
    }
    if (!OptionalAddressOk(page, IDC_NET_DNS1)) return Refuse(page, IDC_NET_DNS1, "dnsserver1ip");
    if (!OptionalAddressOk(page, IDC_NET_DNS2)) return Refuse(page, IDC_NET_DNS2, "dnsserver2ip");
    return 0;
}

// The checked fields go into the record (an empty one as 0).
void StoreAddresses(HWND page) {
    for (const AddressField& f : kAddresses) {
        char text[32];
        // A field that cannot be read keeps the value ReadRecord loaded.
        if (ReadNetAddressText(page, f.id, text, sizeof text)) g_edit.*f.word = ParseNetAddress(text);
    }
}

void ReadCardType(HWND page) {
    const LRESULT v = SendDlgItemMessage(page, IDC_NET_CARDTYPE, CB_GETCURINDEX, 0, 0);
    // Takes back the + 1 of CreateCardTypes: value 3 is stored as netType 2. With 0, no selection,
    // the record's type stays.
    if (v >= 1 && v <= static_cast<LRESULT>(kCardTypes.size())) g_edit.netType = static_cast<uint8_t>(v - 1);
}

// The DHCP box into the record. True when the address fields are to be
// checked; reboot is set when DHCP takes the place of PPPoE.
bool ReadDhcp(HWND page, bool* reboot) {
    // With the box clear, PPPoE alone decides: while it is on, the address fields are not the
    // user's to set, and false skips their check.
    if (!IsNetChecked(page, IDC_NET_DHCP)) {
        g_edit.dhcpEnabled = 0;
        return g_edit.pppoeEnabled == 0;
    }
    g_edit.dhcpEnabled = 1;
    if (g_edit.pppoeEnabled != 0) {
        if (AskHint(page, kSection, "enabledhcp_hint") == IDYES) {
            g_edit.pppoeEnabled = 0;
            *reboot = true;
        } else {
            // The user kept PPPoE, so DHCP goes back off in the record. The result is still false:
            // the address fields are not stored.
            g_edit.dhcpEnabled = 0;
        }
    }
    return false;
}

int Store(HWND page, bool reboot) {
    const int rc = EngineSetNetConfig(GetCurLoginId(), &g_edit);
    if (rc == -6) {
        ShowHint(page, kSection, "deviceip_conflict");
        FocusField(page, IDC_NET_IP);
        return -2;
    }
    if (rc != 0) {
        ShowNetWriteError(page);
        return -2;
    }
    EngineSaveParams();
    if (reboot) {
        // The notice must come after EngineSaveParams, or the restart could lose the new settings;
        // the flag is set before the notice appears.
        SetPowerKeyDownFlag(1);
        ShowShutdownNotice(page, SHUTDOWN_NOTICE_REBOOT);
    }
    return 0;
}

HWND SheetDialog(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_NET_CARDTYPE:
        if (code == CBN_SELCHANGE) EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    case IDC_NET_DHCP:
        // Only the controls change here. The record is not touched until OK or Apply, so the
        // question about giving up PPPoE also waits until then.
        EnableAddresses(page, !IsNetChecked(page, IDC_NET_DHCP));
        EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    case IDC_NET_IP: case IDC_NET_MASK: case IDC_NET_GATEWAY: case IDC_NET_DNS1: case IDC_NET_DNS2:
        if (code == kNoteCode) EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    case IDCANCEL: SendMessage(SheetDialog(page), MSG_CLOSE, 0, 0); break;
    case IDC_NET_OK:
        if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ApplyNetBasePage(page) == 0)
            SendMessage(SheetDialog(page), MSG_CLOSE, 0, 0);
        break;
    case IDC_NET_APPLY:
        // Apply keeps the sheet open and switches itself off until the next edit; after a refusal
        // it stays on for another try.
        if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ApplyNetBasePage(page) == 0)
            EnableNetControl(page, IDC_NET_APPLY, false);
        break;
    default: break;
    }
}

}  // namespace

// The record is read anew, so a refused earlier attempt leaves nothing behind and members without
// a field here keep the engine's values. ReadDhcp must run before the checks, because its result
// and the dhcpEnabled it sets select them.
int ApplyNetBasePage(HWND page) {
    ReadRecord();
    bool reboot = false;
    ReadCardType(page);
    const bool checkFields = ReadDhcp(page, &reboot);
    if (checkFields) {
        if (CheckAddresses(page) != 0) return -2;
    }
    // Depends on DHCP alone, so with PPPoE on this check still runs although CheckAddresses was
    // skipped.
    if (g_edit.dhcpEnabled == 0 && NetControl(page, IDC_NET_MASK) != HWND_INVALID) {
        if (const int code = CheckIpHostPart(page, IDC_NET_IP, IDC_NET_MASK); code != 0) {
            ShowIpCheckHint(page, code);
            FocusField(page, IDC_NET_IP);
            return -2;
        }
    }
    // Stored only once both checks are through; with DHCP on, the record keeps the addresses it
    // was loaded with.
    if (checkFields) StoreAddresses(page);
    return Store(page, reboot);
}

LRESULT NetBasePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE:
        ReadRecord();
        CreateControls(page);
        return 0;
    case MSG_PAINT: PaintNetLabels(page, kLabels); return 0;
    case kPageLeave: return 1;
    case MSG_SHEETCMD: return 0;
    case MSG_COMMAND:
        Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
