// Stand-ins for the live view's input handlers (preview_input.h) until they
// land; the mouse handler is the area editors'. Each keeps the
// name and contract of the real function, records its call (TakeSeamCalls
// of screen_seams.h) and does the least that keeps the program usable:
//   - keys are dropped until the GUI is ready, then go to the default
//     procedure;
//   - the power key only lowers the power-key flag the desktop raised (else
//     every key would stay dropped);
//   - a right click goes to the default procedure; no menu is tracked, so no
//     command comes back.
// Remove a stand-in from here when its real function lands.
#include "gui_state.h"
#include "preview_input.h"
#include "screen_seams.h"
#include "window.h"

namespace {

void Record(const char* name) { RecordSeamCall(name); }

}  // namespace

int g_chanDigitPending = 0;

bool HandlePreviewRButtonDown(HWND /*hwnd*/, LPARAM /*lParam*/) {
    Record("HandlePreviewRButtonDown");
    return true;
}

bool HandlePreviewKeyDown(HWND /*hwnd*/, WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (!GetGuiReady()) return false;
    Record("HandlePreviewKeyDown");
    return true;
}

void HandlePreviewPowerKey(HWND /*hwnd*/) {
    Record("HandlePreviewPowerKey");
    SetPowerKeyDownFlag(0);
}

void HandlePreviewCommand(HWND /*hwnd*/, int /*id*/) { Record("HandlePreviewCommand"); }
