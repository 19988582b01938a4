// The upgrade sheet (see sys_update_dialog.h).
#include "sys_update_dialog.h"

#include "backup_device.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "screen_dialog.h"
#include "sheet_tab_title.h"
#include "upgrade_pages.h"
#include "upgrade_watch.h"
#include "window.h"

namespace {

// Builds a property sheet with a local page and an FTP page inside a dialog, and guards its
// closing while an upgrade runs. OpenSysUpdateDialog runs the dialog; its procedure builds the
// sheet on MSG_INITDIALOG and passes OK and Cancel on as MSG_CLOSE only while the busy byte is
// zero. Closing stops the upgrade watch, then the backup devices, then the dialog.
constexpr uint32_t kSheetStyle = 0x08000001;

int AddPage(HWND sheet, const char* title, WNDPROC proc) {
    DialogTemplate page{};
    page.caption = title;
    return static_cast<int>(
        SendMessage(sheet, PSM_ADDPAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(proc)));
}

void InitDialog(HWND dialog) {
    Rect rc{};
    GetClientRect(dialog, &rc);
    // The sheet is 5 taller than the client area: in a dialog 400 high it is 405, and its lowest 5
    // fall outside.
    HWND sheet = CreateWindowEx("propsheet", "", kSheetStyle, 0, IDC_UPDATE_SHEET, 0, 0, rc.right - rc.left,
                                rc.bottom - rc.top + 5, dialog, 0);
    if (sheet == HWND_INVALID || !sheet) return;
    const CtrlInfo* local = FindOutputRecord("searchlog", "localupdate");
    char title[64];
    // Without the layout record the caption counts as empty and the tab's title is two spaces.
    FormatSheetTabTitle(local ? local->caption : nullptr, title, sizeof title);
    AddPage(sheet, title, LocalUpdatePageProc);
    AddPage(sheet, " FTP ", FtpUpdatePageProc);
    SendMessage(sheet, PSM_SETACTIVEINDEX, 0, 0);
    // The local page on show has no device to choose from: said as the
    // browser of files says it.
    SayWhenNoBackupDevice(dialog);
}

// Only the low byte counts: 0x01 is busy, 0x100 is not.
bool Busy() { return (GetUpgradeBusyFlag() & 0xFF) != 0; }

void Close(HWND dialog) {
    // The watcher posts to a page of this sheet: it ends before the pages do.
    StopUpgradeWatch();
    EngineCloseBackupDevices();
    EndDialog(dialog, 0);
}

}  // namespace

LRESULT SysUpdateDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDOK:
        case IDCANCEL:
            if (!Busy()) SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        default: break;
        }
        break;
    case MSG_NCLBUTTONDBLCLK:
        if (Busy()) return 0;
        break;
    case MSG_CLOSE: Close(dialog); return 0;
    case MSG_DESTROY:
        // A dialog destroyed without MSG_CLOSE has not been through Close, so the watch is stopped
        // here too, before the controls go.
        StopUpgradeWatch();
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenSysUpdateDialog(HWND owner) {
    const MenuInfo& menu = CurrentMenuInfo();
    char caption[32];
    CopyWindowCaption(kSysUpdateSection, caption, sizeof caption);
    return RunScreenDialog(owner, SysUpdateDlgProc,
                           {menu.win_width, menu.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
