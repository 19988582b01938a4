// Controls family, the list view: columns, rows that form a tree, cells and
// their messages.
#pragma once

#include <cstddef>

#include "common.h"
#include "control_scrolled.h"
#include "window_dialogs.h"

// ---- List view ----------------------------------------------------------------
// The extension class "ListView": a list of rows of cells under a header row
// of columns, on a scroll view (its record begins with a ScrollViewData and
// every row is a scroll-view item whose additional data is the row's
// ListViewItem). Rows may form a tree that folds; rows carry check marks,
// columns sort the rows and a check-all box in the header checks them all.
// Results: -1 for a missing row, column, cell or record unless a message
// says otherwise. Runs on the control's thread; the values shared by all
// list views (dialog code, caret-shown and flush flags, the pictures) are
// the GUI thread's.

struct ListViewItem;
struct ListViewSortInfo;

// Row compare operation: negative when a sorts before b ascending.
typedef int (*LVSORTCOMPARE)(ListViewItem* a, ListViewItem* b, ListViewSortInfo* info);
// Text compare operation: strncmp's shape; n covers a's terminator.
typedef int (*LVTEXTCOMPARE)(const char* a, const char* b, size_t n);
// Header drawing operation of the application: (hwnd, column index (0 for
// the background), hdc, rectangle).
typedef void (*LVHEADERDRAW)(HWND hwnd, int column, HDC hdc, const Rect* rc);

// Intrusive ring links of columns and cells.
struct ListViewLink {
    ListViewLink* next;
    ListViewLink* prev;
};

// A column; its links come first.
struct ListViewColumn {
    ListViewLink link;
    int32_t x;          // left edge in content coordinates
    int32_t width;
    int32_t sortState;  // 0 new, then 2 ascending / 1 descending (the next click's order)
    char* text;         // header text, owned; NULL for none
    LVSORTCOMPARE compare;
    int32_t checkState;  // check-all box: 1 all checked, 0 none, 2 mixed
    uint32_t value;      // the application's
    uint32_t flags;      // LVCF_*
};

// The column ring's head: the owner and the text compare operation.
struct ListViewColumnRing {
    ListViewLink link;
    HWND owner;
    LVTEXTCOMPARE textCompare;
};

// A cell; its links come first.
struct ListViewSubItem {
    ListViewLink link;
    int32_t column;
    uint32_t flags;  // LVFLAG_*
    char* text;      // owned; NULL until set
    Pixel barPixel;
    int32_t barStart, barEnd;  // x offsets in the cell
    Pixel textPixel;
    void* image;  // a Bitmap or an Icon (LVFLAG_BITMAP / LVFLAG_ICON); not owned
    HWND combo;   // LVFLAG_COMBOBOX: the box made for the cell, a child of the list view
};

// A row, or the root above the top-level rows.
struct ListViewItem {
    ListViewLink cells;  // ring of ListViewSubItem, one per column
    uint32_t flags;      // LVIF_*
    int32_t height;      // the row's height when shown
    int32_t depth;       // 0 top level; -1 the root
    int32_t checked;
    int32_t enabled;
    int32_t index;  // the position given when it was added
    ListViewItem* nextSibling;
    ListViewItem* firstChild;
    ListViewItem* parent;
    int32_t descendants;  // rows below it in its subtree
    DWORD_PTR itemData;
    ScrollViewItem* row;
    // Kept so that appending a child needs no walk.
    ListViewItem* lastChild;
    int32_t childCount;
};

struct ListViewData {
    ScrollViewData svdata;
    int32_t headerHeight;
    int32_t totalWidth;
    Pixel hilightPixel;
    int32_t columnCount;
    int32_t resizeColumn;         // -1 none
    ListViewColumn* pressedColumn;
    uint32_t state;               // LVST_*
    ListViewColumnRing columns;
    LVSORTCOMPARE sortCompare;
    int32_t sortOrder;
    int32_t sortColumn;
    ListViewItem root;
    LVHEADERDRAW headerDrawBackground;
    LVHEADERDRAW headerDrawColumn;
    uint32_t checkAllLock;
    uint32_t checkLock;
    int32_t caretColumn;
    int32_t caretOffset;
    int32_t drawnChars;
    // The last row drawn and its position, so that a paint finds each
    // row's position from its predecessor's.
    const ItemListItem* drawnRow;
    int32_t drawnPos;
};

// The record a row compare operation gets: both numbers 0.
struct ListViewSortInfo {
    int32_t reserved1;
    int32_t reserved2;
    HWND hwnd;
};

