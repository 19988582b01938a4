// The network settings sheet (see net_set_dialog.h).
#include "net_set_dialog.h"

#include "control.h"
#include "control_propsheet.h"
#include "gui_state.h"
#include "net_set_fields.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "window.h"

// Builds the modal sheet that holds the three network pages and keeps its status page current.
// NetSetDialogProc creates the sheet while the dialog initialises; after that, commands drive it.
// A notification from the sheet goes through PageShown to FillNetStatusPage, and a cancel becomes
// MSG_CLOSE, which ends the dialog. No state is kept here between messages: the sheet is asked for
// its active page each time.
constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kSheetStyle = 0x08000002;
constexpr SheetPage kPages[] = {
    {"baseset", NetBasePageProc}, {"advanceset", NetAdvancePageProc}, {"netstatus", NetStatusPageProc}};
// An index into kPages, so it has to move with the "netstatus" entry; otherwise PageShown would
// hand a different page to FillNetStatusPage.
constexpr int kStatusPage = 2;
constexpr intptr_t kTabIcon = 2;

// The status is read again every time its page comes to the front.
void PageShown(HWND dialog) {
    HWND sheet = NetControl(dialog, IDC_NET_SHEET);
    if (sheet == HWND_INVALID) return;
    const LRESULT active = SendMessage(sheet, PSM_GETACTIVEINDEX, 0, 0);
    if (active != kStatusPage) return;
    const auto page = reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, static_cast<WPARAM>(active), 0));
    if (page && page != HWND_INVALID) FillNetStatusPage(page);
}

void Command(HWND dialog, int id, int code) {
    if (id == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
    else if (id == IDC_NET_SHEET && code == 1) PageShown(dialog);
}

}  // namespace

LRESULT NetSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: CreateScreenSheet(dialog, IDC_NET_SHEET, kSheetStyle, kSection, kPages, kTabIcon); break;
    case MSG_COMMAND:
        // The low 16 bits are the control id and the next 16 the notification code: 0x0001102F
        // gives id 4143, the sheet, and code 1.
        Command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenNetSetDialog(HWND host) {
    char caption[64] = {};
    CopyWindowCaption(kSection, caption, sizeof caption);
    const MenuInfo& menu = CurrentMenuInfo();
    return RunScreenDialog(host, NetSetDialogProc, {menu.win_width, menu.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
