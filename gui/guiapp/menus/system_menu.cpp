// The settings menu (see system_menu.h).
#include "system_menu.h"

#include <array>

#include "alarm_source_dialog.h"
#include "camera_source_dialog.h"
#include "app_messages.h"
#include "exception_set_dialog.h"
#include "control.h"
#include "net_set_dialog.h"
#include "display_set_sheet.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "menu_buttons.h"
#include "password_edit_dialog.h"
#include "model_checks.h"
#include "ptz_set_dialog.h"
#include "record_set_sheet.h"
#include "screen_dialog.h"
#include "rs232_set_dialog.h"
#include "picture_set_sheet.h"
#include "preview_set_dialog.h"
#include "shared_screen_state.h"
#include "user_set_dialog.h"
#include "user_table.h"
#include "user_rights.h"
#include "window.h"

// Shows the settings menu and opens the settings screen that belongs to each picture button. One
// table ties a button's id to its layout key, its hint and its open function; creation, commands
// and hints all read it. The picture and user buttons depend on the camera model and on the
// current user, and that choice is made separately for the caption, the hint and the action, so
// the three have to stay in step. While the menu is open its window is registered as the system
// menu, and closing or destroying it clears that.
constexpr char kSection[] = "systemmenu";

namespace {

// Button i shows picture i and, when selected, picture i + 10; button 3 uses 3 and 13.
constexpr int kBitmapCount = 20;  // ten, then ten selected

// One row for each button; open gets the menu as the owner of the screen it opens.
struct SystemButton {
    int id;
    const char* key;
    const char* hintKey;
    int (*open)(HWND);
};

int OpenPicture(HWND owner) {
    if (IsUrlCameraModel()) return OpenPictureSetDialog(owner);
    // Set before the dialog opens, so that it finds the source editable from the start.
    SetCamSourceEditable(1);
    return OpenCameraSourceDialog(owner);
}

int OpenRecord(HWND owner) {
    // Without a usable channel the hint is shown in place of the screen, and its result is
    // returned.
    if (!HasUsableChannel(8)) return ShowNoAvailableChanHint(owner);
    // Tells the record screen that it was entered from this menu; it has to be set before the
    // screen opens.
    SetRecordSetOrigin(RECORD_SET_FROM_SYSTEM_MENU);
    return OpenRecordSetDialog(owner);
}

int OpenPtz(HWND owner) {
    if (!HasUsableChannel(1)) return ShowNoAvailableChanHint(owner);
    return OpenPtzSetDialog(owner);
}

// Asks for the current user at each call and keeps no answer, so a change of user shows at the
// next call.
bool IsAdmin() { return IsAdminUser(GetCurUserIndex()) != 0; }

int OpenUsers(HWND owner) {
    if (IsAdmin()) return OpenUserSetDialog(owner);
    // A user who is not an administrator edits only his own entry: the index stored here is his
    // own.
    SetEditUser(USER_EDIT_OWN_PASSWORD, GetCurUserIndex());
    return OpenEditPasswordDialog(owner);
}

constexpr SystemButton kButtons[SYSTEM_MENU_BUTTONS] = {
    {IDC_SYS_DISPLAY, "display", "display_hint", OpenDisplaySetDialog},
    {IDC_SYS_PICTURE, "pictureset", "pictureset_hint", OpenPicture},
    {IDC_SYS_RECORD, "recordset", "recordset_hint", OpenRecord},
    {IDC_SYS_NETWORK, "netset", "netset_hint", OpenNetSetDialog},
    {IDC_SYS_ALARM, "alarmset", "alarmset_hint", OpenAlarmSourceDialog},
    {IDC_SYS_PTZ, "ptzset", "ptzset_hint", OpenPtz},
    {IDC_SYS_RS232, "232set", "232set_hint", OpenRs232SetDialog},
    {IDC_SYS_PREVIEW, "previewset", "previewset_hint", OpenPreviewSetDialog},
    {IDC_SYS_EXCEPTION, "exception", "exception_hint", OpenExceptionSetDialog},
    {IDC_SYS_USER, "userset", "userset_hint", OpenUsers},
};

// Rows 6400..6403, 6404..6407 and 6408, 6409.
constexpr MenuFocusMove kFocusMoves[SYSTEM_MENU_BUTTONS] = {
    {6400, 6408, 6404}, {6401, 6409, 6405}, {6402, 6406, 6406}, {6403, 6407, 6407}, {6404, 6400, 6408},
    {6405, 6401, 6409}, {6406, 6402, 6402}, {6407, 6403, 6403}, {6408, 6404, 6400}, {6409, 6405, 6401},
};

// Null for an id outside the table, such as the exit button's; callers use that to tell the
// settings buttons from other controls.
const SystemButton* FindButton(int id) {
    for (const SystemButton& b : kButtons)
        if (b.id == id) return &b;
    return nullptr;
}

// The record of button i: its own, or for the two buttons that follow the
// device and the user the record whose caption they show (chosen before the
// button is made, so that it sizes itself to that caption).
const CtrlInfo* ButtonRecord(int i) {
    const CtrlInfo* own = FindMainRecord(kSection, kButtons[i].key);
    const char* other = nullptr;
    if (kButtons[i].id == IDC_SYS_PICTURE && IsUrlCameraModel()) other = "cameraedit";
    if (kButtons[i].id == IDC_SYS_USER && !IsAdmin()) other = "editpasswd";
    // Position and size come from the button's own record, so without it there is nothing to adapt
    // and null is returned.
    if (!own || !other) return own;
    const CtrlInfo* alt = FindMainRecord(kSection, other);
    if (!alt || !alt->caption) return own;
    // Static, because the caller keeps the pointer after the return. The picture and the user
    // button have a slot each, since InitMenu holds both records at once; a later call for the
    // same button overwrites its slot.
    static CtrlInfo shown[2];
    CtrlInfo& r = shown[kButtons[i].id == IDC_SYS_USER ? 1 : 0];
    r = *own;
    r.caption = alt->caption;
    return &r;
}

void InitMenu(HWND dialog) {
    SetSysMenuWindow(dialog);
    void* bitmaps = GetSystemMenuBitmaps();
    const CtrlInfo* exit = FindMainRecord(kSection, "exit");
    // The width taken by the exit button is worked out here and later passed to the hint bar.
    const int exitWidth = MenuExitRoom(dialog, exit);
    CreateLayoutButton(dialog, kSection, "exit", IDC_SYS_EXIT, 1);
    std::array<MenuPictureButton, SYSTEM_MENU_BUTTONS> buttons{};
    for (int i = 0; i < SYSTEM_MENU_BUTTONS; ++i)
        buttons[i] = {ButtonRecord(i), kButtons[i].id, MenuBitmapAt(bitmaps, kBitmapCount, i),
                      MenuBitmapAt(bitmaps, kBitmapCount, i + SYSTEM_MENU_BUTTONS)};
    CreateMenuPictureButtons(dialog, buttons, MENU_PICTURE_STYLE);
    CreateMenuHintBar(dialog, exitWidth);
}

void PaintMenu(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    PaintMenuHintBar(dialog, hdc, MenuBitmapAt(GetMainMenuBitmaps(), 19, 18));
    EndPaint(dialog, hdc);
}

const char* HintKeyOf(const SystemButton& b) {
    return b.id == IDC_SYS_USER && !IsAdmin() ? "editpasswd_hint" : b.hintKey;
}

}  // namespace