// Caller records.
struct ListViewColumnInfo {
    int32_t index;  // position; out of range appends
    int32_t width;  // below 1: 62; below 10: 10
    char* text;
    int32_t textMax;  // LVM_GETCOLUMN: the text buffer's size in bytes
    uint32_t value;
    LVSORTCOMPARE compare;
    uint32_t flags;
};

struct ListViewItemInfo {
    int32_t index;   // position among the parent's children (0 and 1: first)
    int32_t height;  // below 1: the window font's size + 6
    DWORD_PTR itemData;
    uint32_t flags;  // LVIF_*
};

struct ListViewSubItemInfo {
    uint32_t flags;  // LVFLAG_*
    int32_t row;     // the row's position when no item is given
    int32_t column;
    char* text;
    int32_t textMax;  // LVM_GETSUBITEMTEXT: the text buffer's size in bytes
    Pixel barPixel;
    int32_t barStart, barEnd;
    Pixel textPixel;
    void* image;
};

struct ListViewFindInfo {
    uint32_t flags;  // LVFF_*
    int32_t row;
    int32_t columnCount;  // leading cells compared with LVFF_TEXT
    const char** texts;
    DWORD_PTR itemData;
};

struct ListViewHeaderDraw {
    LVHEADERDRAW background;
    LVHEADERDRAW column;
};

// Styles.
inline constexpr uint32_t LVS_UPNOTIFY = 0x1;      // the click is reported on release
inline constexpr uint32_t LVS_WITHCARET = 0x4;     // a caret marks LVM_SETCARETPOS
inline constexpr uint32_t LVS_TREEVIEW = 0x4000;   // set by a child row; forbids sorting
inline constexpr uint32_t LVS_NOHILIGHT = 0x8000;  // the current row is not highlighted

// Row flags (ListViewItemInfo.flags, ListViewItem.flags).
inline constexpr uint32_t LVIF_FOLD = 0x1;
inline constexpr uint32_t LVIF_CHECKCLICK = 0x4;  // clicks in the first column toggle the check
inline constexpr uint32_t LVIF_DISABLE = 0x20;
// A heading over the rows below it, drawn as its cells say: it never
// becomes the current row (the keys pass it by, a click leaves the current
// row as it was).
inline constexpr uint32_t LVIF_HEADING = 0x40;

// Cell flags.
inline constexpr uint32_t LVFLAG_BITMAP = 0x1;
inline constexpr uint32_t LVFLAG_ICON = 0x2;
inline constexpr uint32_t LVFLAG_CHECKBOX = 0x4;
inline constexpr uint32_t LVFLAG_COMBOBOX = 0x8;
inline constexpr uint32_t LVFLAG_BAR = 0x10;

// Column flags.
inline constexpr uint32_t LVCF_RIGHTALIGN = 0x1;
inline constexpr uint32_t LVCF_CENTERALIGN = 0x2;
inline constexpr uint32_t LVHF_RIGHTALIGN = 0x4;
inline constexpr uint32_t LVHF_CENTERALIGN = 0x8;
inline constexpr uint32_t LVCF_CHECKALL = 0x10;
inline constexpr uint32_t LVHF_FIXED = 0x20;  // header text not moved by scrolling

// Find flags.
inline constexpr uint32_t LVFF_TEXT = 0x1;
inline constexpr uint32_t LVFF_ADDDATA = 0x2;

// State bits of ListViewData.state.
inline constexpr uint32_t LVST_RESIZING = 0x1;
inline constexpr uint32_t LVST_HEADPRESSED = 0x2;
inline constexpr uint32_t LVST_INHEAD = 0x4;
inline constexpr uint32_t LVST_ROWPRESSED = 0x8;
inline constexpr uint32_t LVST_CAPTURED = 0x10;
inline constexpr uint32_t LVST_HEADHILIGHT = 0x20;

