// The format dialog and its worker (see format_dialog.h).
//
// The worker never touches a window itself: it sends the dialog one of the
// private FORMAT_STEP messages, which the GUI thread handles while the
// worker waits (a cross-thread SendMessage), so every change of the dialog
// happens on the GUI thread. What both threads read (state, progress, the
// current row) are atomics; what the worker formats is copied into the job
// before the thread starts and not written again while it runs.
#include "format_dialog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

#include "app_messages.h"
#include "backup_device.h"
#include "control.h"
#include "disk_manager.h"
#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "hdd_texts.h"
#include "hints.h"
#include "layout_buttons.h"
#include "process_end.h"
#include "screen_dialog.h"
#include "text.h"
#include "text_helpers.h"
#include "window.h"

// Asks before a format, runs it on a worker thread and shows its progress and result. Opening the
// dialog makes PrepareFormat take the target and a fresh copy of the disk list; OK makes
// StartFormatWorker add the selection and start FormatWorker, which formats the disks one after
// another or the one backup device. Meanwhile a timer on the dialog's side asks the engine for the
// progress. The state goes from idle to running to done, and the dialog refuses to close while it
// is running.
constexpr char kSection[] = "formatdisk";

namespace {

constexpr int kOk = 4101;
constexpr uint32_t kPromptStyle = 0x48000000;
constexpr uint32_t kBarStyle = 0x40000000;  // hidden until a format starts
constexpr int kOneSecond = 10;    // timer beats
constexpr int kLastDiskBit = 32;  // the disks a format may name: ids 0..32
constexpr size_t kTextLen = 128;

// The worker's steps, sent to the dialog: a private number of this dialog.
constexpr int MSG_FORMAT_STEP = MSG_USER + 0x60;
enum FormatStep : int { STEP_BEGIN = 1, STEP_DISK = 2, STEP_DEVICE = 3, STEP_RESULT = 4 };

// What one run formats, fixed when OK starts it.
struct FormatJob {
    std::array<HddInfo, DISK_TABLE_ROWS> table{};
    int count = 0;
    int target = FORMAT_TARGET_DISKS;
    uint64_t mask = 0;
    int loginId = 0;
    int device = 0;
    int partition = 0;
    int isDisc = 0;
};

// The state decides what the buttons, the timer and closing may do. The done flag is separate
// because SetFormatState and PrepareFormat can overwrite the state, while StopFormatWorker must
// know whether the thread has really finished.
struct FormatShared {
    std::atomic<int> state{FORMAT_STATE_IDLE};
    std::atomic<int> progress{0};
    std::atomic<int> currentRow{NO_DISK_ROW};
    std::atomic<HWND> dialog{HWND_INVALID};
    std::atomic<bool> workerDone{true};
};

FormatShared g_format;
FormatJob g_job;
// A std::thread that was started must be joined before another is assigned to it, or
// std::terminate ends the program. It stays joinable after its function has returned, until
// OnClose, StartFormatWorker or StopFormatWorker joins it.
std::thread& g_worker = NeverDestroyed<std::thread>();
Bitmap g_clue{};

bool IsDisc() { return g_job.target == FORMAT_TARGET_DEVICE && g_job.isDisc; }

// Answers an empty string rather than null, so the result can go straight into a "%s".
const char* CaptionOf(const char* section, const char* key) {
    const CtrlInfo* r = FindMainRecord(section, key);
    return r && r->caption ? r->caption : "";
}

// Searches the job's own copy of the list, because the worker calls this and the disk manager's
// table belongs to the GUI thread.
int FindJobRow(int id) {
    for (int row = 0; row < g_job.count; ++row)
        if (HddIdOf(g_job.table[static_cast<size_t>(row)]) == id) return row;
    return NO_DISK_ROW;
}

void SetPrompt(HWND dialog, const char* text) { SetDlgItemText(dialog, IDC_FORMAT_PROMPT, text); }

void SetBar(HWND dialog, int progress) {
    // The engine's progress is passed on as it comes, so a value below 0 or above 100 is brought
    // into range here.
    SendDlgItemMessage(dialog, IDC_FORMAT_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(std::clamp(progress, 0, 100)), 0);
}

void Show(HWND dialog, int id, bool on) {
    if (HWND h = GetDlgItem(dialog, id); h && h != HWND_INVALID) ShowWindow(h, on ? SW_SHOWNORMAL : SW_HIDE);
}

void SetCursors(HWND dialog, int cursor) {
    SetWindowCursor(dialog, GetSystemCursor(cursor));
    if (HWND bar = GetDlgItem(dialog, IDC_FORMAT_PROGRESS); bar && bar != HWND_INVALID)
        SetWindowCursor(bar, GetSystemCursor(cursor));
}

// ---- The worker's side ------------------------------------------------------

LRESULT Step(FormatStep step, int a, int b) {
    const HWND dialog = g_format.dialog.load();
    // Two numbers travel in one parameter, a in the upper and b in the lower 16 bits: disk 2 of 5
    // is sent as 0x00020005, and OnStep takes it apart again. Each must therefore fit into 16
    // bits.
    return SendMessage(dialog, MSG_FORMAT_STEP, static_cast<WPARAM>(step),
                       static_cast<LPARAM>((static_cast<uint32_t>(a) << 16) | (static_cast<uint32_t>(b) & 0xFFFF)));
}

int FormatDisks() {
    // Keeps bits 0..32 of the selection; higher ids are neither counted nor formatted.
    const uint64_t bits = g_job.mask & ((uint64_t{1} << (kLastDiskBit + 1)) - 1);
    const int total = std::popcount(bits);
    int done = 0, failures = 0;
    for (int id = 0; id <= kLastDiskBit; ++id) {
        if (!((bits >> id) & 1)) continue;
        // The bar starts again at 1 for this disk, instead of showing the end value of the one
        // before until the timer next asks.
        g_format.progress = 1;
        const int row = FindJobRow(id);
        g_format.currentRow = row;
        // A disk that was checked but is not in the job's list is skipped and counts neither as
        // done nor as a failure. The current row then holds NO_DISK_ROW, which keeps OnTimer from
        // asking about it.
        if (row == NO_DISK_ROW) continue;
        ++done;
        // The dialog shows the new count before the engine call, which blocks the worker for this
        // disk.
        Step(STEP_DISK, done, total);
        if (EngineFormatHdd(g_job.loginId, 0, id, 0) != 0) ++failures;
    }
    return failures;
}

int FormatDevice() {
    Step(STEP_DEVICE, 0, 0);
    const int r = g_job.partition == 0 ? EngineFormatBackupDevice(g_job.device)
                                       : EngineFormatBackupPartition(g_job.device, g_job.partition);
    // A negative answer alone counts as a failure, and it is returned as a count of 1 to match
    // what FormatDisks returns.
    return r < 0 ? 1 : 0;
}

// ---- The dialog's side --------------------------------------------------------

void OnBegin(HWND dialog) {
    // The state is already running by now, so the repaint leaves the picture out.
    InvalidateRect(dialog, nullptr, TRUE);  // the prompt picture goes
    Show(dialog, IDCANCEL, false);
    Show(dialog, kOk, false);
    Show(dialog, IDC_FORMAT_PROGRESS, true);
}

void OnDisk(HWND dialog, int done, int total) {
    if (const CtrlInfo* r = FindMainRecord(kSection, "fdisk_static2"); r && r->caption) {
        char text[kTextLen];
        FormatTextCut(text, sizeof text, "%s %d/%d:", r->caption, done, total);
        SetPrompt(dialog, text);
    }
    // The bar is set even when the text's record is missing and the prompt stays as it was.
    SetBar(dialog, g_format.progress);
}

void OnDevice(HWND dialog) {
    char text[kTextLen];
    FormatTextCut(text, sizeof text, "%s:", CaptionOf(kSection, IsDisc() ? "fdisk_static4" : "fdisk_static3"));
    SetPrompt(dialog, text);
    SetBar(dialog, g_format.progress);
}

// Turns the failure count into the closing text: for disks it gives the number that failed, for a
// device just success or error. The cancel button comes back with an "ok" caption, as the way to
// close the dialog.
void OnResult(HWND dialog, int failures) {
    Show(dialog, IDC_FORMAT_PROGRESS, false);
    char text[kTextLen];
    if (failures == 0) {
        const char* key = g_job.target == FORMAT_TARGET_DISKS ? "format_static" : IsDisc() ? "formatcd_over" : "formatdev_over";
        CopyTextCut(text, sizeof text, CaptionOf("formating", key));
    } else if (g_job.target == FORMAT_TARGET_DISKS) {
        FormatTextCut(text, sizeof text, "%d %s", failures, CaptionOf(kSection, "fdisk_error"));
    } else {
        CopyTextCut(text, sizeof text, CaptionOf("formating", IsDisc() ? "cdformat_error" : "usbformat_error"));
    }
    SetPrompt(dialog, text);
    Show(dialog, IDCANCEL, true);
    SetDlgItemText(dialog, IDCANCEL, CaptionOf("formating", "ok"));
    if (HWND close = GetDlgItem(dialog, IDCANCEL); close && close != HWND_INVALID) SetFocusChild(close);
    SetCursors(dialog, 0);
}

void OnStep(HWND dialog, WPARAM step, LPARAM data) {
    // The cast to 32 bits drops any higher bits of the parameter before the two halves are
    // separated.
    const int a = static_cast<int>((static_cast<uint32_t>(data) >> 16) & 0xFFFF);
    const int b = static_cast<int>(static_cast<uint32_t>(data) & 0xFFFF);
    switch (static_cast<int>(step)) {
    case STEP_BEGIN: OnBegin(dialog); return;
    case STEP_DISK: OnDisk(dialog, a, b); return;
    case STEP_DEVICE: OnDevice(dialog); return;
    case STEP_RESULT: OnResult(dialog, b); return;
    default: return;
    }
}

const char* PromptKey() {
    if (g_job.target == FORMAT_TARGET_DISKS) return "fdisk_static";
    return g_job.isDisc ? "formatcd" : "formatdevice";
}

void CreatePrompt(HWND dialog) {
    const char* key = PromptKey();
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return;
    int h = r->h;
    if (g_job.target != FORMAT_TARGET_DISKS) {
        // A device's prompt is as high as its text needs: half the record
        // and up to two more lines.
        const int width = MeasureTextWidth(r->caption, 0);
        const int line = MeasureTextHeight("H", 0);
        // With a record 300 wide and 80 high and a line of 20, a text 250 wide gets a height of
        // 40, one of 450 gets 60 and one of 700 gets 80.
        h = r->h / 2 + (width < r->w ? 0 : width < 2 * r->w ? line : 2 * line);
    }
    CreateWindowEx("static", r->caption ? r->caption : "", kPromptStyle, 0, IDC_FORMAT_PROMPT, r->x, r->y, r->w, h,
                   dialog, 0);
}

void InitDialog(HWND dialog) {
    // Comes first because the prompt's text and height depend on the job's target.
    PrepareFormat();
    if (GetBmpInfo("setpasswd", "setpasswd_clue_bmp", &g_clue) != 1) g_clue = Bitmap{};
    CreateLayoutButton(dialog, kSection, "ok", kOk, 1);
    CreateLayoutButton(dialog, kSection, "cancel", IDCANCEL, 1);
    if (HWND ok = GetDlgItem(dialog, kOk); ok && ok != HWND_INVALID) SetFocusChild(ok);
    CreatePrompt(dialog);
    if (const CtrlInfo* r = FindMainRecord(kSection, "fdisk_static2"))
        CreateWindowEx("progressbar", "", kBarStyle, 0, IDC_FORMAT_PROGRESS, r->x, r->y + 2 * GetGlobalDefine(3), r->w,
                       r->h, dialog, 0);
    SetTimer(dialog, TIMER_REFRESH, kOneSecond);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    const CtrlInfo* prompt = FindMainRecord(kSection, PromptKey());
    // The picture belongs to the question, so it is drawn only before a start and only if it was
    // loaded. Its right edge lies 4 pixels left of the prompt: a prompt at 100 and a picture 32
    // wide put it at 64.
    if (g_format.state == FORMAT_STATE_IDLE && prompt && g_clue.w > 0)
        FillBoxWithBitmap(hdc, prompt->x - static_cast<int>(g_clue.w) - 4, prompt->y, static_cast<int>(g_clue.w),
                          static_cast<int>(g_clue.h), &g_clue);
    FillBottomBand(dialog, hdc, OutputRecordHeight(kSection, "hint"));
    EndPaint(dialog, hdc);
}

void OnOk(HWND dialog) {
    if (g_job.target == FORMAT_TARGET_DISKS) {
        if (EngineIsFormatting() != 0) {
            ShowHint(dialog, kSection, "formating_error");
            return;
        }
    } else if (EngineCheckBackupDevice(GetBackupDevIndex()) == 0) {
        // The device went away (or the engine cannot use it): said, as the
        // browser says it, rather than a press that did nothing.
        ShowNoDeviceError(dialog);
        return;
    }
    // Only the idle state starts a run, so a second press during a format does nothing.
    switch (g_format.state.load()) {
    case FORMAT_STATE_IDLE:
        SetCursors(dialog, 9);
        StartFormatWorker(dialog);
        return;
    case FORMAT_STATE_DONE: SendMessage(dialog, MSG_CLOSE, 0, 0); return;
    default: return;
    }
}

void OnTimer(HWND dialog) {
    // Before the start and after the result there is no progress to ask for, and the result text
    // must not be overwritten by a late beat.
    if (g_format.state != FORMAT_STATE_RUNNING) return;
    if (g_job.target == FORMAT_TARGET_DISKS) {
        // Only a listed disk is asked about: after a skipped id there is none.
        const int row = g_format.currentRow;
        if (row < 0 || row >= g_job.count) return;
        // Asks by the disk's id, taken from the job's copy, since the row number means nothing to
        // the engine.
        g_format.progress = EngineGetHddFormatProgress(HddIdOf(g_job.table[static_cast<size_t>(row)]), 0);
    } else {
        int done = 0, total = 0;
        g_format.progress = EngineGetBackupFormatProgress(&done, &total);
        char text[kTextLen];
        FormatTextCut(text, sizeof text, "%s %d/%d:", CaptionOf(kSection, IsDisc() ? "fdisk_static4" : "fdisk_static3"),
                      done, total);
        SetPrompt(dialog, text);
    }
    SetBar(dialog, g_format.progress);
}

void JoinWorker() {
    if (g_worker.joinable()) g_worker.join();
}

// 1 when the dialog may end: never while the worker runs.
bool OnClose(HWND dialog) {
    // Ending the dialog now would leave the worker sending its steps to a window that is gone.
    if (g_format.state == FORMAT_STATE_RUNNING) return false;
    KillTimer(dialog, TIMER_REFRESH);
    SetCursorEx(GetSystemCursor(0), FALSE);
    // This cannot lock up against a waiting step: the state turns to done only after the last step
    // has been answered, so the worker has nothing left but to return.
    JoinWorker();
    g_format.dialog = HWND_INVALID;
    EndDialog(dialog, 0);
    return true;
}

}  // namespace

