// The wizard's network page: the way to the network settings; on a
// URL-camera model the last page of the walk (see start_guide.h).
#include "config.h"
#include "guide_page_kit.h"
#include "model_checks.h"
#include "net_set_dialog.h"
#include "start_guide.h"
#include "window.h"

// Opens the network settings from its set button and asks IsUrlCameraModel in two places, for the
// buttons it creates and for how it answers them, so both choices must stay in step.
constexpr char kSection[] = "startnet";

namespace {

void InitPage(HWND page) {
    CreateGuideSetButton(page, "startguide", "set");
    // The kit creates finish instead of next here and sets the focus itself, so the rest is
    // skipped.
    if (IsUrlCameraModel()) {
        CreateGuideLastButtons(page);
        return;
    }
    CreateGuideButton(page, "startguide", "guide_prevstep", IDC_GUIDE_PREV);
    const HWND next = CreateGuideButton(page, "startguide", "guide_nextstep", IDC_GUIDE_NEXT);
    CreateGuideButton(page, "startguide", "guide_cancel", IDCANCEL);
    if (next != HWND_INVALID) SetFocusChild(next);
}

LRESULT GuideNetProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPage(page); break;
    case MSG_PAINT: PaintGuidePage(page, "startguide", "guide_hint", {{kSection, "net_static"}}); return 0;
    case MSG_COMMAND: {
        const int id = static_cast<int>(wParam & 0xFFFF);
        // Set means the same on every model; the other ids depend on it, and only GuideStepButton
        // leads on to the IP-camera page.
        if (id == IDC_GUIDE_SET) OpenNetSetDialog(page);
        else if (IsUrlCameraModel()) GuideLastButton(page, id);
        else GuideStepButton(page, id, OpenGuideIpcDialog);
        return 0;
    }
    default: break;
    }
    return GuidePageDefault(page, message, wParam, lParam);
}

}  // namespace

int OpenGuideNetDialog(HWND host) { return RunGuidePage(host, GuideNetProc, 0x20000000); }
