// The basic page of the e-mail settings: SMTP server and authentication,
// the sender and three receivers, one shown at a time. The stored SMTP
// password is never shown: its field starts empty and, left empty, keeps it.
#include <array>
#include <cstring>

#include "address_text.h"
#include "busy_cursor.h"
#include "caption_format.h"
#include "control.h"
#include "control_edit.h"
#include "control_list.h"
#include "control_propsheet.h"
#include "dialog_fields.h"
#include "email_set_dialog.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "net_set_dialog.h"
#include "net_set_fields.h"
#include "screen_dialog.h"
#include "screen_sheet.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Edits the SMTP login, the sender and the receivers, and can send a test mail from the unsaved
// fields. The name and address fields serve one receiver at a time, so g_base keeps a working copy
// of all receivers and the index of the one shown; switching stores the shown one first.
// ReadBasePage lays the page over the engine's record and is the common path of check, apply and
// test mail. Mode 0 is the normal check or store, mode 1 the test mail, which demands more fields
// and stops before anything is stored.
constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kEditStyle = 0x48000000;
constexpr uint32_t kPasswordStyle = 0x48000020;
constexpr uint32_t kAddressStyle = 0x48000100;
constexpr uint32_t kListStyle = 0x4800000B;
constexpr int kPageLeave = 298;
constexpr const char* kLabels[] = {"email_base_servercomfirm", "email_base_user", "email_base_passwd",
                                   "email_base_server", "email_base_senduser", "email_base_senderaddr",
                                   "email_base_recieveraddr2", "email_base_reciever", "email_base_recieveraddr"};

// Edits to receivers live here until an apply; InitPage loads it afresh and current starts at 0,
// matching the first entry selected in the box.
struct BaseState {
    std::array<EmailReceiver, EMAIL_RECEIVER_COUNT> receivers;  // the working copy
    int current;                                                // the receiver shown
};
BaseState g_base{};

// Every text field: its key, id, style, and the field of the record it
// edits (the limit keeps a byte for the end of the text).
struct TextField {
    const char* key;
    int id;
    uint32_t style;
    int limit;
};
// Controls are created in this order, and CreateFields puts the receiver box in just before the
// receiver's name. The sender address has a limit of its own, 48, instead of one derived from its
// field.
constexpr std::array<TextField, 7> kFields = {{
    {"email_base_user", IDC_EMAIL_USER, kEditStyle, sizeof(EmailConfig::user) - 1},
    {"email_base_passwd", IDC_EMAIL_PASSWORD, kPasswordStyle, sizeof(EmailConfig::password) - 1},
    {"email_base_server", IDC_EMAIL_SERVER, kAddressStyle, sizeof(EmailConfig::smtpServer) - 1},
    {"email_base_senduser", IDC_EMAIL_SENDER_NAME, kEditStyle, sizeof(EmailConfig::senderName) - 1},
    {"email_base_senderaddr", IDC_EMAIL_SENDER_ADDR, kAddressStyle, 48},
    {"email_base_reciever", IDC_EMAIL_RECEIVER_NAME, kEditStyle, sizeof(EmailReceiver::name) - 1},
    {"email_base_recieveraddr", IDC_EMAIL_RECEIVER_ADDR, kAddressStyle, sizeof(EmailReceiver::address) - 1},
}};

void ShowField(HWND page, int id, const char* field, size_t size) {
    // Zeroed, so the text shown has an end even when the field is empty; the buffer holds 64
    // characters and that end.
    char text[65] = {};
    CopyFieldText(text, sizeof text, field, size);
    SetNetText(page, id, text);
}

void ShowReceiver(HWND page, int r) {
    const EmailReceiver& e = g_base.receivers[static_cast<size_t>(r)];
    ShowField(page, IDC_EMAIL_RECEIVER_NAME, e.name, sizeof e.name);
    ShowField(page, IDC_EMAIL_RECEIVER_ADDR, e.address, sizeof e.address);
}

