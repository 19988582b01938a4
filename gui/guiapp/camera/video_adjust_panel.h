// The image adjust panel: four sliders (brightness, contrast, saturation,
// hue) at the bottom left of the output that move the live video of one
// channel at once, so that the user judges the picture while choosing. It
// edits the image bytes of the picture record handed over by the area
// set-up (GetPicEditTarget); the stored record changes only with the next
// store of the picture settings, and the live video goes back to the stored
// values when the panel closes.
//
// Opened without a handed-over record (the live view's own command before
// any set-up), it works on a private copy of the stored record of the
// advanced page's channel (1 when none): the sliders move the live video
// and nothing is kept. GUI thread only.
#pragma once

#include "common.h"

enum : int {
    IDC_ADJUST_BRIGHTNESS = 5424,
    IDC_ADJUST_CONTRAST = 5425,
    IDC_ADJUST_SATURATION = 5426,
    IDC_ADJUST_HUE = 5427,
    IDC_ADJUST_DEFAULT = 4206,
};

// The ten levels a slider position stands for.
inline constexpr int VIDEO_ADJUST_LEVELS = 10;

// Runs the panel modally over host; returns when it has closed (0).
int OpenVideoAdjustDialog(HWND host);
LRESULT VideoAdjustPanelProc(HWND panel, int message, WPARAM wParam, LPARAM lParam);
// The slider position of a stored byte: the level equal to it, -1 for none.
int VideoAdjustPosition(int value);
