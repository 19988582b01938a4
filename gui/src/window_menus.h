// Windows family, menus: menu bars and popup menus, their tracking, and
// accelerator tables.
#pragma once

#include "common.h"
#include "window_messages.h"
#include "window_records.h"

// ---- Menus ------------------------------------------------------------------
// Menu bars hung on main windows and popup menus opened with TrackPopupMenu.
// Records are built by the thread that owns the menu's window; while a popup
// is tracked the desktop thread reads it, and the application leaves it
// alone. Every handle is checked against the live menu records first.

// Every handle record begins with these two words.
struct MenuRecord {
    uint16_t category;  // MENU_CATEGORY; 255 once freed
    uint16_t cls;       // MENU_CLASS_
};
inline constexpr uint16_t MENU_CATEGORY = 2;
inline constexpr uint16_t ACCEL_CATEGORY = 3;
inline constexpr uint16_t FREED_CATEGORY = 255;
inline constexpr uint16_t MENU_CLASS_BAR = 33;
inline constexpr uint16_t MENU_CLASS_POPUP = 34;
inline constexpr uint16_t MENU_CLASS_ITEM = 35;

inline constexpr uint32_t MENU_TYPE_TEXT = 0;
inline constexpr uint32_t MENU_TYPE_BITMAP = 0x4;
inline constexpr uint32_t MENU_TYPE_NODRAW = 0x100;
inline constexpr uint32_t MENU_TYPE_RADIO = 0x200;
inline constexpr uint32_t MENU_TYPE_SEPARATOR = 0x800;
inline constexpr uint32_t MENU_TYPE_BMPTEXT = 0x10000;
inline constexpr uint32_t MENU_TYPE_SCROLLPOPUP = 0x20000;
inline constexpr uint32_t MENU_TYPE_TWOCOLUMNS = 0x40000;
inline constexpr uint32_t MENU_TYPE_THREECOLUMNS = 0x80000;

inline constexpr uint32_t MENU_STATE_DISABLED = 0x3;
inline constexpr uint32_t MENU_STATE_CHECKED = 0x8;
inline constexpr uint32_t MENU_STATE_HILITE = 0x80;

inline constexpr uint32_t MENU_INFO_STATE = 0x1;
inline constexpr uint32_t MENU_INFO_ID = 0x2;
inline constexpr uint32_t MENU_INFO_SUBMENU = 0x4;
inline constexpr uint32_t MENU_INFO_BITMAPS = 0x8;
inline constexpr uint32_t MENU_INFO_TYPE = 0x10;
inline constexpr uint32_t MENU_INFO_DATA = 0x20;

// The by-position switch in the flags of RemoveMenu, DeleteMenu,
// EnableMenuItem, CheckMenuRadioItem and SetMenuItemBitmaps.
inline constexpr uint32_t MENU_BY_POSITION = 0x400;

// Result codes.
enum : int {
    MENU_ERR_NOT_MENU = -3,
    MENU_ERR_NO_ITEM = -4,
    MENU_ERR_POSITION = -5,
    MENU_ERR_NO_MEMORY = -7,
    MENU_ERR_INVALID_INFO = -23,
};

struct MenuItemInfo {
    uint32_t mask;  // MENU_INFO_; create and insert take every field
    uint32_t type;
    uint32_t state;
    int32_t id;
    HMENU subMenu;
    Bitmap* uncheckedBmp;
    Bitmap* checkedBmp;
    DWORD_PTR itemData;
    void* typeData;    // the text for the text types, the Bitmap of a bitmap item
    uint32_t cch;      // GetMenuItemInfo: size of the caller's text buffer
};

// Module start and stop: the record heaps and the mark bitmap. Non-zero on
// success.
int InitMenuSystem();
void TerminateMenuSystem();

HMENU CreateMenu();
HMENU CreatePopupMenu(const MenuItemInfo* info);
int InsertMenuItem(HMENU menu, int item, BOOL byPosition, const MenuItemInfo* info);
int RemoveMenu(HMENU menu, int item, uint32_t flags);
int DeleteMenu(HMENU menu, int item, uint32_t flags);
int DestroyMenu(HMENU menu);
int IsMenu(HMENU menu);
int GetMenuItemCount(HMENU menu);
int GetMenuItemID(HMENU menu, int position);
HMENU GetPopupSubMenu(HMENU popup);
HMENU StripPopupHead(HMENU popup);
HMENU GetSubMenu(HMENU menu, int position);
// The text of a type-0 item is copied into typeData (cch bytes) and always
// terminated within it.
int GetMenuItemInfo(HMENU menu, int item, BOOL byPosition, MenuItemInfo* info);
int SetMenuItemInfo(HMENU menu, int item, BOOL byPosition, const MenuItemInfo* info);
int EnableMenuItem(HMENU menu, int item, uint32_t flags);
int CheckMenuRadioItem(HMENU menu, int first, int last, int checkItem, uint32_t flags);
int SetMenuItemBitmaps(HMENU menu, int item, uint32_t flags, Bitmap* unchecked, Bitmap* checked);
HMENU SetMenu(HWND hwnd, HMENU bar);
HMENU GetMenu(HWND hwnd);
HMENU GetSystemMenu(HWND hwnd);
// Diagnostics to the standard output.
void DumpMenu(HMENU menu);
void DumpMenuItem(HMENU item);

// ---- Accelerator tables -----------------------------------------------------
// Keys with modifier combinations mapped to commands of one window. A table
// is used by its window's thread; handles are checked against the live
// records first.

// Result codes.
enum : int {
    ACCEL_ERR_NOT_TABLE = -3,
    ACCEL_ERR_NO_MEMORY = -7,
    ACCEL_ERR_DUPLICATE = -12,
    ACCEL_ERR_NO_MATCH = -13,
    ACCEL_ERR_WRONG_WINDOW = -14,
};
// Key of an entry for key-down messages: the scancode with this bit.
inline constexpr int ACCEL_KEYDOWN = 0x100;

// Module start and stop: the two record heaps.
int InitAccel();
void TerminateAccel();

HACCEL CreateAcceleratorTable(HWND hwnd);
int DestroyAcceleratorTable(HACCEL table);
// mask: KS_ modifier bits; both bits of a pair accept either key.
int AddAccelerators(HACCEL table, int key, uint32_t mask, WPARAM wParam, LPARAM lParam);
int DeleteAccelerators(HACCEL table, int key, uint32_t mask);
// A copy whose entries stand in the same order; NULL on failure.
HACCEL CopyAcceleratorTable(HACCEL table);
int TranslateAccelerator(HACCEL table, const Message* msg);

// ---- Popup menus ------------------------------------------------------------
// A popup opens without blocking its caller: the desktop thread owns every
// open popup and tells the owner of the choice later (MSG_COMMAND, or
// MSG_SYSCOMMAND under TPM_SYSCMD).
inline constexpr uint32_t TPM_CENTERX = 0x4;
inline constexpr uint32_t TPM_RIGHTX = 0x8;
inline constexpr uint32_t TPM_CENTERY = 0x10;
inline constexpr uint32_t TPM_BOTTOMY = 0x20;
inline constexpr uint32_t TPM_DESTROY = 0x1000;  // destroy the root's popup when tracking ends
inline constexpr uint32_t TPM_SYSCMD = 0x2000;

// 0 the desktop took the popup; -3 not a menu record; -1 refused. Open
// popups are closed first in every case.
int TrackPopupMenu(HMENU popup, uint32_t flags, int x, int y, HWND owner);
