// What the window system asks of the application's screens: the shutdown,
// permission and output-switch questions, the message boxes open over
// playback, and the screen and busy state that the desktop, the idle timeout
// and the output switch read.
//
// The application installs its answers with InstallScreenServices before
// InitGUI. Until then stand-ins answer as an interface without screens:
// every question "no", nothing busy, no box open, switching allowed.
#pragma once

#include "common.h"

enum { FORMAT_STATE_IDLE = 0, FORMAT_STATE_RUNNING = 1, FORMAT_STATE_DONE = 2 };

struct ScreenServices {
    // Questions and notices. AskShutdown: 6 for yes, another value for no,
    // -1 during playback (asked in a box that does not block). RunShutdown
    // opens the shutdown notice after a confirmed power key. AskOutputSwitch:
    // 1 when switching outputs is allowed and the user said yes.
    // ShowSwitchRefused: says why a switch the user said yes to was not made
    // (a screen opened, or a copy began, before it came round).
    int (*AskShutdown)(HWND hwnd);
    int (*RunShutdown)(HWND hwnd);
    int (*ShowPermissionHint)(HWND hwnd);
    int (*AskOutputSwitch)(HWND hwnd);
    void (*ShowSwitchRefused)(HWND hwnd);
    // That output's start-up attention window; HWND_INVALID when none.
    // ClosePanelOpenDialog: 0, or -1 when hwnd is no open notice or the
    // notice could not store its setting (it stays open then).
    HWND (*GetPanelOpenWindowEx)(int dispId);
    int (*ClosePanelOpenDialog)(HWND hwnd);

    // The current output's open non-blocking message box, and whether none is
    // open over playback (1) on an output.
    void (*SetMsgBoxWindow)(HWND hwnd);
    HWND (*GetMsgBoxWindow)();
    void (*SetPlaybackBoxIdle)(int flag, HWND playbackBar);
    int (*GetPlaybackBoxIdleEx)(int dispId);

    // Screen state: the application's own permission to switch outputs, a
    // changed resolution awaiting confirmation, an editor or playback mode
    // on an output (1), the zoomed playback tile.
    int (*GetDispSwitchEnabled)();
    int (*GetResolutionPending)();
    int (*IsDispInEditMode)(int dispId);
    int (*GetPlaybackZoomTile)();

    // Playback, backup, format, area editors and upgrade.
    int (*IsPlaybackPanelShown)();
    int (*IsPlaybackZoomed)();
    void (*SetPlaybackZoomed)(int zoomed);
    void (*StopPlayback)(HWND playbackBar);
    int (*GetBackupBusyFlag)();
    int (*GetFormatState)();
    // The live-view layout and channel saved when an area editor was entered.
    int (*GetAreaSetupSavedChannel)();
    int (*GetAreaSetupSavedView)();
    int (*GetUpgradeBusyFlag)();
};

// The installed answers. Every thread of the window system reads them; only
// InstallScreenServices writes them, before InitGUI or after TerminateGUI.
extern ScreenServices g_screenServices;

// Installs services (copied); nullptr puts the stand-ins back, and so does an
// empty slot for its own question.
void InstallScreenServices(const ScreenServices* services);
