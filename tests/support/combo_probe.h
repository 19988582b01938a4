// Where a user's pointer meets a combo box, and what it shows: the screen
// point of its drop-down button or of a spin arrow, and whether its list or
// calendar is open.
#pragma once

#include "common.h"
#include "controls/combobox_internal.h"
#include "window.h"

// The centre of a rectangle of the combo box, in screen coordinates.
inline Point ComboPoint(HWND combo, const Rect& rc) {
    int x = (rc.left + rc.right) / 2, y = (rc.top + rc.bottom) / 2;
    ClientToScreen(combo, &x, &y);
    return {x, y};
}

// The drop-down (or calendar) button; on a spin field the increasing arrow.
inline Point ComboButtonA(HWND combo) { return ComboPoint(combo, CbData(combo)->buttonA); }
// A spin field's decreasing arrow.
inline Point ComboButtonB(HWND combo) { return ComboPoint(combo, CbData(combo)->buttonB); }

// The list of a drop-down, or the calendar of a date field, is on show.
inline bool DroppedDown(HWND combo) {
    const ComboBoxData* d = CbData(combo);
    HWND shown = CbKind(combo) == 4 ? d->calendar : d->list;
    return shown && IsWindowVisible(shown);
}
