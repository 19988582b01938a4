// The main menu (see main_menu.h).
#include "main_menu.h"

#include <array>

#include "alarm_output_dialog.h"
#include "app_messages.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "live_restart.h"
#include "maintain_menu.h"
#include "disk_manager.h"
#include "event_search_dialog.h"
#include "manual_record_dialog.h"
#include "menu_buttons.h"
#include "screen_dialog.h"
#include "help_dialog.h"
#include "record_search_dialog.h"
#include "shutdown_dialog.h"
#include "system_menu.h"
#include "user_rights.h"
#include "window.h"

// Runs the main menu as a modal dialog driven by one table of buttons. Setup builds the exit
// button, the picture buttons and the hint bar from the layout. After that the window procedure
// passes commands of table buttons to DoMainMenuCommand, which changes the hint on focus changes
// and opens a screen on a click. The exit button, MSG_CLOSE_MENU and the video adjust request all
// go through MSG_CLOSE, so CloseMenu is where the live view gets control back. The registered main
// menu window is shared state, set at setup and cleared on close or destroy.
constexpr char kSection[] = "mainmenu";

namespace {

constexpr int kBitmapCount = 19;  // nine, nine selected, the help picture

struct MainButton {
    int id;
    const char* key;
    const char* hintKey;
    uint32_t right;  // 0: none needed
    int (*open)(HWND);
};

// Wraps the two help screens in the one signature the table needs; the engine's panel kind is
// asked at each click, and 0 gives OpenHelpDialog.
int OpenHelpSheet(HWND owner) {
    return EngineGetHelpPanelKind() != 0 ? OpenHelp09PanelDialog(owner) : OpenHelpDialog(owner);
}

// The row order also picks the pictures: row i takes picture i and selected picture i + 9, so
// search (row 1) uses pictures 1 and 10. Moving a row without its pictures mixes them up.
constexpr MainButton kButtons[MAIN_MENU_BUTTONS] = {
    {IDC_MAIN_RECORD, "record", "record_hint", USER_RIGHT_LOCAL_RECORD, OpenManualRecordDialog},
    {IDC_MAIN_SEARCH, "search", "search_hint", USER_RIGHT_LOCAL_PLAYBACK, OpenRecordSearchDialog},
    {IDC_MAIN_EVENT_SEARCH, "event_search", "event_search_hint", USER_RIGHT_LOCAL_PLAYBACK,
     OpenEventSearchDialog},
    {IDC_MAIN_ALARM, "alarm", "alarm_hint", USER_RIGHT_LOCAL_ADVANCE, OpenAlarmOutputDialog},
    {IDC_MAIN_DISK, "disk", "disk_hint", USER_RIGHT_LOCAL_ADVANCE, OpenDiskManagerDialog},
    {IDC_MAIN_CONFIG, "config", "config_hint", 0, OpenSystemMenu},
    {IDC_MAIN_MAINTENANCE, "maintenance", "maintenance_hint", 0, OpenMaintainMenu},
    {IDC_MAIN_HELP, "mainhelp", "mainhelp_hint", 0, OpenHelpSheet},
    {IDC_MAIN_SHUTDOWN, "shutdown", "shutdown_hint", 0, OpenShutdownDialog},
};

// Up and down in the 3 x 3 grid, wrapping within a column.
constexpr MenuFocusMove kFocusMoves[MAIN_MENU_BUTTONS] = {
    {4784, 4790, 4787}, {4785, 4791, 4788}, {4786, 4792, 4789}, {4787, 4784, 4790}, {4788, 4785, 4791},
    {4789, 4786, 4792}, {4790, 4787, 4784}, {4791, 4788, 4785}, {4792, 4789, 4786},
};

// nullptr means the id is no picture button; the window procedure relies on that to leave such
// commands to the default procedure.
const MainButton* FindButton(int id) {
    for (const MainButton& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

void InitMenu(HWND dialog) {
    SetMainMenuWindow(dialog);
    // The exit button is made first because the hint bar needs to know the room it takes; 0 means
    // it was not made, and the hint text then gets that room too.
    const int exitWidth = CreateMenuExitButton(dialog, IDCANCEL);
    void* bitmaps = GetMainMenuBitmaps();
    std::array<MenuPictureButton, MAIN_MENU_BUTTONS> buttons{};
    for (int i = 0; i < MAIN_MENU_BUTTONS; ++i)
        buttons[i] = {FindMainRecord(kSection, kButtons[i].key), kButtons[i].id, MenuBitmapAt(bitmaps, kBitmapCount, i),
                      MenuBitmapAt(bitmaps, kBitmapCount, i + MAIN_MENU_BUTTONS)};
    CreateMenuPictureButtons(dialog, buttons, MENU_PICTURE_STYLE);
    CreateMenuHintBar(dialog, exitWidth);
}

void PaintMenu(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    PaintMenuHintBar(dialog, hdc, MenuBitmapAt(GetMainMenuBitmaps(), kBitmapCount, kBitmapCount - 1));
    EndPaint(dialog, hdc);
}

// Back to the live view: what waited for the menu to close runs now.
void CloseMenu(HWND dialog) {
    // The menu is unregistered before the steps below, so what they start no longer finds it
    // through GetMainMenuWindow.
    SetMainMenuWindow(HWND_INVALID);
    NotifyLiveViewResume();
    EndDialog(dialog, 0);
    if (GetLangSwitching()) EndLangSwitch(1);
    if (GetResolutionPending()) ConfirmResolutionChange();
    FinishInterfaceRestart();
    HWND live = GetPreviewWindow();
    if (live != HWND_INVALID && live) {
        SetActiveWindow(live);
        EnableWindow(live, TRUE);
    }
}

}  // namespace

// Focus changes only touch the hint and need no right. The chosen screen runs modally inside
// b->open, so a click returns only after that screen has closed, and the screen's own result is
// dropped.
int DoMainMenuCommand(HWND dialog, int id, int code) {
    const MainButton* b = FindButton(id);
    if (!b) return 0;
    if (code == BN_SETFOCUS) {
        SetMenuHint(dialog, kSection, b->hintKey);
        return 0;
    }
    if (code == BN_KILLFOCUS) {
        SetMenuHint(dialog, kSection, nullptr);
        return 0;
    }
    if (code != BN_CLICKED) return 0;
    const int user = GetCurUserIndex();
    // Without a valid current user a click does nothing, even on buttons that need no right: no
    // screen opens and the result is 0, not -1.
    if (user < 0 || user >= USER_COUNT) return 0;
    RefreshUserConfig();
    if (b->right != 0 && CheckUserRight(dialog, b->right, 0) != 0) return -1;
    b->open(dialog);
    return 0;
}

LRESULT MainMenuProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitMenu(dialog); break;
    case MSG_PAINT: PaintMenu(dialog); return 0;
    case MSG_KEYDOWN:
        if (MoveMenuFocus(dialog, kFocusMoves, MAIN_MENU_BUTTONS, static_cast<int>(wParam))) return 0;
        break;
    case MSG_COMMAND: {
        // The low word is the control id and the high word the notification code, so a click (code
        // 0) on the search button arrives as plain 4785.
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == IDCANCEL) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        if (FindButton(id)) {
            DoMainMenuCommand(dialog, id, static_cast<int>(wParam >> 16));
            return 0;
        }
        break;
    }
    case MSG_OPEN_VIDEO_ADJUST:
        // The request is posted and waits in the owner's queue, while the close is sent and runs
        // CloseMenu at once. The owner is looked up first, while the dialog still stands.
        PostMessage(GetHosting(dialog), MSG_OPEN_VIDEO_ADJUST, 0, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return 0;
    case MSG_CLOSE_MENU: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;
    case MSG_CLOSE: CloseMenu(dialog); return 0;
    case MSG_DESTROY:
        // Covers a destroy that came without MSG_CLOSE; the comparison keeps the registration of
        // another menu window from being wiped.
        if (GetMainMenuWindow() == dialog) SetMainMenuWindow(HWND_INVALID);
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenMainMenu(HWND owner) {
    return RunMenuScreen(owner, MainMenuProc, kSection, SystemInfo, SCREEN_EXSTYLE);
}
