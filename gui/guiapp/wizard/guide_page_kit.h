// What every page of the start-up wizard does the same way: its size and
// place, the buttons on its dark band, its labels and texts from the layout,
// the paint, and the two ways the wizard ends. GUI thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "common.h"
#include "window.h"

// Runs proc as a wizard page over host: three quarters of the menu size,
// centred on the current output, captioned by ("startguide", "guidetitle").
int RunGuidePage(HWND host, WNDPROC proc, uint32_t exStyle);

// A push button with the caption of (section, key) on the page's bottom
// band; HWND_INVALID when the record is missing. With output set the record
// of the current output is used (windows with a second-output layout).
HWND CreateGuideButton(HWND page, const char* section, const char* key, int id, bool output = false);
// A push button at the record's own (x, y), w wide and h - 2 high.
HWND CreateGuideSetButton(HWND page, const char* section, const char* key);
// A static text of the record's caption at (x, y), as wide as the client
// area less x on both sides.
void CreateGuideText(HWND page, const char* section, const char* key);

struct GuideLabel {
    const char* section;
    const char* key;
};
// The dark band as high as (hintSection, hintKey), then the labels in white,
// on a DC the caller painted with (PaintGuideBand) or in a paint of its own.
void PaintGuideBand(HWND page, HDC hdc, const char* hintSection, const char* hintKey,
                    std::initializer_list<GuideLabel> labels, bool output = false);
void PaintGuidePage(HWND page, const char* hintSection, const char* hintKey, std::initializer_list<GuideLabel> labels,
                    bool output = false);

// Ends the wizard: the live view resumes, the screen mode goes back to the
// live view and every open page and screen gets its close request.
void EndStartGuide();
// Asks ("startguide", "guideexit"); ends the wizard on yes. 1 when it ended.
int AskEndStartGuide(HWND page);
// Closes the page itself, uncovering the one below.
void CloseGuidePage(HWND page);

// The bottom buttons of the last page (the IP-camera page, or the network
// page on a URL-camera model): previous, finish (focused) and cancel of
// "startnet".
void CreateGuideLastButtons(HWND page);
// The buttons of the last page: finish ends the wizard, previous closes
// this page, cancel asks and ends the wizard. false for any other control.
bool GuideLastButton(HWND page, int id);

// The buttons of a middle page: next opens the following page (openNext,
// hosted by this one), previous closes this page, cancel asks and ends the
// wizard. false for any other control.
bool GuideStepButton(HWND page, int id, int (*openNext)(HWND host));

// What every page answers the same way (destroy, close, the double click
// on the frame); everything else goes to the default dialog procedure.
LRESULT GuidePageDefault(HWND page, int message, WPARAM wParam, LPARAM lParam);
