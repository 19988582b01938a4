// Where a user's pointer meets a combo box, and what it shows: the screen
// point of its drop-down button or of a spin arrow, whether its list or
// calendar is open, and how tall the open list stands against its rows.
#pragma once

#include <algorithm>
#include <string>

#include "common.h"
#include "controls/combobox_internal.h"
#include "controls/listbox_internal.h"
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

// The drop-down's list window, its frame included, in screen coordinates.
inline Rect DropDownListRect(HWND combo) {
    Rect rc{};
    GetWindowRect(CbData(combo)->list, &rc);
    ClientToScreen(combo, &rc.left, &rc.top);
    ClientToScreen(combo, &rc.right, &rc.bottom);
    return rc;
}

// What is wrong with the height of a drop-down's list, "" when nothing: it
// stands as tall as the rows it shows and its frame (4 pixels), showing
// every row when they fit, else the rows in view with its scroll bar up.
inline std::string DropDownHeightFault(HWND combo) {
    const HWND list = CbData(combo)->list;
    const ListboxData* rows = LbData(list);
    const Rect rc = DropDownListRect(combo);
    const int shown = std::min(rows->count, rows->visibleCount);
    const bool bar = (list->Style & STYLE_VSCROLL) && !(list->VScroll.status & SBS_HIDDEN);
    std::string fault;
    if (rc.bottom - rc.top != shown * rows->itemHeight + 4)
        fault += std::to_string(rc.bottom - rc.top) + " pixels high for " + std::to_string(shown) + " rows of " +
                 std::to_string(rows->itemHeight) + "; ";
    if (shown < rows->count && !bar) fault += "rows out of view and no scroll bar; ";
    if (shown == rows->count && bar) fault += "a scroll bar with every row in view; ";
    return fault;
}

// The strip of the screen just past the last row a drop-down's list shows,
// where its window ends when it stands as tall as its rows: 6 lines under
// it, or the 2 between it and its field when it opens above.
inline Rect DropDownPastRows(HWND combo) {
    const ListboxData* rows = LbData(CbData(combo)->list);
    Rect past = DropDownListRect(combo);
    past.top += std::min(rows->count, rows->visibleCount) * rows->itemHeight + 4;
    past.bottom = past.top + (CbData(combo)->listRect.top >= 0 ? 6 : 2);
    return past;
}
