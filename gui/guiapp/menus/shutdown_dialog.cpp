// The shutdown dialog (see shutdown_dialog.h).
#include "shutdown_dialog.h"

#include <array>

#include "app_messages.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hints.h"
#include "menu_buttons.h"
#include "screen_dialog.h"
#include "shutdown_notice.h"
#include "user_rights.h"
#include "window.h"

// Shows three picture buttons and a cancel button, and carries out the lock, power-off or restart
// that is chosen. ShutdownDialogProc builds the controls on MSG_INITDIALOG and hands each picture
// button's command to its own function. Power-off and restart first check the user's right and
// then ask; locking does neither and closes the main menu as well.
constexpr char kSection[] = "shutdown";

namespace {

constexpr int kBitmapCount = 6;  // lock, shut down, restart, then the selected three
// The order matches the button ids and the bitmaps: entry i belongs to IDC_SHUTDOWN_LOCK + i.
constexpr const char* kKeys[3] = {"lock", "shutdown", "reboot"};
constexpr uint32_t kButtonStyle = 0x48020000;

void InitDialog(HWND dialog) {
    void* bitmaps = GetShutdownBitmaps();
    std::array<MenuPictureButton, 3> buttons{};
    // Picture i is the normal one and i + 3 the selected one; restart, i = 2, takes 2 and 5 and
    // gets id 6658.
    for (int i = 0; i < 3; ++i)
        buttons[i] = {FindMainRecord(kSection, kKeys[i]), IDC_SHUTDOWN_LOCK + i, MenuBitmapAt(bitmaps, kBitmapCount, i),
                      MenuBitmapAt(bitmaps, kBitmapCount, i + 3)};
    CreateMenuPictureButtons(dialog, buttons, MENU_PICTURE_STYLE_QUIET);
    Rect rc{};
    const CtrlInfo* cancel = FindMainRecord(kSection, "cancel");
    // The button is placed from the bottom edge, not by the record's y: client bottom 300 and
    // record height 30 give y 271 and height 28, ending at 299.
    if (cancel && GetClientRect(dialog, &rc))
        CreateWindowEx("button", cancel->caption ? cancel->caption : "", kButtonStyle, 0, IDCANCEL, cancel->x,
                       rc.bottom - cancel->h + 1, cancel->w, cancel->h - 2, dialog, 0);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("setpasswd", "setpasswd_hint"));
    EndPaint(dialog, hdc);
}

// The user leaves the recorder locked: logged out, back in the live view.
void Lock(HWND dialog) {
    // The login state changes before any window closes, so the screens shown next already find the
    // user logged out.
    SetLoginRequired(1);
    SetLoginState(0);
    SendMessage(dialog, MSG_CLOSE, 0, 0);
    HWND menu = GetMainMenuWindow();
    // Posted, so the menu handles it after this command has returned.
    if (menu != HWND_INVALID && menu) PostMessage(menu, MSG_CLOSE_MENU, 0, 0);
}

void PowerOff(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SHUTDOWN, 0) != 0) return;
    // The flag is up while the question is open. Only a refusal takes it down here; after a yes it
    // is left to RunShutdown.
    SetPowerKeyDownFlag(1);
    if (AskShutdown(dialog) == IDYES) RunShutdown(dialog);
    else SetPowerKeyDownFlag(0);
}

void Reboot(HWND dialog) {
    if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SHUTDOWN, 0) != 0) return;
    // Any answer but 1 leaves the dialog open and restarts nothing.
    if (AskRebootHint(dialog, kSection, "reboothint") == 1) ShowShutdownNotice(dialog, SHUTDOWN_NOTICE_REBOOT);
}

}  // namespace

LRESULT ShutdownDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_SHUTDOWN_LOCK: Lock(dialog); return 0;
        case IDC_SHUTDOWN_POWER_OFF: PowerOff(dialog); return 0;
        case IDC_SHUTDOWN_REBOOT: Reboot(dialog); return 0;
        default: break;
        }
        // Cancel's IDCANCEL has no case above and goes on to DefaultDialogProc.
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenShutdownDialog(HWND owner) {
    char caption[32];
    CopyWindowCaption(kSection, caption, sizeof caption);
    // Three quarters of the window width by half its height: 1024 by 768 gives 768 by 384.
    return RunScreenDialog(owner, ShutdownDialogProc,
                           {SystemInfo.win_width * 3 / 4, SystemInfo.win_height / 2, caption, SCREEN_EXSTYLE});
}