// Must not be called while a worker runs, since the worker reads the job without a lock. The
// selection, login and device are left at their defaults here and filled in by StartFormatWorker.
void PrepareFormat() {
    g_format.state = FORMAT_STATE_IDLE;
    g_format.progress = 0;
    g_format.currentRow = NO_DISK_ROW;
    g_job = FormatJob{};
    g_job.target = GetFormatTarget();
    g_job.isDisc = g_job.target == FORMAT_TARGET_DEVICE ? GetBackupDevIsDisc() : 0;
    g_job.count = ReadDiskList(g_job.table.data());
}

void StartFormatWorker(HWND dialog) {
    if (g_format.state == FORMAT_STATE_RUNNING) return;
    g_job.mask = GetSelectedDiskMask();
    g_job.loginId = GetCurLoginId();
    g_job.device = GetBackupDevIndex();
    g_job.partition = GetBackupDevPartition();
    g_format.dialog = dialog;
    g_format.state = FORMAT_STATE_RUNNING;
    if (g_worker.joinable()) g_worker.join();  // the previous run has ended: its state was 2
    g_format.workerDone = false;
    // Starting the thread comes last: what was written to the job before it is visible to the
    // worker, and a later write would race with it.
    g_worker = std::thread([] { FormatWorker(); });
}

