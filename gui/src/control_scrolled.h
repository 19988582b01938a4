// Controls family, scrolled controls: scrolled areas, the scrolled window and its
// container, item lists with the default item view, and the scroll view.
#pragma once

#include "common.h"
#include "control_class.h"

// ---- Scrolled areas ---------------------------------------------------------
// A content plane larger than the visible area that a control shows inside
// four margins. Coordinates: window (client); visible = client - margins;
// content = visible + (contX, contY). The operations keep contWidth >=
// visWidth, contHeight >= visHeight and the origin inside the range, keep
// the owner's two scroll bars in line and call moveContent after every move
// (visibleChanged 0) or change of the visible size (1). A control that ends
// in DefaultScrolledProc keeps its ScrolledData first in the record in its
// second additional-data word.

struct ScrolledData;
typedef void (*SCROLLED_MOVECONTENT)(HWND hwnd, ScrolledData* sd, BOOL visibleChanged);

// Scroll-bar policy of ScrolledData.barMode.
inline constexpr int SCROLLED_BAR_ALWAYS = 0;
inline constexpr int SCROLLED_BAR_AUTO = 1;
inline constexpr int SCROLLED_BAR_NEVER = 2;

struct ScrolledData {
    uint16_t hLine, vLine;  // line steps
    uint16_t hPage, vPage;  // page steps
    int32_t contX, contY;   // content position of the visible top-left corner
    int32_t contWidth, contHeight;
    uint16_t visWidth, visHeight;
    uint16_t leftMargin, topMargin, rightMargin, bottomMargin;
    HWND owner;
    int32_t barMode;
    SCROLLED_MOVECONTENT moveContent;
};

int scrolled_init(HWND hwnd, ScrolledData* sd, int w, int h);
void scrolled_init_contsize(HWND hwnd, ScrolledData* sd);
void scrolled_init_margins(ScrolledData* sd, int left, int top, int right, int bottom);
// Negative fields of rc keep their margin. A visible size that the margins
// would make negative is 0.
void scrolled_set_margins(ScrolledData* sd, const Rect* rc);
void scrolled_recalc_areas(HWND hwnd, ScrolledData* sd, int w, int h);
void scrolled_set_visible(HWND hwnd, ScrolledData* sd);
// The stored size when it changed, else 0 (also for a negative size).
int scrolled_set_cont_width(HWND hwnd, ScrolledData* sd, int w);
int scrolled_set_cont_height(HWND hwnd, ScrolledData* sd, int h);
// 1 when an axis was set (a negative coordinate leaves its axis), else 0.
int scrolled_set_cont_pos(HWND hwnd, ScrolledData* sd, int x, int y);
int scrolled_make_pos_visible(HWND hwnd, ScrolledData* sd, int x, int y);
void scrolled_hscroll(HWND hwnd, ScrolledData* sd, int code, int pos);
void scrolled_vscroll(HWND hwnd, ScrolledData* sd, int code, int pos);
void scrolled_set_hscrollinfo(HWND hwnd, ScrolledData* sd);
void scrolled_set_vscrollinfo(HWND hwnd, ScrolledData* sd);
void scrolled_set_scrollval(ScrolledData* sd, int h, int v);
void scrolled_set_scrollpageval(ScrolledData* sd, int h, int v);
int scrolled_visible_to_content(const ScrolledData* sd, int* x, int* y);
// 0 when both are given and land inside the visible area, else -1.
int scrolled_content_to_visible(const ScrolledData* sd, int* x, int* y);
void scrolled_refresh_rect(const ScrolledData* sd, const Rect* rc);
LRESULT DefaultScrolledProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// Messages of every scrolled control.
inline constexpr int SVM_SETCONTWIDTH = 0xF306;
inline constexpr int SVM_SETCONTHEIGHT = 0xF307;
inline constexpr int SVM_GETMARGINS = 0xF30B;
inline constexpr int SVM_SETMARGINS = 0xF311;
inline constexpr int SVM_GETLEFTMARGIN = 0xF312;
inline constexpr int SVM_GETTOPMARGIN = 0xF313;
inline constexpr int SVM_GETRIGHTMARGIN = 0xF314;
inline constexpr int SVM_GETBOTTOMMARGIN = 0xF315;
inline constexpr int SVM_GETVISIBLEWIDTH = 0xF316;
inline constexpr int SVM_GETVISIBLEHEIGHT = 0xF317;
inline constexpr int SVM_GETCONTWIDTH = 0xF318;
inline constexpr int SVM_GETCONTHEIGHT = 0xF319;
inline constexpr int SVM_SETCONTRANGE = 0xF31A;
inline constexpr int SVM_GETCONTENTX = 0xF31B;
inline constexpr int SVM_GETCONTENTY = 0xF31C;
inline constexpr int SVM_SETCONTPOS = 0xF31D;
inline constexpr int SVM_MAKEPOSVISIBLE = 0xF328;
inline constexpr int SVM_GETHSCROLLVAL = 0xF32B;
inline constexpr int SVM_GETVSCROLLVAL = 0xF32C;
inline constexpr int SVM_GETHSCROLLPAGEVAL = 0xF32D;
inline constexpr int SVM_GETVSCROLLPAGEVAL = 0xF32E;
inline constexpr int SVM_SETSCROLLVAL = 0xF32F;
inline constexpr int SVM_SETSCROLLPAGEVAL = 0xF330;

