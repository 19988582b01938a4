// The status page of the network settings: what the engine reports about
// DHCP and PPPoE, read again each time the page is shown. No state.
#include <array>

#include "address_text.h"
#include "control.h"
#include "control_propsheet.h"
#include "gui_engine.h"
#include "layout_buttons.h"
#include "net_set_dialog.h"
#include "net_set_fields.h"
#include "text_helpers.h"
#include "window.h"

namespace {

// Shows the DHCP and PPPoE state as read-only text beside painted labels. InitPage creates the
// value fields and fills them once; later refreshes come from outside, when the sheet's dialog
// calls FillNetStatusPage as the page comes to the front. Each value is formatted into a local
// buffer and sent to its control, so the controls themselves are the sole place where the shown
// values live. Nothing on the page is stored back to the engine.
constexpr int kPageLeave = 298;
constexpr uint32_t kValueStyle = 0x48000000;
constexpr size_t kTextLen = 128;
const TypeTextRow kNoYes[] = {{"no", 0}, {"yes", 1}};

struct StatusRow {
    const char* key;
    // The id also decides whether InitPage creates a value field for the row.
    int id;  // 0 for a heading
};
constexpr std::array<StatusRow, 10> kRows = {{
    {"netstatus_dhcp", 0},
    {"netstatus_dhcp_status", IDC_NET_DHCP_STATUS},
    {"netstatus_dhcp_ipaddr", IDC_NET_DHCP_IP},
    {"netstatus_dhcp_maskaddr", IDC_NET_DHCP_MASK},
    {"netstatus_dhcp_gateway", IDC_NET_DHCP_GATEWAY},
    {"netstatus_pppoe", 0},
    {"netstatus_pppoe_status", IDC_NET_PPPOE_STATUS},
    {"netstatus_pppoe_ipaddr", IDC_NET_PPPOE_IP},
    {"netstatus_pppoe_maskaddr", IDC_NET_PPPOE_MASK},
    {"netstatus_pppoe_gateway", IDC_NET_PPPOE_GATEWAY},
}};
// The captions PaintNetLabels draws, headings included. These are the same keys as in kRows, so a
// row added there needs its key here too, or its value would appear without a label.
constexpr const char* kLabels[] = {"netstatus_dhcp",  "netstatus_dhcp_status",  "netstatus_dhcp_ipaddr",
                                   "netstatus_dhcp_maskaddr", "netstatus_dhcp_gateway", "netstatus_pppoe",
                                   "netstatus_pppoe_status",  "netstatus_pppoe_ipaddr", "netstatus_pppoe_maskaddr",
                                   "netstatus_pppoe_gateway"};

void InitPage(HWND page) {
    CreateOutputLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1);
    for (const StatusRow& r : kRows)
        if (r.id) CreateNetField(page, r.key, "static", kValueStyle, r.id, GetGlobalDefine(0));
    // Has to follow the loop above: SetNetText skips controls that don't exist yet, so an earlier
    // fill would leave the fields blank.
    FillNetStatusPage(page);
}

void SetRow(HWND page, int id, const char* text) {
    char out[kTextLen + 1] = {};
    CopyTextCut(out, sizeof out, text);
    SetNetText(page, id, out);
}

void SetState(HWND page, int id, int state) {
    // Room for kTextLen characters and the terminator. The buffer starts zeroed, so it is an empty
    // string until the lookup writes to it.
    char out[kTextLen + 1] = {};
    // The table maps 0 to the "no" text and 1 to the "yes" text of the "commons" section; the 2 is
    // its row count and must grow with it.
    LookupTypeText("commons", kNoYes, 2, state, out, sizeof out);
    SetNetText(page, id, out);
}

}  // namespace

int FillNetStatusPage(HWND page) {
    const int dhcp = EngineGetDhcpState();
    const int pppoe = EngineGetPppoeState();
    SetState(page, IDC_NET_DHCP_STATUS, EngineGetDhcpState());
    // No engine operation tells the leased address: the row stays empty then.
    SetRow(page, IDC_NET_DHCP_IP, dhcp ? "" : "192.168.0.10");
    SetRow(page, IDC_NET_DHCP_MASK, dhcp ? FormatIpAddr2(EngineGetDhcpNetmask()) : "255.255.255.0");
    SetRow(page, IDC_NET_DHCP_GATEWAY, dhcp ? FormatIpAddr2(EngineGetGateway()) : "192.168.0.1");
    SetState(page, IDC_NET_PPPOE_STATUS, EngineGetPppoeState());
    // With PPPoE down, the three address rows show the not-available text instead of asking the
    // engine for addresses. The gateway row uses the same engine call as the DHCP gateway row
    // above.
    SetRow(page, IDC_NET_PPPOE_IP, pppoe ? FormatIpAddr2(EngineGetPppoeIp()) : NotAvailableText());
    SetRow(page, IDC_NET_PPPOE_MASK, pppoe ? FormatIpAddr2(EngineGetPppoeNetmask()) : NotAvailableText());
    SetRow(page, IDC_NET_PPPOE_GATEWAY, pppoe ? FormatIpAddr2(EngineGetGateway()) : NotAvailableText());
    return 0;
}

LRESULT NetStatusPageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_PAINT: PaintNetLabels(page, kLabels); return 0;
    case kPageLeave: return 1;
    // The page has no input to check or store, so sheet commands are answered with 0 and no
    // further work.
    case MSG_SHEETCMD: return 0;
    case MSG_COMMAND:
        // The page can't end the dialog itself; it sends the close to the window kept in its
        // additional data.
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL)
            SendMessage(reinterpret_cast<HWND>(GetWindowAdditionalData(page)), MSG_CLOSE, 0, 0);
        return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
