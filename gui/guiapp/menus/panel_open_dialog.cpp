// The start-up attention notice (see panel_open_dialog.h).
#include "panel_open_dialog.h"

#include <pthread.h>

#include <array>

#include "gdi.h"
#include "graphics.h"
#include "gui_engine.h"
#include "gui_services.h"
#include "gui_state.h"
#include "screen_dialog.h"
#include "shared_screen_state.h"
#include "text.h"
#include "window.h"

// Runs the start-up notice from its layout records and keeps the per-output record of which notice
// window is open. Opening builds the controls, registers the window and starts a countdown timer
// on the live-view window, so the timer does not end with the notice and has to be killed by name.
// The button's press goes through ClosePanelOpenDialog, which stores the check box and then sends
// MSG_CLOSE; MSG_CLOSE alone drops the registration and returns to live mode without storing
// anything.
constexpr char kSection[] = "panelopen";

namespace {

constexpr uint32_t kButtonStyle = 0x48020000;
constexpr uint32_t kTextStyle = 0x48000000;
constexpr uint32_t kCheckStyle = 0x48000003;
constexpr int kOneSecond = 10;  // timer beats

// The attention picture of each output, loaded when the notice opens.
std::array<Bitmap, 2> g_clue{};

// Chosen anew at each call: slot 0 for the main output, slot 1 for the other one.
const Bitmap& OutputClue() { return g_clue[GetCurDispDev() == GetMainDispDev() ? 0 : 1]; }

void LoadClue() {
    g_clue = {};
    // A picture that fails to load is reset to an empty Bitmap, which PaintNotice then leaves out.
    if (GetBmpInfo("setpasswd", "setpasswd_clue_bmp", &g_clue[0]) != 1) g_clue[0] = Bitmap{};
    if (GetCvbsBmpInfo("setpasswd", "setpasswd_clue_bmp", &g_clue[1]) != 1) g_clue[1] = Bitmap{};
}

void CreateControls(HWND notice) {
    // A missing layout record leaves out just its own control; the notice still opens.
    if (const CtrlInfo* ok = FindOutputRecord(kSection, "cancel_ok")) {
        // With IDCANCEL as its id, a press arrives as the same command that ClosePanelOpenDialog
        // posts from another thread.
        HWND button = CreateWindowEx("button", ok->caption ? ok->caption : "", kButtonStyle, 0, IDCANCEL, ok->x,
                                     ok->y, ok->w, ok->h - 2, notice, 0);
        if (button != HWND_INVALID && button) SetFocusChild(button);
    }
    if (const CtrlInfo* hint = FindOutputRecord(kSection, "panelopen_hint"))
        CreateWindowEx("static", hint->caption ? hint->caption : "", kTextStyle, 0, IDC_PANELOPEN_HINT, hint->x,
                       hint->y, hint->w, hint->h, notice, 0);
    if (const CtrlInfo* box = FindOutputRecord(kSection, "panelopen_enableattention")) {
        // The box is d wide and ends where the record starts, since PaintNotice writes the caption
        // at the record's x. With x 60 and d 16 it covers 44 to 60.
        const int d = GetGlobalDefine(1);
        CreateWindowEx("button", "", kCheckStyle, 0, IDC_PANELOPEN_OFF, box->x - d, box->y, d, box->h, notice, 0);
    }
}

void InitNotice(HWND notice) {
    const int output = GetCurDispDev();
    WizardConfig config{};
    EngineGetWizardConfig(&config);
    // ClosePanelOpenDialog refuses a window that is not registered here.
    SetPanelOpenWindowEx(output, notice);
    SetTimer(GetPreviewWindow(), GetPanelOpenTimerId(output), kOneSecond);
    LoadClue();
    CreateControls(notice);
    // Comes after CreateControls, because the message needs the check box to exist.
    if (config.panelNoticeOff != 0) SendDlgItemMessage(notice, IDC_PANELOPEN_OFF, BM_SETCHECK, 1, 0);
}

void PaintNotice(HWND notice) {
    HDC hdc = BeginPaint(notice);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, SysPixelIndex[15]);
    SetDCAttr(hdc, DC_ATTR_BK_COLOR, static_cast<uint32_t>(SystemInfo.background));
    const Bitmap& clue = OutputClue();
    const CtrlInfo* hint = FindOutputRecord(kSection, "panelopen_hint");
    // The picture stands left of the hint with a gap of 4 pixels: hint x 120 and picture width 48
    // put it at 68.
    if (hint && clue.bits && clue.w > 0)
        FillBoxWithBitmap(hdc, hint->x - static_cast<int>(clue.w) - 4, hint->y, static_cast<int>(clue.w),
                          static_cast<int>(clue.h), &clue);
    // The check box was made without a caption, so its text is painted here.
    const CtrlInfo* label = FindOutputRecord(kSection, "panelopen_enableattention");
    if (label && label->caption) TextOutLen(hdc, label->x, label->y, label->caption, -1);
    // The band of the other small dialogs, inside the client area.
    FillBottomBand(notice, hdc, OutputRecordHeight("commons", "hint"));
    EndPaint(notice, hdc);
}

