// The live view's popup menus: their captions, and the menus of the live
// view, PTZ, the area editors, playback and zoom of each output. A builder
// returns its menu, 0 when it could not be made.
//
// GUI thread only.
#pragma once

#include <cstddef>

#include "common.h"
#include "window.h"

// Item ids of the live-view menu (the commands they send).
enum PreviewMenuId {
    LIVE_MENU_SINGLE = 4352,
    LIVE_MENU_MULTI = 4353,
    LIVE_MENU_NEXT_SCREEN = 4354,
    LIVE_MENU_PLAYBACK = 4355,
    LIVE_MENU_PTZ = 4356,
    LIVE_MENU_ZOOM = 4357,
    LIVE_MENU_MAIN_MENU = 4358,
    LIVE_MENU_SEQUENCE = 4359,  // start or stop the sequence
    LIVE_MENU_OTHER_OUTPUT = 4360,
    PTZ_MENU_CHANNELS = 4416,
    PTZ_MENU_EXIT = 4425,
    PTZ_MENU_FIRST_PRESET = 4426,
    PTZ_MENU_FIRST_CRUISE = 4713,
    PTZ_MENU_FIRST_TRACK = 4752,
    PLAYBACK_MENU_CHANNELS = 5888,
    PLAYBACK_MENU_ZOOM = 5889,
    PLAYBACK_MENU_PANEL = 5890,
    PLAYBACK_MENU_EXIT = 5891,
    ZOOM_MENU_EXIT = 10240,
    CHANNEL_MENU_FIRST = 12563,  // channel c is CHANNEL_MENU_FIRST + c - 1
};

enum {
    PTZ_PRESET_MENU_ITEMS = 50,  // at most this many preset items
};

// The captions of every item, again after a language change.
void LoadPopupCaptions();
// A channel's name as the channel sub-menus show it: the name of its
// picture record, else "Camera <c>" for an analog channel c or
// "IPCamera <n>" for IP channel n; cut to size bytes (terminator included).
void FormatMenuChannelName(int channel, char* out, size_t size);
HMENU BuildLivePopupVga(LPARAM unused);
HMENU BuildLivePopupCvbs();
HMENU BuildLayoutSubmenu(int output);
HMENU BuildSingleChannelSubmenu(int output);
HMENU BuildPtzPopupVga();
HMENU BuildPtzPopupCvbs();
HMENU BuildPtzChannelSubmenu();
HMENU BuildPtzPresetSubmenu();
HMENU BuildPtzCruiseSubmenu();
HMENU BuildPtzTrackSubmenu();
// Each replaces the sub-menu of its item (0 channels, 1 presets, 2 cruises,
// 3 tracks) of a PTZ menu with one built now.
void RefreshPtzChannelSubmenu(HMENU menu);
void RefreshPtzPresetSubmenu(HMENU menu);
void RefreshPtzCruiseSubmenu(HMENU menu);
void RefreshPtzTrackSubmenu(HMENU menu);
HMENU BuildOsdPopup();
HMENU BuildMaskPopup();
HMENU BuildTamperPopup();
HMENU BuildMotionPopup();
HMENU BuildPlaybackPopupVga();
HMENU BuildPlaybackPopupCvbs();
HMENU BuildPlaybackChannelSubmenu();
HMENU BuildZoomPopup();
// The playback menu of an output, rebuilt and tracked at g_popupPoint
// (the selection panel hidden first).
void ShowPlaybackPopup(int output, HWND hwnd);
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
