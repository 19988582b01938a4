// The maintenance menu (see maintain_menu.h).
#include "maintain_menu.h"

#include <array>

#include "app_messages.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "log_search_dialog.h"
#include "menu_buttons.h"
#include "screen_dialog.h"
#include "default_set_dialog.h"
#include "device_file_dialog.h"
#include "system_info_dialog.h"
#include "sys_update_dialog.h"
#include "shared_screen_state.h"
#include "user_rights.h"
#include "window.h"

// Runs the maintenance menu as a modal dialog over its owner, built from a table of five buttons
// and ten pictures. Setup loads the pictures first, then makes the exit button, the picture
// buttons and the hint bar. The window procedure hands button commands to DoMaintainMenuCommand,
// which updates the hint or checks the right and opens the screen. The pictures sit in a static
// array that the buttons point into, so they stay valid for as long as the dialog lives.
constexpr char kSection[] = "mainmenu";

// Button i uses entry i and, when selected, entry i + 5: the log button (1) takes "log_bmp" and
// "log_sel_bmp" (6). The order must follow kButtons.
const char* const kMaintainMenuBitmapKeys[2 * MAINTAIN_MENU_BUTTONS] = {
    "update_bmp",     "log_bmp",     "default_bmp",     "configuration_bmp",     "info_bmp",
    "update_sel_bmp", "log_sel_bmp", "default_sel_bmp", "configuration_sel_bmp", "info_sel_bmp",
};

namespace {

// A marker, not a right to test: CheckButtonRight catches it before CheckUserRight could see it.
constexpr uint32_t kAdminOnly = 0xFFFFFFFFu;

struct MaintainButton {
    int id;
    const char* key;
    const char* hintKey;
    uint32_t right;  // 0: none; kAdminOnly: the administrator alone
    int (*open)(HWND);
};

// The file dialog takes nothing but its owner, so the mode has to be set before it opens.
int OpenConfigurationFiles(HWND owner) {
    SetDevFilesMode(DEV_FILES_CONFIG);
    return OpenDeviceFileDialog(owner);
}

// These ids have the same values as the first five of the main menu (4784 to 4788). That works
// because each dialog looks ids up in its own table.
constexpr MaintainButton kButtons[MAINTAIN_MENU_BUTTONS] = {
    {IDC_MAINTAIN_UPDATE, "update", "update_hint", USER_RIGHT_LOCAL_ADVANCE, OpenSysUpdateDialog},
    {IDC_MAINTAIN_LOG, "log", "log_hint", USER_RIGHT_LOCAL_READLOG, OpenLogSearchDialog},
    {IDC_MAINTAIN_DEFAULT, "default", "default_hint", kAdminOnly, OpenDefaultSetDialog},
    {IDC_MAINTAIN_CONFIGURATION, "configuration", "configuration_hint", 0, OpenConfigurationFiles},
    {IDC_MAINTAIN_INFO, "info", "info_hint", USER_RIGHT_LOCAL_READLOG, OpenSystemInfoDialog},
};

// Rows 4784..4786 and 4787, 4788: up and down swap the two rows' columns.
constexpr MenuFocusMove kFocusMoves[MAINTAIN_MENU_BUTTONS] = {
    {4784, 4787, 4787}, {4785, 4788, 4788}, {4786, 4786, 4786}, {4787, 4784, 4784}, {4788, 4785, 4785},
};

// The menu's own pictures, loaded when it opens (their pixels belong to the
// layout database).
std::array<Bitmap, 2 * MAINTAIN_MENU_BUTTONS> g_bitmaps{};

// Each entry is emptied before the load and again after a failed one, so a missing picture leaves
// a button with its caption alone instead of old or half-filled data.
void LoadBitmaps() {
    for (size_t i = 0; i < g_bitmaps.size(); ++i) {
        g_bitmaps[i] = Bitmap{};
        if (GetBmpInfo(kSection, kMaintainMenuBitmapKeys[i], &g_bitmaps[i]) != 1) g_bitmaps[i] = Bitmap{};
    }
}

const MaintainButton* FindButton(int id) {
    for (const MaintainButton& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

void InitMenu(HWND dialog) {
    SetMaintainMenuWindow(dialog);
    LoadBitmaps();
    const int exitWidth = CreateMenuExitButton(dialog, IDC_MAINTAIN_EXIT);
    std::array<MenuPictureButton, MAINTAIN_MENU_BUTTONS> buttons{};
    for (int i = 0; i < MAINTAIN_MENU_BUTTONS; ++i)
        buttons[i] = {FindMainRecord(kSection, kButtons[i].key), kButtons[i].id, &g_bitmaps[i],
                      &g_bitmaps[i + MAINTAIN_MENU_BUTTONS]};
    CreateMenuPictureButtons(dialog, buttons, MENU_PICTURE_STYLE);
    CreateMenuHintBar(dialog, exitWidth);
}

void PaintMenu(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    // The help picture is not among this menu's own ten; it is the last entry (18) of the main
    // menu's table of 19.
    PaintMenuHintBar(dialog, hdc, MenuBitmapAt(GetMainMenuBitmaps(), 19, 18));
    EndPaint(dialog, hdc);
}

// Returns 0 when the button may be used. A refusal of an administrator-only button shows the
// permission hint here, while for other rights the result of CheckUserRight is passed on.
int CheckButtonRight(HWND dialog, uint32_t right) {
    if (right == 0) return 0;
    if (right != kAdminOnly) return CheckUserRight(dialog, right, 0);
    if (IsAdminUser(GetCurUserIndex())) return 0;
    ShowPermissionHint(dialog);
    return -1;
}

}  // namespace

// The right is checked on a click only, so a user who lacks it can still focus the button and read
// its hint.
int DoMaintainMenuCommand(HWND dialog, int id, int code) {
    const MaintainButton* b = FindButton(id);
    if (!b) return 0;
    if (code == BN_SETFOCUS || code == BN_KILLFOCUS) {
        SetMenuHint(dialog, kSection, code == BN_SETFOCUS ? b->hintKey : nullptr);
        return 0;
    }
    if (code != BN_CLICKED) return 0;
    RefreshUserConfig();
    if (CheckButtonRight(dialog, b->right) != 0) return -1;
    b->open(dialog);
    return 0;
}

LRESULT MaintainMenuProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitMenu(dialog); break;
    case MSG_PAINT: PaintMenu(dialog); return 0;
    case MSG_KEYDOWN:
        // The info button (4786) has no partner in the other row and its moves lead back to
        // itself: up or down there counts as handled and the focus stays.
        if (MoveMenuFocus(dialog, kFocusMoves, MAINTAIN_MENU_BUTTONS, static_cast<int>(wParam))) return 0;
        break;
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == IDC_MAINTAIN_EXIT) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        if (FindButton(id)) {
            DoMaintainMenuCommand(dialog, id, static_cast<int>(wParam >> 16));
            return 0;
        }
        break;
    }
    case MSG_CLOSE_MENU: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;
    case MSG_CLOSE:
        // Unlike the main menu's close, this one does not resume the live view: ending the dialog
        // returns control to whoever opened the menu.
        SetMaintainMenuWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY:
        if (GetMaintainMenuWindow() == dialog) SetMaintainMenuWindow(HWND_INVALID);
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenMaintainMenu(HWND owner) {
    // The title is the caption of the main menu's maintenance button; without that record the
    // window opens with an empty title.
    const CtrlInfo* title = FindMainRecord(kSection, "maintenance");
    return RunScreenDialog(owner, MaintainMenuProc,
                           {SystemInfo.win_width, SystemInfo.win_height, title ? title->caption : "", SCREEN_EXSTYLE});
}
