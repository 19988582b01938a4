// The wizard pages' common parts (see guide_page_kit.h).
#include "guide_page_kit.h"

#include "config.h"
#include "control.h"
#include "gdi.h"
#include "text.h"
#include "gui_state.h"
#include "hints.h"
#include "live_restart.h"
#include "screen_dialog.h"
#include "start_guide.h"
#include "window.h"

namespace {

// Builds, paints and closes the wizard pages from layout records, so a page supplies little more
// than section names, keys and its next page. RunGuidePage starts a page's procedure, which
// creates its buttons here and passes their ids to GuideStepButton or GuideLastButton. What a page
// does not answer itself ends in GuidePageDefault. A missing layout record never stops a page: its
// control or label is simply left out.
constexpr uint32_t kButtonStyle = 0x48020000;
constexpr uint32_t kTextStyle = 0x48000000;

const CtrlInfo* Record(const char* section, const char* key, bool output) {
    return output ? FindOutputRecord(section, key) : FindMainRecord(section, key);
}

// The record itself must exist, as callers check first; only its caption may be null.
const char* CaptionOf(const CtrlInfo* r) { return r->caption ? r->caption : ""; }

}  // namespace

int RunGuidePage(HWND host, WNDPROC proc, uint32_t exStyle) {
    const CtrlInfo* title = FindMainRecord("startguide", "guidetitle");
    return RunScreenDialog(host, proc,
                           {SystemInfo.win_width * 3 / 4, SystemInfo.win_height * 3 / 4,
                            title && title->caption ? title->caption : "", exStyle});
}

HWND CreateGuideButton(HWND page, const char* section, const char* key, int id, bool output) {
    const CtrlInfo* r = Record(section, key, output);
    if (!r) return HWND_INVALID;
    Rect client{};
    GetClientRect(page, &client);
    // Sits one pixel inside the band at top and bottom: with a client bottom of 400 and h 40, the
    // button starts at 361 and is 38 high, ending at 399.
    return CreateWindowEx("button", CaptionOf(r), kButtonStyle, 0, id, r->x, client.bottom - r->h + 1, r->w,
                          r->h - 2, page, 0);
}

HWND CreateGuideSetButton(HWND page, const char* section, const char* key) {
    const CtrlInfo* r = FindMainRecord(section, key);
    if (!r) return HWND_INVALID;
    return CreateWindowEx("button", CaptionOf(r), kButtonStyle, 0, IDC_GUIDE_SET, r->x, r->y, r->w, r->h - 2, page, 0);
}

void CreateGuideText(HWND page, const char* section, const char* key) {
    const CtrlInfo* r = FindMainRecord(section, key);
    if (!r) return;
    Rect client{};
    GetClientRect(page, &client);
    // A client width of 600 and x of 30 give a text 540 wide, with equal margins.
    CreateWindowEx("static", CaptionOf(r), kTextStyle, 0, 0, r->x, r->y, client.right - client.left - 2 * r->x, r->h,
                   page, 0);
}

void PaintGuideBand(HWND page, HDC hdc, const char* hintSection, const char* hintKey,
                    std::initializer_list<GuideLabel> labels, bool output) {
    const CtrlInfo* hint = Record(hintSection, hintKey, output);
    // The band is filled before the labels are drawn, so that it cannot cover them; without a hint
    // record its height is 0.
    FillBottomBand(page, hdc, hint ? hint->h : 0);
    SetScreenTextColours(hdc);
    for (const GuideLabel& label : labels) {
        const CtrlInfo* r = Record(label.section, label.key, output);
        if (r && r->caption) TextOutLen(hdc, r->x, r->y, r->caption, -1);
    }
}

void PaintGuidePage(HWND page, const char* hintSection, const char* hintKey, std::initializer_list<GuideLabel> labels,
                    bool output) {
    HDC hdc = BeginPaint(page);
    PaintGuideBand(page, hdc, hintSection, hintKey, labels, output);
    EndPaint(page, hdc);
}

void EndStartGuide() {
    NotifyLiveViewResume();
    SetScreenMode(SCREEN_MODE_LIVE);
    // Sent last, so the screen mode is already live when the pages get their close requests.
    SendMessage(__gui_hwnd_desktop, MSG_CLOSEALLWINDOWS, 0, 0);
}

int AskEndStartGuide(HWND page) {
    // Any answer but 1 keeps the wizard and the page open.
    if (AskGuideExit(page) != 1) return 0;
    EndStartGuide();
    return 1;
}

// Goes through the page's own MSG_CLOSE instead of calling EndDialog, because a page may have
// state to reset there, as the time page does with its registered window.
void CloseGuidePage(HWND page) { SendMessage(page, MSG_CLOSE, 0, 0); }

bool GuideStepButton(HWND page, int id, int (*openNext)(HWND host)) {
    switch (id) {
    // The next page opens with this one as host, so this page stays open below and previous only
    // has to close the upper one.
    case IDC_GUIDE_NEXT: openNext(page); return true;
    case IDC_GUIDE_PREV: CloseGuidePage(page); return true;
    case IDCANCEL: AskEndStartGuide(page); return true;
    default: return false;
    }
}

void CreateGuideLastButtons(HWND page) {
    CreateGuideButton(page, "startnet", "prevstep", IDC_GUIDE_PREV);
    const HWND finish = CreateGuideButton(page, "startnet", "finish", IDC_GUIDE_FINISH);
    const HWND cancel = CreateGuideButton(page, "startnet", "cancel", IDCANCEL);
    // Cancel takes the focus when the layout has no finish button.
    const HWND focus = finish != HWND_INVALID ? finish : cancel;
    if (focus != HWND_INVALID) SetFocusChild(focus);
}

bool GuideLastButton(HWND page, int id) {
    switch (id) {
    case IDC_GUIDE_FINISH: EndStartGuide(); return true;
    case IDC_GUIDE_PREV: CloseGuidePage(page); return true;
    case IDCANCEL: AskEndStartGuide(page); return true;
    default: return false;
    }
}

LRESULT GuidePageDefault(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Answered here so that the double click does not reach the default procedure.
    case MSG_NCLBUTTONDBLCLK: return 0;
    // Enter in a field (a password, a spin box of the time) goes on as the
    // next button does; a page without one lets Enter move to the next field.
    case MSG_DLG_GETDEFID: return IDC_GUIDE_NEXT;
    case MSG_CLOSE: EndDialog(page, 0); return 0;
    case MSG_DESTROY: DestroyAllControls(page); return 0;
    default: break;
    }
    return DefaultDialogProc(page, message, wParam, lParam);
}
