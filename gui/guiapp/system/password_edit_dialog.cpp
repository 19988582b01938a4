// The password change (see password_edit_dialog.h).
#include "password_edit_dialog.h"

#include <cstring>

#include "address_text.h"
#include "control.h"
#include "control_edit.h"
#include "dialog_fields.h"
#include "gdi.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "output_state.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "user_table.h"
#include "window.h"

// Changes the password in one row of the cached user table and has the table saved. InitDialog
// fixes the row in g_row; on OK, Confirm takes a copy of it, ReadPasswordEditDialog checks the
// input and updates the row in place, and SaveUserConfig writes it out. If the save fails, the
// copy is put back. An administrator also gets a MAC field, and creating, painting and reading it
// all depend on the same AdminLoggedIn test.
constexpr char kSection[] = "useroperation";

namespace {

constexpr uint32_t kNameStyle = 0x48000000;
constexpr uint32_t kPasswordStyle = 0x48000020;
constexpr uint32_t kMacStyle = 0x48000002;
// Used as the typing limit, the length of both comparisons and the number of bytes copied into the
// row; these have to stay equal.
constexpr int kTypedLen = 16;

struct Field {
    int id;
    const char* key;
};
// InitDialog picks entries by position: 0 is the name, 1 to 3 the passwords, 4 the MAC. Reordering
// the table would give fields the wrong class and style.
constexpr Field kFields[] = {{IDC_PASSWD_NAME, "username"},
                             {IDC_PASSWD_OLD, "userpasswd_old"},
                             {IDC_PASSWD_NEW, "userpasswd_new"},
                             {IDC_PASSWD_CONFIRM, "userpasswd_confirm"},
                             {IDC_PASSWD_MAC, "macaddr"}};

// Set by InitDialog and used by Confirm and ReadPasswordEditDialog, so both work on the row the
// dialog was opened for.
int g_row = -1;

bool Exists(HWND h) { return h && h != HWND_INVALID; }
bool AdminLoggedIn() { return IsAdminUser(GetCurUserIndex()) != 0; }

void CreateField(HWND dialog, const Field& f, const char* cls, uint32_t style, const char* text, int widen) {
    const CtrlInfo* r = FindMainRecord(kSection, f.key);
    if (!r) return;
    // The margin depends on the display: the name field, widened by 50, is 106 wider than the
    // global width on VGA and 140 wider elsewhere.
    const int extra = GetCurDispDev() == GetVgaDispDevId() ? 56 : 90;
    HWND field = CreateWindowEx(cls, text, style, 0, f.id, r->x + r->w, r->y, GetGlobalDefine(0) + extra + widen, r->h,
                                dialog, 0);
    if (Exists(field) && f.id != IDC_PASSWD_MAC) SendMessage(field, EM_LIMITTEXT, kTypedLen, 0);
}

void InitDialog(HWND dialog) {
    GetEditUser(&g_row);
    const UserRow* row = UserRowAt(g_row);
    if (!row) {
        // Ends before any control is created; the caller sees -1, the same result
        // OpenEditPasswordDialog gives when there is no row.
        EndDialog(dialog, -1);
        return;
    }
    CreateLayoutButton(dialog, "commons", "ok", IDC_PASSWD_OK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    char name[USER_NAME_LEN + 1];
    CopyUserName(name, sizeof name, *row);
    CreateField(dialog, kFields[0], "static", kNameStyle, name, 50);
    for (int i = 1; i <= 3; ++i) CreateField(dialog, kFields[i], "sledit", kPasswordStyle, "", 0);
    if (AdminLoggedIn()) {
        char mac[MAC_TEXT_LEN];
        FormatMacText(mac, row->mac);
        CreateField(dialog, kFields[4], "ipedit", kMacStyle, mac, 0);
    }
    FocusField(dialog, IDCANCEL);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    // The MAC caption is left out for other users, who have no field beside it.
    for (const Field& f : kFields)
        if (f.id != IDC_PASSWD_MAC || AdminLoggedIn()) DrawRecordCaption(hdc, kSection, f.key);
    FillBottomBand(dialog, hdc, OutputRecordHeight("setpasswd", "setpasswd_hint"));
    EndPaint(dialog, hdc);
}

void Confirm(HWND dialog) {
    UserRow* row = UserRowAt(g_row);
    // Needed before the read, which also returns 0 when the row is missing and would lead straight
    // on to the save.
    if (!row) return;
    // A copy of the whole row, so that a failed save takes back the MAC as well as the password.
    const UserRow before = *row;
    const int r = ReadPasswordEditDialog(dialog);
    // On an error the row hasn't been touched, so only the message is shown and the dialog stays
    // open for another try.
    if (r != 0) {
        ShowPasswordEditError(dialog, r);
        return;
    }
    if (SaveUserConfig(dialog) == 0) {
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    }
    // The engine kept the old row: so does the cache, or a later write of
    // the table would store a password nobody confirmed was saved.
    *row = before;
}

}  // namespace

int ReadPasswordEditDialog(HWND dialog) {
    UserRow* row = UserRowAt(g_row);
    if (!row) return 0;
    char oldPassword[65];
    char newPassword[65];
    char confirm[65];
    ReadFieldText(dialog, IDC_PASSWD_OLD, oldPassword, sizeof oldPassword);
    // Bounded because a password of 16 characters fills its bytes without a terminator among them;
    // shorter ones end the comparison at their null.
    if (std::strncmp(oldPassword, row->password, kTypedLen) != 0) return PASSWORD_EDIT_OLD_WRONG;
    ReadFieldText(dialog, IDC_PASSWD_NEW, newPassword, sizeof newPassword);
    ReadFieldText(dialog, IDC_PASSWD_CONFIRM, confirm, sizeof confirm);
    // Tested before the mismatch, so an empty new password is reported as empty whatever the
    // confirmation holds.
    if (newPassword[0] == '\0') return PASSWORD_EDIT_EMPTY;
    if (std::strncmp(newPassword, confirm, kTypedLen) != 0) return PASSWORD_EDIT_MISMATCH;
    uint8_t mac[6] = {};
    const bool admin = AdminLoggedIn();
    if (admin) {
        char macText[65];
        ReadFieldText(dialog, IDC_PASSWD_MAC, macText, sizeof macText);
        ParseMacText(macText, mac);
    }
    // The row is changed only from here on, after every check that can fail; this is what lets
    // callers treat an error as "nothing changed".
    std::memcpy(row->password, newPassword, kTypedLen);
    if (admin) std::memcpy(row->mac, mac, sizeof row->mac);
    return 0;
}

void ShowPasswordEditError(HWND dialog, int code) {
    // Both errors concern the new password, so its two fields are cleared and the old one stays
    // typed. A wrong old password clears only its own field, and any other code shows nothing.
    if (code == PASSWORD_EDIT_MISMATCH || code == PASSWORD_EDIT_EMPTY) {
        ShowHint(dialog, "setpasswd", code == PASSWORD_EDIT_EMPTY ? "setpasswd_empty" : "setpasswd_clue");
        EmptyField(dialog, IDC_PASSWD_NEW);
        EmptyField(dialog, IDC_PASSWD_CONFIRM);
        FocusField(dialog, IDC_PASSWD_NEW);
    } else if (code == PASSWORD_EDIT_OLD_WRONG) {
        ShowHint(dialog, kSection, "oldpasswd");
        EmptyField(dialog, IDC_PASSWD_OLD);
        FocusField(dialog, IDC_PASSWD_OLD);
    }
}

LRESULT PasswordEditDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_PASSWD_OK: Confirm(dialog); return 0;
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

int OpenEditPasswordDialog(HWND owner) {
    int row = -1;
    GetEditUser(&row);
    // Checked before the dialog is built, so no window flashes up when there is nothing to edit;
    // InitDialog fetches the row again for itself.
    if (!UserRowAt(row)) return -1;
    const CtrlInfo* r = FindMainRecord("userset", "editpasswd");
    char caption[32] = "";
    // Without a record or caption the buffer stays empty and the dialog opens untitled.
    if (r && r->caption) CopyTextCut(caption, sizeof caption, r->caption);
    return RunScreenDialog(owner, PasswordEditDlgProc,
                           {SystemInfo.win_width, SystemInfo.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
