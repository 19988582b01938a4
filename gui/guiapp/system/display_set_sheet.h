// The display settings: a property sheet opened from the system menu with
// the general page (language, video standard, VGA resolution, time zone,
// date format, date and time, mouse speed, the start-wizard and
// operation-password switches). Closing it by any button sets the outputs'
// brightness from the stored record and puts back a mouse speed that was
// tried but not applied. GUI thread only.
#pragma once

#include "common.h"
#include "gui_engine.h"

inline constexpr int IDC_DISPLAY_SHEET = 4143;

// Runs the sheet over owner; what DialogBoxIndirectParam returns.
int OpenDisplaySetDialog(HWND owner);
LRESULT DisplaySetSheetProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// The state the sheet keeps while it is open, shared by its pages.
struct DisplaySetState {
    DeviceConfig openCopy;   // the record when the general page opened
    int mouseScale;          // the mouse speed in force at open ...
    int mouseThreshold;
    int mouseApplied;        // ... unless an apply stored the speed in force
    SystemTimeRecord time;   // the device time read at open
    int zoneIndex;           // the zone in force at open
};
DisplaySetState& GetDisplaySetState();

// The level byte sent to a video output for a stored video standard and
// brightness step; -1 (nothing sent) outside standards 1, 2 and steps 0..9.
int BrightnessLevel(int standard, int brightness);
