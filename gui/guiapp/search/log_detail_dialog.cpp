// The log entry detail dialog (see log_detail_dialog.h).
#include "log_detail_dialog.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "address_text.h"
#include "config.h"
#include "control.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "log_types.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "time_zones.h"
#include "window.h"

// Shows one entry of a log search result in a modal dialog and steps through the others in place.
// The init message copies the result and the selected index, reads the entry, creates the controls
// and fills them; a step then only moves the index and fills the same controls again. The entry,
// its index, the count and the client width are globals shared by the helpers, so one such dialog
// can run at a time. Controls are found by id at each fill, and a row whose layout record is
// missing is passed over.
constexpr char kSection[] = "searchlog";

// Copied by value when the dialog opens; the reads and the count of this dialog then work on the
// copy.
LogSearchResult g_logDetailResult{};
LogEntry g_logDetailEntry{};
// Counts from 1. Init takes the selected index as it is; after that Step refuses to leave 1 ..
// g_logDetailCount.
int g_logDetailIndex = 0;
int g_logDetailCount = 0;
// The client width taken at init, kept because DescriptionSize needs it again at later fills.
int g_logDetailWidth = 0;

namespace {

constexpr uint32_t kValueStyle = 0x48000000;
constexpr uint32_t kDescriptionStyle = 0x404C0000;  // shown by the fill
constexpr uint32_t kSmartStyle = 0x404C4000;
// This is the number of a layout constant, not a distance: the gap itself comes from
// GetGlobalDefine(kLineGap).
constexpr int kLineGap = 3;  // layout constant cv_allline_yinterval

// The value rows by position; row 3 has no value of its own.
constexpr const char* kRowKeys[8] = {"recordtime", "detailtype", "panelusername", nullptr,
                                     "hostaddr",   "paratype",   "channelno",     "description"};

// The disk identification record the disk manager shares: nothing in this
// system fills it, so its texts read empty.
struct DiskIdentRecord {
    uint8_t bytes[84];
};
const DiskIdentRecord g_diskIdent{};
// The fields adjoin: 12 + 9 = 21, 21 + 41 = 62, and 62 + 21 = 83, which stays within the record's
// 84 bytes.
constexpr size_t kFirmwareAt = 12, kFirmwareLen = 9;
constexpr size_t kModelAt = 21, kModelLen = 41;
constexpr size_t kSerialAt = 62, kSerialLen = 21;

// out must hold LOG_VALUE_TEXT_LEN bytes, since no size is passed. The longest field, 41 bytes,
// fits with its terminator.
void DiskText(size_t at, size_t len, char* out) {
    CopyFieldText(out, LOG_VALUE_TEXT_LEN, reinterpret_cast<const char*>(g_diskIdent.bytes) + at, len);
}

// Gives "" for a missing record or caption, so callers can hand the result on without a null
// check.
const char* CaptionOf(const char* key) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    return r && r->caption ? r->caption : "";
}

// Clearing first means that a read which writes nothing leaves a blank entry instead of the one
// shown before.
void ReadEntry(int k) {
    std::memset(&g_logDetailEntry, 0, sizeof g_logDetailEntry);  // the engine may write nothing
    EngineSearchLog(&g_logDetailEntry, &g_logDetailResult, k, 0);
}

// The position in kRowKeys fixes the control id: row 4, "hostaddr", gets 7168 + 4 = 7172, which is
// IDC_LOG_DETAIL_HOST. Reordering the keys would put texts in the wrong rows. The value begins
// where its caption's record ends and runs to the dialog's right edge.
void CreateValue(HWND dialog, int i, int right) {
    const CtrlInfo* r = FindMainRecord(kSection, kRowKeys[i]);
    if (!r) return;
    const int x = r->x + r->w;
    CreateWindowEx("static", "", kValueStyle, 0, IDC_LOG_DETAIL_FIRST + i, x, r->y, right - x, r->h, dialog, 0);
}

