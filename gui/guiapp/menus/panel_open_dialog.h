// The start-up attention notice: a short message with a picture, a
// "don't show again" check box and one button, opened by key 128 in the
// live view while the notice is switched on (WizardConfig::panelNoticeOff
// 0). It closes when its button is pressed, when the live view's countdown
// runs out (one tick a second on the live-view window, TIMER_PANELOPEN of
// the output) and before the desktop moves the interface to the other
// output; every such close stores the check box (ticked: switched off) and
// saves the parameters. GUI thread, but for ClosePanelOpenDialog.
#pragma once

#include "common.h"

enum PanelOpenControl : int {
    IDC_PANELOPEN_HINT = 12304,
    IDC_PANELOPEN_OFF = 12305,
};

int OpenPanelOpenDialog(HWND owner);
LRESULT PanelOpenDialogProc(HWND notice, int message, WPARAM wParam, LPARAM lParam);
// Ends the notice's countdown, stores its check box and closes it: 0, or
// -1 when the engine refused the setting (the notice stays open) or hwnd is
// no open notice. From another thread than the notice's the close is queued
// to the notice itself (the window system's desktop calls it too).
int ClosePanelOpenDialog(HWND hwnd);
