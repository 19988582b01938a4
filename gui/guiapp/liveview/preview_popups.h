// The live view's popup menus: their captions, and the menus of the live
// view, PTZ, the area editors, playback and zoom of each output. A builder
// returns its menu, 0 when it could not be made.
//
// GUI thread only.
#pragma once

#include "common.h"
#include "window.h"

// Item ids of the live-view menu (the commands they send).
enum PreviewMenuId {
    LIVE_MENU_SEQUENCE = 4359,  // start or stop the sequence
};

// The captions of every item, again after a language change.
void LoadPopupCaptions();
HMENU BuildLivePopupVga(LPARAM unused);
HMENU BuildLivePopupCvbs();
HMENU BuildPtzPopupVga();
HMENU BuildPtzPopupCvbs();
HMENU BuildOsdPopup();
HMENU BuildMaskPopup();
HMENU BuildTamperPopup();
HMENU BuildMotionPopup();
HMENU BuildPlaybackPopupVga();
HMENU BuildPlaybackPopupCvbs();
HMENU BuildZoomPopup();
// Every menu again with the captions of a new language.
void RebuildPreviewPopups();
// The channel, preset, cruise and track sub-menus of a PTZ menu filled
// again before the menu opens.
void RefreshPtzChannelSubmenu(HMENU menu);
void RefreshPtzPresetSubmenu(HMENU menu);
void RefreshPtzCruiseSubmenu(HMENU menu);
void RefreshPtzTrackSubmenu(HMENU menu);
// The playback menu of an output, opened at g_popupPoint over window.
void ShowPlaybackPopup(int output, HWND hwnd);