// Two controls share one rectangle, a line gap below the caption: a scroll window holding a static
// text, and the S.M.A.R.T. list. The entry's minor type decides which of them is visible.
void CreateDescription(HWND dialog, int right) {
    const CtrlInfo* r = FindMainRecord(kSection, "description");
    if (!r) return;
    const int line = GetGlobalDefine(kLineGap);
    const int w = right - 2 * r->x;
    // The size here is provisional; FillDescription resizes the text for the entry it shows.
    ControlTemplate text{"static", kValueStyle, 0, 0, w - 20, 5 * line, 0, "", 0, 0};
    ScrollWndInfo info{DefaultContainerProc, 1, &text, 0};
    CreateWindowEx("scrollwnd", "", kDescriptionStyle, 0, IDC_LOG_DETAIL_DESCRIPTION, r->x, r->y + line, w, r->h,
                   dialog, reinterpret_cast<DWORD_PTR>(&info));
    HWND list = CreateWindowEx("ListView", "List View", kSmartStyle, 0, IDC_LOG_DETAIL_SMART, r->x, r->y + line, w,
                               r->h, dialog, 0);
    // Creation can fail with either null or HWND_INVALID, so both are ruled out before columns are
    // sent.
    if (list && list != HWND_INVALID) AddSmartListColumns(list, right);
}

// These four captions are controls, not painted text, because their wording changes with the
// entry; the fixed captions are drawn in Paint.
void CreateLabel(HWND dialog, const char* key, int id) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (r) CreateWindowEx("static", r->caption ? r->caption : "", kValueStyle, 0, id, r->x, r->y, r->w, r->h, dialog, 0);
}

void ShowControl(HWND dialog, int id, bool show) {
    if (HWND c = GetDlgItem(dialog, id)) ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}

