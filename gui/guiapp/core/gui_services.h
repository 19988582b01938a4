// The answers to what the window system asks of its screens
// (screen_services.h) that the application's shared screen helpers give:
// the shutdown, permission and output-switch questions, the message boxes
// open over the screens, the output-switch permission and the edit-mode test
// (core/hints.h, core/shared_screen_state.h, core/model_checks.h). The rest
// of the answers are the screen families' own, each declared with the
// family that keeps it: the resolution-pending flag and the playback zoom
// tile the live view's, the playback flags the playback state's, the backup
// busy flag the backup progress dialog's, the format state the format
// dialog's, the area set-up's saved channel and view the picture settings',
// the upgrade busy byte the upgrade watch's, the start-up notice's close the
// notice's. The entry installs them all in the window system
// (entry/gui_hooks.cpp). Every value may be read from the desktop thread
// while a screen thread sets it, so the flags are atomics.
#pragma once

#include "common.h"
#include "screen_services.h"

// ---- Questions and notices ----
// 6 for yes, another value for no; -1 during playback, where the question is
// shown as a box that does not block.
int AskShutdown(HWND hwnd);
// Opens the shutdown notice after a confirmed power key; 1.
int RunShutdown(HWND hwnd);
int ShowPermissionHint(HWND hwnd);
// 1 when switching outputs is allowed and the user said yes; else 0.
int AskOutputSwitch(HWND hwnd);
// A switch the user said yes to was not made: "preview" / "output_close_first".
void ShowSwitchRefused(HWND hwnd);
// That output's start-up attention window; HWND_INVALID when none.
HWND GetPanelOpenWindowEx(int dispId);

// ---- Message boxes over the application ----
// The current output's open non-blocking message box; HWND_INVALID: none.
void SetMsgBoxWindow(HWND hwnd);
HWND GetMsgBoxWindow();
// flag 1: no message box is open over playback on the current output; with
// flag 0 the bar's button highlights are cleared first.
void SetPlaybackBoxIdle(int flag, HWND playbackBar);
int GetPlaybackBoxIdleEx(int dispId);

// ---- Screen state ----
// The application's own permission to switch outputs (1 at start);
// EnableDispSwitch also passes it to EnableSwitchDispDev.
int GetDispSwitchEnabled();
int EnableDispSwitch(int enabled);
// 1 in screen modes 2, 4 and 6 to 10 (PTZ, the editors, playback, zoom).
int IsDispInEditMode(int dispId);