// ---- Scrolled window and container -----------------------------------------
// "scrollwnd" shows ordinary controls on a "container" child as large as
// the content, moved by the negative scroll offsets.

struct ControlTemplate;

// The optional creation record (CreateWindowEx's additional data).
struct ScrollWndInfo {
    WNDPROC containerProc;  // NULL keeps DefaultContainerProc
    int count;
    const ControlTemplate* controls;
    DWORD_PTR param;  // MSG_INITCONTAINER's lParam
};

inline constexpr int SVM_ADDCTRLS = 0xF303;
inline constexpr int SVM_GETCTRL = 0xF308;
inline constexpr int SVM_RESETCONTENT = 0xF309;
inline constexpr int SVM_SETCONTAINERPROC = 0xF329;
inline constexpr int SVM_GETFOCUSCHILD = 0xF32A;

// The dialog code all scrolled windows share: 0x11, or 0x4011 while one is
// active (Enter toggles, Esc leaves).
extern uint32_t g_scrollWndDlgCode;

LRESULT ScrollWndCtrlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultContainerProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Item lists and the default item view ----------------------------------
// Items in display order on a ring, the selected ones also on a selection
// ring in marking order. Every item begins with an ItemListItem; the owner's
// operations initialise, destroy, draw, measure and hit-test them.

struct ItemListItem {
    ItemListItem* next;
    ItemListItem* prev;
    ItemListItem* selNext;
    ItemListItem* selPrev;
    int flags;  // ITEM_SELECTED
    DWORD_PTR addData;
};
inline constexpr int ITEM_SELECTED = 0x1;
// An item that never becomes the current one (a heading, a row that cannot
// be acted on): the keys pass over it as over items without room, and a
// click on it leaves the current item as it was.
inline constexpr int ITEM_INERT = 0x2;

struct ItemList;
typedef int (*ITEMCMP)(ItemListItem* a, ItemListItem* b);
typedef int (*ITEMCMP_EX)(ItemList* list, ItemListItem* a, ItemListItem* b);
typedef int (*ITEMINIT)(HWND owner, ItemListItem* item);  // negative refuses
typedef void (*ITEMDESTROY)(HWND owner, ItemListItem* item);
typedef void (*ITEMDRAW)(HWND owner, ItemListItem* item, HDC hdc, const Rect* rc);
// Negative: no rectangle; 1: only the vertical position means something.
typedef int (*ITEMGETRECT)(HWND owner, ItemListItem* item, Rect* rc, BOOL windowCoords);
// Negative: no item at the content point.
typedef int (*ITEMHITTEST)(ItemList* list, int x, int y, ItemListItem** item, int* top);

inline constexpr int ITEMLIST_SORTED = 0x1;
inline constexpr int ITEMLIST_FROZEN = 0x10;

struct ItemList {
    int count;
    int totalHeight;
    ItemListItem* current;
    ItemListItem items;      // ring head: next and prev only
    ItemListItem selection;  // ring head: selNext and selPrev only
    ITEMCMP compare;
    ITEMINIT init;
    ITEMDESTROY destroy;
    ITEMDRAW draw;
    ITEMGETRECT getRect;
    ITEMHITTEST hitTest;
    HWND owner;
    int flags;
    int defItemHeight;
    // The item last found by position or asked for its position, and that
    // position (cursor NULL: none). Lookups start from it, the head or the
    // tail, whichever is nearest, so that a walk asking for the positions in
    // turn stays linear in the items; every change of the ring keeps it or
    // drops it.
    mutable ItemListItem* cursor;
    mutable int cursorIndex;
};

struct ItemListItemOps {
    ITEMINIT init;
    ITEMDESTROY destroy;
    ITEMDRAW draw;
    ITEMGETRECT getRect;
    ITEMHITTEST hitTest;
};
struct ItemListCallbacks {
    ITEMINIT init;
    ITEMDESTROY destroy;
    ITEMDRAW draw;
};

void itemlist_init(ItemList* list, HWND owner);
// 0; -1 when the init operation refused the item.
int itemlist_add_item(ItemList* list, ItemListItem* item, ItemListItem* after, ItemListItem* before, int index,
                      int* position);
