// Rows of a list view as a user meets them: where a click highlights a row
// (a point inside it, in its first column, on the screen, found from the
// list's header margin, the heights of the rows above it and how far the
// list is scrolled; the row must be in view), and the text a cell shows.
#pragma once

#include <string>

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

// The text of a cell (up to 255 bytes), "" for a cell that is not there.
inline std::string ListCellText(HWND list, int row, int column) {
    char text[256] = {};
    ListViewSubItemInfo cell{};
    cell.row = row;
    cell.column = column;
    cell.text = text;
    cell.textMax = sizeof text;
    SendMessage(list, LVM_GETSUBITEMTEXT, 0, reinterpret_cast<LPARAM>(&cell));
    return text;
}