void CreateReceiverBox(HWND page) {
    HWND box = CreateNetField(page, "email_base_recieveraddr2", "combobox", kListStyle, IDC_EMAIL_RECEIVER_SEL,
                              GetGlobalDefine(0));
    if (box == HWND_INVALID || !box) return;
    const CtrlInfo* r = NetRecord("email_base_reciever");
    for (int i = 0; i < EMAIL_RECEIVER_COUNT; ++i) {
        char text[64] = {};
        // Captions count from 1 while the entry values count from 0, so index 0 is shown with the
        // number 1.
        FormatTextCut(text, sizeof text, "%s %d", r && r->caption ? r->caption : "", i + 1);
        SendMessage(box, CB_ADDSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    }
    SendMessage(box, CB_SETCURSEL, 0, 0);
}

void CreateAuthBox(HWND page) {
    const int shift = GetCtrlTextOverflow(NetRecord("email_base_servercomfirm"), 0);
    CreateNetField(page, "email_base_servercomfirm", "button", NET_CHECK_STYLE, IDC_EMAIL_AUTH, GetGlobalDefine(1),
                   shift);
}

void CreateFields(HWND page) {
    for (const TextField& f : kFields) {
        // The receiver box is not in kFields because it is a list; the receiver name's entry marks
        // the place where it belongs.
        if (f.id == IDC_EMAIL_RECEIVER_NAME) CreateReceiverBox(page);
        HWND edit = CreateNetField(page, f.key, "sledit", f.style, f.id, GetGlobalDefine(0));
        if (edit != HWND_INVALID && edit) SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(f.limit), 0);
    }
}

void ShowRecord(HWND page) {
    const EmailConfig& e = EmailEditCopy();
    SetNetChecked(page, IDC_EMAIL_AUTH, e.authentication != 0);
    ShowField(page, IDC_EMAIL_USER, e.user, sizeof e.user);
    ShowField(page, IDC_EMAIL_SERVER, e.smtpServer, sizeof e.smtpServer);
    ShowField(page, IDC_EMAIL_SENDER_NAME, e.senderName, sizeof e.senderName);
    ShowField(page, IDC_EMAIL_SENDER_ADDR, e.senderAddress, sizeof e.senderAddress);
    ShowReceiver(page, 0);
    // User and password can be edited only with authentication on; Command keeps the same rule
    // when the box is toggled.
    EnableNetControl(page, IDC_EMAIL_USER, e.authentication != 0);
    EnableNetControl(page, IDC_EMAIL_PASSWORD, e.authentication != 0);
}

// The test button stands on the bottom row as high as the OK button of the
// current output (the row is lower on the second output).
void CreateTestButton(HWND page) {
    const CtrlInfo* test = NetRecord("email_test");
    const CtrlInfo* ok = FindOutputRecord("commons", "ok");
    // Needs both records, its own for place and width and the OK button's for height; without
    // either there is no test button.
    if (!test || !ok) return;
    Rect rc{};
    GetClientRect(page, &rc);
    // The button keeps one pixel free above and below: with a client bottom of 400 and an OK
    // height of 30 it starts at 371, is 28 high and ends at 399.
    CreateWindowEx("button", test->caption ? test->caption : "", LAYOUT_BUTTON_STYLE, 0, IDC_EMAIL_TEST, test->x,
                   rc.bottom - ok->h + 1, test->w, ok->h - 2, page, 0);
}