void InitDialog(HWND dialog) {
    const int n = GetSelectedLogIndex();
    g_logDetailResult = *GetLogSearchResult();
    g_logDetailIndex = n;
    g_logDetailCount = g_logDetailResult.count;
    // Read before the controls are made, because the minor type chooses between list and text area
    // below. FillLogDetail reads the entry again at the end.
    ReadEntry(n);
    Rect client{};
    if (GetClientRect(dialog, &client)) g_logDetailWidth = client.right;
    const int right = client.right;
    CreateLayoutButton(dialog, kSection, "preinfo", IDC_LOG_PREVIOUS, 0);
    CreateLayoutButton(dialog, kSection, "nextinfo", IDC_LOG_NEXT, 0);
    if (CreateLayoutButton(dialog, "commons", "cancel_ok", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    // Row 3 has no key, and row 7, the description, gets its own scrolling area from
    // CreateDescription.
    for (int i : {0, 1, 2, 4, 5, 6}) CreateValue(dialog, i, right);
    CreateDescription(dialog, right);
    const bool smart = g_logDetailEntry.minor == LOG_MINOR_HDD_SMART;
    ShowControl(dialog, IDC_LOG_DETAIL_SMART, smart);
    ShowControl(dialog, IDC_LOG_DETAIL_DESCRIPTION, !smart);
    CreateLabel(dialog, "panelusername", IDC_LOG_DETAIL_USER_LABEL);
    CreateLabel(dialog, "hostaddr", IDC_LOG_DETAIL_HOST_LABEL);
    CreateLabel(dialog, "paratype", IDC_LOG_DETAIL_PARAM_LABEL);
    CreateLabel(dialog, "channelno", IDC_LOG_DETAIL_OBJECT_LABEL);
    // Must come last: it looks the controls up by id, and it also sets the state of the step
    // buttons.
    FillLogDetail(dialog, n);
}

void SetValue(HWND dialog, int id, const char* text) {
    if (HWND c = GetDlgItem(dialog, id)) SendMessage(c, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void SetLabel(HWND dialog, int id, const char* key) {
    if (HWND c = GetDlgItem(dialog, id)) SetWindowText(c, CaptionOf(key));
}

// Language 2 shows "major--minor"; the others show the minor type alone.
void FillTypeRow(HWND dialog, const LogEntry& e) {
    char minor[LOG_TYPE_TEXT_LEN];
    LogMinorTypeText(&e, minor);
    if (SystemInfo.language != 2) {
        SetValue(dialog, IDC_LOG_DETAIL_TYPE, minor);
        return;
    }
    // Two texts of at most LOG_TYPE_TEXT_LEN - 1 bytes, the two dashes and a terminator need 2 *
    // LOG_TYPE_TEXT_LEN + 1 bytes, so nothing is cut.
    char major[LOG_TYPE_TEXT_LEN], both[2 * LOG_TYPE_TEXT_LEN + 4];
    LogMajorTypeText(e.major, major);
    FormatTextCut(both, sizeof both, "%s--%s", major, minor);
    SetValue(dialog, IDC_LOG_DETAIL_TYPE, both);
}

// The user, host and parameter rows; a S.M.A.R.T. entry shows its disk there.
void FillIdentityRows(HWND dialog, const LogEntry& e) {
    char text[LOG_VALUE_TEXT_LEN];
    // The serial, firmware and model take over the user, host and parameter controls, labels
    // included. The other path therefore sets its labels anew each time, as the entry before may
    // have been a disk's.
    if (e.minor == LOG_MINOR_HDD_SMART) {
        SetLabel(dialog, IDC_LOG_DETAIL_USER_LABEL, "serial");
        DiskText(kSerialAt, kSerialLen, text);
        SetValue(dialog, IDC_LOG_DETAIL_USER, text);
        SetLabel(dialog, IDC_LOG_DETAIL_HOST_LABEL, "firmware");
        DiskText(kFirmwareAt, kFirmwareLen, text);
        SetValue(dialog, IDC_LOG_DETAIL_HOST, text);
        SetLabel(dialog, IDC_LOG_DETAIL_PARAM_LABEL, "model");
        DiskText(kModelAt, kModelLen, text);
        SetValue(dialog, IDC_LOG_DETAIL_PARAM, text);
        return;
    }
    // A remoteHost of 0 marks a local operation: it selects the panel user's label here and "N/A"
    // as the host below.
    SetLabel(dialog, IDC_LOG_DETAIL_USER_LABEL, e.remoteHost == 0 ? "panelusername" : "netusername");
    LogUserText(&e, text);
    SetValue(dialog, IDC_LOG_DETAIL_USER, text);
    SetLabel(dialog, IDC_LOG_DETAIL_HOST_LABEL, "hostaddr");
    SetValue(dialog, IDC_LOG_DETAIL_HOST, e.remoteHost == 0 ? NotAvailableText() : FormatIpAddr(e.remoteHost));
    SetLabel(dialog, IDC_LOG_DETAIL_PARAM_LABEL, "paratype");
    LogParamTypeText(&e, text);
    SetValue(dialog, IDC_LOG_DETAIL_PARAM, text);
}

struct AreaSize {
    int w, h;
};

bool IsWideDescription(const LogEntry& e) {
    // The exclusions repeat the earlier tests of DescriptionSize, because FillDescription calls
    // this on its own: minor 36 with parameter type 4 is tall, not wide. Change both together.
    return e.descriptionLength != 0 && e.paramType != 4 && e.minor != 165 &&
           (e.minor == LOG_MINOR_HDD_SMART || e.minor == 36);
}

// The description area's size, in lines of the layout, by what the entry holds.
AreaSize DescriptionSize(const LogEntry& e, int x) {
    const int line = GetGlobalDefine(kLineGap);
    // With a client width of 960 and x = 20 the usual width is 960 - 40 - 20 = 900, while the wide
    // case gives 960 * 4 / 3 - 40 = 1240.
    AreaSize s{g_logDetailWidth - 2 * x - 20, 5 * line};
    // The first match wins, so an empty description gets 3 gaps even when its parameter type is 4.
    if (e.descriptionLength == 0) s.h = 3 * line;
    else if (e.paramType == 4) s.h = 53 * line;
    else if (e.minor == 165) s.h = 85 * line;
    else if (IsWideDescription(e)) s = {g_logDetailWidth * 4 / 3 - 40, 18 * line};
    else if (e.paramType == 2) s.h = 11 * line;
    else if (e.paramType == 8) s.h = 13 * line;
    else if (e.extraType == 101) s.h = 3 * line;
    else if (e.extraType == 100) s.h = 24 * line;
    else s.h = 7 * line;  // extra type 106 and any other
    return s;
}

void FillDescription(HWND dialog, const LogEntry& e) {
    HWND area = GetDlgItem(dialog, IDC_LOG_DETAIL_DESCRIPTION);
    HWND smart = GetDlgItem(dialog, IDC_LOG_DETAIL_SMART);
    if (e.minor == LOG_MINOR_HDD_SMART) {
        if (area) ShowWindow(area, SW_HIDE);
        if (smart) {
            ShowWindow(smart, SW_SHOW);
            // No attribute rows reach this system: the list stays empty.
            SendMessage(smart, LVM_DELETEALLITEMS, 0, 0);
        }
        return;
    }
    if (smart) ShowWindow(smart, SW_HIDE);
    if (!area) return;
    ShowWindow(area, SW_SHOW);
    // Back to the top, or the new entry would open at the place the last one was scrolled to.
    SendMessage(area, SVM_SETCONTPOS, 0, 0);
    HWND text = reinterpret_cast<HWND>(SendMessage(area, SVM_GETCTRL, 0, 0));
    if (!text) return;
    const CtrlInfo* r = FindMainRecord(kSection, "description");
    AreaSize s = DescriptionSize(e, r ? r->x : 0);
    SendMessage(area, SVM_SETCONTRANGE, s.w, s.h);
    // A text that wraps must wrap where the area's scroll bar begins, not
    // under it; only the wide S.M.A.R.T. text is meant to scroll sideways.
    if (!IsWideDescription(e)) {
        // Asked after the range is set, so the answer belongs to the new content. If s.w is 900
        // and 880 are visible, both the range and the text become 880 wide.
        const int visible = static_cast<int>(SendMessage(area, SVM_GETVISIBLEWIDTH, 0, 0));
        if (visible > 0 && s.w > visible) {
            s.w = visible;
            SendMessage(area, SVM_SETCONTRANGE, s.w, s.h);
        }
    }
    // Uses the size after any narrowing, so that text and range agree.
    MoveWindow(text, 0, 0, s.w, s.h, FALSE);
    // The description promises no terminator: read up to the field's end.
    std::array<char, LOG_DESCRIPTION_LEN + 1> description{};
    CopyFieldText(description.data(), description.size(), e.description, sizeof e.description);
    SendMessage(text, MSG_SETTEXT, 0,
                reinterpret_cast<LPARAM>(e.descriptionLength == 0 ? NotAvailableText() : description.data()));
}

// At entry 1 of 5 only the next button works; with a single entry both are off.
void EnableSteps(HWND dialog) {
    if (HWND b = GetDlgItem(dialog, IDC_LOG_PREVIOUS)) EnableWindow(b, g_logDetailIndex > 1);
    if (HWND b = GetDlgItem(dialog, IDC_LOG_NEXT)) EnableWindow(b, g_logDetailIndex < g_logDetailCount);
}

void Step(HWND dialog, int delta) {
    // The range is checked here as well, whatever the buttons' state: from 5 of 5 a step forward
    // gives 6 and changes nothing.
    const int k = g_logDetailIndex + delta;
    if (k < 1 || k > g_logDetailCount) return;
    // Set before the fill, whose EnableSteps reads it.
    g_logDetailIndex = k;
    FillLogDetail(dialog, k);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    for (const char* key : {"recordtime", "detailtype", "description"}) DrawRecordCaption(hdc, kSection, key);
    // The band's height is borrowed from the disk manager's hint record.
    FillBottomBand(dialog, hdc, OutputRecordHeight("diskmanager", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

// Does not store k: the caller must have set g_logDetailIndex to it, or the step buttons will
// reflect another entry.
void FillLogDetail(HWND dialog, int k) {
    ReadEntry(k);
    // Refers to the shared global, so it is valid for this entry until the next ReadEntry.
    const LogEntry& e = g_logDetailEntry;
    char when[DATE_TIME_TEXT_LEN];
    FormatDateTimeText(&e.time, 0, when);
    SetValue(dialog, IDC_LOG_DETAIL_TIME, when);
    FillTypeRow(dialog, e);
    FillIdentityRows(dialog, e);
    char label[LOG_VALUE_TEXT_LEN], value[LOG_VALUE_TEXT_LEN];
    LogObjectText(&e, label, value);
    if (HWND c = GetDlgItem(dialog, IDC_LOG_DETAIL_OBJECT_LABEL)) SetWindowText(c, label);
    SetValue(dialog, IDC_LOG_DETAIL_OBJECT, value);
    FillDescription(dialog, e);
    EnableSteps(dialog);
}

LRESULT LogDetailDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        // The control's id is in the low 16 bits; the notification code above them is not looked
        // at.
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_LOG_PREVIOUS: Step(dialog, -1); break;
        case IDC_LOG_NEXT: Step(dialog, 1); break;
        case IDCANCEL: SendMessage(dialog, MSG_CLOSE, 0, 0); return 0;  // MSG_CLOSE ends it with 0
        default: break;
        }
        break;
    case MSG_CLOSE: EndDialog(dialog, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenLogDetailDialog(HWND host) {
    // Stays empty without a title record, and a longer title is cut to 31 bytes. The buffer
    // outlives the dialog because the run is modal.
    char caption[32] = "";
    if (const CtrlInfo* title = FindMainRecord(kSection, "logdetail_title"); title && title->caption)
        CopyTextCut(caption, sizeof caption, title->caption);
    return RunScreenDialog(host, LogDetailDialogProc,
                           {SystemInfo.win_width, SystemInfo.win_height, caption, SCREEN_EXSTYLE_FRAMED});
}
