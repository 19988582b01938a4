// The advanced page of the e-mail settings: the picture attachment and its
// capture interval, the SMTP port and SSL.
#include <algorithm>
#include <array>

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
#include "screen_sheet.h"
#include "text_helpers.h"
#include "user_rights.h"
#include "window.h"

// Shows and stores the attachment, capture interval, SMTP port and SSL parts of the e-mail record.
// EmailAdvancePageProc routes messages to InitPage, to Command and to the sheet's check and apply
// calls. InitPage and ApplyEmailAdvancePage both reload the shared edit copy from the engine, so
// an apply changes this page's fields and keeps the rest as stored. The port is checked before the
// record is sent, and parameters are saved after the engine has accepted it.
constexpr char kSection[] = "netset";

namespace {

constexpr uint32_t kListStyle = 0x4800000B;
constexpr uint32_t kPortStyle = 0x48000200;
constexpr int kPageLeave = 298;
// The capture intervals, 2 to 5 seconds; each entry carries its seconds, the
// record keeps the index (seconds - 2).
constexpr int kFirstInterval = 2;
// The order must follow the seconds, because the loop in CreateIntervalBox derives each entry's
// value from its position.
constexpr std::array<const char*, 4> kIntervals = {"capture_interval_2", "capture_interval_3", "capture_interval_4",
                                                   "capture_interval_5"};
constexpr const char* kLabels[] = {"email_adv_attach", "email_adv_mailinterval", "email_adv_smtpport",
                                   "email_adv_ssl"};

// A check box right of its label, past the caption when it is wider.
void CreateCheck(HWND page, const char* key, int id) {
    const CtrlInfo* r = NetRecord(key);
    if (!r) return;
    // Comes to 0 when the caption fits and never goes negative: a label 120 wide with a caption of
    // 150 moves the box 30, a caption of 90 does not move it.
    const int shift = std::max(r->w, MeasureTextWidth(r->caption, 4)) - r->w;
    CreateNetField(page, key, "button", NET_CHECK_STYLE, id, GetGlobalDefine(1), shift);
}

void CreateIntervalBox(HWND page, const EmailConfig& e) {
    HWND box = CreateNetField(page, "email_adv_mailinterval", "combobox", kListStyle, IDC_EMAIL_INTERVAL,
                              GetGlobalDefine(0));
    if (box == HWND_INVALID || !box) return;
    for (size_t i = 0; i < kIntervals.size(); ++i) {
        const CtrlInfo* r = NetRecord(kIntervals[i]);
        SendMessage(box, CB_ADDSTRING, i + kFirstInterval, reinterpret_cast<LPARAM>(r && r->caption ? r->caption : ""));
    }
    // Selects by position while the entries carry seconds: a stored 1 selects the second entry,
    // whose value is 3. A stored interval of 4 or more selects nothing.
    if (e.interval < kIntervals.size()) SendMessage(box, CB_SETCURSEL, e.interval, 0);
    SendMessage(box, MSG_ENABLE, e.attachment ? 1 : 0, 0);
}

void InitPage(HWND page) {
    // This is the shared edit copy, not a local record; it is cleared before the read so that a
    // failed read does not leave earlier edits in it.
    EmailConfig& e = EmailEditCopy();
    e = EmailConfig{};
    EngineGetEmailConfig(&e);
    SetEmailAdvancePage(page);
    CreateOutputLayoutButton(page, "commons", "ok", IDC_NET_OK, 1);
    CreateOutputLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    CreateOutputLayoutButton(page, "commons", "apply", IDC_NET_APPLY, 0);
    CreateCheck(page, "email_adv_attach", IDC_EMAIL_ATTACH);
    SetNetChecked(page, IDC_EMAIL_ATTACH, e.attachment != 0);
    CreateIntervalBox(page, e);
    HWND port = CreateNetField(page, "email_adv_smtpport", "sledit", kPortStyle, IDC_EMAIL_PORT, GetGlobalDefine(0));
    // Five characters are enough for the highest port, 65535; the range itself is checked by
    // CheckPage.
    if (port != HWND_INVALID && port) SendMessage(port, EM_LIMITTEXT, 5, 0);
    SetNetNumber(page, IDC_EMAIL_PORT, e.smtpPort);
    CreateCheck(page, "email_adv_ssl", IDC_EMAIL_SSL);
    SetNetChecked(page, IDC_EMAIL_SSL, e.ssl != 0);
}

// The leading digits of the port field; 0 when there are none.
long ReadPort(HWND page) {
    char text[65] = {};
    ReadFieldText(page, IDC_EMAIL_PORT, text, sizeof text);
    long n = 0;
    // Reading stops at the first other character: 25x gives 25, while x25 gives 0, which CheckPage
    // then refuses.
    for (const char* p = text; *p >= '0' && *p <= '9'; ++p) n = std::min(n * 10 + (*p - '0'), 999999999L);
    return n;
}

HWND SheetDialog(HWND page) { return reinterpret_cast<HWND>(GetWindowAdditionalData(page)); }

// The port field: 0, or -2 after the range hint with the field focused.
int CheckPage(HWND page) {
    const long port = ReadPort(page);
    // An empty field reads as 0 and is refused here, so no separate test for empty text is needed.
    if (port >= 1 && port <= 65535) return 0;
    ShowIntRangeHint(page, kSection, "email_adv_smtpport", 1, 65535);
    FocusField(page, IDC_EMAIL_PORT);
    return -2;
}

// Apply, and the first step of OK: 0 when stored.
int ApplyPage(HWND page) {
    // The right is checked first, so a user without it does not reach the field checks or the
    // engine. Any refusal leaves Apply enabled.
    if (CheckUserRight(page, USER_RIGHT_LOCAL_SETPARAM, 0) != 0 || ApplyEmailAdvancePage(page) != 0) return -2;
    EnableNetControl(page, IDC_NET_APPLY, false);
    return 0;
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_EMAIL_ATTACH:
        // The interval has a meaning only with an attachment, so its box follows the check box, as
        // it does when the page opens.
        EnableNetControl(page, IDC_EMAIL_INTERVAL, IsNetChecked(page, IDC_EMAIL_ATTACH));
        EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    case IDC_EMAIL_INTERVAL:
        if (code == CBN_SELCHANGE) EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    case IDC_EMAIL_PORT:
        if (code == EN_EDITED) EnableNetControl(page, IDC_NET_APPLY, true);
        break;
    case IDC_EMAIL_SSL: EnableNetControl(page, IDC_NET_APPLY, true); break;
    case IDC_NET_OK:
        // The sheet is asked first, then this page is stored; a refusal from either keeps the
        // sheet open with the input in place.
        if (!SheetRefusesOk(page, id) && ApplyPage(page) == 0) SendMessage(SheetDialog(page), MSG_CLOSE, 0, 0);
        break;
    case IDC_NET_APPLY: ApplyPage(page); break;
    case IDCANCEL: SendMessage(SheetDialog(page), MSG_CLOSE, 0, 0); break;
    default: break;
    }
}

}  // namespace

