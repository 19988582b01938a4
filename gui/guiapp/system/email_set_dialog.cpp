// The e-mail settings sheet and the checks both of its pages use (see
// email_set_dialog.h).
#include "email_set_dialog.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "net_set_fields.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "window.h"

// Runs the modal e-mail settings dialog as a shell around a two-page sheet and keeps the one
// EmailConfig both pages edit. Opening the dialog resets that copy and then builds the sheet. The
// pages reach the copy through EmailEditCopy, and the advanced page's window is registered through
// SetEmailAdvancePage so that a port change can be shown there at once. The text checks hold no
// state of their own.
constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kSheetStyle = 0x08000001;
constexpr int kSheetId = 4143;
constexpr SheetPage kPages[] = {{"email_title_base", EmailBasePageProc}, {"email_title_adv", EmailAdvancePageProc}};
constexpr int kSslPort = 465;
constexpr int kPlainPort = 25;

EmailConfig g_edit{};
HWND g_advancePage = HWND_INVALID;

// The cast matters: std::isalnum is undefined for a negative char, which bytes above 127 can be.
bool IsAddressChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '-' || c == '.';
}

}  // namespace

EmailConfig& EmailEditCopy() { return g_edit; }
void SetEmailAdvancePage(HWND page) { g_advancePage = page; }

int IsValidEmailAddress(const char* text) {
    if (!text || !text[0]) return 1;
    const std::string_view t(text);
    if (t.front() == '@' || t.back() == '@' || t.find('@') == std::string_view::npos) return 0;
    for (char c : t)
        if (c != '@' && !IsAddressChar(c)) return 0;
    return 1;
}

int IsSslSmtpServer(char* text, size_t size) {
    if (!text || size == 0) return 0;
    const size_t len = strnlen(text, size);
    if (len == 0) return 0;
    // Lower-casing first makes the comparison ignore case: "SMTP.Gmail.com" is rewritten in the
    // caller's buffer and yields 1.
    for (size_t i = 0; i < len; ++i) text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return std::string_view(text, len) == SSL_SMTP_SERVER ? 1 : 0;
}

void SetSmtpPortDefaults(int flag) {
    // The copy is changed before the window test, so the values hold even while no advanced page
    // is registered.
    g_edit.smtpPort = flag ? kSslPort : kPlainPort;
    g_edit.ssl = flag ? 1 : 0;
    if (g_advancePage == HWND_INVALID) return;
    SetNetNumber(g_advancePage, IDC_EMAIL_PORT, g_edit.smtpPort);
    SetNetChecked(g_advancePage, IDC_EMAIL_SSL, flag != 0);
}

LRESULT EmailSetDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG:
        // Reset before the sheet is created, so nothing a page stores while it is being built gets
        // wiped.
        g_edit = EmailConfig{};
        g_advancePage = HWND_INVALID;
        CreateScreenSheet(dialog, kSheetId, kSheetStyle, kSection, kPages, 0);
        break;
    case MSG_COMMAND:
        if (static_cast<int>(wParam & 0xFFFF) == IDCANCEL) SendMessage(dialog, MSG_CLOSE, 0, 0);
        return 0;
    case MSG_CLOSE:
        // Forgotten before the dialog ends, so a later SetSmtpPortDefaults touches only the copy.
        g_advancePage = HWND_INVALID;
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenEmailSetDialog(HWND host) { return RunNetDialog(host, EmailSetDialogProc, nullptr, "email"); }
