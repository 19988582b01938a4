// The live view's keys: HandlePreviewKey takes every key-down the live-view
// window does not hand to the playback bar or the PTZ panel (and the channel
// keys the PTZ panel passes on), and acts on the current output and its
// screen mode. Keys are front-panel and keyboard scancodes; a key that means
// nothing in the current mode does nothing.
//
// The area editors' keyboard cursor and rubber band are area_edit_keys.cpp;
// they act on the state of area_edit_state.h with the editors' rules
// (area_editors.h).
//
// GUI thread only.
#pragma once

#include "common.h"
#include "window.h"

// Front-panel scancodes the live view answers besides Esc, Enter and the
// arrows (window_dialogs.h).
enum PreviewPanelKey {
    PANEL_KEY_MENU = 127,
    PANEL_KEY_NOTICE = 128,
    PANEL_KEY_CHANNEL_1 = 131,
    PANEL_KEY_DIGIT_0 = 140,  // channel 10, or the 0 of a two-digit number
    PANEL_KEY_CHANNEL_16 = 146,
    PANEL_KEY_SELECT = 147,
    PANEL_KEY_PLAY = 150,
    PANEL_KEY_RECORD = 151,
    PANEL_KEY_PTZ = 152,
    PANEL_KEY_MULTI = 153,
    PANEL_KEY_CLEAR = 154,
    PANEL_KEY_NEXT = 156,
    PANEL_KEY_ALARM = 184,
    PANEL_KEY_POWER = 120,
};

// wParam: the scancode. Nothing for a scancode the live view does not know.
void HandlePreviewKey(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// One channel (from 1) full screen, as a channel key selects it: a disabled
// channel gives the channel hint instead, in PTZ mode the PTZ right is
// checked. Nothing above the analog channel count. 0, or -1 when nothing
// was shown.
int SelectChannelKey(HWND hwnd, int channel);
// Instant playback of the page's first channel from the live view (login
// and playback right first); -1 when nothing started.
int StartLivePlaybackKey(HWND hwnd);
// PTZ control of the page's first channel from the live view (login and PTZ
// right first); -1 when it did not open.
int EnterPtzKey(HWND hwnd);
// PTZ control of the camera under a point of the live view (the page's
// first channel where no tile shows one), as the popup's "PTZ Control"
// opens it: the right for that channel, an IP channel online; -1 when it
// did not open.
int OpenPtzControlAt(HWND hwnd, int x, int y);

// The zoom area of the screen (the picture-in-picture of electronic zoom
// with a margin for the locator's frame) repainted.
void InvalidateZoomArea(HWND hwnd);
// Electronic zoom of the live view ended: the engine's zoom off, the
// output's live layout started again, SCREEN_MODE_LIVE.
void EndLiveZoom(HWND hwnd);

// After the sensitivity panel of the motion editor: the test display
// stopped and, for an analog channel, the motion test started again with
// the edit target's sensitivity.
void RestartMotionTest();

// ---- The area editors' keys (area_edit_keys.cpp) ----
// The keyboard cursor shown (on grid cell 10, 7) or hidden (147).
void ToggleAreaKeyCursor(HWND hwnd);
// An arrow moves the keyboard cursor, or sizes the rubber band.
void MoveAreaKeyCursor(HWND hwnd, int scancode);
// Enter: frees the region under the cursor, starts a rubber band or stores
// the finished one.
void AreaEnterKey(HWND hwnd);
