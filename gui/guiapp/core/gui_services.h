// The application's answers to what the window system asks of its screens
// (screen_services.h): the shutdown, permission and output-switch questions,
// the message boxes open over the screens, and the screen and busy state that
// the desktop, the idle timeout and the output switch read. gui_hooks.cpp
// installs them in the window system at start.
//
// The questions, the message-box state, the output-switch permission and
// the edit-mode test are answered by the application's shared screen helpers
// (core/hints.h, core/shared_screen_state.h, core/model_checks.h). The
// screens that answer the rest are not built yet: gui_services_seam.cpp
// holds stand-ins that keep their flags. Every value may be read from the
// desktop thread while a screen thread sets it, so the flags are atomics.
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
// That output's start-up attention window; HWND_INVALID when none.
HWND GetPanelOpenWindowEx(int dispId);
// Ends the notice's countdown, stores its check box and closes it: 0, or
// -1 when the engine refused the setting (the notice stays open) or hwnd is
// no open notice. From another thread than the notice's the close is queued
// to the notice itself.
int ClosePanelOpenDialog(HWND hwnd);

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
// 1 while a changed main-output resolution awaits confirmation.
int GetResolutionPending();
void SetResolutionPending(int pending);
// 1 in screen modes 2, 4 and 6 to 10 (PTZ, the editors, playback, zoom).
int IsDispInEditMode(int dispId);
int GetPlaybackZoomTile();
void SetPlaybackZoomTile(int tile);

// ---- Playback and backup ----
int IsPlaybackPanelShown();
void SetPlaybackPanelShown(int shown);
int IsPlaybackZoomed();
void SetPlaybackZoomed(int zoomed);
// Stops playback on the current output.
void StopPlayback(HWND playbackBar);
// 1 while a backup runs.
int GetBackupBusyFlag();
void SetBackupBusyFlag(int busy);

// ---- Disk format ----
// The format dialog's state byte (storage/format_dialog.h); the setter is
// for tests of the window system's checks.
int GetFormatState();
void SetFormatState(int state);

// ---- Area set-up (OSD, mask, tamper and motion editors) ----
// The live-view channel and layout saved when an area editor was entered
// (the picture settings', camera/picture_set_state.cpp; 1 and 1 at start).
int GetAreaSetupSavedChannel();
int GetAreaSetupSavedView();
void SetAreaSetupSaved(int view, int channel);

// ---- Firmware upgrade ----
// The upgrade pages' busy byte (system/upgrade_watch.cpp): 1 while an
// upgrade runs; callers mask the result with 0xFF.
int GetUpgradeBusyFlag();
void SetUpgradeBusyFlag(int busy);

// Puts every flag above back to its start value (at the stop of a run,
// and in tests).
void ResetAppServices();