void CloseNotice(HWND notice) {
    SetPanelOpenWindowEx(GetCurDispDev(), HWND_INVALID);
    SetScreenMode(SCREEN_MODE_LIVE);
    EndDialog(notice, 0);
}

// The notice of an output, as the store knows it.
bool IsOpenNotice(HWND hwnd) {
    if (hwnd == HWND_INVALID || !hwnd || !IsWindow(hwnd)) return false;
    // Both outputs are compared, so a notice is still recognised when the current output is not
    // the one it was registered for.
    return GetPanelOpenWindowEx(GetMainDispDev()) == hwnd || GetPanelOpenWindowEx(GetCvbsDispDev()) == hwnd;
}

}  // namespace

int OpenPanelOpenDialog(HWND owner) {
    const CtrlInfo* size = FindOutputRecord(kSection, "windowsize");
    const CtrlInfo* attention = FindOutputRecord("commons", "attention");
    // Without a size record no dialog is run; a missing title just gives an empty caption.
    if (!size) return -1;
    return RunScreenDialog(owner, PanelOpenDialogProc,
                           {size->w, size->h, attention && attention->caption ? attention->caption : "",
                            SCREEN_EXSTYLE_FRAMED});
}

int ClosePanelOpenDialog(HWND notice) {
    if (!IsOpenNotice(notice)) return -1;
    // From another thread (the desktop's, before an output switch) the
    // notice closes itself on its own thread, as its button does.
    if (!pthread_equal(GetMainWinThread(notice), pthread_self())) {
        PostMessage(notice, MSG_COMMAND, IDCANCEL, 0);
        // Here 0 means that the close is queued; the notice may still be open when the caller goes
        // on.
        return 0;
    }
    const int output = GetCurDispDev();
    WizardConfig config{};
    // The whole configuration is read first, so that writing it back changes panelNoticeOff alone.
    EngineGetWizardConfig(&config);
    KillTimer(GetPreviewWindow(), GetPanelOpenTimerId(output));
    SetPanelOpenCountEx(output, -1);
    config.panelNoticeOff = SendDlgItemMessage(notice, IDC_PANELOPEN_OFF, BM_GETCHECK, 0, 0) == 1 ? 1 : 0;
    if (EngineSetWizardConfig(&config) != 0) return -1;
    EngineSaveParams();
    // Sent, not posted: CloseNotice has run by the time 0 is returned.
    SendMessage(notice, MSG_CLOSE, 0, 0);
    return 0;
}

LRESULT PanelOpenDialogProc(HWND notice, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitNotice(notice); break;
    case MSG_PAINT: PaintNotice(notice); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDCANCEL: ClosePanelOpenDialog(notice); return 0;
        case IDC_PANELOPEN_OFF: SetPanelOpenCountEx(GetCurDispDev(), 0); break;
        default: break;
        }
        break;
    case MSG_CLOSE: CloseNotice(notice); return 0;
    case MSG_NCLBUTTONDBLCLK: return 0;
    case MSG_DESTROY:
        // Covers a notice destroyed without MSG_CLOSE. Only entries that still name this window
        // are cleared, so another notice's registration stays.
        for (int output : {GetMainDispDev(), GetCvbsDispDev()})
            if (GetPanelOpenWindowEx(output) == notice) SetPanelOpenWindowEx(output, HWND_INVALID);
        DestroyAllControls(notice);
        return 0;
    default: break;
    }
    return DefaultDialogProc(notice, message, wParam, lParam);
}
