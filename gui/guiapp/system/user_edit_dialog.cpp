// The add/edit-user dialog (see user_edit_dialog.h).
#include "user_edit_dialog.h"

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
#include "right_set_dialog.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "user_set_dialog.h"
#include "user_table.h"
#include "window.h"

// Runs a modal dialog that adds or edits one account row. The caller names the row with
// SetEditUser before OpenUserEditDialog; InitDialog reads that choice into g_mode and g_row, which
// the later handlers share. Level defaults act on the cached user table at once, while the typed
// fields reach it only through ReadUserEditDialog when OK is pressed. Confirm then saves the whole
// table, and Cancel re-reads it to undo what was changed in memory.
constexpr char kSection[] = "useroperation";

namespace {

constexpr uint32_t kNameStaticStyle = 0x48000000;
constexpr uint32_t kNameEditStyle = 0x48000100;
constexpr uint32_t kPasswordStyle = 0x48000020;
constexpr uint32_t kLevelStyle = 0x4800000B;
constexpr uint32_t kMacStyle = 0x48000002;
// Limits what can be typed and is also the byte count ReadUserEditDialog copies into the row, so a
// password of 16 characters is copied without its terminator.
constexpr int kTypedLen = 16;
constexpr int kHighLevel = 2;

// The index of a key is also its control's offset from IDC_USEREDIT_NAME, so the order must match
// the enum: "macaddr" at index 4 gets 5760 + 4 = 5764, IDC_USEREDIT_MAC. Paint draws the captions
// from the same keys.
constexpr const char* kFieldKeys[] = {"username", "user_passwd", "user_passwdcheck", "priority", "macaddr"};

// The row the dialog works on and why; set when it opens.
int g_mode = USER_EDIT_ADD;
int g_row = -1;

bool Exists(HWND h) { return h && h != HWND_INVALID; }

HWND CreateField(HWND dialog, int index, const char* cls, uint32_t style, const char* text, int widen) {
    const CtrlInfo* r = FindMainRecord(kSection, kFieldKeys[index]);
    if (!r) return HWND_INVALID;
    const int extra = GetCurDispDev() == GetVgaDispDevId() ? 56 : 90;
    // The control starts where its caption's record ends. Its width is a shared base plus the
    // output's extra plus widen: the name shown when editing gets base + 56 + 50 on the VGA output
    // and base + 90 + 50 elsewhere.
    return CreateWindowEx(cls, text, style, 0, IDC_USEREDIT_NAME + index, r->x + r->w, r->y,
                          GetGlobalDefine(0) + extra + widen, r->h, dialog, 0);
}

void AddLevel(HWND box, const char* key, int value) {
    const CtrlInfo* r = FindMainRecord("userset", key);
    SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(value),
                reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
}

void CreateLevelBox(HWND dialog, const UserRow& row) {
    HWND box = CreateField(dialog, 3, "combobox", kLevelStyle, "", 0);
    if (!Exists(box)) return;
    AddLevel(box, "low", 0);
    AddLevel(box, "middle", 1);
    // A stored "high" row keeps its level: only its own box offers it.
    if (g_mode != USER_EDIT_ADD && row.level == kHighLevel) AddLevel(box, "high", kHighLevel);
    // A new account starts at level 0, and its row gets that level's default rights at once, so
    // the two agree even if the user never touches the box. When row 0 is edited, no level is
    // selected here.
    if (g_mode == USER_EDIT_ADD) {
        SendMessage(box, CB_SETCURINDEX, 0, 0);
        EngineSetUserLevelRights(UserRowAt(g_row), 0);
    } else if (g_row != 0) {
        SendMessage(box, CB_SETCURINDEX, row.level, 0);
    }
}

void CreateFields(HWND dialog, const UserRow& row) {
    HWND name;
    if (g_mode == USER_EDIT_ADD) {
        name = CreateField(dialog, 0, "sledit", kNameEditStyle, "", 0);
    } else {
        char text[USER_NAME_LEN + 1];
        CopyUserName(text, sizeof text, row);
        // The static text takes the same id as the edit field, so ReadUserEditDialog reads the
        // shown name back and checks it like a typed one.
        name = CreateField(dialog, 0, "static", kNameStaticStyle, text, 50);
    }
    if (Exists(name)) SendMessage(name, EM_LIMITTEXT, kTypedLen, 0);
    // The stored password is never put on the screen: both fields start
    // empty, and left empty they keep it.
    for (int i = 1; i <= 2; ++i) {
        HWND field = CreateField(dialog, i, "sledit", kPasswordStyle, "", 0);
        if (Exists(field)) SendMessage(field, EM_LIMITTEXT, kTypedLen, 0);
    }
    CreateLevelBox(dialog, row);
    char mac[MAC_TEXT_LEN];
    FormatMacText(mac, row.mac);
    CreateField(dialog, 4, "ipedit", kMacStyle, mac, 0);
}

void InitDialog(HWND dialog) {
    g_mode = GetEditUser(&g_row);
    const UserRow* row = UserRowAt(g_row);
    if (!row) {
        EndDialog(dialog, -1);
        return;
    }
    if (const CtrlInfo* r = FindMainRecord(kSection, "right"))
        CreateLayoutButtonFit(dialog, kSection, "right", IDC_USEREDIT_RIGHTS, 1, -GetCtrlTextOverflow(r, 4), 4);
    CreateLayoutButton(dialog, "commons", "ok", IDC_USEREDIT_OK, 1);
    CreateLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    CreateFields(dialog, *row);
    FocusField(dialog, IDCANCEL);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const char* key : kFieldKeys) DrawRecordCaption(hdc, kSection, key);
    FillBottomBand(dialog, hdc, OutputRecordHeight("setpasswd", "setpasswd_hint"));
    EndPaint(dialog, hdc);
}