int FormatWorker() {
    Step(STEP_BEGIN, 0, 0);
    // Both ways return the number of failures, which goes to the dialog in the lower half of the
    // result step.
    const int failures = g_job.target == FORMAT_TARGET_DISKS ? FormatDisks() : FormatDevice();
    Step(STEP_RESULT, 0, failures);
    // The last act on the dialog: once the state is 2 it may close.
    g_format.state = FORMAT_STATE_DONE;
    g_format.workerDone = true;
    return 0;
}

// SetFormatTarget must have been called before, as the caption is picked by the target: a disk or
// an ordinary device gets "format", a disc "erase". The dialog takes three quarters of the menu
// window, so 800 by 600 gives 600 by 450.
int OpenFormatDialog(HWND host) {
    const MenuInfo& menu = CurrentMenuInfo();
    char caption[64] = {};
    if (GetFormatTarget() == FORMAT_TARGET_DISKS)
        CopyTextCut(caption, sizeof caption, CaptionOf("diskmanager", "format"));
    else
        CopyTextCut(caption, sizeof caption, CaptionOf("searchresult", GetBackupDevIsDisc() ? "erase" : "format"));
    return RunScreenDialog(host, FormatDlgProc, {menu.win_width * 3 / 4, menu.win_height * 3 / 4, caption, SCREEN_EXSTYLE});
}

