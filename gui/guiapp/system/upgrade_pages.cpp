// What the upgrade pages share (see upgrade_pages.h).
#include "upgrade_pages.h"

#include <algorithm>
#include <array>

#include "app_messages.h"
#include "backup_device.h"
#include "control.h"
#include "gdi.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "shutdown_notice.h"
#include "sys_update_dialog.h"
#include "upgrade_watch.h"
#include "window.h"

namespace {

constexpr uint32_t kTextStyle = 0x40000000;     // child, hidden until an upgrade runs
constexpr uint32_t kProgressStyle = 0x40000000;
constexpr unsigned kProgressBeats = 10;
constexpr int kSheetQuery = 298;
constexpr int kListGap = 4;
constexpr int kWaitCursor = 9;
constexpr int kNormalCursor = 0;

HWND Child(HWND page, int id) {
    HWND child = GetDlgItem(page, id);
    return child != HWND_INVALID && child ? child : HWND_INVALID;
}

void SetBar(HWND page, int percent) {
    SendDlgItemMessage(page, IDC_UPDATE_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)), 0);
}

void SetPageCursor(HWND page, int cursor) {
    HCURSOR shape = GetSystemCursor(cursor);
    SetWindowCursor(page, shape);
    HWND bar = GetDlgItem(page, IDC_UPDATE_PROGRESS);
    if (bar != HWND_INVALID && bar) SetWindowCursor(bar, shape);
}

void WaitCursorOn(HWND page) { SetPageCursor(page, kWaitCursor); }
void WaitCursorOff(HWND page) { SetPageCursor(page, kNormalCursor); }

void UpgradeEnded(HWND page, WPARAM failed) {
    KillTimer(page, TIMER_REFRESH);
    if (failed) {
        // Nothing is upgrading any more: the text that says so goes, the
        // bar stays where the engine's upgrade stopped (empty when it never
        // started), and the pointer is an arrow again.
        if (HWND label = Child(page, IDC_UPDATE_TEXT); label != HWND_INVALID) ShowWindow(label, SW_HIDE);
        WaitCursorOff(page);
        std::array<char, UPGRADE_MESSAGE_LEN> text{};
        GetUpgradeMessage(text.data(), text.size());
        ShowHintText(page, text.data());
        return;
    }
    SetBar(page, 100);
    SetPowerKeyDownFlag(1);
    // The notice restarts the interface: the upgrade is over for it.
    ShowShutdownNotice(page, SHUTDOWN_NOTICE_UPGRADE_REBOOT);
    SetUpgradeBusyFlag(0);
}

// Cancel stands by the main output's layout, which passes the second
// output's narrower page: there it ends where that output's Close ends.
void KeepCancelOnPage(HWND page) {
    HWND cancel = Child(page, IDCANCEL);
    Rect client{}, rc{};
    if (cancel == HWND_INVALID || !GetClientRect(page, &client) || !GetWindowRect(cancel, &rc)) return;
    if (rc.right <= client.right) return;
    const CtrlInfo* close = FindOutputRecord("commons", "cancel_ok");
    const int right = close ? std::min(close->x + close->w, client.right) : client.right;
    const int w = rc.right - rc.left;
    MoveWindow(cancel, std::max(0, right - w), rc.top, w, rc.bottom - rc.top, FALSE);
}

// The local page's progress bar sits under its text, where the file list
// begins: while it shows, the list starts below it so that the bar does not
// cover the list's header.
void KeepListBelowProgress(HWND page) {
    HWND bar = Child(page, IDC_UPDATE_PROGRESS);
    HWND list = Child(page, IDC_BACKUP_FILE_LIST);
    Rect b{}, l{};
    if (bar == HWND_INVALID || list == HWND_INVALID || !GetWindowRect(bar, &b) || !GetWindowRect(list, &l)) return;
    if (!DoesIntersect(&b, &l)) return;
    const int top = b.bottom + kListGap;
    if (top >= l.bottom) return;
    MoveWindow(list, l.left, top, l.right - l.left, l.bottom - top, TRUE);
}

