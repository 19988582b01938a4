// PTZ mode: the small modeless control panel over the live view and the key
// handler that turns front-panel, remote and keyboard keys into the engine's
// PTZ operations for the current output's PTZ channel (GetCurPtzChannel).
//
// The live view enters the mode (its PTZ key or popup item), chooses the
// channel with SetCurPtzChannel and calls CreatePtzControlWindow; in PTZ
// mode it hands its key-downs to HandlePtzKey. When its PTZ key opened the
// mode it first calls EnterPtzKey(), so that the key-up of that same key
// (181) does not stop a zoom nobody started.
//
// Each output has a panel of its own, open at the same time as the other's:
// its place, its preset entry, speed, held and jogged movements are that
// output's. The auto-pan, light and wiper states of channels 1..48 are one
// set for the program. GUI thread only.
#pragma once

#include <cstdint>

#include "common.h"
#include "window_messages.h"

// Control ids of the panel.
enum {
    IDC_PTZ_PRESET = 4138,
    IDC_PTZ_CRUISE = 4139,
    IDC_PTZ_TRACK = 4140,
    IDC_PTZ_EXIT = 4104,
    IDC_PTZ_UP = 4373,
    IDC_PTZ_DOWN = 4374,
    IDC_PTZ_LEFT = 4375,
    IDC_PTZ_RIGHT = 4376,
    IDC_PTZ_ZOOM_IN_BUTTON = 4377,   // "ptzafocusinc": zoom in
    IDC_PTZ_ZOOM_OUT_BUTTON = 4378,  // "ptzafocusdec": zoom out
    IDC_PTZ_FOCUS_NEAR = 4379,       // "ptzcfocusinc"
    IDC_PTZ_FOCUS_FAR = 4380,        // "ptzcfocusdec"
    IDC_PTZ_IRIS_OPEN = 4381,
    IDC_PTZ_IRIS_CLOSE = 4382,
    IDC_PTZ_AUTO = 4383,
    IDC_PTZ_LIGHT = 4384,
    IDC_PTZ_WIPER = 4385,
    IDC_PTZ_ZOOMIN = 4386,
    IDC_PTZ_ZOOMOUT = 4387,
    IDC_PTZ_LEFTUP = 4388,
    IDC_PTZ_RIGHTUP = 4389,
    IDC_PTZ_LEFTDOWN = 4390,
    IDC_PTZ_RIGHTDOWN = 4391,
    IDC_PTZ_SPEED = 4878,
};

// The channels whose auto-pan, light and wiper states the panel keeps.
enum { PTZ_SWITCH_CHANNELS = 48 };

// Opens the panel hosted by host at the bottom left of the current output,
// after the caller chose the channel (SetCurPtzChannel); sets PTZ mode. The
// panel, or HWND_INVALID when the user may not steer that channel's camera
// (USER_RIGHT_LOCAL_PTZ; channel 0 when none is chosen) or the window could
// not be made.
HWND CreatePtzControlWindow(HWND host);
LRESULT PtzControlWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// One key for the PTZ channel; window is the one whose preset and jog timers
// a key restarts. 0 when the key was consumed, 1 to pass it on.
int HandlePtzKey(HWND window, int message, int key, LPARAM status);
// While a message box or the key point dialog is up (GetMsgBoxShowFlag), a
// click or key that found the panel or the live view in PTZ mode gives the
// activation back to the innermost modal dialog, whose focus takes the keys
// (as a box over playback keeps them): the panel and the live view take none
// meanwhile. 1 when there is nothing to keep, 0 otherwise.
int KeepPtzBoxActive();
// 1 while a preset number is being keyed in (channel keys then go here).
int IsPtzPresetEntryActive();
// The live view's PTZ key opened the mode: the next key 181 is swallowed.
void EnterPtzKey();
int GetPtzSkipZoomStop();

// The auto-pan, light and wiper state of a channel 1..48 (0 otherwise).
int IsPtzAutoOn(int ch);
int IsPtzLightOn(int ch);
int IsPtzWiperOn(int ch);

// The panel's rectangle as created; its position is put back there before
// the PTZ menu opens. 1 when the panel had moved.
int RestorePtzPanelPosition();

// The panel's speed box, preset entry and jog values back to their start,
// every channel's switches off (tests).
void ResetPtzControl();
