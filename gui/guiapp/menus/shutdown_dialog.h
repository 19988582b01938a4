// The shutdown dialog, opened by the main menu's shutdown button: lock,
// shut down and restart as picture buttons, and cancel. Shutting down and
// restarting need the shutdown right and a confirmation; locking logs the
// user out and returns to the live view, so that the next menu, record,
// playback or PTZ entry asks for a login again. GUI thread only.
#pragma once

#include "common.h"

enum ShutdownButton : int {
    IDC_SHUTDOWN_LOCK = 6656,
    IDC_SHUTDOWN_POWER_OFF = 6657,
    IDC_SHUTDOWN_REBOOT = 6658,
};

int OpenShutdownDialog(HWND owner);
LRESULT ShutdownDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
