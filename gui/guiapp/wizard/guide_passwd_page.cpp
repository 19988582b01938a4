// The wizard's administrator password page: the old password must be typed
// before the walk goes on; a new one may replace it (see start_guide.h).
#include <algorithm>
#include <array>
#include <cstring>

#include "config.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "guide_page_kit.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "start_guide.h"
#include "window.h"

constexpr char kSection[] = "setpasswd";

namespace {

constexpr uint32_t kEditStyle = 0x48000020;
constexpr uint32_t kEditStyleDisabled = 0x4C000020;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr int kCheckLen = 1;  // layout constant cv_checkbox_len
constexpr int kWrongLimit = 3;

int g_failures = 0;

// A typed password, wiped when it goes out of scope.
struct PasswordText {
    std::array<char, USER_PASSWORD_LEN + 1> text{};
    ~PasswordText() { explicit_bzero(text.data(), text.size()); }
};

void ReadPassword(HWND page, int id, PasswordText* out) {
    SendDlgItemMessage(page, id, MSG_GETTEXT, out->text.size(), reinterpret_cast<LPARAM>(out->text.data()));
    out->text.back() = '\0';
}

void ClearField(HWND page, int id, bool focus) {
    SendDlgItemMessage(page, id, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    if (focus)
        if (HWND field = GetDlgItem(page, id); field != HWND_INVALID && field) SetFocusChild(field);
}

void CreatePasswordEdit(HWND page, const char* key, int id, uint32_t style, int overflow) {
    const CtrlInfo* r = FindOutputRecord(kSection, key);
    if (!r) return;
    const HWND edit = CreateWindowEx("sledit", "", style, 0, id, r->x + r->w + overflow, r->y, r->w, r->h, page, 0);
    if (edit != HWND_INVALID && edit) SendMessage(edit, EM_LIMITTEXT, USER_PASSWORD_LEN, 0);
}

void InitPage(HWND page) {
    int overflow = 0;
    for (const char* key : {"setpasswd_old", "setpasswd_input", "setpasswd_check"})
        overflow = std::max(overflow, LabelsOverflow({FindOutputRecord(kSection, key)}));
    SetGuidePasswdWindow(page);
    g_failures = 0;
    CreateGuideButton(page, kSection, "setpasswd_prevstep", IDC_GUIDE_PREV, true);
    const HWND next = CreateGuideButton(page, kSection, "setpasswd_nextstep", IDC_GUIDE_NEXT, true);
    CreatePasswordEdit(page, "setpasswd_old", IDC_GUIDE_OLD_PASSWORD, kEditStyle, overflow);
    CreatePasswordEdit(page, "setpasswd_input", IDC_GUIDE_NEW_PASSWORD, kEditStyleDisabled, overflow);
    CreatePasswordEdit(page, "setpasswd_check", IDC_GUIDE_CONFIRM_PASSWORD, kEditStyleDisabled, overflow);
    if (const CtrlInfo* r = FindOutputRecord(kSection, "setpasswd_static")) {
        const int len = GetGlobalDefine(kCheckLen);
        CreateWindowEx("button", "", kCheckStyle, 0, IDC_GUIDE_NEW_CHECK, r->x - len, r->y, len, r->h, page, 0);
    }
    if (next != HWND_INVALID) SetFocusChild(next);
}

void EnableNewFields(HWND page) {
    const int on = IsDlgButtonChecked(page, IDC_GUIDE_NEW_CHECK) == BST_CHECKED ? 1 : 0;
    SendDlgItemMessage(page, IDC_GUIDE_NEW_PASSWORD, MSG_ENABLE, on, 0);
    SendDlgItemMessage(page, IDC_GUIDE_CONFIRM_PASSWORD, MSG_ENABLE, on, 0);
}

void WrongOldPassword(HWND page) {
    ++g_failures;
    ShowHint(page, kSection, "setpasswd_clue2");
    ClearField(page, IDC_GUIDE_OLD_PASSWORD, true);
    if (g_failures >= kWrongLimit) {
        SetScreenMode(SCREEN_MODE_LIVE);
        SendMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
    }
}

// Shows the hint of a refused new password, empties both fields and puts
// the focus on the first.
void RefuseNewPassword(HWND page, const char* hintKey) {
    ShowHint(page, kSection, hintKey);
    ClearField(page, IDC_GUIDE_CONFIRM_PASSWORD, false);
    ClearField(page, IDC_GUIDE_NEW_PASSWORD, true);
}

// The new password typed twice replaces the administrator's; false when
// it is empty or the two differ (hint shown), or the engine refuses it.
// An empty password would leave the recorder open to anyone at its login.
bool StoreNewPassword(HWND page, UserConfig* users) {
    PasswordText typed, again;
    ReadPassword(page, IDC_GUIDE_NEW_PASSWORD, &typed);
    ReadPassword(page, IDC_GUIDE_CONFIRM_PASSWORD, &again);
    if (typed.text[0] == '\0') {
        RefuseNewPassword(page, "setpasswd_empty");
        return false;
    }
    if (std::strncmp(typed.text.data(), again.text.data(), USER_PASSWORD_LEN) != 0) {
        RefuseNewPassword(page, "setpasswd_clue");
        return false;
    }
    char* field = reinterpret_cast<char*>(users->rows[0].password);
    std::memset(field, 0, USER_PASSWORD_LEN);
    std::memcpy(field, typed.text.data(), strnlen(typed.text.data(), USER_PASSWORD_LEN));
    if (EngineSetUserConfig(GetCurLoginId(), users) == -1) return false;
    EngineSaveParams();
    return true;
}

void Next(HWND page) {
    // The engine's copy is the one to compare with: the cached one is
    // replaced only by a complete read.
    UserConfig users{};
    if (EngineGetUserConfig(&users) == -1) return;
    std::memcpy(GetUserConfig(), &users, sizeof users);
    PasswordText old;
    ReadPassword(page, IDC_GUIDE_OLD_PASSWORD, &old);
    const char* stored = reinterpret_cast<const char*>(users.rows[0].password);
    const bool same = std::strncmp(old.text.data(), stored, USER_PASSWORD_LEN) == 0;
    if (!same) {
        explicit_bzero(&users, sizeof users);
        WrongOldPassword(page);
        return;
    }
    const bool replace = IsDlgButtonChecked(page, IDC_GUIDE_NEW_CHECK) == BST_CHECKED;
    const bool stored_ok = !replace || StoreNewPassword(page, &users);
    explicit_bzero(&users, sizeof users);
    if (!stored_ok) return;
    g_failures = 0;
    OpenGuideTimeDialog(page);
}

LRESULT GuidePasswdProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPage(page); break;
    case MSG_PAINT:
        PaintGuidePage(page, kSection, "setpasswd_hint",
                       {{kSection, "setpasswd_old"}, {kSection, "setpasswd_static"}, {kSection, "setpasswd_input"},
                        {kSection, "setpasswd_check"}},
                       true);
        return 0;
    case MSG_KEYDOWN:
        // Only the buttons leave this page; Esc in a field being edited
        // still ends its editing.
        if (wParam == KEY_ESC && !IsFieldBeingEdited(GetFocusChild(page))) return 0;
        break;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_GUIDE_NEW_CHECK: EnableNewFields(page); return 0;
        case IDC_GUIDE_NEXT: Next(page); return 0;
        case IDC_GUIDE_PREV: CloseGuidePage(page); return 0;
        default: return 0;
        }
    case MSG_CLOSE:
        SetGuidePasswdWindow(HWND_INVALID);
        EndDialog(page, 0);
        return 0;
    default: break;
    }
    return GuidePageDefault(page, message, wParam, lParam);
}

}  // namespace

int GetGuidePasswdFailures() { return g_failures; }

int OpenGuidePasswdDialog(HWND host) { return RunGuidePage(host, GuidePasswdProc, 0x32000000); }