inline constexpr int LVM_ADDITEM = 0xF110;
inline constexpr int LVM_SETSUBITEM = 0xF111;
inline constexpr int LVM_ADDCOLUMN = 0xF112;
inline constexpr int LVM_DELETEITEM = 0xF113;
inline constexpr int LVM_DELETECOLUMN = 0xF115;
inline constexpr int LVM_SORTBYCOLUMN = 0xF116;
inline constexpr int LVM_SETSUBITEMCOLOR = 0xF117;
inline constexpr int LVM_FINDITEM = 0xF118;
inline constexpr int LVM_GETSUBITEMTEXT = 0xF119;
inline constexpr int LVM_GETITEMCOUNT = 0xF11A;
inline constexpr int LVM_GETCOLUMNCOUNT = 0xF11B;
inline constexpr int LVM_GETCURRENTITEM = 0xF11C;
inline constexpr int LVM_DELETEALLITEMS = 0xF11D;
inline constexpr int LVM_SETCOLUMNTEXT = 0xF11E;
inline constexpr int LVM_SELECTITEM = 0xF11F;
inline constexpr int LVM_SHOWITEM = 0xF120;
inline constexpr int LVM_GETSUBITEMTEXTLEN = 0xF121;
inline constexpr int LVM_SETCOLUMN = 0xF122;
inline constexpr int LVM_SETSUBITEMTEXT = 0xF123;
inline constexpr int LVM_SETSUBITEMINFO = 0xF124;
inline constexpr int LVM_GETCOLUMN = 0xF125;
inline constexpr int LVM_GETCOLUMNWIDTH = 0xF126;
inline constexpr int LVM_GETITEMINFO = 0xF127;
inline constexpr int LVM_GETCHECK = 0xF12A;
inline constexpr int LVM_CHECKITEM = 0xF12B;
inline constexpr int LVM_UNCHECKITEM = 0xF12C;
inline constexpr int LVM_SETCARETPOS = 0xF12D;
inline constexpr int LVM_GETCARETPOS = 0xF12E;
inline constexpr int LVM_GETITEMBYINDEX = 0xF12F;
inline constexpr int LVM_SORTITEMS = 0xF134;
inline constexpr int LVM_SETITEMHEIGHT = 0xF135;
inline constexpr int LVM_SETHEADERHEIGHT = 0xF136;
inline constexpr int LVM_GETITEMDATA = 0xF137;
inline constexpr int LVM_SETITEMDATA = 0xF138;
inline constexpr int LVM_SELECTANDSHOWITEM = 0xF139;
inline constexpr int LVM_DISABLEFLUSH = 0xF13A;
inline constexpr int LVM_ENABLEFLUSH = 0xF13B;
inline constexpr int LVM_SETTEXTCOMPARE = 0xF140;
inline constexpr int LVM_GETRELATEDITEM = 0xF141;
inline constexpr int LVM_FOLDITEM = 0xF142;
inline constexpr int LVM_SETHEADERDRAW = 0xF143;
inline constexpr int LVM_GETITEMINDEX = 0xF144;
inline constexpr int LVM_SETHEADERCHECK = 0xF145;
inline constexpr int LVM_LOCKCHECKALL = 0xFF43;
inline constexpr int LVM_VSCROLL = 0xFF44;
inline constexpr int LVM_TOGGLECHECKALL = 0xFF46;
inline constexpr int LVM_LOCKCHECK = 0xFF47;

// LVM_GETRELATEDITEM's wParam.
inline constexpr int LVIR_PARENT = 1;
inline constexpr int LVIR_FIRSTCHILD = 2;
inline constexpr int LVIR_NEXTSIBLING = 3;
inline constexpr int LVIR_PREVSIBLING = 4;

// Notifications (NotifyParentEx codes; the scroll view adds its own).
inline constexpr int LVN_ITEMCLICK = 1;       // on release with LVS_UPNOTIFY; addData caretColumn
inline constexpr int LVN_CLICKOUTSIDE = 3;
inline constexpr int LVN_ITEMRDOWN = 4;       // addData: {wParam, lParam} of the message
inline constexpr int LVN_ITEMRUP = 5;
inline constexpr int LVN_HEADRDOWN = 6;
inline constexpr int LVN_HEADRUP = 7;
inline constexpr int LVN_KEYDOWN = 8;
inline constexpr int LVN_ITEMDBCLK = 9;
inline constexpr int LVN_FOLDED = 12;         // addData the row's ListViewItem
inline constexpr int LVN_UNFOLDED = 13;
inline constexpr int LVN_CHECKED = 14;        // addData the row's position
inline constexpr int LVN_UNCHECKED = 15;
inline constexpr int LVN_CHECKALL = 16;
inline constexpr int LVN_UNCHECKALL = 17;
inline constexpr int LVN_CELLCLICK = 20;      // + column; addData the row's position

// The dialog code every list shares (list views and list boxes): Up and
// Down (and Home, End, PgUp, PgDn) move the current row as soon as the list
// has the focus; Left, Right, Tab, Enter and Esc are the form's, as with any
// field. A list with the focus shows it: its current row in the focus
// colour, its header while no row is current.
inline constexpr uint32_t kListDlgCode = 0x19 | DLGC_WANTUPDOWN;
extern uint32_t g_listViewDlgCode;

LRESULT ListViewCtrlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// 0 while LVM_DISABLEFLUSH holds the list views' paints off the screen.
int GetListViewFlushEnabled();
