// What the list view's three modules share: the model (listview.cpp), the
// drawing (listview_draw.cpp) and the input (listview_input.cpp).
#pragma once

#include <atomic>

#include "control.h"
#include "gdi.h"

// Shared by all list views (GUI thread): the fold pictures of the
// registration, the check-box picture of the last creation, and the flags.
extern const Bitmap* g_lvFoldBitmap;
extern const Bitmap* g_lvUnfoldBitmap;
extern const Bitmap* g_lvCheckBitmap;
extern int g_lvCaretShown;
// Read by EndPaint on whichever GUI thread paints a list view.
extern std::atomic<int> g_lvFlushEnabled;

// A picture that exists and holds pixels; an empty one counts as missing.
inline const Bitmap* LvUsable(const Bitmap* bmp) {
    return bmp && bmp->w > 0 && bmp->h > 0 && bmp->bits ? bmp : nullptr;
}

ListViewData* LvData(HWND hwnd);
int LvFontSize(HWND hwnd);
inline ListViewItem* LvItemOf(const ItemListItem* row) {
    return row ? reinterpret_cast<ListViewItem*>(row->addData) : nullptr;
}
ListViewColumn* LvColumnAt(ListViewData* d, int index);
ListViewColumn* LvFirstColumn(ListViewData* d);
int LvColumnIndex(ListViewData* d, const ListViewColumn* col);
ListViewSubItem* LvCellAt(ListViewItem* item, int index);
// The row's position in the row list; -1 when it is not there.
int LvPosition(ListViewData* d, const ListViewItem* item);

// The column's width by the resizing rule (at least 10); later columns move.
void LvSetColumnWidth(ListViewData* d, ListViewColumn* col, int width);
// Rows reordered by compare in order 2 (ascending) or 1 (descending); -1
// for a tree.
int LvSort(HWND hwnd, ListViewData* d, LVSORTCOMPARE compare, int order);
// 0; nothing changes when the row is already so.
int LvFold(HWND hwnd, ListViewData* d, ListViewItem* item, bool fold);
// Every row's check mark (enabled rows only when enabledOnly).
void LvCheckAllRows(ListViewData* d, bool checked, bool enabledOnly);
void LvInvalidateRow(ListViewData* d, ListViewItem* item, BOOL erase);
void LvUpdateHilightPixel(HWND hwnd, ListViewData* d);

// Drawing.
void LvPaint(HWND hwnd, ListViewData* d);
void LvDrawHeader(HWND hwnd, ListViewData* d, HDC hdc);
void LvDrawRow(HWND hwnd, ItemListItem* row, HDC hdc, const Rect* rc);

// The header shows the focus of a list that has it while no row is current:
// called when the current row came or went.
void LvFollowCurrentRow(HWND hwnd, ListViewData* d);
// Mouse and keys: *handled false when the message is not one of them.
LRESULT LvInput(HWND hwnd, ListViewData* d, int message, WPARAM wParam, LPARAM lParam, bool* handled);
