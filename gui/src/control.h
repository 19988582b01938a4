// Controls family: control classes and the controls themselves.
#pragma once

#include <cstddef>
#include <ctime>

#include "common.h"

// The handle itself when it is a control (window type 18), else NULL.
HWND GetControlFromHandle(HWND hwnd);

// ---- Control classes: the class record -------------------------------------
// What the window manager reads of a registered class; the registry itself
// keeps these records.

struct Cursor;
typedef LRESULT (*WNDPROC)(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

inline constexpr int MAXLEN_CLASSNAME = 15;

struct ControlClassInfo {
    char name[MAXLEN_CLASSNAME + 1];  // upper-cased
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
    int32_t useCount;  // live controls of the class
    ControlClassInfo* next;
};

// The caller's description of a class; mask chooses the fields read or
// written.
struct ControlClassDesc {
    const char* name;
    uint32_t mask;
    uint32_t style;
    uint32_t exStyle;
    Cursor* cursor;
    Pixel bkColor;
    WNDPROC proc;
    DWORD_PTR addData;
};

// Mask bits of ControlClassDesc.
inline constexpr uint32_t CCI_MASK_STYLE = 0x01;  // style and ex-style
inline constexpr uint32_t CCI_MASK_CURSOR = 0x02;
inline constexpr uint32_t CCI_MASK_BKCOLOR = 0x04;
inline constexpr uint32_t CCI_MASK_PROC = 0x08;
inline constexpr uint32_t CCI_MASK_ADDDATA = 0x10;
// CopyControlClassInfo: CCI_GET copies from the record into the
// description, any other value the other way.
inline constexpr int CCI_GET = 1;
inline constexpr int CCI_SET = 2;

// Registry results.
inline constexpr int ERR_CLASS_NAME = -8;       // bad name, taken, unknown or in use
inline constexpr int ERR_CLASS_NAME_LONG = -9;  // more than MAXLEN_CLASSNAME characters
inline constexpr int ERR_CLASS_NO_MEMORY = -10;

// ---- Control classes: the registry -----------------------------------------
// Names are case-insensitive (stored upper-cased), begin with a letter and
// have at most 15 characters; a longer name is refused by every operation.
// Served on the desktop thread (the desktop's class messages), or before it
// starts and after it ends.

// 0; ERR_CLASS_NAME, ERR_CLASS_NAME_LONG or ERR_CLASS_NO_MEMORY. Takes all
// value fields whatever the mask.
int AddNewControlClass(const ControlClassDesc* desc);
// 0 removed; ERR_CLASS_NAME when unknown or while controls of it live.
int DeleteControlClass(const char* name);
ControlClassInfo* FindControlClass(const char* name);
// The masked fields of the class named in desc; 0, or ERR_CLASS_NAME.
int CopyControlClassInfo(ControlClassDesc* desc, int op);
int GetClassAdditionalDataByName(const char* name, DWORD_PTR* out);
int SetClassAdditionalDataByName(const char* name, DWORD_PTR value);
// Every chain to the standard output.
void DumpControlClasses();
// Registers the built-in classes in their order, stopping at the first
// failure; 1 when all succeed.
int InitControlClasses();
void TerminateControlClasses();
// The application's extension classes "monthcalendar" and "ListView",
// registered on the first call and removed on the matching last terminate;
// 1, or 0 when a registration failed.
int InitExtendedControls();
void TerminateExtendedControls();

// ---- Control helpers: notifications, frames, erasing, pages ---------------
// Drawn in the window element colours: a window's own override where the
// helper takes the window's colour, else the system's. Coordinates are the
// DC's; lines and outlines include both end points.

struct Bitmap;

// With a notification callback: callback(hwnd, id, code, addData) and
// nothing else. Otherwise MSG_COMMAND to the parent through
// SendNotifyMessage, wParam (code & 0xFFFF) << 16 | (id & 0xFFFF), lParam
// the control; addData reaches only the callback.
void NotifyParentEx(HWND hwnd, int id, int code, DWORD_PTR addData);

// Frame flags: the low four bits choose the form (0 raised, else sunken;
// Draw3DControlFrameEx draws sunken only for 1); FRAME_FILL fills the inside
// with the fill pixel.
inline constexpr uint32_t FRAME_SUNKEN = 0x1;
inline constexpr uint32_t FRAME_FILL = 0x10;

void Draw3DThickFrameEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom, uint32_t flags,
                        Pixel fillPixel);
void Draw3DThinFrameEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom, uint32_t flags,
                       Pixel fillPixel);
void Draw3DBorderEx(HDC hdc, HWND hwnd, int left, int top, int right, int bottom);
void DisabledTextOutEx(HDC hdc, HWND hwnd, int x, int y, const char* text);
// The corners may come in any order.
void Draw3DControlFrameEx(HDC hdc, HWND hwnd, int x0, int y0, int x1, int y1, uint32_t flags,
                          Pixel fillPixel);
// Cut corners of `corner` pixels when corner is 1 or more.
void DrawFlatControlFrameEx(HDC hdc, HWND hwnd, int x0, int y0, int x1, int y1, int corner,
                            uint32_t flags, Pixel fillPixel);
// Stretches a skin of three equal parts (left, repeated middle, right; or
// top, middle, bottom) over rc, centred across it. A skin with parts under
// one pixel draws nothing.
void DrawBoxFromBitmap(HDC hdc, const Rect* rc, const Bitmap* bitmap, BOOL horizontal, BOOL clip);

