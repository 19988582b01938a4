// The wizard's record page: the way to the record settings (see
// start_guide.h).
#include "config.h"
#include "guide_page_kit.h"
#include "record_set_sheet.h"
#include "shared_screen_state.h"
#include "start_guide.h"
#include "window.h"

// Opens the record settings from its set button and leads on to the network page; unlike its
// neighbours it shows its explanation as a static control, not as a painted label.
constexpr char kSection[] = "startrecord";

namespace {

void InitPage(HWND page) {
    CreateGuideText(page, kSection, "record_static");
    // Borrows the disk page's record, so a change to that layout entry moves or renames this
    // button too.
    CreateGuideSetButton(page, "startdisk", "set");
    CreateGuideButton(page, kSection, "prevstep", IDC_GUIDE_PREV);
    const HWND next = CreateGuideButton(page, kSection, "nextstep", IDC_GUIDE_NEXT);
    CreateGuideButton(page, kSection, "cancel", IDCANCEL);
    if (next != HWND_INVALID) SetFocusChild(next);
}

LRESULT GuideRecordProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPage(page); break;
    // The label list is empty because InitPage already made the text a child control; only the
    // band is painted.
    case MSG_PAINT: PaintGuidePage(page, kSection, "hint", {}); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_GUIDE_SET:
            // Set before the dialog opens, so the origin is known when it starts.
            SetRecordSetOrigin(2);
            OpenRecordSetDialog(page);
            break;
        default: GuideStepButton(page, static_cast<int>(wParam & 0xFFFF), OpenGuideNetDialog); break;
        }
        return 0;
    default: break;
    }
    return GuidePageDefault(page, message, wParam, lParam);
}

}  // namespace

int OpenGuideRecordDialog(HWND host) { return RunGuidePage(host, GuideRecordProc, 0x20000000); }
