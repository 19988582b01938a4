// The shutdown notice (see shutdown_notice.h).
#include "shutdown_notice.h"

#include "app_messages.h"
#include "gdi.h"
#include "gui_state.h"
#include "live_restart.h"
#include "screen_dialog.h"
#include "text_helpers.h"
#include "window.h"
#include "window_desktop.h"

constexpr char kSection[] = "shutdown";

int g_shutdownNoticeKind = -1;

namespace {

constexpr uint32_t kTextStyle = 0x48000000;
constexpr int kOneSecond = 10;  // timer beats

// The output's screen: the size a resolution change waiting for the restart
// will give it, else its size now.
void NoticeScreen(int output, int* w, int* h) {
    const PendingDeviceConfig* pending = GetPendingDeviceConfig();
    int size[2] = {0, 0};
    if (pending && pending->valid && GetDispScreenSize(pending->config, output, size) == 0 && size[0] > 0 &&
        size[1] > 0) {
        *w = size[0];
        *h = size[1];
        return;
    }
    *w = GetScreenWidthEx(output);
    *h = GetScreenHeightEx(output);
}

void InitNotice(HWND notice) {
    if (const CtrlInfo* r = FindMainRecord(kSection, ShutdownNoticeKey(g_shutdownNoticeKind)))
        CreateWindowEx("static", r->caption ? r->caption : "", kTextStyle, 0, 0, r->x, r->y, r->w, r->h, notice,
                       0);
    SetTimer(notice, TIMER_NOTICE_CLOSE, kOneSecond);
}

bool IsRestart(int kind) { return kind == SHUTDOWN_NOTICE_REBOOT || kind == SHUTDOWN_NOTICE_UPGRADE_REBOOT; }

// A restart's notice stands under its own title, a power-off's under the
// shutdown dialog's.
void CopyNoticeTitle(int kind, char* out, size_t size) {
    const CtrlInfo* title = IsRestart(kind) ? FindMainRecord(kSection, "reboottitle") : nullptr;
    if (!title || !title->caption) {
        CopyWindowCaption(kSection, out, size);
        return;
    }
    CopyTextCut(out, size, title->caption);
}

void PaintNotice(HWND notice) {
    HDC hdc = BeginPaint(notice);
    int h = OutputRecordHeight("setpasswd", "setpasswd_hint");
    if (OnSecondOutputOfVga()) h -= 4;
    FillBottomBand(notice, hdc, h);
    EndPaint(notice, hdc);
}

}  // namespace

const char* ShutdownNoticeKey(int kind) {
    switch (kind) {
    case SHUTDOWN_NOTICE_UPGRADE_REBOOT: return "upgraderebooting";
    case SHUTDOWN_NOTICE_REBOOT: return "rebooting";
    default: return "shutdowning";
    }
}

int RunShutdownNotice(HWND owner, int kind) {
    const int output = GetCurDispDev();
    SetCursorEx(GetSystemCursor(0), 0);
    int screenW = 0, screenH = 0;
    NoticeScreen(output, &screenW, &screenH);
    int w = screenW / 2, h = screenH * 3 / 8;
    if (GetVgaDispDevId() == GetMainDispDev() && GetVgaDispDevId() == output) {
        w = SystemInfo.win_width * 3 / 4;
        h = SystemInfo.win_height / 2;
    }
    g_shutdownNoticeKind = kind;
    char caption[32] = "";
    CopyNoticeTitle(kind, caption, sizeof caption);
    return RunScreenDialogIn(owner, ShutdownNoticeProc, {w, h, caption, SCREEN_EXSTYLE}, screenW, screenH);
}

int ShowShutdownNotice(HWND owner, int kind) {
    const int result = RunShutdownNotice(owner, kind);
    // The simulated recorder powers nothing off: after a shutdown the
    // interface goes on as it was, and the power key asks again. A restart
    // restarts the interface, as the program's start runs.
    SetPowerKeyDownFlag(0);
    if (IsRestart(kind)) BeginInterfaceRestart();
    return result;
}

LRESULT ShutdownNoticeProc(HWND notice, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitNotice(notice); break;
    case MSG_TIMER:
        if (static_cast<int>(wParam) == TIMER_NOTICE_CLOSE) SendMessage(notice, MSG_CLOSE, 0, 0);
        return 0;
    case MSG_CLOSE:
        KillTimer(notice, TIMER_NOTICE_CLOSE);
        EndDialog(notice, 0);
        return 0;
    case MSG_PAINT: PaintNotice(notice); return 0;
    // Nothing the user presses closes or moves the notice.
    case MSG_KEYDOWN:
    case MSG_NCLBUTTONDBLCLK: return 0;
    case MSG_DESTROY: DestroyAllControls(notice); return 0;
    default: break;
    }
    return DefaultDialogProc(notice, message, wParam, lParam);
}
