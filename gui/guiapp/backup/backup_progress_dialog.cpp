// The backup progress dialog (see backup_progress_dialog.h).
#include "backup_progress_dialog.h"

#include <atomic>

#include "app_messages.h"
#include "backup_device.h"
#include "config.h"
#include "control.h"
#include "control_bar.h"
#include "gdi.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "hints.h"
#include "layout_buttons.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"

constexpr char kSection[] = "formating";

namespace {

constexpr uint32_t kTextStyle = 0x08000000;
constexpr uint32_t kBarStyle = 0x08000000;
constexpr int kLineInterval = 3;  // layout constant cv_allline_yinterval
constexpr const char* kResultKeys[8] = {"backupok", "backupfail", "backupcancel",
                                        "nospace",  "nodevice",   "backupdup", "backupdup_all", "notmount"};

struct ProgressState {
    std::atomic<int> busy{0};
    int lastShown = -1;
    int resultIndex = -1;
    int overwrite = 0;
    HWND window = HWND_INVALID;
};
ProgressState g_progress;

void SetText(HWND dialog, const char* text) {
    SendDlgItemMessage(dialog, IDC_BACKUP_PROGRESS_TEXT, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void InitDialog(HWND dialog) {
    g_progress.overwrite = 0;
    g_progress.lastShown = -1;
    g_progress.busy = 0;
    g_progress.window = dialog;
    if (CreateLayoutButton(dialog, kSection, "cancel", IDCANCEL, 1)) SetFocusChild(GetDlgItem(dialog, IDCANCEL));
    const CtrlInfo* r = FindMainRecord(kSection, "format_static2");
    if (!r) return;
    CreateWindowEx("static", r->caption ? r->caption : "", kTextStyle, 0, IDC_BACKUP_PROGRESS_TEXT, r->x, r->y, r->w,
                   r->h, dialog, 0);
    const int line = GetGlobalDefine(kLineInterval);
    HWND bar = CreateWindowEx("progressbar", "", kBarStyle, 0, IDC_BACKUP_PROGRESS_BAR, r->x, r->y + line, r->w,
                              r->h - line, dialog, 0);
    if (bar && bar != HWND_INVALID) SendMessage(bar, PBM_SETRANGE, 0, 100);
}

// A poll: the bar always, the count text only when the count moved.
void Poll(HWND dialog) {
    char* text = GetClearedTextBuffer();
    int done = 0, total = 0;  // the engine may write neither
    const int percent = EngineGetBackupProgress(&done, &total, GetCurDispDev());
    if (done != g_progress.lastShown) {
        g_progress.lastShown = done;
        const CtrlInfo* r = FindMainRecord(kSection, "format_static2");
        FormatTextCut(text, SHARED_TEXT_LEN, "%s %d/%d:", r && r->caption ? r->caption : "", done, total);
        SetText(dialog, text);
    }
    SendDlgItemMessage(dialog, IDC_BACKUP_PROGRESS_BAR, PBM_SETPOS, percent, 0);
}

// A disc that is being written cannot be stopped: its cancel is greyed
// while the copy runs (a press that did nothing looked like a dead button)
// and given back, with the focus, once the copy is over.
void ShowCancelState() {
    const HWND dialog = GetBackupProgressWindow();
    if (dialog == HWND_INVALID) return;
    const HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (!cancel || cancel == HWND_INVALID) return;
    const bool locked = g_progress.busy == 1 && GetBackupDevIsDisc();
    EnableWindow(cancel, locked ? FALSE : TRUE);
    if (!locked) SetFocusChild(cancel);
}

// The copy is over (its end state came): nothing is copying any more. The
// flag stayed raised after the end, so that the cancel of a finished disc
// backup never closed it and the output switch stayed refused.
void CopyEnded() {
    g_progress.busy = 0;
    ShowCancelState();
}

void TaskState(HWND dialog) {
    const int r = g_progress.resultIndex;
    if (r < 0 || r > 7) return;
    if (r == BACKUP_RESULT_DUPLICATE) {
        if (AskHint(dialog, kSection, "backupdup") == IDYES) {
            g_progress.overwrite = 1;
            ShowWindow(GetDlgItem(dialog, IDC_BACKUP_PROGRESS_BAR), SW_SHOWNORMAL);
        } else {
            g_progress.overwrite = 0;
            SendMessage(dialog, MSG_CLOSE, 0, 0);
        }
        return;
    }
    const CtrlInfo* caption = FindMainRecord(kSection, kResultKeys[r]);
    SetText(dialog, caption && caption->caption ? caption->caption : "");
    CopyEnded();
}

// A disc write that has begun cannot be stopped; anything else can.
void Cancel(HWND dialog) {
    if (g_progress.busy == 1) {
        if (GetBackupDevIsDisc()) return;
        g_progress.busy = 0;
    }
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    SetScreenTextColours(hdc);
    const CtrlInfo* hint = FindMainRecord(kSection, "hint");
    FillBottomBand(dialog, hdc, hint ? hint->h : 0);
    EndPaint(dialog, hdc);
}

}  // namespace

int GetBackupBusyFlag() { return g_progress.busy; }
void SetBackupBusyFlag(int busy) {
    g_progress.busy = busy;
    ShowCancelState();
}
void SetBackupResultIndex(int index) { g_progress.resultIndex = index; }
int GetBackupResultIndex() { return g_progress.resultIndex; }
int GetBackupOverwriteAnswer() { return g_progress.overwrite; }

HWND GetBackupProgressWindow() {
    return g_progress.window != HWND_INVALID && IsWindow(g_progress.window) ? g_progress.window : HWND_INVALID;
}

int StartBackupProgressPoll() {
    HWND dialog = GetBackupProgressWindow();
    if (dialog == HWND_INVALID) return -1;
    return SetTimer(dialog, TIMER_BACKUP_PROGRESS, BACKUP_PROGRESS_PERIOD) ? 0 : -1;
}

LRESULT BackupProgressProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_TIMER: Poll(dialog); return 0;
    case MSG_TASK_STATE: TaskState(dialog); return 0;
    case MSG_COMMAND:
        if ((wParam & 0xFFFF) == IDCANCEL) {
            Cancel(dialog);
            return 0;
        }
        break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_CLOSE:
        KillTimer(dialog, TIMER_BACKUP_PROGRESS);
        g_progress.busy = 0;  // nothing copies once the dialog is gone
        EndDialog(dialog, 0);
        return 0;
    case MSG_DESTROY:
        if (g_progress.window == dialog) g_progress.window = HWND_INVALID;
        DestroyAllControls(dialog);
        return 0;
    case 12: return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

// Captioned as the backup it shows the progress of.
int OpenBackupProgressDialog(HWND owner) {
    char caption[32] = "";
    CopyWindowCaption("backupset", caption, sizeof caption);
    return RunScreenDialog(owner, BackupProgressProc,
                           {SystemInfo.win_width * 3 / 4, SystemInfo.win_height * 2 / 4, caption, SCREEN_EXSTYLE});
}

void ResetBackupProgressState() {
    g_progress.busy = 0;
    g_progress.lastShown = -1;
    g_progress.resultIndex = -1;
    g_progress.overwrite = 0;
    g_progress.window = HWND_INVALID;
}
