// Where a user clicks to highlight a row of a list view: a point inside the
// row (left of its middle, in its first column) on the screen, found from
// the list's header margin, the heights of the rows above it and how far
// the list is scrolled. The row must be in view.
#pragma once

#include "control.h"
#include "control_listview.h"
#include "control_scrolled.h"
#include "window.h"

inline Point ListRowPoint(HWND list, int row) {
    int y = static_cast<int>(SendMessage(list, SVM_GETTOPMARGIN, 0, 0)) -
            static_cast<int>(SendMessage(list, SVM_GETCONTENTY, 0, 0));
    for (int r = 0; r < row; ++r) {
        const auto* item = reinterpret_cast<const ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, r, 0));
        if (item) y += item->height;
    }
    const auto* item = reinterpret_cast<const ListViewItem*>(SendMessage(list, LVM_GETITEMBYINDEX, row, 0));
    y += item ? item->height / 2 : 0;
    int x = 40;
    ClientToScreen(list, &x, &y);
    return {x, y};
}
