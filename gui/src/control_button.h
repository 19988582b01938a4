// Controls family, buttons and captions: the button, static and menu-button
// controls.
#pragma once

#include <cstddef>

#include "common.h"
#include "control_class.h"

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
// A push button that is its form's default (GetDlgDefPushButton finds it:
// Enter in a text field or spin box of the form presses it) with a push
// button's look, unlike BS_DEFPUSHBUTTON's flat box.
inline constexpr uint32_t BS_FORMDEFAULT = 0x8000;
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

// A BS_CAPTIONBITMAP button whose caption is wider than its picture is moved
// left by this many pixels at its creation and grows by twice as many, so
// that its picture stays where it was asked for: half the excess rounded up
// to an even number, as window coordinates are even. Buttons of one column
// thus show their pictures in one column whatever their captions.
inline constexpr int CaptionBitmapShift(int captionWidth, int pictureWidth) {
    const int excess = captionWidth - pictureWidth;
    return excess > 0 ? (excess + 3) / 4 * 2 : 0;
}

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