// Background erasers for MSG_ERASEBKGND (hdc 0: a client DC of their own;
// clipRect NULL: the whole client area). Nothing for a transparent control.
// All return 0.
int EraseBkgndSolid(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoTone(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoToneCaret(HWND hwnd, HDC hdc, const Rect* clipRect);
int EraseBkgndTwoTone3D(HWND hwnd, HDC hdc, const Rect* clipRect);

// The default procedure of property-sheet pages: key navigation, Esc as
// ID_CANCEL, Enter to the default push button, the separator line.
LRESULT DefaultPageProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The same for the container control, without the separator; Esc with no
// focus child goes on to the default procedure.
LRESULT DefaultContainerDlgProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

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

// ---- Month calendar ---------------------------------------------------------
// The extension class "monthcalendar": one month as a grid of days under a
// title row (month, year, four arrows) and a row of week-day names. Dates
// run from 1970 to 2037; day marks show for the 12 months that end with the
// month of the day the control was created.

// Style bits.
inline constexpr uint32_t MCS_NOTIFY = 0x8;    // notifications other than MCN_DBLCLK
inline constexpr uint32_t MCS_NOSKIN = 0x10;   // no background or focus picture
inline constexpr uint32_t MCS_NOTITLE = 0x20;  // no title row
inline constexpr uint32_t MCS_NONE = 0x40;     // a "none" label after the last day

inline constexpr int MCM_SETDAYMARK = 0xF2FF;  // wParam month << 16 | day, lParam MC_MARK_
inline constexpr int MCM_GETCURDAY = 0xF300;
inline constexpr int MCM_GETCURMONTH = 0xF301;
inline constexpr int MCM_GETCURYEAR = 0xF302;
inline constexpr int MCM_GETCURWEEKDAY = 0xF303;
inline constexpr int MCM_GETCURMONLEN = 0xF304;
inline constexpr int MCM_SETCURDAY = 0xF305;
inline constexpr int MCM_SETCURMONTH = 0xF306;
inline constexpr int MCM_SETCURYEAR = 0xF307;
inline constexpr int MCM_SETTODAY = 0xF308;
inline constexpr int MCM_GETFIRSTWEEKDAY = 0xF309;
inline constexpr int MCM_GETCURDATE = 0xF310;  // lParam int[4]: year, month, day, weekday
inline constexpr int MCM_GETTODAY = 0xF311;    // lParam int[4]
inline constexpr int MCM_GETMINWIDTH = 0xF312;
inline constexpr int MCM_GETMINHEIGHT = 0xF313;
inline constexpr int MCM_SETCURDATE = 0xF314;  // lParam int[3]: year, month, day
inline constexpr int MCM_SETCOLOR = 0xF315;    // lParam MonthCalColors, negative entries kept
inline constexpr int MCM_GETCOLOR = 0xF316;
inline constexpr int MCM_SETDAYCOLOR = 0xF317;  // wParam day 1..31, lParam pixel
inline constexpr int MCM_CLEARDAYCOLOR = 0xF318;
inline constexpr int MCM_GETMONTHDAYS = 0xF319;  // wParam year, lParam month
inline constexpr int MCM_SETYEARRANGE = 0xF31A;  // wParam minimum, lParam maximum
inline constexpr int MCM_GETYEARRANGE = 0xF31B;  // wParam int*, lParam int*
inline constexpr int MCM_GETKEYMODE = 0xF31C;
inline constexpr int MCM_SETKEYMODE = 0xF31D;

inline constexpr int MCN_DATECHANGE = 1;
inline constexpr int MCN_DAYCLICK = 2;
inline constexpr int MCN_SAMEDAYCLICK = 3;
inline constexpr int MCN_DBLCLK = 4;  // sent whatever the style
inline constexpr int MCN_KEYDAYCHANGE = 5;
inline constexpr int MCN_MONTHCHANGE = 6;

enum : int { MC_MARK_NONE = 0, MC_MARK_ALARM = 1, MC_MARK_PLAN = 2, MC_MARK_RECORD = 3 };

inline constexpr int MC_COLOR_COUNT = 11;
// Entry 1 marked days' text, 3 arrows, 4 week-day row background, 5 names
// and day numbers, 6 day area background, 7 plain cells' background, 8 the
// text colour before the days, 9 the month name.
struct MonthCalColors {
    Pixel entries[MC_COLOR_COUNT];
};

BOOL IsLeapYear(int year);
// -1 for a month outside 1..12.
int DaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday at local midnight; -1 outside 1970..2037, for a
// month outside 1..12 or a day outside 1..31.
int WeekdayOfDate(int year, int month, int day);

LRESULT MonthCalendarProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// Called by InitExtendedControls and TerminateExtendedControls.
int RegisterMonthCalendarClass();
int UnregisterMonthCalendarClass();
// Where a new calendar reads today (GetTimeNow unless replaced; NULL
// restores it).
void SetMonthCalendarClock(time_t (*now)(time_t*));

// ---- Button control ----------------------------------------------------------
// Kinds (style & 0xF) and style bits of "button".
inline constexpr uint32_t BS_PUSHBUTTON = 0;
inline constexpr uint32_t BS_DEFPUSHBUTTON = 1;
inline constexpr uint32_t BS_CHECKBOX = 2;
inline constexpr uint32_t BS_AUTOCHECKBOX = 3;
inline constexpr uint32_t BS_RADIOBUTTON = 4;
inline constexpr uint32_t BS_3STATE = 5;
inline constexpr uint32_t BS_AUTO3STATE = 6;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 9;
inline constexpr uint32_t BS_CAPTIONBITMAP = 10;
inline constexpr uint32_t BS_ONOFF = 12;
inline constexpr uint32_t BS_ARROW = 13;
inline constexpr uint32_t BS_TYPEMASK = 0xF;
inline constexpr uint32_t BS_LEFTTEXT = 0x20;
inline constexpr uint32_t BS_BITMAP = 0x80;
inline constexpr uint32_t BS_ALIGNMASK = 0xF00;
inline constexpr uint32_t BS_PUSHLIKE = 0x1000;
inline constexpr uint32_t BS_MULTILINE = 0x2000;
inline constexpr uint32_t BS_NOTIFY = 0x4000;
inline constexpr uint32_t BS_REALSIZE = 0x20000;

inline constexpr uint32_t BST_UNCHECKED = 0x00;
inline constexpr uint32_t BST_CHECKED = 0x01;
inline constexpr uint32_t BST_INDETERMINATE = 0x02;
inline constexpr uint32_t BST_PUSHED = 0x04;
inline constexpr uint32_t BST_FOCUS = 0x08;
inline constexpr uint32_t BST_HOVER = 0x10;

// BM_GETCHECK and BM_SETCHECK are the dialog manager's (window.h).
inline constexpr int BM_GETSTATE = 0xF0F2;
inline constexpr int BM_SETSTATE = 0xF0F3;
inline constexpr int BM_SETSTYLE = 0xF0F4;
inline constexpr int BM_CLICK = 0xF0F5;
inline constexpr int BM_GETIMAGE = 0xF0F6;
inline constexpr int BM_SETIMAGE = 0xF0F7;

inline constexpr int BN_CLICKED = 0;
inline constexpr int BN_PUSHED = 2;
inline constexpr int BN_UNPUSHED = 3;
inline constexpr int BN_DBLCLK = 5;
inline constexpr int BN_SETFOCUS = 6;
inline constexpr int BN_KILLFOCUS = 7;

LRESULT ButtonControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Static control ------------------------------------------------------------
inline constexpr uint32_t SS_LEFT = 0;
inline constexpr uint32_t SS_CENTER = 1;
inline constexpr uint32_t SS_RIGHT = 2;
inline constexpr uint32_t SS_ICON = 3;
inline constexpr uint32_t SS_BLACKRECT = 4;
inline constexpr uint32_t SS_LIGHTFRAME = 5;
inline constexpr uint32_t SS_WHITERECT = 6;
inline constexpr uint32_t SS_BLACKFRAME = 7;
inline constexpr uint32_t SS_GRAYFRAME = 8;
inline constexpr uint32_t SS_WHITEFRAME = 9;
inline constexpr uint32_t SS_GROUPBOX = 10;
inline constexpr uint32_t SS_SIMPLE = 11;
inline constexpr uint32_t SS_LEFTNOWORDWRAP = 12;
inline constexpr uint32_t SS_BITMAP = 14;
inline constexpr uint32_t SS_TYPEMASK = 0xF;
inline constexpr uint32_t SS_NOPREFIX = 0x80;
inline constexpr uint32_t SS_NOTIFY = 0x100;
inline constexpr uint32_t SS_CENTERIMAGE = 0x200;
inline constexpr uint32_t SS_REALSIZEIMAGE = 0x800;

inline constexpr int STM_SETIMAGE = 0xF172;
inline constexpr int STM_GETIMAGE = 0xF173;
inline constexpr int STN_DBLCLK = 1;
inline constexpr int STN_CLICKED = 4;

LRESULT StaticControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Edit control ----------------------------------------------------------------
inline constexpr uint32_t ES_UPPERCASE = 0x08;
inline constexpr uint32_t ES_LOWERCASE = 0x10;
inline constexpr uint32_t ES_PASSWORD = 0x20;
inline constexpr uint32_t ES_READONLY = 0x800;

inline constexpr int EM_GETCARETPOS = 0xF0B9;
inline constexpr int EM_SETCARETPOS = 0xF0BA;
inline constexpr int EM_LIMITTEXT = 0xF0C5;
inline constexpr int EM_SETPASSWORDCHAR = 0xF0CC;
inline constexpr int EM_SETREADONLY = 0xF0CF;
inline constexpr int EM_GETPASSWORDCHAR = 0xF0D2;

inline constexpr int EN_CLICKED = 1;
inline constexpr int EN_DBLCLK = 2;
inline constexpr int EN_SETFOCUS = 0x100;
inline constexpr int EN_KILLFOCUS = 0x200;
inline constexpr int EN_CHANGE = 0x300;
inline constexpr int EN_MAXTEXT = 0x501;
inline constexpr int EN_ENTER = 0x700;

// The edit buffer's size in bytes.
inline constexpr int EDIT_BUFFER_SIZE = 512;

LRESULT EditControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Single-line edit ----------------------------------------------------------
// The "sledit" class: one line of multi-byte text in a buffer that grows and
// shrinks in blocks of 32 bytes, edited with keys, characters and the mouse,
// with selection, password masking, a length limit, numeric ranges, a tip
// text and the input-mode switch icon. Offsets are bytes; the messages that
// take a character index count multi-byte characters of the window font.
// Limits and copies cut at character boundaries, never inside a GB2312 pair.
inline constexpr uint32_t ES_CENTER = 0x1;
inline constexpr uint32_t ES_RIGHT = 0x2;
inline constexpr uint32_t ES_NOSWITCHICON = 0x40;
inline constexpr uint32_t ES_NOCHINESE = 0x100;
inline constexpr uint32_t ES_NUMBER = 0x200;
inline constexpr uint32_t ES_NOAUTOSELECT = 0x400;
inline constexpr uint32_t ES_TIP = 0x8000;
inline constexpr uint32_t ES_IPPART = 0x10000;
inline constexpr uint32_t ES_SELECTONSET = 0x20000;

inline constexpr int EM_GETSELTEXT = 0xF0B0;
inline constexpr int EM_SETSEL = 0xF0B1;
inline constexpr int EM_GETSELPOS = 0xF0B3;
inline constexpr int EM_GETLIMITTEXT = 0xF0C3;
inline constexpr int EM_SETNUMRANGE = 0xF0CD;
inline constexpr int EM_SETTIPTEXT = 0xF0DE;
inline constexpr int EM_GETTIPTEXT = 0xF0DF;

inline constexpr int EN_EDITED = 3;
inline constexpr int EN_CHANGED = 0x300;
inline constexpr int EN_SELCHANGED = 0x603;
inline constexpr int EN_CONTENTCHANGED = 0x604;

// Input modes (status bits of an edit; MSG_SETINPUTMODE's wParam).
inline constexpr uint32_t SLEDIT_MODE_LOWER = 0x10;
inline constexpr uint32_t SLEDIT_MODE_DIGIT = 0x20;
inline constexpr uint32_t SLEDIT_MODE_CHINESE = 0x40;
inline constexpr uint32_t SLEDIT_MODE_UPPER = 0x80;
inline constexpr uint32_t SLEDIT_MODE_PUNCT = 0x100;

// The longest tip text in bytes.
inline constexpr int SLEDIT_TIP_MAX = 63;

LRESULT SleditProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
int RegisterSleditClass();
// The switch icon of the focused edit shows (1) or not (0); the window
// manager clears it on clicks elsewhere.
void SetSleditSwitchIconVisible(int visible);
// What the edit's parent is: 1 a date combo box, 2 an address editor, 3
// another combo box, 0 anything else.
int GetEditParentKind(HWND edit);
// The range check's message box goes through this when set (tests record
// it); NULL shows the real box.
typedef int (*SLEDIT_BOXFUNC)(HWND owner, const char* text, const char* caption, DWORD type);
void SetSleditMessageBoxHook(SLEDIT_BOXFUNC hook);

// ---- Address edit -------------------------------------------------------------
// The "ipedit" class: an IPv4 address (four decimal parts) or a MAC-like
// one (six two-digit hexadecimal parts) as a row of "sledit" parts with
// separators between them.
inline constexpr uint32_t IPS_IPV4 = 1;
inline constexpr uint32_t IPS_MAC = 2;
inline constexpr uint32_t IPS_KINDMASK = 7;
inline constexpr uint32_t IPS_READONLY = 0x4;
inline constexpr uint32_t IPS_NOTIFY = 0x8;

inline constexpr int IPM_MOVEPART = 0xB6;  // lParam 1 next part, 0 previous
inline constexpr int IPM_GETLASTPART = 0xF140;
inline constexpr int IPM_GETPARTTEXT = 0xF141;  // wParam child index, lParam 5-byte buffer
inline constexpr int IPM_SHOWCARET = 0xF142;

inline constexpr int IPN_DBLCLK = 1;
inline constexpr int IPN_EDITED = 4;
inline constexpr int IPN_CLICKED = 6;

// The bytes MSG_GETTEXT of an address editor writes at most, terminator
// included.
inline constexpr int IPEDIT_TEXT_MAX = 18;

LRESULT IpeditProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
int RegisterIpeditClass();
void SetIpeditSwitchIconVisible(int visible);
int GetIpeditSwitchIconVisible();
// Set by a part's range check just before its message box opens.
void SetIpeditMsgBoxFlag(int flag);

// ---- List box ----------------------------------------------------------------
// The "listbox" class: text items with an optional check mark, icon or
// bitmap, single or multiple selection, sorted insertion and a grid layout
// of numbered cells, six to a row. Results: LB_ERR_ARG for no such item or a
// bad argument, LB_ERR_SPACE for lack of memory.

inline constexpr uint32_t LBS_NOTIFY = 0x0001;
inline constexpr uint32_t LBS_SORT = 0x0002;
inline constexpr uint32_t LBS_MULTIPLESEL = 0x0008;
inline constexpr uint32_t LBS_LANGFONT = 0x0100;
inline constexpr uint32_t LBS_GRID = 0x0800;
inline constexpr uint32_t LBS_CHECKBOX = 0x1000;
inline constexpr uint32_t LBS_USEICON = 0x2000;
inline constexpr uint32_t LBS_AUTOCHECK = 0x4000;
inline constexpr uint32_t LBS_SBALWAYS = 0x8000;

inline constexpr int LB_ERR_ARG = -3;
inline constexpr int LB_ERR_SPACE = -2;

inline constexpr int LB_ADDSTRING = 0xF180;
inline constexpr int LB_INSERTSTRING = 0xF181;
inline constexpr int LB_DELETESTRING = 0xF182;
inline constexpr int LB_RESETCONTENT = 0xF184;
inline constexpr int LB_SETSEL = 0xF185;
inline constexpr int LB_SETCURSEL = 0xF186;
inline constexpr int LB_GETSEL = 0xF187;
inline constexpr int LB_GETCURSEL = 0xF188;
inline constexpr int LB_GETTEXT = 0xF189;
inline constexpr int LB_GETTEXTLEN = 0xF18A;
inline constexpr int LB_GETCOUNT = 0xF18B;
inline constexpr int LB_GETTOPINDEX = 0xF18E;
inline constexpr int LB_FINDSTRING = 0xF18F;
inline constexpr int LB_GETSELCOUNT = 0xF190;
inline constexpr int LB_GETSELITEMS = 0xF191;
inline constexpr int LB_SETTOPINDEX = 0xF197;
inline constexpr int LB_GETITEMRECT = 0xF198;
inline constexpr int LB_GETITEMDATA = 0xF199;
inline constexpr int LB_SETITEMDATA = 0xF19A;
inline constexpr int LB_SETCARETINDEX = 0xF19E;
inline constexpr int LB_GETCARETINDEX = 0xF19F;
inline constexpr int LB_SETITEMHEIGHT = 0xF1A0;
inline constexpr int LB_GETITEMHEIGHT = 0xF1A1;
inline constexpr int LB_FINDSTRINGEXACT = 0xF1A2;
inline constexpr int LB_SETTEXT = 0xF1AA;
inline constexpr int LB_GETCHECKMARK = 0xF1AB;
inline constexpr int LB_SETCHECKMARK = 0xF1AC;
inline constexpr int LB_GETITEMADDDATA = 0xF1AD;
inline constexpr int LB_SETITEMADDDATA = 0xF1AE;
inline constexpr int LB_SETSTRCMPFUNC = 0xF1AF;
inline constexpr int LB_ADDALLITEM = 0xF1B1;
inline constexpr int LB_ADDALTSTRING = 0xF1B2;
inline constexpr int LB_GETSELTAG = 0xF1B3;
inline constexpr int LB_SELECTTAG = 0xF1B4;

inline constexpr int LBN_SELCHANGE = 1;
inline constexpr int LBN_DBLCLK = 2;
inline constexpr int LBN_SELCANCEL = 3;
inline constexpr int LBN_SETFOCUS = 4;
inline constexpr int LBN_KILLFOCUS = 5;
inline constexpr int LBN_CLICKCHECKMARK = 6;
inline constexpr int LBN_CLICKED = 7;
inline constexpr int LBN_ENTER = 8;
inline constexpr int LBN_ERRSPACE = 255;

// ListboxItemInfo flags.
inline constexpr int LBIF_CHECKED = 0x01;
inline constexpr int LBIF_PARTCHECKED = 0x02;
inline constexpr int LBIF_BITMAP = 0x10;

// The caller's item with LBS_CHECKBOX or LBS_USEICON: lParam of the adding
// messages, LB_GETITEMDATA and LB_SETITEMDATA. image is an Icon, or a Bitmap
// with LBIF_BITMAP; it is not owned by the list.
struct ListboxItemInfo {
    const char* text;
    int flags;
    void* image;
};

// The text comparison of sorted lists: strncmp's shape.
typedef int (*LbStrCmpFunc)(const char* a, const char* b, size_t n);

// Registers "listbox"; 0 when the stock bitmap "checkmark" is missing.
int RegisterListboxControl();

// ---- Menu button ----------------------------------------------------------------
// The "menubutton" class: one current item out of a list (text, bitmap or
// both) beside a down arrow; the arrow, or the space bar, opens a popup of
// every item, and the choice becomes current. The registration needs the
// stock bitmap "downarrow".

inline constexpr uint32_t MBS_SORTED = 0x1;
inline constexpr uint32_t MBS_ARROWLEFT = 0x2;
inline constexpr uint32_t MBS_FLAT = 0x4;
inline constexpr uint32_t MBS_TEXTRIGHT = 0x10;
inline constexpr uint32_t MBS_TEXTCENTER = 0x20;
inline constexpr uint32_t MBS_ALIGNMASK = 0xF0;

// Fields of MenuButtonItem that MBM_SETENTRY and MBM_GETENTRY read or write.
inline constexpr int MBIF_TEXT = 0x1;
inline constexpr int MBIF_BITMAP = 0x2;
inline constexpr int MBIF_DATA = 0x4;

inline constexpr int MBM_INSERTENTRY = 0xF200;  // wParam position (negative appends)
inline constexpr int MBM_DELETEENTRY = 0xF201;
inline constexpr int MBM_CLEARENTRIES = 0xF202;
inline constexpr int MBM_SETENTRY = 0xF203;
inline constexpr int MBM_GETENTRY = 0xF204;
inline constexpr int MBM_GETSELECTION = 0xF206;
inline constexpr int MBM_SETSELECTION = 0xF207;  // the previous current index
inline constexpr int MBM_SETCOMPARE = 0xF208;    // only while the list is empty

// Results.
inline constexpr int MB_OKAY = 0;
inline constexpr int MB_ERR_COMPARE = -1;
inline constexpr int MB_INV_ENTRY = -2;  // no such item
inline constexpr int MB_ERR_SPACE = -3;
inline constexpr int MB_NO_SELECTION = -2;

inline constexpr int MBN_SELCHANGE = 1;
inline constexpr int MBN_CHOSEN = 2;
inline constexpr int MBN_MENUOPEN = 4;
inline constexpr int MBN_MENUCLOSE = 5;
inline constexpr int MBN_BODYCLICK = 6;
inline constexpr int MBN_NOMEMORY = 255;

// The popup's item ids are this base plus the item's index.
inline constexpr int MB_ITEM_ID_BASE = 100;

// The caller's item. MBM_GETENTRY returns the item's own text, not a copy.
struct MenuButtonItem {
    int which;  // MBIF_ bits
    const char* text;
    Bitmap* bmp;  // not owned
    DWORD_PTR data;
};

// strncmp's shape; sorted lists call it with the length SIZE_MAX.
typedef int (*MbStrCmpFunc)(const char* a, const char* b, size_t n);

struct MenuButtonEntry {
    char* text;  // a fixed string, or the shared empty one
    Bitmap* bmp;
    DWORD_PTR data;
    MenuButtonEntry* next;
};

inline constexpr int MB_POOL_SIZE = 5;

struct MenuRecord;

// The control's record, in its second additional-data word.
struct MenuButtonData {
    MbStrCmpFunc compare;
    int count;
    int current;  // MB_NO_SELECTION when none
    MenuButtonEntry* first;
    MenuRecord* popup;  // the popup menu (an HMENU) while it is open
    int poolSize;
    MenuButtonEntry* poolStart;
    MenuButtonEntry* poolEnd;
    MenuButtonEntry* freeList;
};

LRESULT MenuButtonControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- New tool bar ---------------------------------------------------------------
// The "newtoolbar" class: buttons whose looks are the cells of one image (a
// row of cells a button: normal, hot, pressed, disabled), with texts below
// or beside, check buttons, menu areas handled by a callback, separators and
// breaks into a new row or column. A click notifies the parent with the
// button's id (right button: the id with NTB_RIGHT_CLICK).

inline constexpr uint32_t NTBS_TEXT = 0x1;
inline constexpr uint32_t NTBS_TEXTBESIDE = 0x2;
inline constexpr uint32_t NTBS_HOTFRAME = 0x4;
inline constexpr uint32_t NTBS_THINSEPARATOR = 0x8;
inline constexpr uint32_t NTBS_VERTICAL = 0x10;
inline constexpr uint32_t NTBS_WRAP = 0x20;

// Kinds (the low four bits of an item's flags) and state bits. Any other
// kind is sized like a separator and drawn like a button.
inline constexpr int NTBK_PUSH = 1;
inline constexpr int NTBK_MENU = 2;  // a button with a menu area
inline constexpr int NTBK_SEPARATOR = 3;
inline constexpr int NTBK_CHECK = 5;
inline constexpr int NTBK_BREAK = 8;  // a new row (or column)
inline constexpr int NTBK_MASK = 0xF;
inline constexpr int NTBIS_DISABLED = 0x10;
inline constexpr int NTBIS_CHECKED = 0x20;

// Mask bits of NewToolbarItemInfo (read by query and change).
inline constexpr int NTBIF_FLAGS = 0x1;
inline constexpr int NTBIF_ID = 0x2;
inline constexpr int NTBIF_TEXT = 0x4;
inline constexpr int NTBIF_TIP = 0x8;
inline constexpr int NTBIF_CELL = 0x10;
inline constexpr int NTBIF_CALLBACK = 0x20;
inline constexpr int NTBIF_ADDDATA = 0x40;

inline constexpr int NTBM_APPENDITEM = 0xFE00;
inline constexpr int NTBM_QUERYITEM = 0xFE01;   // wParam the item's id
inline constexpr int NTBM_CHANGEITEM = 0xFE02;  // wParam the item's id
inline constexpr int NTBM_ENABLEITEM = 0xFE03;  // wParam the id, lParam non-zero enables
inline constexpr int NTBM_SETIMAGE = 0xFE04;

inline constexpr int NTB_RIGHT_CLICK = 0x8000;  // or-ed into the id of a right-button click

inline constexpr int NTB_TEXT_LEN = 15;  // bytes of a button's text
inline constexpr int NTB_TIP_LEN = 255;

// The image and its grid; 0 columns means 4, a cell size of 0 the image's
// size divided by the columns or rows.
struct NewToolbarImageInfo {
    Bitmap* image;  // not owned
    int nr_rows;
    int nr_cols;
    int w_cell;
    int h_cell;
};

// Called on a release in a button's menu area: the item rectangle in screen
// coordinates and the release point as the control received it.
typedef void (*NTB_CALLBACK)(HWND hwnd, int id, const Rect* rc, int x, int y);

// The caller's item. Query copies the text (NTB_TEXT_LEN bytes and the
// terminator) and the tip (NTB_TIP_LEN and the terminator) into the
// caller's buffers.
struct NewToolbarItemInfo {
    int which;  // NTBIF_ mask bits; not read when appending
    int flags;  // kind and state
    int id;
    char* text;
    char* tip;
    int bmp_cell;  // the button's row of cells
    NTB_CALLBACK hotspot_proc;
    Rect rc_hotspot;  // the menu area, relative to the item's top-left corner
    DWORD_PTR add_data;
};

struct NewToolbarItem {
    NewToolbarItem* next;
    NewToolbarItem* prev;
    int flags;
    int id;
    int bmp_cell;
    char text[NTB_TEXT_LEN + 1];
    char tip[NTB_TIP_LEN + 1];
    Rect rc_item;
    Rect rc_text;
    Rect rc_hotspot;
    NTB_CALLBACK hotspot_proc;
    DWORD_PTR add_data;
};

// The control's record, in its second additional-data word.
struct NewToolbarData {
    NewToolbarItem* head;
    NewToolbarItem* tail;
    uint32_t style;
    Bitmap* image;
    int nr_rows, nr_cols, w_cell, h_cell;
    int nr_items;
    NewToolbarItem* hot;
    int pressed;
};

LRESULT NewToolbarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Tool bar -------------------------------------------------------------------
// The "toolbar" class: one row of picture buttons of one size (the high and
// low 16 bits of the creation's additional data are the width and height),
// each with a normal, a highlighted and a pressed picture loaded from files.
// The highlighted and pressed pictures are drawn at once on mouse events; a
// press and release on one button notifies the parent with its id.

inline constexpr int TLBM_APPENDITEM = 0xFE00;

inline constexpr int TOOLBAR_PATH_LEN = 266;

// The caller's button; an empty highlighted or pressed name uses the normal
// picture.
struct ToolbarItemInfo {
    int insPos;  // not used
    int id;
    char NBmpPath[TOOLBAR_PATH_LEN];
    char HBmpPath[TOOLBAR_PATH_LEN];
    char DBmpPath[TOOLBAR_PATH_LEN];
    DWORD_PTR dwAddData;  // not used
};

struct ToolbarItem {
    int id;
    int index;
    Rect rc;
    Bitmap* normal;  // owned; highlighted and pressed may be the same one
    Bitmap* highlighted;
    Bitmap* pressed;
    ToolbarItem* next;
};

// The control's record, in its second additional-data word.
struct ToolbarData {
    int count;
    int itemWidth, itemHeight;
    ToolbarItem* first;
    ToolbarItem* last;
    int pressed;  // index of the button the left button went down on
    int down;     // 1 while the left button is held after such a press
    int hover;    // index of the button under the mouse
};

LRESULT ToolbarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// ---- Progress bar -------------------------------------------------------------
// "progressbar": a position within a range (0 .. 100 at creation, step 10)
// as blocks in a sunken frame, or a continuous bar with its percentage when
// blocks would be under 4 pixels. The ends of a range are ordered as signed
// numbers.
inline constexpr uint32_t PBS_NOTIFY = 0x1;
inline constexpr uint32_t PBS_VERTICAL = 0x2;

inline constexpr int PBM_SETRANGE = 0xF0A0;  // wParam, lParam: the two ends
inline constexpr int PBM_SETSTEP = 0xF0A1;
inline constexpr int PBM_SETPOS = 0xF0A2;
inline constexpr int PBM_DELTAPOS = 0xF0A3;
inline constexpr int PBM_STEPIT = 0xF0A4;

inline constexpr int PBN_REACHMAX = 1;
inline constexpr int PBN_REACHMIN = 2;

// The bar's record in its second additional-data word; pos stays within
// min .. max, step never above max - min.
struct ProgressData {
    int32_t min;
    int32_t max;
    int32_t pos;
    int32_t step;
};

LRESULT ProgressBarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Track bar ------------------------------------------------------------------
// "trackbar": a slider over a range (0 .. 10 at creation) in three looks: a
// skinned horizontal thumb over a groove (optionally with the current label
// over it), a vertical thumb, and segmented green cells. Enter toggles every
// track bar between idle (dialog code 0x11) and editing (0x4015); Esc
// returns to idle.
inline constexpr uint32_t TBS_NOTIFY = 0x1;
inline constexpr uint32_t TBS_VERTICAL = 0x2;
inline constexpr uint32_t TBS_TIP = 0x8;
inline constexpr uint32_t TBS_HOVER = 0x20;  // state: the mouse is over it
inline constexpr uint32_t TBS_SEGMENTED = 0x40;
inline constexpr uint32_t TBS_THINFILL = 0x100;
inline constexpr uint32_t TBS_FOCUS = 0x1000;  // state: it has the focus

inline constexpr int TBM_SETRANGE = 0xF090;
inline constexpr int TBM_GETMIN = 0xF091;
inline constexpr int TBM_SETPOS = 0xF092;
inline constexpr int TBM_GETPOS = 0xF093;
inline constexpr int TBM_SETLINESIZE = 0xF094;
inline constexpr int TBM_GETLINESIZE = 0xF095;
inline constexpr int TBM_SETPAGESIZE = 0xF096;
inline constexpr int TBM_GETPAGESIZE = 0xF097;
inline constexpr int TBM_SETTIP = 0xF098;     // wParam start label, lParam end label (NULL keeps)
inline constexpr int TBM_SETCURTIP = 0xF099;  // wParam the current label
inline constexpr int TBM_GETTIP = 0xF09A;     // wParam, lParam: buffers of TB_LABEL_SIZE bytes
inline constexpr int TBM_SETTICKFREQ = 0xF09B;
inline constexpr int TBM_GETTICKFREQ = 0xF09C;
inline constexpr int TBM_SETMIN = 0xF09D;
inline constexpr int TBM_SETMAX = 0xF09E;
inline constexpr int TBM_GETMAX = 0xF09F;

inline constexpr int TB_LABEL_SIZE = 32;  // 31 characters and the terminator

inline constexpr int TBN_REACHMIN = 1;
inline constexpr int TBN_REACHMAX = 2;
inline constexpr int TBN_CHANGE = 3;
inline constexpr int TBN_STARTDRAG = 4;
inline constexpr int TBN_STOPDRAG = 5;
inline constexpr int TBN_DRAG = 6;
inline constexpr int TBN_KEYCHANGE = 7;

LRESULT TrackBarControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

// ---- Property sheet -----------------------------------------------------------
// "propsheet": a row of tabs (top or bottom; equal, fitted or scrolling)
// over one page per tab. A page is a "static" child running the page
// procedure the screen supplies (DefaultPageProc when it gives none),
// filled from a DialogTemplate: caption the tab title, icon the tab icon's
// index in the system bitmap table (0 none), additional data to the page.
// A sheet takes pages while the head width / (page count + 1) is 10 or
// more in the equal and fitted layouts, so a 100-pixel sheet holds 10.
inline constexpr uint32_t PSS_EQUALTABS = 0x0;
inline constexpr uint32_t PSS_FITTABS = 0x1;
inline constexpr uint32_t PSS_SCROLLTABS = 0x2;
inline constexpr uint32_t PSS_BOTTOMTABS = 0x10;

inline constexpr int PSM_GETACTIVEPAGE = 0xF1C0;
inline constexpr int PSM_SETACTIVEINDEX = 0xF1C2;
inline constexpr int PSM_GETPAGE = 0xF1C3;
inline constexpr int PSM_GETACTIVEINDEX = 0xF1C4;
inline constexpr int PSM_GETPAGEINDEX = 0xF1C5;
inline constexpr int PSM_GETPAGECOUNT = 0xF1C6;
inline constexpr int PSM_GETTITLELENGTH = 0xF1C7;
inline constexpr int PSM_GETTITLE = 0xF1C8;
inline constexpr int PSM_SETTITLE = 0xF1C9;
inline constexpr int PSM_SHOWPAGE = 0xF1CA;  // lParam 0 disables the page, 1 enables it
inline constexpr int PSM_ADDPAGE = 0xF1D0;   // wParam the DialogTemplate, lParam the page procedure
inline constexpr int PSM_REMOVEPAGE = 0xF1D1;
inline constexpr int PSM_SHEETCMD = 0xF1D2;

inline constexpr int PSN_PAGECHANGED = 1;

// Messages to the pages.
inline constexpr int MSG_INITPAGE = 297;  // once, after its controls exist; lParam the additional data
inline constexpr int MSG_SHEETCMD = 299;  // relayed by PSM_SHEETCMD

// The key that moves a sheet to its next page.
inline constexpr int PS_NEXTPAGE_KEY = 156;

LRESULT PropSheetControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// ---- Combo box ---------------------------------------------------------------
// The "combobox" class: an "sledit" field (id 100) with, by kind, a list
// box (id 101) always shown, dropped down or hidden behind spin arrows, a
// spin pair stepping a number, or a drop-down "MonthCalendar" (id 102).
// Results: LB_ERR_ARG (-3) for a bad index or argument, as the list box.

// Kinds (style & CBS_TYPEMASK).
inline constexpr uint32_t CBS_SIMPLE = 0;
inline constexpr uint32_t CBS_SPINNUMBER = 1;
inline constexpr uint32_t CBS_SPINLIST = 2;
inline constexpr uint32_t CBS_DROPDOWNLIST = 3;
inline constexpr uint32_t CBS_DATE = 4;
inline constexpr uint32_t CBS_TYPEMASK = 0x7;
// Style bits.
inline constexpr uint32_t CBS_NOTIFY = 0x0008;
inline constexpr uint32_t CBS_SPINVERT = 0x0010;
inline constexpr uint32_t CBS_SPINHORZ = 0x0020;
inline constexpr uint32_t CBS_GRIDLIST = 0x0040;
inline constexpr uint32_t CBS_SORT = 0x0100;
inline constexpr uint32_t CBS_AUTOWRAP = 0x0200;
inline constexpr uint32_t CBS_LANGFONT = 0x0800;
inline constexpr uint32_t CBS_EDITREADONLY = 0x1000;   // field style 0x0800
inline constexpr uint32_t CBS_EDITUPPERCASE = 0x2000;  // field style 0x0008
inline constexpr uint32_t CBS_EDITLOWERCASE = 0x4000;  // field style 0x0010
inline constexpr uint32_t CBS_CALENDARNONE = 0x8000;   // calendar style MCS_NONE

inline constexpr int CB_GETEDITSEL = 0xF140;
inline constexpr int CB_LIMITTEXT = 0xF141;
inline constexpr int CB_SETEDITSEL = 0xF142;
inline constexpr int CB_ADDSTRING = 0xF143;
inline constexpr int CB_DELETESTRING = 0xF144;
inline constexpr int CB_DIR = 0xF145;
inline constexpr int CB_GETCOUNT = 0xF146;
inline constexpr int CB_GETCURSEL = 0xF147;
inline constexpr int CB_GETLBTEXT = 0xF148;
inline constexpr int CB_GETLBTEXTLEN = 0xF149;
inline constexpr int CB_INSERTSTRING = 0xF14A;
inline constexpr int CB_RESETCONTENT = 0xF14B;
inline constexpr int CB_FINDSTRING = 0xF14C;
inline constexpr int CB_SELECTSTRING = 0xF14D;
inline constexpr int CB_SETCURSEL = 0xF14E;
inline constexpr int CB_GETITEMDATA = 0xF150;
inline constexpr int CB_SETITEMDATA = 0xF151;
inline constexpr int CB_GETDROPPEDCONTROLRECT = 0xF152;
inline constexpr int CB_SETITEMHEIGHT = 0xF153;
inline constexpr int CB_GETITEMHEIGHT = 0xF154;
inline constexpr int CB_GETDROPPEDSTATE = 0xF157;
inline constexpr int CB_FINDSTRINGEXACT = 0xF158;
inline constexpr int CB_SETSPINFORMAT = 0xF162;
inline constexpr int CB_SETSPINRANGE = 0xF163;
inline constexpr int CB_GETSPINRANGE = 0xF164;
inline constexpr int CB_SETSPINVALUE = 0xF165;
inline constexpr int CB_GETSPINVALUE = 0xF166;
inline constexpr int CB_SETSPINPACE = 0xF167;
inline constexpr int CB_GETSPINPACE = 0xF168;
inline constexpr int CB_ADDALLITEM = 0xF169;  // the list kinds
inline constexpr int CB_SPIN = 0xF169;        // the spin kinds: wParam 0 up, else down
inline constexpr int CB_ADDALTSTRING = 0xF16A;
inline constexpr int CB_FASTSPIN = 0xF170;
inline constexpr int CB_SETSTRCMPFUNC = 0xF171;
// CB_GETCHILDREN (0xF172) is the window manager's (window.h).
inline constexpr int CB_GETYEAR = 0xF173;
inline constexpr int CB_GETMONTH = 0xF174;
inline constexpr int CB_GETDAY = 0xF175;
inline constexpr int CB_SETYEAR = 0xF176;  // -1: no date
inline constexpr int CB_SETMONTH = 0xF177;
inline constexpr int CB_SETDAY = 0xF178;
inline constexpr int CB_SETDAYMARK = 0xF179;
inline constexpr int CB_CLEARTEXT = 0xF17A;
inline constexpr int CB_SETYEARRANGE = 0xF180;
inline constexpr int CB_GETCURINDEX = 0xF181;  // the selected item's tag (its index when 0)
inline constexpr int CB_SETCURINDEX = 0xF182;  // selects by tag

inline constexpr int CBN_SELCHANGE = 1;
inline constexpr int CBN_DBLCLK = 2;
inline constexpr int CBN_SETFOCUS = 3;
inline constexpr int CBN_KILLFOCUS = 4;
inline constexpr int CBN_EDITCHANGE = 5;
inline constexpr int CBN_DROPDOWN = 7;
inline constexpr int CBN_CLOSEUP = 8;
inline constexpr int CBN_SELENDOK = 9;
inline constexpr int CBN_SELENDCANCEL = 10;
inline constexpr int CBN_CLICKED = 11;

LRESULT ComboBoxControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// The date text of the date kind in the current date format (GetDateFormat):
// at most 11 characters and the terminator in text[12].
void FormatComboDate(char* text, int year, int month, int day, BOOL withYear);

// ---- Combine control ---------------------------------------------------------
// The "combine" class: a framed box, its caption centred at the top, around
// one spin-list combo box (id 200).

inline constexpr uint32_t CMBS_NOTIFY = 0x0008;

inline constexpr int CMBM_GETCOMBOBOX = 0xF250;  // lParam HWND*
inline constexpr int CMBM_ADDSTRING = 0xF251;
inline constexpr int CMBM_SETCURSEL = 0xF252;
inline constexpr int CMBM_SETCAPTION = 0xF253;
inline constexpr int CMBM_GETCURSEL = 0xF254;
inline constexpr int CMBM_GETCAPTION = 0xF255;  // wParam buffer size, terminator included
inline constexpr int CMBM_GETCURINDEX = 0xF256;

inline constexpr int CMBN_CHANGED = 2;  // the value was stepped
inline constexpr int CMBN_SETFOCUS = 3;
inline constexpr int CMBN_KILLFOCUS = 4;

LRESULT CombineControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);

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

// The dialog code all list views share: 0x19, or 0x1D while one takes every
// key (Enter toggles, Esc leaves).
extern uint32_t g_listViewDlgCode;

LRESULT ListViewCtrlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// 0 while LVM_DISABLEFLUSH holds the list views' paints off the screen.
int GetListViewFlushEnabled();