int itemlist_del_item(ItemList* list, ItemListItem* item);
int itemlist_move_item(ItemList* list, ItemListItem* item, ItemListItem* before);
void itemlist_adjust_items_height(HWND hwnd, ItemList* list, ScrolledData* sd, int delta);
ItemListItem* itemlist_getitem_byindex(const ItemList* list, int index);
int itemlist_get_item_index(const ItemList* list, const ItemListItem* item);
ItemListItem* itemlist_get_next_item(const ItemList* list, const ItemListItem* item);
ItemListItem* itemlist_get_prev_item(const ItemList* list, const ItemListItem* item);
void itemlist_hilight_item(ItemList* list, ItemListItem* item);
DWORD_PTR itemlist_get_item_adddata(const ItemListItem* item);
DWORD_PTR itemlist_set_item_adddata(ItemListItem* item, DWORD_PTR data);
void itemlist_freeze(HWND hwnd, ItemList* list, int freeze);
// form 0 calls compare(a, b); form 1 ((ITEMCMP_EX) compare)(list, a, b).
int itemlist_sort_items(ItemList* list, ITEMCMP compare, int form);
void itemlist_refresh_item(ItemList* list, ItemListItem* item);
void itemlist_refresh_item_ex(ItemList* list, ItemListItem* item, const Rect* rc);
void itemlist_redraw_item(ItemList* list, ItemListItem* item);
void itemlist_make_item_visible(ItemList* list, ScrolledData* sd, ItemListItem* item);
ITEMDRAW itemlist_set_itemdraw(ItemList* list, ITEMDRAW draw);
void itemlist_set_itemops(ItemList* list, const ItemListItemOps* ops);

LRESULT DefaultItemViewProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam, ScrolledData* sd,
                            ItemList* list);

// Messages of the item views.
inline constexpr int SVM_SETDRAWOP = 0xF302;
inline constexpr int SVM_SETITEMCALLBACKS = 0xF30A;
inline constexpr int SVM_GETHILIGHT = 0xF31E;
inline constexpr int SVM_MARKITEM = 0xF31F;
inline constexpr int SVM_ENSUREVISIBLE = 0xF320;
inline constexpr int SVM_MARKANDSHOW = 0xF321;
inline constexpr int SVM_SETHILIGHT = 0xF322;
inline constexpr int SVM_SETINITOP = 0xF323;
inline constexpr int SVM_SETDESTROYOP = 0xF324;
inline constexpr int SVM_SETCOMPAREOP = 0xF327;
inline constexpr int SVM_SORTBY = 0xF331;
inline constexpr int SVM_COUNTITEMS = 0xF332;
inline constexpr int SVM_GETITEMDATA = 0xF333;
inline constexpr int SVM_SETITEMDATA = 0xF334;
inline constexpr int SVM_REPAINTITEM = 0xF335;
// Notifications (addData the item).
inline constexpr int SVN_ITEMCLICK = 1;
inline constexpr int SVN_HILIGHTCHANGE = 2;
inline constexpr int SVN_LEAVEITEM = 4;

// ---- Scroll view ------------------------------------------------------------
// A vertical list of application-drawn items of their own heights; items of
// height 0 or less take no room and are skipped by the keys.

struct ScrollViewData {
    ScrolledData scrdata;
    ItemList ilist;
};

struct ScrollViewItem {
    ItemListItem base;
    int32_t height;
};

struct ScrollViewItemInfo {
    int32_t index;   // negative appends
    int32_t height;  // 0 or less: the default height
    DWORD_PTR addData;
};

inline constexpr uint32_t SVS_NOCLICKNOTIFY = 0x1;
inline constexpr uint32_t SVS_AUTOSORT = 0x4;

inline constexpr int SVM_ADDITEM = 0xF300;
inline constexpr int SVM_DELITEM = 0xF301;
inline constexpr int SVM_SETITEMHEIGHT = 0xF336;

int scrollview_init(HWND hwnd, ScrollViewData* data);
void scrollview_destroy(ScrollViewData* data);
ScrollViewItem* scrollview_add_item(HWND hwnd, ScrollViewData* data, ScrollViewItem* after,
                                    const ScrollViewItemInfo* info, int* index);
ScrollViewItem* scrollview_add_item_ex(HWND hwnd, ScrollViewData* data, ScrollViewItem* after,
                                       ScrollViewItem* before, const ScrollViewItemInfo* info, int* index);
int scrollview_del_item(HWND hwnd, ScrollViewData* data, int index, ScrollViewItem* item);
int scrollview_set_item_height(HWND hwnd, ScrollViewItem* item, int height);
int scrollview_get_item_ypos(const ScrollViewData* data, const ScrollViewItem* item);
int scrollview_is_in_item(const ScrollViewData* data, int y, ScrollViewItem** item, int* top);
int scrollview_get_item_index(HWND hwnd, const ScrollViewItem* item);
DWORD_PTR scrollview_get_item_adddata(const ScrollViewItem* item);
int scrollview_is_item_hilight(HWND hwnd, const ScrollViewItem* item);
int scrollview_is_item_selected(const ScrollViewItem* item);
int scrollview_reset_content(HWND hwnd, ScrollViewData* data);
void scrollview_draw(HWND hwnd, HDC hdc, ScrollViewData* data);
void scrollview_set_svlist(HWND hwnd, ScrolledData* sd, BOOL visibleChanged);
LRESULT ScrollViewCtrlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
