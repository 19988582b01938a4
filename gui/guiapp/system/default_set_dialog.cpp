// The restore-defaults dialog (see default_set_dialog.h).
#include "default_set_dialog.h"

#include <cstring>

#include "control.h"
#include "factory_defaults.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "shutdown_notice.h"
#include "user_rights.h"
#include "window.h"

constexpr char kSection[] = "defaultset";

namespace {

constexpr uint32_t kWarningStyle = 0x48000000;

void InitDialog(HWND dialog) {
    // A resolution change prepared earlier must not size the restart
    // notice: the recorder restarts on the output it shows now.
    if (PendingDeviceConfig* pending = GetPendingDeviceConfig()) std::memset(pending, 0, sizeof *pending);
    CreateLayoutButton(dialog, "commons", "ok", IDOK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    if (const CtrlInfo* r = FindOutputRecord(kSection, "continue"))
        CreateWindowEx("static", r->caption ? r->caption : "", kWarningStyle, 0, 0, r->x, r->y, r->w, r->h, dialog, 0);
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel != HWND_INVALID && cancel) SetFocusChild(cancel);
}

void Confirm(HWND dialog) {
    // The menu offers the item to the administrator only; the dialog checks
    // again where it acts.
    if (!IsAdminUser(GetCurUserIndex())) {
        ShowPermissionHint(dialog);
        return;
    }
    RestoreEngineRecords();
    RestoreEtcFileValues();
    // The restart's notice starts the interface again over what was restored.
    ShowShutdownNotice(dialog, SHUTDOWN_NOTICE_REBOOT);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("netset", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

LRESULT DefaultSetDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDOK: Confirm(dialog); return 0;
        case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;
        default: break;
        }
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenDefaultSetDialog(HWND owner) {
    const MenuInfo& menu = CurrentMenuInfo();
    return RunMenuScreen(owner, DefaultSetDlgProc, kSection, menu, SCREEN_EXSTYLE_FRAMED);
}
