// The list box's records and the operations its two halves share: the
// records and list-box messages (listbox.cpp) and the input and painting
// (listbox_view.cpp).
#pragma once

#include "config.h"
#include "control.h"
#include "text.h"
#include "window.h"

struct Bitmap;

// ListboxItem flags.
enum : uint32_t {
    LBIF_SELECTED = 0x01,
    LBIF_IS_BITMAP = 0x02,
    LBIF_ADDED = 0x04,
    LBIF_ALT = 0x08,
    LBIF_MARK_CHECKED = 0x10,
    LBIF_MARK_PARTLY = 0x20,
    LBIF_ALLCELL = 0x40,
    LBIF_MARK_BITS = 0xF0,
};

// ListboxData flags.
enum : uint32_t { LBF_FOCUS = 0x01, LBF_ALLCELL_SEEN = 0x02 };

struct ListboxItem {
    char* text;  // fixed-size string
    int tag;
    uint32_t flags;
    void* image;  // Icon or Bitmap, not owned
    uint32_t addData;
    ListboxItem* next;
};

inline constexpr int LB_POOL_SIZE = 16;
inline constexpr int LB_GRID_COLUMNS = 6;
inline constexpr int LB_MARK_SIZE = 11;

struct ListboxData {
    uint32_t flags;
    LbStrCmpFunc compare;
    int hOffset;
    int visibleWidth;
    int maxItemWidth;
    int count;
    int top;
    int visibleCount;
    int current;
    int itemHeight;
    ListboxItem* first;
    int poolSize;
    ListboxItem* poolStart;
    ListboxItem* poolEnd;
    ListboxItem* freeList;
    int scrollPolicy;  // 0 bars enabled and disabled, 1 shown and hidden
    // The items of the chain by position (count of them), kept in step with
    // it: lookups by position and the search of a sorted insertion take no
    // walk. Room for orderRoom.
    ListboxItem** order;
    int orderRoom;
    // The chain is in the compare function's order: true while every item
    // came in by sorted insertion and no text changed since, so that sorted
    // insertion may halve the range instead of walking it.
    bool chainSorted;
};

inline ListboxData* LbData(HWND hwnd) { return reinterpret_cast<ListboxData*>(hwnd->AddData2); }
inline bool LbIsGrid(HWND hwnd) { return (hwnd->Style & LBS_GRID) != 0; }
inline bool LbIsMulti(HWND hwnd) { return (hwnd->Style & LBS_MULTIPLESEL) != 0; }

// The stock "checkmark" picture held since registration.
extern const Bitmap* g_listboxCheckmark;
// Where item texts come from (FixStrAlloc); tests swap it to fail.
extern char* (*g_listboxTextAlloc)(int length);

ListboxItem* LbItemAt(const ListboxData* d, int index);
// The single selection step: the index of the item selected before.
int LbSelectItem(HWND hwnd, ListboxData* d, int index);
// First item from start whose text equals text (exact: equal lengths first).
int LbFindString(const ListboxData* d, int start, const char* text, bool exact);
void LbNotify(HWND hwnd, int code);
// Invalidations by row (grid callers pass index / 6).
void LbInvalidateItem(HWND hwnd, const ListboxData* d, int row);
void LbInvalidateFrom(HWND hwnd, const ListboxData* d, int row);
void LbInvalidateAll(HWND hwnd);
void LbUpdateScrollBars(HWND hwnd, const ListboxData* d, BOOL redraw);
// The mark toggle of a mark click or Space with LBS_AUTOCHECK.
void LbToggleMark(HWND hwnd, ListboxData* d, ListboxItem* item);

// The input and painting half: 0 when the message is not one of its own,
// else 1 with *result set.
int LbViewMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Paints the visible rows of either layout into hdc (MSG_PAINT's work
// between BeginPaint and EndPaint).
void LbPaintRows(HWND hwnd, HDC hdc);
// The label of the grid cell in column j of painted row r: its number from
// 1, from 0 once an all cell was drawn; the all cell itself reads "O" when
// the layout has its label ("manualrecord" / "all_static"), else nothing.
void LbCellLabel(ListboxData* d, const ListboxItem* item, int r, int j, char* out, size_t size);

// The language font of a tag (1..15): entry tag - 1 of the language-list
// fonts; NULL for a tag outside that range or an entry not made.
inline LogFont* LbLangFont(int tag) {
    return tag >= 1 && tag <= LANG_BOX_STRINGS ? langbox_font[tag - 1] : nullptr;
}
