// The help sheets (see help_dialog.h).
#include "help_dialog.h"

#include "control.h"
#include "screen_dialog.h"
#include "sheet_tab_title.h"
#include "window.h"

// Shows one of two help sheets as a modal menu screen. Each open function passes its own dialog
// procedure to OpenSheet, and both procedures forward to SheetProc with the table of page
// procedures for their panel model. On MSG_INITDIALOG the sheet control is created over the client
// area and filled from that table. The pages draw and fill themselves in their own procedures.
constexpr char kSection[] = "help";

namespace {

constexpr uint32_t kSheetStyle = 0x08000002;
// Titles pair with page procedures by index, so this order must match both procedure tables below.
constexpr const char* kPageKeys[4] = {"panel_info", "playback_info", "playback_tool", "ptz_info"};

void AddPage(HWND sheet, const char* key, WNDPROC proc) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    char title[64];
    // The title sits in a local buffer, so the pointer placed in the template is valid only until
    // this function returns.
    FormatSheetTabTitle(r ? r->caption : nullptr, title, sizeof title);
    DialogTemplate page{};
    page.caption = title;
    SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(proc));
}

// Taking the table as a reference to an array of exactly four makes a table of another length fail
// to compile.
void InitSheet(HWND dialog, const WNDPROC (&procs)[4]) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    // The sheet is 5 pixels taller than the client area, so its lower edge falls outside the
    // visible part.
    HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle, 0, IDC_HELP_SHEET, 0, 0, rc.right - rc.left,
                                rc.bottom - rc.top + 5, dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return;
    for (int i = 0; i < 4; ++i) AddPage(sheet, kPageKeys[i], procs[i]);
    // Selected only after the loop, when index 0 exists.
    SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
}

constexpr WNDPROC kStandardPages[4] = {HelpPanelPageProc, HelpPlaybackPageProc, HelpToolPageProc, HelpPtzPageProc};
// The second panel model: its own panel pages, the same tool-bar page.
constexpr WNDPROC kSecondPages[4] = {Help09PanelPageProc, Help09PlaybackPageProc, HelpToolPageProc,
                                     Help09PtzPageProc};

LRESULT SheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam, const WNDPROC (&pages)[4]) {
    switch (message) {
    // Leaves by break, not return, so the default procedure handles the message too.
    case MSG_INITDIALOG: InitSheet(dialog, pages); break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenSheet(HWND owner, WNDPROC proc) {
    const MenuInfo& menu = CurrentMenuInfo();
    return RunMenuScreen(owner, proc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
}

}  // namespace

LRESULT HelpDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    return SheetProc(dialog, message, wParam, lParam, kStandardPages);
}
LRESULT Help09DlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    return SheetProc(dialog, message, wParam, lParam, kSecondPages);
}

LRESULT HelpContainerProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultContainerProc(hwnd, message, wParam, lParam);
}
LRESULT Help09ContainerProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    return DefaultContainerProc(hwnd, message, wParam, lParam);
}

int OpenHelpDialog(HWND owner) { return OpenSheet(owner, HelpDlgProc); }
int OpenHelp09PanelDialog(HWND owner) { return OpenSheet(owner, Help09DlgProc); }
