// The PPPoE dialog: PPPoE on or off with its user name and password. PPPoE
// and DHCP exclude each other and every change restarts the recorder, so the
// dialog asks before it writes and puts the fields back when the user
// declines. A stored password is never shown: the password fields start
// empty, and left empty they keep it.
#include <cstring>

#include "control.h"
#include "control_edit.h"
#include "dialog_fields.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "net_set_dialog.h"
#include "net_set_fields.h"
#include "screen_dialog.h"
#include "shutdown_notice.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"
#include "window_desktop.h"

constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kEditStyle = 0x4C000000;
constexpr uint32_t kPasswordStyle = 0x4C000020;
constexpr size_t kPasswordLen = 16;  // what the link uses of the record's field
constexpr const char* kLabels[] = {"pppoe", "username", "passwd", "check"};
constexpr int kEdits[] = {IDC_PPPOE_USER, IDC_PPPOE_PASSWORD, IDC_PPPOE_CONFIRM};

NetConfig g_edit{};

void EnableEdits(HWND dialog, bool on) {
    for (int id : kEdits) EnableNetControl(dialog, id, on);
}

void ShowUser(HWND dialog, const NetConfig& config) {
    char user[sizeof config.pppoeUser + 1] = {};
    CopyFieldText(user, sizeof user, config.pppoeUser, sizeof config.pppoeUser);
    SetNetText(dialog, IDC_PPPOE_USER, user);
    EmptyField(dialog, IDC_PPPOE_PASSWORD);
    EmptyField(dialog, IDC_PPPOE_CONFIRM);
}

void CreateEdit(HWND dialog, const char* key, uint32_t style, int id, int limit) {
    HWND edit = CreateNetField(dialog, key, "sledit", style, id, GetGlobalDefine(0));
    if (edit != HWND_INVALID && edit) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
}

void InitDialog(HWND dialog) {
    g_edit = NetConfig{};
    EngineGetNetConfig(&g_edit);
    CreateOutputLayoutButton(dialog, "commons", "ok", IDC_NET_OK, 1);
    CreateOutputLayoutButton(dialog, "commons", "cancel", IDCANCEL, 1);
    FocusField(dialog, IDCANCEL);
    CreateNetField(dialog, "pppoe", "button", NET_CHECK_STYLE, IDC_PPPOE_ENABLE, GetGlobalDefine(1));
    // One byte of the user field stays for its end.
    CreateEdit(dialog, "username", kEditStyle, IDC_PPPOE_USER, static_cast<int>(sizeof g_edit.pppoeUser) - 1);
    CreateEdit(dialog, "passwd", kPasswordStyle, IDC_PPPOE_PASSWORD, kPasswordLen);
    CreateEdit(dialog, "check", kPasswordStyle, IDC_PPPOE_CONFIRM, kPasswordLen);
    ShowUser(dialog, g_edit);
    SetNetChecked(dialog, IDC_PPPOE_ENABLE, g_edit.pppoeEnabled != 0);
    EnableEdits(dialog, g_edit.pppoeEnabled != 0);
}

// Puts the dialog back as the engine holds it (the user declined).
int RestoreFromOld(HWND dialog, const NetConfig& old) {
    const bool on = old.pppoeEnabled != 0;
    if (!on) {
        SetPowerKeyDownFlag(0);
        g_edit.pppoeEnabled = 0;
    }
    SetNetChecked(dialog, IDC_PPPOE_ENABLE, on);
    ShowUser(dialog, old);
    EnableEdits(dialog, on);
    return -2;
}

