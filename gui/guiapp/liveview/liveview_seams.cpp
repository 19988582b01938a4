// Stand-ins for the live view's popup menus and area editors until they
// land: the popup builders and sub-menu refreshes (preview_popups.h), the
// editor loads, commands and grid operations (area_editors.h) and the mouse
// handler (preview_input.h). Each keeps the name and contract of the real
// function, records its call (TakeSeamCalls of screen_seams.h) and does the
// least that keeps the program usable:
//   - no menu is built (every builder gives 0), so no command comes back;
//   - the editor operations change nothing; StoreAreaEditRect answers 1
//     (repaint), the exits put the live view back (SCREEN_MODE_LIVE) so an
//     editor can always be left;
//   - the mouse handler does nothing.
// Remove a stand-in from here when its real function lands.
#include <cstdio>

#include "area_editors.h"
#include "gui_state.h"
#include "preview_input.h"
#include "preview_popups.h"
#include "screen_seams.h"
#include "window.h"

namespace {

void Record(const char* name) { RecordSeamCall(name); }

}  // namespace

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

void RefreshPtzChannelSubmenu(HMENU /*menu*/) { Record("RefreshPtzChannelSubmenu"); }
void RefreshPtzPresetSubmenu(HMENU /*menu*/) { Record("RefreshPtzPresetSubmenu"); }
void RefreshPtzCruiseSubmenu(HMENU /*menu*/) { Record("RefreshPtzCruiseSubmenu"); }
void RefreshPtzTrackSubmenu(HMENU /*menu*/) { Record("RefreshPtzTrackSubmenu"); }
void ShowPlaybackPopup(int /*output*/, HWND /*hwnd*/) { Record("ShowPlaybackPopup"); }

int IsPointOnSetGridCell(int /*x*/, int /*y*/) {
    Record("IsPointOnSetGridCell");
    return 0;
}
void SetGridCellsFromRegion() { Record("SetGridCellsFromRegion"); }
void ClearGridCellsFromRegion() { Record("ClearGridCellsFromRegion"); }
int StoreAreaEditRect() {
    Record("StoreAreaEditRect");
    return 1;
}
void StopMotionTestDisplay() { Record("StopMotionTestDisplay"); }
void MoveZoomWindow(HWND /*hwnd*/, int dx, int dy) {
    char call[48];
    std::snprintf(call, sizeof call, "MoveZoomWindow(%d,%d)", dx, dy);
    Record(call);
}

#define EDITOR_STAND_IN(Name) \
    void Name(HWND /*hwnd*/) { Record(#Name); }
EDITOR_STAND_IN(AddRegionAtPointer)
EDITOR_STAND_IN(DeleteRegionAtPointer)
EDITOR_STAND_IN(AddAllRegions)
EDITOR_STAND_IN(DeleteAllRegions)
EDITOR_STAND_IN(SetAllMotionCells)
EDITOR_STAND_IN(ClearAllMotionCells)
#undef EDITOR_STAND_IN

// The exits hand the picture back: without them an editor could not be left.
#define EDITOR_EXIT_STAND_IN(Name)      \
    void Name(HWND /*hwnd*/) {          \
        Record(#Name);                  \
        SetScreenMode(SCREEN_MODE_LIVE); \
    }
EDITOR_EXIT_STAND_IN(ExitOsdEditor)
EDITOR_EXIT_STAND_IN(ExitAreaEditor)
EDITOR_EXIT_STAND_IN(ExitMotionEditor)
#undef EDITOR_EXIT_STAND_IN
