// The resolution confirmation (see resolution_confirm_dialog.h).
#include "resolution_confirm_dialog.h"

#include "app_messages.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "layout_buttons.h"
#include "preview_window.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "window.h"

// Asks whether a changed VGA mode should stay. InitDialog registers the dialog and starts a timer
// on the preview window, not on the dialog itself. OK only stops the countdown and closes; Cancel
// goes through RestoreResolution, which stores the remembered mode before closing. Both ways end
// in Close, which undoes the registration, screen mode and display switch lock that InitDialog
// set. SetSavedResolution has to run first, or a restore writes mode 0.
constexpr char kSection[] = "displayset";

namespace {

constexpr uint32_t kStaticStyle = 0x48000000;
constexpr uint32_t kButtonStyle = 0x48020000;
constexpr int kVgaOutput = 3;
constexpr int kTicksPerSecond = 10;

int g_savedResolution = 0;

void StopCountdown() {
    const HWND preview = GetPreviewWindow();
    if (preview != HWND_INVALID) KillTimer(preview, TIMER_RESOLUTION_RESTORE);
    ResetResolutionCountdown();
}

// Takes position and caption from the layout record. Without a record no control is made and the
// result is HWND_INVALID, so callers test the handle. heightLess trims the height: a record 40
// high with 2 gives 38.
HWND CreateRecordControl(HWND dialog, const char* cls, const char* key, int id, uint32_t style, int heightLess) {
    const CtrlInfo* r = FindMainRecord(kSection, key);
    if (!r) return HWND_INVALID;
    return CreateWindowEx(cls, r->caption ? r->caption : "", style, 0, id, r->x, r->y, r->w, r->h - heightLess,
                          dialog, 0);
}

void InitDialog(HWND dialog) {
    EnableDispSwitch(0);
    SetScreenMode(SCREEN_MODE_GUIDE);
    SetResolutionConfirmWindow(dialog);
    const HWND preview = GetPreviewWindow();
    if (preview != HWND_INVALID) SetTimer(preview, TIMER_RESOLUTION_RESTORE, kTicksPerSecond);
    CreateRecordControl(dialog, "button", "resolution_ok", IDOK, kButtonStyle, 2);
    const HWND cancel = CreateRecordControl(dialog, "button", "resolution_cancel", IDCANCEL, kButtonStyle, 2);
    CreateRecordControl(dialog, "static", "resolution_hint", 0, kStaticStyle, 0);
    const HWND countdown =
        CreateRecordControl(dialog, "static", "resolution_restore", IDC_RESOLUTION_COUNTDOWN, kStaticStyle, 0);
    // At this point the text holds only the record's caption, not a count, so it starts hidden.
    if (countdown != HWND_INVALID) ShowWindow(countdown, SW_HIDE);
    // With the focus on Cancel, a key that presses the focused button restores the old mode rather
    // than keeping a picture the user may be unable to see.
    if (cancel != HWND_INVALID) SetFocusChild(cancel);
}

// Stores nothing. The timer is stopped before the close so that it cannot restore the old mode
// afterwards.
void Keep(HWND dialog) {
    StopCountdown();
    SendMessage(dialog, MSG_CLOSE, 0, 0);
}

void Paint(HWND dialog) {
    HDC hdc = BeginPaint(dialog);
    FillBottomBand(dialog, hdc, OutputRecordHeight("manualrecord", "hint"));
    EndPaint(dialog, hdc);
}

// Does not stop the countdown; Keep and RestoreResolution do that before they send MSG_CLOSE.
void Close(HWND dialog) {
    SetResolutionConfirmWindow(HWND_INVALID);
    SetScreenMode(SCREEN_MODE_LIVE);
    EnableDispSwitch(1);
    EndDialog(dialog, 0);
}

}  // namespace

void SetSavedResolution(int mode) { g_savedResolution = mode; }
int GetSavedResolution() { return g_savedResolution; }

int RestoreResolution(HWND dialog) {
    StopCountdown();
    DeviceConfig* config = GetDeviceConfig();
    // Without a VGA row nothing is stored, but the desktop message and the preview restart below
    // still run.
    if (OutputRow* vga = DeviceConfigOutputRow(config, kVgaOutput)) {
        vga->mode = static_cast<uint8_t>(g_savedResolution);
        EngineSetDeviceConfig(GetCurLoginId(), config);
        EngineSaveParams();
    }
    // SendMessage returns only after the desktop has handled the change, so the preview starts
    // after that.
    SendMessage(__gui_hwnd_desktop, MSG_DT_OUTPUTMODECHANGED, 0, 0);
    EngineStartPreview(GetCurDispDev(), GetCurLayoutWindowCount(), GetCurPtzChannel());
    // The countdown may fire after the dialog has gone; only a live dialog
    // is closed.
    if (dialog != HWND_INVALID && dialog && IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE, 0, 0);
    return 0;
}

LRESULT ResolutionConfirmDlgProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitDialog(dialog); break;
    case MSG_PAINT: Paint(dialog); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDOK: Keep(dialog); return 0;
        case IDCANCEL: RestoreResolution(dialog); return 0;
        default: break;
        }
        break;
    case MSG_CLOSE: Close(dialog); return 0;
    case MSG_DESTROY: DestroyAllControls(dialog); return 0;
    default: break;
    }
    return DefaultDialogProc(dialog, message, wParam, lParam);
}

int OpenResolutionConfirmDialog(HWND owner) {
    const CtrlInfo* size = FindMainRecord(kSection, "resolution");
    const CtrlInfo* title = FindMainRecord("preview", "error");
    return RunScreenDialog(owner, ResolutionConfirmDlgProc,
                           {size ? size->w : 0, size ? size->h : 0, title && title->caption ? title->caption : "",
                            SCREEN_EXSTYLE_FRAMED});
}
