// The wizard's welcome page: the start-wizard switch and the way into the
// walk (see start_guide.h).
#include <cstdio>

#include "app_startup.h"
#include "config.h"
#include "control.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "guide_page_kit.h"
#include "screen_dialog.h"
#include "hints.h"
#include "shared_screen_state.h"
#include "start_guide.h"
#include "window.h"

// Runs the wizard's first page as a modal dialog driven by StartGuideProc. Initialisation reads
// the engine's wizard settings and builds the controls from layout records. A click on the switch
// writes the setting back at once; next saves the parameters and stacks the password page on top,
// while cancel saves and ends the walk only once the exit is confirmed.
constexpr char kSection[] = "startguide";

namespace {

constexpr uint32_t kCheckStyle = 0x48000003;
constexpr int kCheckLen = 1;  // layout constant cv_checkbox_len

// The box takes its place from the caption's record and ends where the caption begins: with x =
// 300 and a length of 20 it covers 280 to 299. Without that record the page has no switch.
void CreateWizardCheck(HWND page, const WizardConfig& wizard) {
    const CtrlInfo* r = FindMainRecord(kSection, "guide_static_checkbox");
    if (!r) return;
    const int len = GetGlobalDefine(kCheckLen);
    CreateWindowEx("button", "", kCheckStyle, 0, IDC_GUIDE_WIZARD_CHECK, r->x - len, r->y, len, r->h, page, 0);
    if (wizard.startWizard != 0) {
        SetGuiReady(1);
        CheckDlgButton(page, IDC_GUIDE_WIZARD_CHECK, BST_CHECKED);
    }
}

void InitPage(HWND page) {
    SetGuideWindow(page);
    WizardConfig wizard{};
    EngineGetWizardConfig(&wizard);
    const HWND next = CreateGuideButton(page, kSection, "guide_nextstep", IDC_GUIDE_NEXT);
    CreateGuideButton(page, kSection, "guide_cancel", IDCANCEL);
    if (next != HWND_INVALID) SetFocusChild(next);
    CreateWizardCheck(page, wizard);
    CreateGuideText(page, kSection, "guide_static");
    StartInputHelpers();
}

// The switch is stored at once: the engine keeps it without a save.
void StoreWizardFlag(HWND page) {
    // Reads the current settings first, so that writing the struct back changes startWizard alone.
    WizardConfig wizard{};
    EngineGetWizardConfig(&wizard);
    wizard.startWizard = SendDlgItemMessage(page, IDC_GUIDE_WIZARD_CHECK, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    EngineSetWizardConfig(&wizard);
}

void Command(HWND page, int id, int code) {
    switch (id) {
    case IDC_GUIDE_NEXT:
        SetScreenMode(SCREEN_MODE_GUIDE);
        EngineSaveParams();
        // Modal: the call returns only after the password page has closed, so the mode and the
        // save must come before it. This page stays open underneath.
        OpenGuidePasswdDialog(page);
        break;
    case IDCANCEL:
        if (AskGuideExit(page) == 1) {
            EngineSaveParams();
            EndStartGuide();
        }
        break;
    case IDC_GUIDE_WIZARD_CHECK:
        if (code == BN_CLICKED) StoreWizardFlag(page);
        break;
    default: break;
    }
}

void Close(HWND page) {
    SetGuideWindow(HWND_INVALID);
    if (!EndDialog(page, 0)) std::printf("%s:%d EndDialog error\n", __FILE__, __LINE__);
}

LRESULT StartGuideProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPage(page); break;
    case MSG_PAINT:
        // The switch's caption stands right of its box.
        PaintGuidePage(page, kSection, "guide_hint", {{kSection, "guide_static_checkbox"}});
        return 0;
    // The low 16 bits carry the control id, the next 16 the notification code.
    case MSG_COMMAND: Command(page, static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF));
        return 0;
    case MSG_CLOSE: Close(page); return 0;
    default: break;
    }
    // MSG_INITDIALOG also ends up here after InitPage, so the shared handler's result is what the
    // dialog gets.
    return GuidePageDefault(page, message, wParam, lParam);
}

}  // namespace

int OpenStartGuideDialog(HWND host) { return RunGuidePage(host, StartGuideProc, 0x20000000); }