int DoSystemMenuCommand(HWND dialog, int id, int code) {
    // The exit button and unknown ids do nothing here; SystemMenuProc handles exit itself.
    const SystemButton* b = FindButton(id);
    if (!b) return 0;
    switch (code) {
    case BN_CLICKED: b->open(dialog); break;
    case BN_SETFOCUS: SetMenuHint(dialog, kSection, HintKeyOf(*b)); break;
    // A null key takes the hint away when the button loses the focus.
    case BN_KILLFOCUS: SetMenuHint(dialog, kSection, nullptr); break;
    default: break;
    }
    return 0;
}

LRESULT SystemMenuProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitMenu(dialog); break;
    case MSG_PAINT: PaintMenu(dialog); return 0;
    case MSG_KEYDOWN:
        // A key that moves the focus ends here; other keys go on to DefaultDialogProc.
        if (MoveMenuFocus(dialog, kFocusMoves, SYSTEM_MENU_BUTTONS, static_cast<int>(wParam))) return 0;
        break;
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == IDC_SYS_EXIT) {
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        // The low 16 bits of wParam hold the control id and the high bits the notification code,
        // so a plain click on 6401 arrives as wParam 6401.
        if (FindButton(id)) return DoSystemMenuCommand(dialog, id, static_cast<int>(wParam >> 16));
        break;
    }
    case MSG_OPEN_VIDEO_ADJUST:
        // The request is passed to the hosting window before this menu closes, while the dialog
        // can still be asked for its host. Being posted, it does not hold up the close.
        PostMessage(GetHosting(dialog), MSG_OPEN_VIDEO_ADJUST, 0, 0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return 0;
    case MSG_CLOSE:
        SetSysMenuWindow(HWND_INVALID);
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY:
        // Only cleared if it still names this dialog, so a menu opened since keeps its
        // registration.
        if (GetSysMenuWindow() == dialog) SetSysMenuWindow(HWND_INVALID);
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenSystemMenu(HWND owner) {
    return RunMenuScreen(owner, SystemMenuProc, kSection, SystemInfo, SCREEN_EXSTYLE);
}
