// The upgrade sheet's local page: an upgrade file on a removable device.
#include <array>

#include "backup_device.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "sys_update_dialog.h"
#include "upgrade_pages.h"
#include "upgrade_watch.h"
#include "user_rights.h"
#include "window.h"

namespace {

// Builds the page that picks an upgrade file from a removable device and starts the upgrade.
// LocalUpdatePageProc sets it up on MSG_INITPAGE, routes clicks and the list key to the functions
// here, and offers the other messages to HandleUpgradePageMessage. The file mode, busy flag and
// device state live outside the page and are shared with the backup helpers, so InitPage sets them
// before it creates the device row and file list. A press of the start button passes Update's
// checks before it gets to RequestUpgrade.
constexpr uint32_t kDeviceButtonStyle = 0x48000000;
constexpr uint32_t kDeviceComboStyle = 0x4800000B;
constexpr uint32_t kFileListStyle = 0x484C0000;
constexpr int kFileListKey = 147;

void CreateDeviceRow(HWND page) {
    const CtrlInfo* r = FindOutputRecord("searchresult", "device");
    if (!r) return;
    // A caption wider than its record pushes the combo box to the right: with x 20, w 100 and an
    // overflow of 10, the button is 108 wide and the combo box starts at 150.
    const int overflow = GetCtrlTextOverflow(r, 4);
    CreateWindowEx("button", r->caption ? r->caption : "", kDeviceButtonStyle, 0, IDC_UPDATE_DEVICE, r->x, r->y,
                   r->w + overflow - 2, r->h, page, 0);
    CreateWindowEx("combobox", "", kDeviceComboStyle, 0, IDC_BACKUP_DEV_COMBO, r->x + r->w + overflow + 20, r->y,
                   GetGlobalDefine(0) * 3 / 4, r->h, page, 0);
    FillBackupDevCombo(page, 0);
}

void CreateFileList(HWND page) {
    Rect rc{};
    GetClientRect(page, &rc);
    const CtrlInfo* top = FindOutputRecord("manualrecord", "hint");
    // The list fills the space between the hint row and a bottom strip. A hint at y 40 with height
    // 30 gives 74; with a client bottom of 400 and a strip of 30, the list is 296 high. A page too
    // short for it gives height 0, not a negative one.
    const int y = top ? top->y + top->h + 4 : 0;
    const int bottom = rc.bottom - OutputRecordHeight("manualrecord", "hint");
    const int width = rc.right - rc.left;
    HWND list = CreateWindowEx("ListView", "", kFileListStyle, 0, IDC_BACKUP_FILE_LIST, 0, y, width,
                               bottom > y ? bottom - y : 0, page, 0);
    if (list == HWND_INVALID || !list) return;
    SetNotificationCallback(list, HandleFileListKey);
    AddFileListColumns(page, IDC_BACKUP_FILE_LIST, width);
    const BackupDevState* state = GetBackupDevState();
    if (state->inSubFolder && state->folderPath[0]) DecorateFileList(list);
}

void InitPage(HWND page) {
    CreateUpgradePageButtons(page);
    SetFileListDialog(page);
    SetDevFilesMode(DEV_FILES_UPGRADE);
    SetUpgradeBusyFlag(0);
    ResetBackupDevState();
    CreateDeviceRow(page);
    CreateFileList(page);
    CreateUpgradeProgress(page, "updating", IDC_UPDATE_TEXT);
    ShowBackupDevButtons(page);
    FocusUpgradeCancel(page);
}

// Takes the highlighted file of the ready device as the upgrade request.
void RequestUpgrade(HWND page) {
    std::array<char, 2 * BACKUP_PATH_LEN> file{};
    const int r = GetSelectedDevFile(page, file.data(), file.size());
    // A highlighted folder is treated like an empty selection, with the same hint.
    if (r == DEV_FILE_NONE_SELECTED || r == DEV_FILE_IS_FOLDER) {
        ShowHint(page, "alarmset", "itemselect");
        return;
    }
    if (r != 0) {
        // A name that would leave the device or does not fit: never handed on.
        ShowErrInvalidArgHint(page);
        return;
    }
    StartUpgradeRequest(page);
}

void Update(HWND page) {
    if (CheckUserRight(page, USER_RIGHT_LOCAL_ADVANCE, 0) != 0) return;
    // The device check runs before UpgradeMayStart but its result is used last, so even a ready
    // device starts nothing when UpgradeMayStart says no.
    const int ready = CheckBackupDevReady(page, IDC_UPDATE_START);
    if (!UpgradeMayStart(page)) return;
    if (ready == 0) RequestUpgrade(page);
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_UPDATE_DEVICE: SelectBackupDev(page, 0, 0); break;
    case IDC_BACKUP_DEV_COMBO:
        if (code == CBN_SELCHANGE)
            SelectBackupDev(page, static_cast<int>(SendDlgItemMessage(page, IDC_BACKUP_DEV_COMBO, CB_GETCURSEL, 0, 0)), 1);
        break;
    case IDC_UPDATE_START: Update(page); break;
    case IDCANCEL: CancelUpgradePage(page); break;
    default: break;
    }
}

void KeyDown(HWND page, int scancode) {
    if (scancode != kFileListKey) return;
    // Calls the handler that CreateFileList registered as the list's callback, but only while the
    // list has the focus. DefaultPageProc still gets the key message afterwards.
    HWND list = GetDlgItem(page, IDC_BACKUP_FILE_LIST);
    if (list != HWND_INVALID && list && GetFocusChild(page) == list)
        HandleFileListKey(list, IDC_BACKUP_FILE_LIST, kFileListKey, 0);
}

}  // namespace

LRESULT LocalUpdatePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_COMMAND: Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); return 0;
    case MSG_KEYDOWN: KeyDown(page, static_cast<int>(wParam)); break;
    default:
        // The result is returned only when the shared handler takes the message; otherwise
        // DefaultPageProc decides.
        if (HandleUpgradePageMessage(page, message, wParam, lParam, &result)) return result;
        break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