void InitPage(HWND page) {
    EmailConfig& e = EmailEditCopy();
    e = EmailConfig{};
    EngineGetEmailConfig(&e);
    g_base = BaseState{};
    // The length is that of the record's array, so that array must not have more than
    // EMAIL_RECEIVER_COUNT entries or the copy would run past the working copy.
    std::memcpy(g_base.receivers.data(), e.receivers, sizeof e.receivers);
    CreateOutputLayoutButton(page, "commons", "ok", IDC_NET_OK, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateOutputLayoutButton(page, "commons", "apply", IDC_NET_APPLY, 0);
    CreateTestButton(page);
    CreateAuthBox(page);
    CreateFields(page);
    // Runs after the controls exist, since it fills them and sets which are enabled.
    ShowRecord(page);
}

// Shows the hint, then moves the focus to the field at fault. The fixed -2 lets a check return
// this call directly.
int Refuse(HWND page, int id, const char* key) {
    ShowValidWantedHint(page, kSection, key);
    FocusField(page, id);
    return -2;
}

// A text field into a record field of size bytes (ending within it).
void ReadInto(HWND page, int id, char* field, size_t size) { ReadFieldText(page, id, field, static_cast<int>(size)); }

int ReadLogin(HWND page, EmailConfig& e, int mode) {
    ReadInto(page, IDC_EMAIL_USER, e.user, sizeof e.user);
    // An empty user is refused for the test mail alone; a normal apply accepts it.
    if (mode == 1 && !e.user[0]) return Refuse(page, IDC_EMAIL_USER, "email_base_user");
    // Read into a local buffer so that an empty field leaves the password from the engine's record
    // in e. When there is a new one, the whole buffer is copied, and its zeros overwrite what is
    // left of a longer old password.
    char password[sizeof e.password] = {};
    ReadInto(page, IDC_EMAIL_PASSWORD, password, sizeof password);
    if (password[0]) std::memcpy(e.password, password, sizeof password);
    return 0;
}

// Mail goes out once a server is named: from then on (and for the test
// mail) the server must be a name the recorder can reach, and the mail
// needs its sender and a receiver.
bool MailNeedsEveryField(const EmailConfig& e, int mode) { return mode == 1 || e.smtpServer[0] != '\0'; }

// Reads the server first because the rule for needed fields depends on it. With an empty server in
// mode 0 the host check is skipped, so the page can be stored with mail not set up.
int ReadSender(HWND page, EmailConfig& e, int mode) {
    ReadInto(page, IDC_EMAIL_SERVER, e.smtpServer, sizeof e.smtpServer);
    const bool needed = MailNeedsEveryField(e, mode);
    if (needed && !IsValidHostName(e.smtpServer)) return Refuse(page, IDC_EMAIL_SERVER, "email_base_server");
    ReadInto(page, IDC_EMAIL_SENDER_NAME, e.senderName, sizeof e.senderName);
    ReadInto(page, IDC_EMAIL_SENDER_ADDR, e.senderAddress, sizeof e.senderAddress);
    // The second half refuses an empty address when mail is to go out, whatever the address check
    // says of empty text.
    if (!IsValidEmailAddress(e.senderAddress) || (needed && !e.senderAddress[0]))
        return Refuse(page, IDC_EMAIL_SENDER_ADDR, "email_base_senderaddr");
    return 0;
}

int ReadReceiver(HWND page, EmailConfig& e, int mode) {
    const LRESULT r = SendDlgItemMessage(page, IDC_EMAIL_RECEIVER_SEL, CB_GETCURSEL, 0, 0);
    // Without a valid selection there is no receiver to read the fields into, and the working
    // copy's receivers stay as they are in e.
    if (r < 0 || r >= EMAIL_RECEIVER_COUNT) return 0;
    EmailReceiver& to = e.receivers[r];
    ReadInto(page, IDC_EMAIL_RECEIVER_NAME, to.name, sizeof to.name);
    ReadInto(page, IDC_EMAIL_RECEIVER_ADDR, to.address, sizeof to.address);
    if (!IsValidEmailAddress(to.address)) return Refuse(page, IDC_EMAIL_RECEIVER_ADDR, "email_base_recieveraddr");
    if (MailNeedsEveryField(e, mode)) {
        bool any = false;
        // One address among all receivers is enough, so the receiver shown may be empty as long as
        // another one has an address.
        for (const EmailReceiver& x : e.receivers) any = any || x.address[0] != '\0';
        if (!any) return Refuse(page, IDC_EMAIL_RECEIVER_ADDR, "email_base_recieveraddr");
    }
    return 0;
}

// The page's fields over the engine's record: 0, or -2 after the refusal's
// hint (mode 1, the test mail, wants every field the mail needs).
int ReadBasePage(HWND page, EmailConfig& e, int mode) {
    e = EmailConfig{};
    EngineGetEmailConfig(&e);
    // Takes the receivers from the working copy, which holds edits made before switching;
    // ReadReceiver then lays the fields shown over the selected one.
    std::memcpy(e.receivers, g_base.receivers.data(), sizeof e.receivers);
    e.authentication = IsNetChecked(page, IDC_EMAIL_AUTH) ? 1 : 0;
    // With authentication off the login fields are not read, so the user and password from the
    // engine's record are sent back unchanged and are there when it is switched on again.
    if (e.authentication && ReadLogin(page, e, mode) != 0) return -2;
    // ReadSender must run before ReadReceiver, which decides from e.smtpServer whether a receiver
    // is needed and must see the name typed on the page, not the stored one.
    if (ReadSender(page, e, mode) != 0 || ReadReceiver(page, e, mode) != 0) return -2;
    return 0;
}

int CheckPage(HWND page) {
    // A local record, so a check asked for by the sheet leaves the shared edit copy as it was.
    EmailConfig e{};
    return ReadBasePage(page, e, 0);
}

// Apply, and the first step of OK: 0 when stored.
int ApplyPage(HWND page) {
    // The right is tested before the fields are read, so a user without it gets no field hints;
    // Apply stays enabled after any refusal.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || ApplyEmailBasePage(page, 0) != 0) return -2;
    EnableNetControl(page, IDC_NET_APPLY, false);
    return 0;
}

// Port and SSL follow the server when it moves to or from the SSL server.
void FollowServer(EmailConfig& e) {
    EmailConfig old{};
    // The old server comes from the engine, so this must run before the new record is sent, or old
    // and new would be the same.
    EngineGetEmailConfig(&old);
    const int o = IsSslSmtpServer(old.smtpServer, sizeof old.smtpServer);
    const int n = IsSslSmtpServer(e.smtpServer, sizeof e.smtpServer);
    // Defaults are set only when the server has changed and the change crosses between SSL and
    // other servers. A move from one ordinary server to another leaves port and SSL alone.
    if (std::memcmp(old.smtpServer, e.smtpServer, sizeof e.smtpServer) != 0 && o != n) SetSmtpPortDefaults(n);
}

void SelectReceiver(HWND page) {
    const LRESULT r = SendDlgItemMessage(page, IDC_EMAIL_RECEIVER_SEL, CB_GETCURSEL, 0, 0);
    // Choosing the receiver already shown must stop here, or ShowReceiver's refill would follow a
    // needless store.
    if (r < 0 || r >= EMAIL_RECEIVER_COUNT || r == g_base.current) return;
    // The fields still hold the old receiver, so they are stored under g_base.current before the
    // index moves. If the address is refused, the box goes back to that receiver, so box, fields
    // and index keep naming the same one.
    if (StoreEmailReceiver(page, g_base.current) != 0) {
        SendDlgItemMessage(page, IDC_EMAIL_RECEIVER_SEL, CB_SETCURSEL, static_cast<WPARAM>(g_base.current), 0);
        return;
    }
    g_base.current = static_cast<int>(r);
    ShowReceiver(page, g_base.current);
}

HWND SheetDialog(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

// The test mail goes out with the page as it stands (nothing is stored),
// and the user is told what the engine answered.
void SendTestMail(HWND page) {
    // Mode 1 fills the edit copy from the page and returns before the engine's set call; a refusal
    // has already shown its hint, so nothing is added here.
    if (ApplyEmailBasePage(page, 1) != 0) return;
    int result = 0;
    {
        // The inner braces end the life of busy before a hint is shown, so it covers the send call
        // and not the time the user spends reading.
        BusyCursor busy;
        result = EngineSendTestEmail(GetCurLoginId(), &EmailEditCopy());
    }
    if (result == 0) {
        ShowHint(page, kSection, "email_test_sent");
        return;
    }
    char text[SHARED_TEXT_LEN];
    // The engine's result goes into the message; if the caption cannot be formatted, no hint is
    // shown.
    if (FormatLayoutCaption(text, sizeof text, kSection, "email_test_failed", result)) ShowHintText(page, text);
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_EMAIL_AUTH: {
        const bool on = IsNetChecked(page, IDC_EMAIL_AUTH);
        EnableNetControl(page, IDC_EMAIL_USER, on);
        EnableNetControl(page, IDC_EMAIL_PASSWORD, on);
        EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    }
    case IDC_EMAIL_RECEIVER_SEL:
        // Switching receivers does not enable Apply by itself; editing one of the fields does.
        if (code == CBN_SELCHANGE) SelectReceiver(page);
        break;
    case IDC_EMAIL_USER: case IDC_EMAIL_PASSWORD: case IDC_EMAIL_SERVER: case IDC_EMAIL_SENDER_NAME:
    case IDC_EMAIL_SENDER_ADDR: case IDC_EMAIL_RECEIVER_NAME: case IDC_EMAIL_RECEIVER_ADDR:
        if (code == EN_EDITED) EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    case IDC_NET_OK:
        if (!SheetRefusesOk(page, id) && ApplyPage(page) == 0) SendMessage(SheetDialog(page), MSG_CLOSE, 0, 0);
        break;
    case IDC_NET_APPLY: ApplyPage(page); break;
    case IDC_EMAIL_TEST: SendTestMail(page); break;
    case IDCANCEL: SendMessage(SheetDialog(page), MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

int StoreEmailReceiver(HWND page, int r) {
    // An index outside the array is refused without a hint, since no field on the page is at
    // fault.
    if (r < 0 || r >= EMAIL_RECEIVER_COUNT) return -2;
    EmailReceiver& to = g_base.receivers[static_cast<size_t>(r)];
    // The address goes to a local buffer first, so a refused one leaves both name and address of
    // the working copy untouched.
    char address[sizeof to.address] = {};
    ReadInto(page, IDC_EMAIL_RECEIVER_ADDR, address, sizeof address);
    // An empty address is accepted, which is how a receiver is removed; whether mail still has a
    // receiver is decided in ReadReceiver.
    if (address[0] && !IsValidEmailAddress(address))
        return Refuse(page, IDC_EMAIL_RECEIVER_ADDR, "email_base_recieveraddr");
    ReadInto(page, IDC_EMAIL_RECEIVER_NAME, to.name, sizeof to.name);
    std::memcpy(to.address, address, sizeof address);
    return 0;
}

int ApplyEmailBasePage(HWND page, int mode) {
    EmailConfig& e = EmailEditCopy();
    // Reads straight into the shared edit copy, which is where SendTestMail takes the record from
    // after mode 1.
    if (ReadBasePage(page, e, mode) != 0) return -2;
    FollowServer(e);
    // The test mail leaves here with the edit copy filled; the set and save calls below belong to
    // a normal apply.
    if (mode == 1) return 0;
    if (EngineSetEmailConfig(GetCurLoginId(), &e) != 0) {
        ShowNetWriteError(page);
        return -2;
    }
    // Reached only after the engine has accepted the record, so a refused one is not followed by a
    // save.
    EngineSaveParams();
    return 0;
}

LRESULT EmailBasePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_PAINT: PaintNetLabels(page, kLabels); return 0;
    case kPageLeave: return 1;
    // CheckPage lets the sheet test the page without storing it; ApplyPage repeats the same
    // reading and then stores.
    case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, {CheckPage, ApplyPage});
    case MSG_COMMAND:
        Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