int ApplyEmailAdvancePage(HWND page) {
    EmailConfig& e = EmailEditCopy();
    // Starts again from the engine's record, so values stored by the basic page are not
    // overwritten with older ones. A refusal further down can leave the edit copy half filled, but
    // the next apply reloads it here.
    e = EmailConfig{};
    EngineGetEmailConfig(&e);
    e.attachment = IsNetChecked(page, IDC_EMAIL_ATTACH) ? 1 : 0;
    const LRESULT seconds = SendDlgItemMessage(page, IDC_EMAIL_INTERVAL, CB_GETCURINDEX, 0, 0);
    // Turns seconds back into the stored index, so 4 seconds becomes 2. With no valid selection
    // the interval read from the engine stays.
    if (seconds >= kFirstInterval && seconds < kFirstInterval + static_cast<LRESULT>(kIntervals.size()))
        e.interval = static_cast<uint8_t>(seconds - kFirstInterval);
    if (CheckPage(page) != 0) return -2;
    // CheckPage has just proved the value to be 1..65535, so the narrowing cast loses nothing.
    e.smtpPort = static_cast<int32_t>(ReadPort(page));
    e.ssl = IsNetChecked(page, IDC_EMAIL_SSL) ? 1 : 0;
    // When the engine refuses the record, the user is told and EngineSaveParams is not reached.
    if (EngineSetEmailConfig(GetCurLoginId(), &e) != 0) {
        ShowNetWriteError(page);
        return -2;
    }
    EngineSaveParams();
    return 0;
}

LRESULT EmailAdvancePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITPAGE: InitPage(page); return 0;
    case MSG_PAINT: PaintNetLabels(page, kLabels); return 0;
    case kPageLeave: return 1;
    // The sheet gets both functions: CheckPage tests the port without storing, ApplyPage stores.
    case MSG_SHEETCMD: return AnswerSheetCommand(page, wParam, {CheckPage, ApplyPage});
    case MSG_COMMAND:
        Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    default: break;
    }
    return DefaultPageProc(page, message, wParam, lParam);
}
