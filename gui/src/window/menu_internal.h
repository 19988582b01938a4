// What the menu modules share: the record layouts behind HMENU, the handle
// table of live menu records, the tracking record's helpers and the look of
// popups (metrics, colours, marks).
#pragma once

#include <cstddef>

#include "window.h"
#include "window/window_internal.h"

// ---- Records ----

struct MenuBar : MenuRecord {
    HWND owner;       // set by SetMenu
    int32_t hilite;   // bar item drawn hovered, -1 none (default procedure)
    int32_t hovered;  // 1 once an item became hovered (default procedure)
    MenuItem* first;
};

// A popup head (class 34) or an item (class 35); a head keeps its items in
// subMenu.
struct MenuItem : MenuRecord {
    uint32_t type;
    uint32_t state;
    int32_t id;
    Bitmap* uncheckedBmp;
    Bitmap* checkedBmp;
    DWORD_PTR itemData;
    void* typeData;      // owned text (text types), the Bitmap, or the caller's pointer
    int32_t cachedSize;  // bar: width; popup: height
    MenuItem* subMenu;
    MenuItem* next;
};

inline MenuBar* AsBar(HMENU m) { return static_cast<MenuBar*>(m); }
inline MenuItem* AsItem(HMENU m) { return static_cast<MenuItem*>(m); }

// The bits the system sets on a text item's type after it was made (radio
// marks, column layout); the text's ownership never depends on them.
inline constexpr uint32_t MENU_TYPE_SYSTEM_BITS =
    MENU_TYPE_RADIO | MENU_TYPE_TWOCOLUMNS | MENU_TYPE_THREECOLUMNS;
// The type a text-ownership test looks at.
inline uint32_t MenuTextKind(uint32_t type) { return type & ~MENU_TYPE_SYSTEM_BITS; }
// The record owns a copy of its text (types 0, 0x10000 and 0x20000).
inline bool MenuOwnsText(uint32_t type) {
    const uint32_t k = MenuTextKind(type);
    return k == MENU_TYPE_TEXT || k == MENU_TYPE_BMPTEXT || k == MENU_TYPE_SCROLLPOPUP;
}
inline bool IsSeparator(const MenuItem* m) { return m->type & MENU_TYPE_SEPARATOR; }
inline bool IsDisabledItem(const MenuItem* m) { return m->state & MENU_STATE_DISABLED; }
inline bool IsPopupHead(const MenuItem* m) { return m->cls == MENU_CLASS_POPUP; }

// ---- Live records ----
// Menu records and accelerator tables are checked here before a handle is
// read through: a freed record's memory may already hold something else.
void RegisterMenuHandle(const void* record);
void UnregisterMenuHandle(const void* record);
bool IsLiveMenuHandle(const void* record);
// A live record of the given category (MENU_CATEGORY or ACCEL_CATEGORY).
bool IsHandleOfCategory(const void* record, uint16_t category);

// Records of the tracking heap.
TrackingMenu* AllocTrackingMenu();
void FreeTrackingMenu(TrackingMenu* record);

// The mark bitmap (16 x 12, screen format) shared by every mark drawn.
extern Bitmap g_menuMarkBitmap;

// The list of items a popup record shows: a head's items, or the record
// itself for an item list.
inline MenuItem* PopupItems(MenuItem* popup) { return IsPopupHead(popup) ? popup->subMenu : popup; }

// ---- Metrics and colours by name ----
enum : int {
    WM_MENUBARY = 8,
    WM_MENUBAROFFX = 9,
    WM_MENUBAROFFY = 10,
    WM_MENUITEMY = 11,
    WM_INTERMENUITEMX = 12,
    WM_INTERMENUITEMY = 13,
    WM_MENUITEMOFFX = 14,
    WM_MENUTOPMARGIN = 15,
    WM_MENUBOTTOMMARGIN = 16,
    WM_MENULEFTMARGIN = 17,
    WM_MENURIGHTMARGIN = 18,
    WM_MENUITEMMINX = 19,
    WM_MENUSEPARATORY = 20,
    WM_MENUSEPARATORX = 21,
};
enum : int {
    WEC_BKC_MENUBAR_NORMAL = 9,
    WEC_FGC_MENUBAR_NORMAL = 10,
    WEC_BKC_MENUITEM_NORMAL = 14,
    WEC_FGC_MENUITEM_NORMAL = 15,
    WEC_BKC_MENUITEM_HILITE = 16,
    WEC_FGC_MENUITEM_HILITE = 17,
    WEC_FGC_MENUITEM_DISABLED = 18,
    WEC_FGC_PPPMENUTITLE = 20,
    WEC_3DBOX_REVERSE = 23,
    WEC_3DBOX_LIGHT = 24,
    WEC_3DBOX_DARK = 25,
};

