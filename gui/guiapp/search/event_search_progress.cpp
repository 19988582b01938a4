// The event search progress (see event_search_progress.h).
#include "event_search_progress.h"

#include "app_messages.h"
#include "busy_cursor.h"
#include "config.h"
#include "control.h"
#include "event_condition.h"
#include "event_result_dialog.h"
#include "gdi.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "window.h"

// Runs the engine's event search behind a progress bar and decides what follows it. Opening the
// dialog hands over the global condition and starts the search, and a timer polls the percentage
// until it reaches 100. A notification then checks the result count: nothing found leaves the
// dialog open with a notice, while any result closes it and opens the result list from the close
// handler. The flags in g_progress tell a finished search from a cancelled one on that shared way
// out.
constexpr char kSection[] = "searchevent";

namespace {

constexpr uint32_t kStaticStyle = 0x08000000;
constexpr int kSwallowedMessage = 12;
constexpr int kDone = 100;
enum { kAllLineInterval = 3 };

// What the dialog knows of the engine's search.
struct ProgressFlags {
    int done = 0;          // the engine reported 100
    int stopOnClose = 0;   // the search runs: closing stops it
    // Set by a cancel while the search runs and read in OnClose, so the engine is told to stop
    // only in that case.
    int stopRequested = 0;
    int overload = 0;      // never set: the engine reports no overflow
};
ProgressFlags g_progress;

void CreateControls(HWND dialog) {
    if (CreateLayoutButton(dialog, "formating", "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    const CtrlInfo* r = FindOutputRecord(kSection, "eventsearch");
    if (!r) return;
    const int line = GetGlobalDefine(kAllLineInterval);
    // Has id 0, by which ShowFinalText finds it again to replace its text with the notice.
    CreateWindowEx("static", r->caption ? r->caption : "", kStaticStyle, 0, 0, r->x, r->y, r->w, r->h + line,
                   dialog, 0);
    CreateWindowEx("progressbar", "", kStaticStyle, 0, IDC_EVENT_PROGRESS_BAR, r->x, r->y + line, r->w, r->h - line,
                   dialog, 0);
}

void StartSearch(HWND dialog) {
    // The flags outlive the dialog, so each run must clear what the last one left.
    g_progress = ProgressFlags{};
    CreateControls(dialog);
    SetTimer(dialog, TIMER_REFRESH, EVENT_PROGRESS_TICKS);
    // The condition goes in before the state that starts the search. stopOnClose is raised last,
    // once there is a search to stop.
    EngineSetEventSearchCondition(GetCurLoginId(), GetEventSearchCondition());
    EngineSetEventSearchState(GetCurLoginId(), 0);
    g_progress.stopOnClose = 1;
}

void Poll(HWND dialog) {
    if (g_progress.done) return;  // the result list is on its way
    const int progress = EngineGetEventSearchProgress(GetCurLoginId());
    SendDlgItemMessage(dialog, IDC_EVENT_PROGRESS_BAR, PBM_SETPOS, progress, 0);
    if (progress != kDone) return;
    KillTimer(dialog, TIMER_REFRESH);
    g_progress.stopOnClose = 0;
    // The notification is handled after Poll returns, when done is already 1; OnTaskState would
    // ignore it otherwise.
    SendNotifyMessage(dialog, MSG_TASK_STATE, 0, 0);
    g_progress.done = 1;
}

void ShowFinalText(HWND dialog, const char* key) {
    if (const CtrlInfo* r = FindOutputRecord(kSection, key); r && r->caption)
        SetWindowText(GetDlgItem(dialog, 0), r->caption);
    if (const CtrlInfo* ok = FindOutputRecord("formating", "ok"); ok && ok->caption)
        SetWindowText(GetDlgItem(dialog, IDCANCEL), ok->caption);
    SetCursorEx(GetSystemCursor(NORMAL_CURSOR), FALSE);
}

// A finished search with nothing found keeps the dialog open with its
// notice; one that found events closes it, and the list opens.
void OnTaskState(HWND dialog) {
    g_progress.stopRequested = 0;
    if (!g_progress.done) return;
    SendDlgItemMessage(dialog, IDC_EVENT_PROGRESS_BAR, PBM_SETPOS, kDone, 0);
    if (EngineGetSearchResultCount(0, GetCurDispDev()) <= 0) {
        // Without this, closing the notice would open an empty result list, as OnClose goes by
        // done.
        g_progress.done = 0;
        ShowFinalText(dialog, "noevent_hint");
        return;
    }
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void OnCancel(HWND dialog) {
    if (g_progress.stopOnClose) g_progress.stopRequested = 1;
    SetCursorEx(GetSystemCursor(BUSY_CURSOR), FALSE);
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

// Every way out passes here. The dialog is ended before the result list opens, and the list is
// hosted by the search dialog, not by this closing window. done is cleared first because the list
// runs modally inside this call.
void OnClose(HWND dialog) {
    if (g_progress.stopRequested) EngineSetEventSearchState(GetCurLoginId(), 1);
    KillTimer(dialog, TIMER_REFRESH);
    g_progress.stopOnClose = 0;
    g_progress.stopRequested = 0;
    SetCursorEx(GetSystemCursor(NORMAL_CURSOR), FALSE);
    EndDialog(dialog, 0);
    if (g_progress.done >= 1) {
        g_progress.done = 0;
        OpenEventResultDialog(GetEventSearchWindow());
    }
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    FillBottomBand(dialog, hdc, OutputRecordHeight("formating", "hint"));
    EndPaint(dialog, hdc);
}

}  // namespace

LRESULT EventSearchProgressProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: StartSearch(dialog); break;
    case MSG_TIMER:
        if (static_cast<int>(wParam) == TIMER_REFRESH) Poll(dialog);
        return 0;
    case MSG_TASK_STATE: OnTaskState(dialog); return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            OnCancel(dialog);
            return 0;
        }
        break;
    case MSG_CLOSE: OnClose(dialog); return 0;
    case MSG_PAINT: Paint(dialog); return 0;
    case kSwallowedMessage: return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

// Captioned as the search it runs.
int OpenEventSearchProgress(HWND host) {
    char caption[32] = "";
    CopyWindowCaption(kSection, caption, sizeof caption);
    // Three quarters of the screen's width and half its height: 960 by 360 on a 1280 by 720
    // screen.
    return RunScreenDialog(host, EventSearchProgressProc,
                           {SystemInfo.win_width * 3 / 4, SystemInfo.win_height * 2 / 4, caption, SCREEN_EXSTYLE});
}