// User name and password into the edit copy; 0 or -2 after a hint.
int ReadAccount(HWND dialog) {
    char user[sizeof g_edit.pppoeUser] = {};
    ReadFieldText(dialog, IDC_PPPOE_USER, user, sizeof user);
    if (!user[0]) {
        ShowValidWantedHint(dialog, kSection, "username");
        FocusField(dialog, IDC_PPPOE_USER);
        return -2;
    }
    std::memcpy(g_edit.pppoeUser, user, sizeof user);
    char password[kPasswordLen + 1] = {};
    char confirm[kPasswordLen + 1] = {};
    ReadFieldText(dialog, IDC_PPPOE_PASSWORD, password, sizeof password);
    ReadFieldText(dialog, IDC_PPPOE_CONFIRM, confirm, sizeof confirm);
    if (std::strncmp(password, confirm, kPasswordLen) != 0) {
        ShowHint(dialog, "setpasswd", "setpasswd_clue");
        EmptyField(dialog, IDC_PPPOE_PASSWORD);
        EmptyField(dialog, IDC_PPPOE_CONFIRM);
        FocusField(dialog, IDC_PPPOE_PASSWORD);
        return -2;
    }
    if (password[0]) {
        std::memset(g_edit.pppoePassword, 0, sizeof g_edit.pppoePassword);
        std::memcpy(g_edit.pppoePassword, password, kPasswordLen);
    }
    return 0;
}

bool SameAccount(const NetConfig& a, const NetConfig& b) {
    if ((a.pppoeEnabled != 0) != (b.pppoeEnabled != 0)) return false;
    if (a.pppoeEnabled == 0) return true;
    return std::memcmp(a.pppoeUser, b.pppoeUser, sizeof a.pppoeUser) == 0 &&
           std::memcmp(a.pppoePassword, b.pppoePassword, kPasswordLen) == 0;
}

// The question before the write; false when the user declined (the dialog
// is then put back).
bool Confirm(HWND dialog, const NetConfig& old) {
    if (g_edit.pppoeEnabled != 0 && g_edit.dhcpEnabled != 0) {
        if (AskHint(dialog, kSection, "enablepppoe_hint") != IDYES) return RestoreFromOld(dialog, old), false;
        SetPowerKeyDownFlag(1);
        g_edit.dhcpEnabled = 0;
        return true;
    }
    if (AskRebootHint(dialog, kSection, "dhcpreboothint") != 1) return RestoreFromOld(dialog, old), false;
    return true;
}

void Command(HWND dialog, int id) {
    switch (id) {
    case IDC_PPPOE_ENABLE: EnableEdits(dialog, IsNetChecked(dialog, IDC_PPPOE_ENABLE)); break;
    case IDC_NET_OK:
        if (CheckUserRight(dialog, USER_RIGHT_LOCAL_SETPARAM, 0) == 0 && ApplyPppoeDialog(dialog) == 0)
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        break;
    case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

int ApplyPppoeDialog(HWND dialog) {
    g_edit.pppoeEnabled = IsNetChecked(dialog, IDC_PPPOE_ENABLE) ? 1 : 0;
    if (g_edit.pppoeEnabled != 0 && ReadAccount(dialog) != 0) return -2;
    NetConfig old{};
    EngineGetNetConfig(&old);
    if (SameAccount(g_edit, old)) return 0;
    // Without the restart question the change cannot be confirmed: nothing
    // is written and the dialog stays.
    const CtrlInfo* question = NetRecord("dhcpreboothint");
    if (!question || !question->caption || !question->caption[0]) return -2;
    if (!Confirm(dialog, old)) return -2;
    if (EngineSetNetConfig(GetCurLoginId(), &g_edit) != 0) {
        ShowNetWriteError(dialog);
        return -2;
    }
    EngineSaveParams();
    ShowShutdownNotice(dialog, SHUTDOWN_NOTICE_REBOOT);
    return 0;
}

LRESULT PppoeDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: PaintNetLabels(dialog, kLabels); return 0;
    case MSG_COMMAND: Command(dialog, static_cast<int>(wParam & 0xFFFF)); return 0;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenPppoeDialog(HWND host) { return RunNetDialog(host, PppoeDialogProc, nullptr, "pppoe_title"); }