LRESULT FormatDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_FORMAT_STEP: OnStep(dialog, wParam, lParam); return 0;
    case MSG_TIMER: OnTimer(dialog); return 0;
    case MSG_NCLBUTTONDBLCLK: return 0;  // the caption's double click would close it
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case kOk: OnOk(dialog); return 0;
        case IDCANCEL:
            // While a format runs, cancel is ignored; OnClose makes the same test for a close that
            // arrives another way.
            if (g_format.state != FORMAT_STATE_RUNNING) SendMessage(dialog, MSG_CLOSE, 0, 0);
            return 0;
        default: return 0;
        }
    case MSG_CLOSE: OnClose(dialog); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int GetFormatState() { return g_format.state.load() & 0xFF; }
void SetFormatState(int state) { g_format.state = state; }
int GetFormatProgress() { return g_format.progress.load(); }

// For stopping from the GUI thread: it waits for a running format to finish and does not cut it
// short. A plain join could wait for ever, with the worker itself waiting for this thread inside
// SendMessage.
void StopFormatWorker() {
    if (!g_worker.joinable()) return;
    // The worker may be waiting for this thread to answer a step: answer
    // what is sent here until it has ended.
    Message msg{};
    while (!g_format.workerDone.load()) {
        if (PeekMessage(&msg, __gui_hwnd_desktop, MSG_FORMAT_STEP, MSG_FORMAT_STEP, PM_REMOVE) == 1)
            DispatchMessage(&msg);
        else
            std::this_thread::yield();
    }
    g_worker.join();
}

// Tells whether a thread is still to be joined, so it stays 1 after the work has ended until one
// of the joins has run.
int IsFormatWorkerAlive() { return g_worker.joinable() ? 1 : 0; }
