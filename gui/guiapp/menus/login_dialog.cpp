// The login dialog (see login_dialog.h).
#include "login_dialog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

constexpr char kSection[] = "lock";

int g_loginFailures = 0;

namespace {

constexpr uint32_t kUserStyle = 0x4800000B;      // drop-down list, notifies
constexpr uint32_t kPasswordStyle = 0x48000020;  // shows stars

// A user's name as a terminated text: a name may fill its field.
using NameText = std::array<char, USER_NAME_LEN + 1>;
NameText NameOf(const UserRow& row) {
    NameText name{};
    CopyFieldText(name.data(), name.size(), row.name, sizeof row.name);
    return name;
}

// The field's x moves right by the wider of the two labels' overflow.
int LabelOverflow() {
    return std::max(GetCtrlTextOverflow(FindOutputRecord(kSection, "username"), 4),
                    GetCtrlTextOverflow(FindOutputRecord(kSection, "password"), 4));
}

// The fields' width (before the overflow is taken off).
int FieldWidth() {
    const int d = GetGlobalDefine(0);
    return OnSecondOutputOfVga() ? d * 3 / 5 : d;
}

void CreateField(HWND dialog, const char* key, const char* cls, uint32_t style, int id, int m) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (!r) return;
    CreateWindowEx(cls, "", style, 0, id, r->x + r->w + m, r->y, FieldWidth() - m, r->h, dialog, 0);
}

// OK sits left of cancel at the bottom right, where the layout puts them.
void CreateBottomButtons(HWND dialog) {
    CreateOutputLayoutButton(dialog, kSection, "ok", IDC_LOGIN_OK, 1);
    CreateOutputLayoutButton(dialog, kSection, "cancel", IDCANCEL, 1);
}

// Every named row, in row order, tagged with its row so that the row (not
// the list position) logs in.
void FillUserList(HWND combo, const UserConfig& users) {
    for (int row = 0; row < USER_COUNT; ++row) {
        const NameText name = NameOf(users.rows[row]);
        if (name[0] == '\0') continue;
        SendMessage(combo, CB_ADDSTRING, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(name.data()));
    }
    SendMessage(combo, CB_SETCURSEL, 0, 0);
}

void InitDialog(HWND dialog) {
    const int m = LabelOverflow();
    g_loginFailures = 0;
    UserConfig users{};
    EngineGetUserConfig(&users);
    SetLoginState(0);
    SetLoginWindow(dialog);
    CreateBottomButtons(dialog);
    CreateField(dialog, "username", "combobox", kUserStyle, IDC_LOGIN_USER, m);
    if (HWND combo = GetDlgItem(dialog, IDC_LOGIN_USER); combo != HWND_INVALID && combo) {
        FillUserList(combo, users);
        SetFocusChild(combo);
    }
    CreateField(dialog, "password", "sledit", kPasswordStyle, IDC_LOGIN_PASSWORD, m);
    SendDlgItemMessage(dialog, IDC_LOGIN_PASSWORD, EM_LIMITTEXT, LOGIN_PASSWORD_CHARS, 0);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    DrawRecordCaption(hdc, kSection, "username");
    DrawRecordCaption(hdc, kSection, "password");
    FillBottomBand(dialog, hdc, OutputRecordHeight("setpasswd", "setpasswd_hint"));
    EndPaint(dialog, hdc);
}

// The user row of the entry the combo box shows, -1 when it shows none.
int ChosenRow(HWND dialog) {
    if (SendDlgItemMessage(dialog, IDC_LOGIN_USER, CB_GETCURSEL, 0, 0) < 0) return -1;
    const LRESULT row = SendDlgItemMessage(dialog, IDC_LOGIN_USER, CB_GETCURINDEX, 0, 0);
    return row >= 0 && row < USER_COUNT ? static_cast<int>(row) : -1;
}

void TryLogin(HWND dialog) {
    RefreshUserConfig();
    const int row = ChosenRow(dialog);
    if (row < 0) return;
    const NameText name = NameOf(GetUserConfig()->rows[row]);
    if (name[0] == '\0') return;
    // One byte more than the longest password: a full field stays terminated.
    std::array<char, LOGIN_PASSWORD_CHARS + 1> password{};
    SendDlgItemMessage(dialog, IDC_LOGIN_PASSWORD, MSG_GETTEXT, password.size(),
                       reinterpret_cast<LPARAM>(password.data()));
    password.back() = '\0';
    int loginId = 0;
    const int rc = EngineLogin(name.data(), password.data(), 0, 0, 0, &loginId, 0);
    std::fill(password.begin(), password.end(), '\0');
    if (rc == 0) {
        SetCurUserLogin(row, loginId);
        SetLoginRequired(0);
        SetLoginState(1);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    }
    ++g_loginFailures;
    ShowLoginError(dialog, rc);
    if (g_loginFailures >= LOGIN_MAX_FAILURES) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

// true when the command ended the dialog.
bool Command(HWND dialog, int id, int code) {
    switch (id) {
    case IDCANCEL:
        SetLoginState(0);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return true;
    case IDC_LOGIN_USER:
        if (code == CBN_SELCHANGE) g_loginFailures = 0;
        return false;
    case IDC_LOGIN_OK: TryLogin(dialog); return true;
    default: return false;
    }
}

void Close(HWND dialog) {
    SetEditDigitModeFlag(0);
    SetActiveWindow(GetHosting(dialog));
    SetLoginWindow(HWND_INVALID);
    EndDialog(dialog, 0);
}

}  // namespace

int OpenLoginDialog(HWND owner) {
    const MenuInfo& menu = CurrentMenuInfo();
    char caption[32];
    CopyWindowCaption(kSection, caption, sizeof caption);
    return RunScreenDialog(owner, LoginDialogProc,
                           {menu.win_width * 3 / 5, menu.win_height / 3, caption, SCREEN_EXSTYLE});
}

LRESULT LoginDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        if (Command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16))) return 0;
        break;
    case MSG_CLOSE: Close(dialog); return 0;
    // Enter in the password field logs in as OK does.
    case MSG_DLG_GETDEFID: return IDC_LOGIN_OK;
    case MSG_DESTROY:
        // A close that skipped MSG_CLOSE must not leave this window behind.
        if (GetLoginWindow() == dialog) SetLoginWindow(HWND_INVALID);
        DestroyAllControls(dialog);
        return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int ShowLoginError(HWND dialog, int code) {
    const char* key = code == ENGINE_LOGIN_TOO_MANY_USERS ? "login_err_maxuser"
                      : code == ENGINE_LOGIN_NET_PASSWORD ? "login_err_netpasswd"
                      : code == ENGINE_LOGIN_MAC_ADDRESS  ? "login_err_mac"
                                                          : "login_err_passwd";
    ShowHint(dialog, kSection, key);
    const bool clear = code != ENGINE_LOGIN_TOO_MANY_USERS && code != ENGINE_LOGIN_MAC_ADDRESS;
    if (clear) {
        HWND field = GetDlgItem(dialog, IDC_LOGIN_PASSWORD);
        if (field != HWND_INVALID && field) {
            SendMessage(field, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
            SetFocusChild(field);
        }
    }
    return 0;
}

int RequireLogin(HWND parent) {
    if (GetLoginRequired() || GetDeviceConfig()->opPassword != 0) {
        OpenLoginDialog(parent);
        if (GetLoginState() == 0) return 0;
    }
    SetScreenMode(SCREEN_MODE_LIVE);
    return 1;
}
