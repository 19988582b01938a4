// Stand-ins for the live view's input, popup menus and area editors until
// they land: the input handlers (preview_input.h), the popup builders
// (preview_popups.h) and the editor loads (area_editors.h). Each keeps the
// name and contract of the real function, records its call (TakeSeamCalls
// of screen_seams.h) and does the least that keeps the program usable:
//   - keys are dropped until the GUI is ready, then go to the default
//     procedure;
//   - the power key only lowers the power-key flag the desktop raised (else
//     every key would stay dropped);
//   - a right click goes to the default procedure; no menu is built (every
//     builder gives 0), so no command comes back;
//   - the mouse handler and the editor loads do nothing.
// Remove a stand-in from here when its real function lands.
#include "area_editors.h"
#include "gui_state.h"
#include "preview_input.h"
#include "preview_popups.h"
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

int HandlePreviewMouseMove(HWND /*hwnd*/, int /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/, int /*flag*/) {
    return 0;
}

void LoadPopupCaptions() { Record("LoadPopupCaptions"); }

#define POPUP_STAND_IN(Name)  \
    HMENU Name() {            \
        Record(#Name);        \
        return 0;             \
    }
POPUP_STAND_IN(BuildLivePopupCvbs)
POPUP_STAND_IN(BuildPtzPopupVga)
POPUP_STAND_IN(BuildPtzPopupCvbs)
POPUP_STAND_IN(BuildOsdPopup)
POPUP_STAND_IN(BuildMaskPopup)
POPUP_STAND_IN(BuildTamperPopup)
POPUP_STAND_IN(BuildMotionPopup)
POPUP_STAND_IN(BuildPlaybackPopupVga)
POPUP_STAND_IN(BuildPlaybackPopupCvbs)
POPUP_STAND_IN(BuildZoomPopup)
#undef POPUP_STAND_IN

HMENU BuildLivePopupVga(LPARAM /*unused*/) {
    Record("BuildLivePopupVga");
    return 0;
}

void RebuildPreviewPopups() { Record("RebuildPreviewPopups"); }

void LoadOsdEditor(HWND /*hwnd*/) { Record("LoadOsdEditor"); }
void LoadMaskEditor(HWND /*hwnd*/) { Record("LoadMaskEditor"); }
void LoadTamperEditor(HWND /*hwnd*/) { Record("LoadTamperEditor"); }
void LoadMotionEditor(HWND /*hwnd*/) { Record("LoadMotionEditor"); }
