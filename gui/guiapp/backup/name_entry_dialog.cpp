// The name entry dialog (see name_entry_dialog.h).
#include "name_entry_dialog.h"

#include <cstring>

#include "config.h"
#include "control.h"
#include "control_edit.h"
#include "gdi.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

// Asks for one name in a small modal window and keeps it in a module buffer. The init message
// builds the buttons, a hint label and the edit. OK reads and trims the edit's text and closes the
// window only if the name passes the checks; otherwise a hint appears and the user can try again.
// The buffer outlives the window, so the caller reads the name after the modal run, and an empty
// one stands for cancel, since the dialog result is 0 either way.
constexpr char kSection[] = "searchresult";

namespace {

constexpr uint32_t kEditStyle = 0x48000000;
constexpr uint32_t kLabelStyle = 0x48000000;
// An index for GetGlobalDefine, not a width in pixels.
constexpr int kEditLen = 0;  // layout constant cv_edit_len

char g_name[NAME_ENTRY_LEN] = "";

void CreateButtons(HWND dialog) {
    const CtrlInfo* ok = FindMainRecord("lock", "ok");
    const CtrlInfo* cancel = FindMainRecord("lock", "cancel");
    Rect rc{};
    GetClientRect(dialog, &rc);
    const int w = ok ? ok->w : cancel ? cancel->w : 0;
    // The pair is laid out from the right edge using one width for both. With a client width of
    // 400 and buttons 100 wide, OK starts at 196 and cancel at 298, which leaves 2 pixels free at
    // the edge.
    const int x = rc.right - 2 * w - 4;
    if (ok)
        CreateWindowEx("button", ok->caption ? ok->caption : "", LAYOUT_BUTTON_STYLE | BS_FORMDEFAULT, 0,
                       IDC_NAME_ENTRY_OK, x, rc.bottom - ok->h, ok->w, ok->h - 2, dialog, 0);
    if (cancel)
        CreateWindowEx("button", cancel->caption ? cancel->caption : "", LAYOUT_BUTTON_STYLE, 0, IDCANCEL, x + w + 2,
                       rc.bottom - cancel->h, cancel->w, cancel->h - 2, dialog, 0);
}

void InitDialog(HWND dialog) {
    CreateButtons(dialog);
    const CtrlInfo* hint = FindMainRecord(kSection, "namehint");
    // The edit takes its position and height from this record, so without it neither label nor
    // edit is created.
    if (!hint) return;
    CreateWindowEx("static", hint->caption ? hint->caption : "", kLabelStyle, 0, 0, hint->x, hint->y, hint->w, hint->h,
                   dialog, 0);
    HWND edit = CreateWindowEx("sledit", "", kEditStyle, 0, IDC_NAME_ENTRY_EDIT, hint->x, hint->y + hint->h + 4,
                               GetGlobalDefine(kEditLen), hint->h, dialog, 0);
    if (!edit || edit == HWND_INVALID) return;
    SendMessage(edit, EM_LIMITTEXT, NAME_ENTRY_MAX_CHARS, 0);
    SetFocusChild(edit);
}

// The edit's text with leading and trailing blanks removed.
void ReadName(HWND dialog, char* out) {
    char text[NAME_ENTRY_LEN] = "";
    SendDlgItemMessage(dialog, IDC_NAME_ENTRY_EDIT, MSG_GETTEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    text[sizeof text - 1] = '\0';
    const char* start = text;
    while (*start == ' ') ++start;
    // Counted after the leading blanks are skipped: "  cam 1 " leaves "cam 1 " with n = 6, then 5.
    // Text made only of blanks gives n = 0 and an empty name.
    size_t n = std::strlen(start);
    while (n > 0 && start[n - 1] == ' ') --n;
    // Zeroing the whole buffer supplies the terminator; n is at most 63, so the last byte stays 0.
    std::memset(out, 0, NAME_ENTRY_LEN);
    std::memcpy(out, start, n);
}

void Confirm(HWND dialog) {
    ReadName(dialog, g_name);
    if (g_name[0] != '\0' && !HasBadNameChar(g_name)) {
        SendMessage(dialog, MSG_CLOSE, 0, 0);
        return;
    }
    if (g_name[0] == '\0') ShowHint(dialog, kSection, "nameerrorhint");
    else ShowErrInvalidArgHint(dialog);
    SetFocusChild(GetDlgItem(dialog, IDC_NAME_ENTRY_EDIT));
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    const CtrlInfo* band = FindMainRecord("setpasswd", "setpasswd_hint");
    FillBottomBand(dialog, hdc, band ? band->h : 0);
    EndPaint(dialog, hdc);
}

}  // namespace

const char* GetNameEntryText() { return g_name; }

LRESULT NameEntryDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDC_NAME_ENTRY_OK) {
            Confirm(dialog);
            return 0;
        }
        if ((wParam & 0xFFFF) == IDCANCEL) {
            // Wiped before the close, so the caller finds an empty name as soon as the modal run
            // returns.
            std::memset(g_name, 0, sizeof g_name);
            SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        }
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenNameEntryDialog(HWND owner) {
    char caption[32] = "";
    if (const CtrlInfo* r = FindMainRecord(kSection, "newtitle"); r && r->caption) CopyTextCut(caption, sizeof caption, r->caption);
    return RunScreenDialog(owner, NameEntryDialogProc,
                           {SystemInfo.win_width * 3 / 5, SystemInfo.win_height * 7 / 18, caption, SCREEN_EXSTYLE});
}
