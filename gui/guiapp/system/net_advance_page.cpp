// The advanced page of the network settings: one "set" button per network
// service, each opening that service's dialog.
#include <array>

#include "control.h"
#include "control_propsheet.h"
#include "email_set_dialog.h"
#include "gui_engine.h"
#include "layout_buttons.h"
#include "net_set_dialog.h"
#include "net_set_fields.h"
#include "screen_dialog.h"
#include "window.h"

namespace {

// Shows buttons that each open a service's own dialog, and does no editing itself. A ServiceButton
// ties a layout key, a control id and an open function together; InitPage creates the buttons from
// these entries and Command matches the clicked id against the same ones, so one entry drives
// both.
constexpr int kPageLeave = 298;

struct ServiceButton {
    const char* key;
    int id;
    int (*open)(HWND host);
};
// In the order they are created: e-mail first, then the close button, then
// the rest.
constexpr ServiceButton kEmail = {"email", IDC_NET_EMAIL_SET, OpenEmailSetDialog};
// A new entry gets its button and its dispatch from the loops below; for a painted label its key
// must also go into kLabels.
constexpr std::array<ServiceButton, 4> kServices = {{
    {"pppoe", IDC_NET_PPPOE_SET, OpenPppoeDialog},
    {"DDNS", IDC_NET_DDNS_SET, OpenDdnsDialog},
    {"NTP", IDC_NET_NTP_SET, OpenNtpDialog},
    {"host", IDC_NET_HOST_SET, OpenHostDialog},
}};
constexpr const char* kLabels[] = {"pppoe", "DDNS", "NTP", "host", "email"};

NetConfig g_edit{};  // refreshed when the page is made

// Only the key and id differ from button to button; the caption comes from one shared record, so
// they all read alike.
void CreateSetButton(HWND page, const ServiceButton& b) {
    const CtrlInfo* set = FindOutputRecord("pictureset", "set");
    HWND button = CreateNetField(page, b.key, "button", NET_BUTTON_STYLE, b.id, GetGlobalDefine(0));
    if (button != HWND_INVALID && button && set && set->caption) SetWindowText(button, set->caption);
}

void InitPage(HWND page) {
    g_edit = NetConfig{};
    EngineGetNetConfig(&g_edit);
    CreateSetButton(page, kEmail);
    CreateOutputLayoutButton(page, "commons", "cancel_ok", IDCANCEL, 1);
    for (const ServiceButton& b : kServices) CreateSetButton(page, b);
}

void Command(HWND page, int id) {
    if (id == IDCANCEL) {
        // The sheet that holds the page is what must close; its handle is kept as the page's
        // additional data.
        SendMessage(reinterpret_cast<HWND>(GetWindowAdditionalData(page)), MSG_CLOSE, 0, 0);
        return;
    }
    if (id == kEmail.id) {
        kEmail.open(page);
        return;
    }
    for (const ServiceButton& b : kServices)
        if (b.id == id) b.open(page);
}

}  // namespace

LRESULT NetAdvancePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_PAINT: PaintNetLabels(page, kLabels); return 0;
    case kPageLeave: return 1;
    case MSG_SHEETCMD: return 0;
    case MSG_COMMAND: Command(page, static_cast<int>(wParam & 0xFFFF)); return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
