// The hint labels of the playback bar: fourteen items (the nine transport
// buttons, exit, the panel button, hide bar, audio and clip), each with a
// hint caption of section "playback", a hint flag and a label anchor.
//
// No operation of the program sets a hint flag: the flags are cleared and
// tested only, so no label is ever drawn. The anchors are kept per layout
// (the VGA one on display 3, the second output's otherwise). GUI thread.
#pragma once

#include "common.h"

enum {
    PLAYBACK_BAR_HINT_COUNT = 14,
    BAR_LABEL_EXIT = 9,
    BAR_LABEL_PANEL = 10,
    BAR_LABEL_HIDE_BAR = 11,
    BAR_LABEL_AUDIO = 12,
    BAR_LABEL_CLIP = 13,
};

// The caption key of an item as the bar's state shows it; "" for another item.
const char* BarLabelKey(int item);
// The current layout's label anchors (14 rectangles).
Rect* GetBarLabelRects();
// The hint flags (14, one table for both outputs).
int* GetBarHintFlags();
// The rectangle of an item's label for invalidation; 0, or -1 for an item
// outside 0..13 (rect left empty).
int GetBarLabelRect(int item, Rect* rect);
// Invalidates the label of an item on the bar (without erasing).
void InvalidateBarLabel(HWND bar, int item);
// Clears the 14 hint flags; when any was set the whole bar is invalidated
// with erasing.
void ClearPlaybackBarHints(HWND bar);
// Back to the start values (tests).
void ResetBarLabels();