void Paint(HWND page) {
    HDC hdc = BeginPaint(page);
    FillBottomBand(page, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(page, hdc);
}

}  // namespace

// A press while an upgrade runs, the engine's or this sheet's own request,
// is told so: one that said nothing looked like a button that had stopped.
bool UpgradeMayStart(HWND page) {
    if (EngineIsUpgrading() != 0 || (GetUpgradeBusyFlag() & 0xFF) != 0) {
        ShowHint(page, kSysUpdateSection, "updating_err");
        return false;
    }
    return true;
}

void StartUpgradeRequest(HWND page) {
    const CtrlInfo* failed = FindOutputRecord(kSysUpdateSection, "update_failed");
    const CtrlInfo* notStarted = FindOutputRecord(kSysUpdateSection, "update_notstarted");
    if (StartUpgradeWatch(page, failed ? failed->caption : "", notStarted ? notStarted->caption : "") != 0) {
        ShowHint(page, kSysUpdateSection, "updating_err");  // the last request's watch has not ended
        return;
    }
    SetUpgradeBusyFlag(1);
    WaitCursorOn(page);
    ShowUpgradeProgress(page);
}

void CreateUpgradePageButtons(HWND page) {
    // Cancel first: the sheet gives a page's first control the focus.
    CreateLayoutButton(page, "commons", "cancel", IDCANCEL, 1);
    KeepCancelOnPage(page);
    const int overflow = GetCtrlTextOverflow(FindOutputRecord(kSysUpdateSection, "update"), 4);
    CreateLayoutButtonFit(page, kSysUpdateSection, "update", IDC_UPDATE_START, 1, -overflow, 4);
    MarkFormDefault(page, IDC_UPDATE_START);
}

void FocusUpgradeCancel(HWND page) {
    HWND cancel = Child(page, IDCANCEL);
    if (cancel != HWND_INVALID) SetFocusChild(cancel);
}

void CreateUpgradeProgress(HWND page, const char* key, int textId) {
    const CtrlInfo* r = FindOutputRecord(kSysUpdateSection, key);
    if (!r) return;
    CreateWindowEx("static", r->caption ? r->caption : "", kTextStyle, 0, textId, r->x, r->y, r->w, r->h, page, 0);
    CreateWindowEx("progressbar", "", kProgressStyle, 0, IDC_UPDATE_PROGRESS, r->x, r->y + GetGlobalDefine(3), r->w,
                   r->h, page, 0);
}

void ShowUpgradeProgress(HWND page) {
    for (int id : {int{IDC_UPDATE_TEXT}, int{IDC_UPDATE_PROGRESS}})
        if (HWND child = Child(page, id); child != HWND_INVALID) ShowWindow(child, SW_SHOW);
    KeepListBelowProgress(page);
    SendDlgItemMessage(page, IDC_UPDATE_PROGRESS, PBM_SETRANGE, 0, 100);
    SetBar(page, 0);
    SetTimer(page, TIMER_REFRESH, kProgressBeats);
}

void CancelUpgradePage(HWND page) {
    if (GetUpgradeBusyFlag() & 0xFF) return;
    HWND sheet = GetParent(page);
    HWND dialog = sheet != HWND_INVALID && sheet ? GetParent(sheet) : HWND_INVALID;
    if (dialog != HWND_INVALID && dialog) SendMessage(dialog, MSG_CLOSE, 0, 0);
}

bool HandleUpgradePageMessage(HWND page, int message, WPARAM wParam, LPARAM, LRESULT* result) {
    *result = 0;
    switch (message) {
    case MSG_TIMER:
        if (static_cast<int>(wParam) != TIMER_REFRESH) return false;
        // Only an upgrade the engine runs has progress to show.
        if (EngineIsUpgrading() != 0) SetBar(page, EngineGetUpgradeProgress());
        return true;
    case MSG_UPGRADE_DONE: UpgradeEnded(page, wParam); return true;
    case MSG_PAINT: Paint(page); return true;
    case kSheetQuery: *result = 1; return true;
    case MSG_SHEETCMD: return true;
    case MSG_DESTROY: KillTimer(page, TIMER_REFRESH); return false;
    default: return false;
    }
}
