// The general page of the display settings: language, video standard, VGA
// resolution, time zone, date format, date and time, mouse speed and the
// start-wizard and operation-password switches. Apply and OK store what the
// page shows (after the settings right is checked), then finish what the
// change needs: a new language switches the interface, a new resolution
// waits for its confirmation, a new video standard restarts the outputs.
// GUI thread only.
#pragma once

#include "common.h"

enum DisplayBaseIds {
    IDC_DISPLAY_LANGUAGE = 5136,
    IDC_DISPLAY_STANDARD = 5137,
    IDC_DISPLAY_RESOLUTION = 5138,
    IDC_DISPLAY_ZONE = 5139,
    IDC_DISPLAY_DATE_FORMAT = 5140,
    IDC_DISPLAY_MOUSE = 5142,
    IDC_DISPLAY_WIZARD = 5143,
    IDC_DISPLAY_OP_PASSWORD = 5144,
    IDC_DISPLAY_DATE = 4946,
    IDC_DISPLAY_HOUR = 4949,
    IDC_DISPLAY_MINUTE = 4950,
    IDC_DISPLAY_SECOND = 4951,
    IDC_DISPLAY_APPLY = 4185,
    IDC_DISPLAY_OK = 4101,
};

LRESULT DisplayBasePageProc(HWND page, int message, WPARAM wParam, LPARAM lParam);

// The mouse (scale, threshold) of a speed position 0..3, and the position a
// stored scale shows (0 for any scale not in the table).
void MouseSpeedPair(int position, int* scale, int* threshold);
int MouseSpeedPosition(int scale);
