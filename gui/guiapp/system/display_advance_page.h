// The advanced page of the display settings: the device name and number,
// the output brightness, the menu transparency and lock time, and the
// event-hint, output-hint, main-output and video-output switches. Apply and
// OK store what the page shows (after the settings right is checked); a
// name with a character a file name cannot hold or a number outside
// 1..255 is refused with its hint. GUI thread only.
#pragma once

#include "common.h"

enum DisplayAdvanceIds {
    IDC_ADV_NAME = 5168,
    IDC_ADV_NUMBER = 5169,
    IDC_ADV_BRIGHTNESS = 5170,
    IDC_ADV_TRANSPARENCY = 5171,
    IDC_ADV_LOCK_TIME = 5172,
    IDC_ADV_EVENT_HINT = 5173,
    IDC_ADV_OUTPUT_HINT = 5174,
    IDC_ADV_MAIN_OUT = 5175,
    IDC_ADV_VIDEO_OUT = 5176,
};

LRESULT DisplayAdvancePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);
