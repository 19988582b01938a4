// What the screens draw, as text: every run of text drawn through a device
// context while a DrawnTexts lives (the text output's test seam,
// gui/src/font/text_run_seam.h), with the window of its DC (NULL for the
// screen DC, on which the popup menus draw), its box on the screen before
// clipping and its bytes (in the language's charset).
//
//     DrawnTexts drawn;
//     RightClick(300, 200);
//     for (const DrawnText& t : drawn.Take()) ...
#pragma once

#include <string>
#include <vector>

#include "common.h"

struct DrawnText {
    HWND hwnd;
    Rect box;
    std::string text;
};

// One at a time: the seam has one observer.
class DrawnTexts {
public:
    DrawnTexts();
    ~DrawnTexts();
    DrawnTexts(const DrawnTexts&) = delete;
    DrawnTexts& operator=(const DrawnTexts&) = delete;
    // The runs drawn since the last Take (or since the start), in order.
    std::vector<DrawnText> Take();
};

// The texts of the runs whose window is `window` or a control inside it
// (NULL: the runs drawn on the screen DC).
std::vector<std::string> TextsOf(const std::vector<DrawnText>& drawn, HWND window);

// A text quoted for a report, its bytes above 0x7F as \xNN (they are of the
// language's charset, 8-bit or GB2312).
std::string QuotedText(const std::string& text);
