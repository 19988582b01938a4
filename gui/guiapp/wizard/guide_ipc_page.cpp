// The wizard's IP-camera page, the last of the walk: the way to the camera
// source (see start_guide.h).
#include "camera_source_dialog.h"
#include "config.h"
#include "guide_page_kit.h"
#include "shared_screen_state.h"
#include "start_guide.h"
#include "window.h"

// Opens the camera source dialog from its set button and, as no page follows, takes its bottom
// buttons and their answers from the kit's last-page pair, with finish in place of next.
constexpr char kSection[] = "startnet";

namespace {

void InitPage(HWND page) {
    CreateGuideSetButton(page, kSection, "nextstep");
    CreateGuideLastButtons(page);
}

LRESULT GuideIpcProc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_INITDIALOG: InitPage(page); break;
    case MSG_PAINT: PaintGuidePage(page, kSection, "hint", {{"startguide", "ipc_static"}}); return 0;
    case MSG_COMMAND:
        switch (static_cast<int>(wParam & 0xFFFF)) {
        case IDC_GUIDE_SET:
            // The shared editable state is set to 0 before the dialog opens, so it is already in
            // place when the dialog starts.
            SetCamSourceEditable(0);
            OpenCameraSourceDialog(page);
            break;
        default: GuideLastButton(page, static_cast<int>(wParam & 0xFFFF)); break;
        }
        return 0;
    default: break;
    }
    return GuidePageDefault(page, message, wParam, lParam);
}

}  // namespace

int OpenGuideIpcDialog(HWND host) { return RunGuidePage(host, GuideIpcProc, 0x20000000); }
