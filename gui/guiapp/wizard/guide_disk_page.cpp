// The wizard's disk page: the way to the disk manager (see start_guide.h).
#include "config.h"
#include "disk_manager.h"
#include "guide_page_kit.h"
#include "start_guide.h"
#include "window.h"

// Offers a set button that opens the disk manager over the page, while next leads on to the record
// page and previous and cancel follow the kit's rules for a middle page.
constexpr char kSection[] = "startdisk";

namespace {

void InitPage(HWND page) {
    CreateGuideSetButton(page, kSection, "set");
    CreateGuideButton(page, kSection, "disk_prevstep", IDC_GUIDE_PREV);
    const HWND next = CreateGuideButton(page, kSection, "disk_nextstep", IDC_GUIDE_NEXT);
    CreateGuideButton(page, kSection, "disk_cancel", IDCANCEL);
    // Without a layout record for next the focus is left alone; the other buttons do not depend on
    // it.
    if (next != HWND_INVALID) SetFocusChild(next);
}

LRESULT GuideDiskProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPage(page); break;
    case MSG_PAINT: PaintGuidePage(page, kSection, "disk_hint", {{kSection, "disk_static"}}); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        // Handled here because GuideStepButton does not know this id.
        case IDC_GUIDE_SET: OpenDiskManagerDialog(page); break;
        default: GuideStepButton(page, static_cast<int>(wParam & 0xFFFF), OpenGuideRecordDialog); break;
        }
        return 0;
    default: break;
    }
    return GuidePageDefault(page, message, wParam, lParam);
}

}  // namespace

int OpenGuideDiskDialog(HWND host) { return RunGuidePage(host, GuideDiskProc, 0x20000000); }