// ---- Look (menu_look.cpp) ----
// The current display and whether it is the main one.
int MenuDisplay();
bool MenuOnMainDisplay();
// A metric by index; menuitemoffx and menuitemminx halved for popups while
// the main display is the VGA output and the current one is the CVBS output.
int MenuMetric(int index);
int PopupMetric(int index);
Pixel MenuColor(int index);
// The menu font of the current display (system font 4 or 6) and its size.
LogFont* MenuFont();
int MenuFontHeight();
// Text width in the menu font on the screen DC, for the current display.
int MenuTextWidth(const char* text);
// Widest tabbed line in the menu font.
int MenuTabbedTextWidth(const char* text);
// Reports a drawn screen area to the engine, aligned to `align` pixels for
// the current display; nothing when it comes out empty.
void ReportMenuRect(int x, int y, int w, int h, int align);
// Thin and thick 3-D frames (corners inclusive); the thick one filled with
// fill when fillIt.
void MenuThinFrame(HDC hdc, int l, int t, int r, int b, bool swapped);
void MenuThickFrame(HDC hdc, int l, int t, int r, int b, bool fillIt, Pixel fill);
void MenuLine(HDC hdc, int x0, int y0, int x1, int y1, Pixel pen);
void MenuFill(HDC hdc, int x, int y, int w, int h, Pixel brush);

// ---- Menu bars (menubar.cpp) ----

// ---- Popup layout and drawing (menu_popup.cpp) ----
// Rows per column of the most recently laid-out multi-column popup.
extern int g_popupRows;
// The record shown after r: a head's first item, else the next one.
inline MenuItem* NextShown(MenuItem* r) { return IsPopupHead(r) ? r->subMenu : r->next; }
int PopupColumns(const MenuItem* popup);
// Stock skin pictures, fetched again before each layout.
void LoadPopupSkin();
// Sizes and places the popup (message 384).
void LayoutPopupMenu(TrackingMenu* t);
// The cell of a record shown by the popup; false when it is not shown.
bool PopupItemCell(const TrackingMenu* t, const MenuItem* item, Rect* cell);
// The item under (x, y), stored with its rectangle as the current item.
MenuItem* HitTestPopupItem(TrackingMenu* t, int x, int y);
void DrawPopupMenu(TrackingMenu* t);
void DrawPopupItem(TrackingMenu* t, MenuItem* item, bool hilite);
void ScrollPopupMenu(TrackingMenu* t);
void DrawDownArrowBox(TrackingMenu* t);
void DrawUpArrowBox(TrackingMenu* t);
void RedrawUnderlyingPopups(TrackingMenu* t);
// The text drawn for an item: whole, or cut to its column with "...".
void FitItemText(char* buffer, const TrackingMenu* t, const MenuItem* item);
// kind 1 dot, 2 check, 3 arrow; NULL for any other kind.
Bitmap* GetMenuMarkBitmap(int kind, bool hilite);
// The mark drawn before an item's text; NULL for none.
const Bitmap* GetItemCheckBitmap(const MenuItem* item);
// The screen extent of the current display.
void PopupScreenSize(int* w, int* h);

// ---- Menu slots of the outputs (menu_slots.cpp) ----
// The slot tables of both outputs, with the marks of the slots that
// full-screen windows' areas own.
struct MenuSlotTable;
MenuSlotTable* MenuSlotsOf(int dispId);
bool IsMenuSlotOwned(int dispId, int slot);
void SetMenuSlotOwned(int dispId, int slot, bool owned);

int MenuBarItemCount(const MenuBar* bar);
