// The row a user chose in a list view, kept across a refill of the list. A
// screen fills its list again after a screen it opened for a row (a
// camera's picture settings, an account) closes; the rows come back new,
// and the row the user had chosen must come back chosen and marked, or the
// buttons beside the list have no row to act on.
//
//     const ListChoice chosen = TakeListChoice(list);
//     ... the rows removed and added again ...
//     RestoreListChoice(list, chosen);
#pragma once

#include "window.h"

struct ListChoice {
    int value = -1;  // the number the row was added with (ListViewItemInfo::index); -1: none chosen
};

// The list's current row; none for a list without one or no list.
ListChoice TakeListChoice(HWND list);
// Makes the row added with the same number current again and brings it into
// view; true when there is such a row (nothing changes otherwise).
bool RestoreListChoice(HWND list, ListChoice choice);
