// Rows of a list view as a user meets them: where a click highlights a row
// (a point inside it, in its first column, on the screen, found from the
// list's header margin, the heights of the rows above it and how far the
// list is scrolled; the row must be in view), where its check box and a
// column's header cell are, and the text a cell shows.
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

// The middle of a row's check box on the screen (it stands at the start of
// the row's first column); the row must be in view.
inline Point ListCheckBoxPoint(HWND list, int row) {
    Point p = ListRowPoint(list, row);
    int x = static_cast<int>(SendMessage(list, SVM_GETLEFTMARGIN, 0, 0)) + 8 -
            static_cast<int>(SendMessage(list, SVM_GETCONTENTX, 0, 0));
    int y = 0;
    ClientToScreen(list, &x, &y);
    p.x = x;
    return p;
}

// The middle of a column's header cell on the screen (the header fills the
// list's top margin); the column must be in view.
inline Point ListHeaderPoint(HWND list, int column) {
    int x = -static_cast<int>(SendMessage(list, SVM_GETCONTENTX, 0, 0));
    for (int c = 0; c < column; ++c) x += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, c, 0));
    x += static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, column, 0)) / 2;
    int y = static_cast<int>(SendMessage(list, SVM_GETTOPMARGIN, 0, 0)) / 2;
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