// Replaces the row's rights with the defaults of the level just chosen; going back to "high"
// leaves the rights as they are.
void ChangeLevel(HWND dialog) {
    HWND box = GetDlgItem(dialog, IDC_USEREDIT_LEVEL);
    if (!Exists(box) || SendMessage(box, CB_GETCURSEL, 0, 0) < 0) return;
    const int level = static_cast<int>(SendMessage(box, CB_GETCURINDEX, 0, 0));
    // The engine knows the defaults of the two levels it offers.
    if (level == 0 || level == 1) EngineSetUserLevelRights(UserRowAt(g_row), level);
}

void OpenRights(HWND dialog) {
    if (g_row == 0) {
        ShowHint(dialog, "userset", "adminhint");
        return;
    }
    OpenRightSetDialog(dialog);
}

void Cancel(HWND dialog) {
    RefreshUserConfig();
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

// The dialog closes only when the save succeeds. After a failed save it stays open with the row
// already changed in memory, so OK can be tried again and Cancel still re-reads the table.
void Confirm(HWND dialog) {
    const int r = ReadUserEditDialog(dialog);
    if (r != 0) {
        ShowUserEditError(dialog, r);
        return;
    }
    if (SaveUserConfig(dialog) == 0) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

int CheckName(const char* name, int row) {
    if (name[0] == '\0') return USER_EDIT_NAME_EMPTY;
    if (!IsAlnumUnderscore(name)) return USER_EDIT_NAME_CHARS;
    // The edited row is left out of the search, or an account that keeps its name would clash with
    // itself.
    if (FindUserByName(*GetUserConfig(), name, row) >= 0) return USER_EDIT_NAME_USED;
    return 0;
}

}  // namespace

int ReadUserEditDialog(HWND dialog) {
    UserRow* row = UserRowAt(g_row);
    if (!row) return 0;
    char name[USER_NAME_LEN + 1];
    char password[kTypedLen + 1];
    char confirm[kTypedLen + 1];
    ReadFieldText(dialog, IDC_USEREDIT_NAME, name, sizeof name);
    ReadFieldText(dialog, IDC_USEREDIT_PASSWORD, password, sizeof password);
    ReadFieldText(dialog, IDC_USEREDIT_CONFIRM, confirm, sizeof confirm);
    char macText[65];
    ReadFieldText(dialog, IDC_USEREDIT_MAC, macText, sizeof macText);
    uint8_t mac[6] = {};
    ParseMacText(macText, mac);
    // The checks come before the first write, because row points into the cached table itself and
    // a refusal leaves the dialog open on it.
    if (const int r = CheckName(name, g_row)) return r;
    // A new account never gets an empty password (editing keeps the stored
    // one when both fields are left empty).
    if (g_mode == USER_EDIT_ADD && password[0] == '\0') return USER_EDIT_PASSWORD_EMPTY;
    // When editing, one filled field and one empty field count as a mismatch, so the stored
    // password is kept only when both are empty.
    if (std::strncmp(password, confirm, kTypedLen) != 0) return USER_EDIT_PASSWORD_MISMATCH;
    // Editing leaves the name as stored (it is shown, not typed), and both
    // password fields left empty keep the stored password.
    if (g_mode == USER_EDIT_ADD) {
        std::memset(row->name, 0, sizeof row->name);
        std::memcpy(row->name, name, kTypedLen);
    }
    if (g_mode == USER_EDIT_ADD || password[0] != '\0') std::memcpy(row->password, password, kTypedLen);
    HWND box = GetDlgItem(dialog, IDC_USEREDIT_LEVEL);
    // Without a selection the stored level stays as it is, and a value outside 0 to 2 is ignored
    // too.
    if (Exists(box) && SendMessage(box, CB_GETCURSEL, 0, 0) >= 0) {
        const LRESULT level = SendMessage(box, CB_GETCURINDEX, 0, 0);
        if (level >= 0 && level <= kHighLevel) row->level = static_cast<uint8_t>(level);
    }
    std::memcpy(row->mac, mac, sizeof row->mac);
    return 0;
}

void ShowUserEditError(HWND dialog, int code) {
    switch (code) {
    case USER_EDIT_NAME_USED: ShowHint(dialog, kSection, "usernameused"); break;
    case USER_EDIT_NAME_CHARS: ShowHint(dialog, kSection, "username_hint"); break;
    case USER_EDIT_NAME_EMPTY: ShowValidWantedHint(dialog, kSection, "username"); break;
    case USER_EDIT_PASSWORD_EMPTY:
    case USER_EDIT_PASSWORD_MISMATCH:
        ShowHint(dialog, "setpasswd", code == USER_EDIT_PASSWORD_EMPTY ? "setpasswd_empty" : "setpasswd_clue");
        EmptyField(dialog, IDC_USEREDIT_PASSWORD);
        EmptyField(dialog, IDC_USEREDIT_CONFIRM);
        FocusField(dialog, IDC_USEREDIT_PASSWORD);
        // Returns here because the focus line below the switch is for the name refusals; a
        // password refusal starts again at the first of the two emptied fields.
        return;
    default: return;
    }
    FocusField(dialog, IDC_USEREDIT_NAME);
}

LRESULT UserEditDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_NCLBUTTONDBLCLK: RefreshUserConfig(); break;
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        const int code = static_cast<int>((wParam >> 16) & 0xFFFF);
        switch (id) {
        case IDC_USEREDIT_RIGHTS: OpenRights(dialog); return 0;
        case IDC_USEREDIT_LEVEL:
            if (code == CBN_SELCHANGE) ChangeLevel(dialog);
            return 0;
        case IDC_USEREDIT_OK: Confirm(dialog); return 0;
        case IDCANCEL: Cancel(dialog); return 0;
        default: break;
        }
        break;
    }
    // Only ends the dialog: Confirm has saved the table and Cancel has re-read it before they send
    // this message.
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenUserEditDialog(HWND owner) {
    int row = -1;
    const int mode = GetEditUser(&row);
    if (!UserRowAt(row)) return -1;
    const CtrlInfo* r = FindMainRecord("userset", mode != USER_EDIT_ADD ? "edituser" : "adduser");
    char caption[32] = "";
    if (r && r->caption) CopyTextCut(caption, sizeof caption, r->caption);
    return RunScreenDialog(owner, UserEditDlgProc,
                           {SystemInfo.win_width, SystemInfo.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
