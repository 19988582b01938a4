// Windows family: windows, messages, dialogs, menus, input and the start and
// stop of the window system.
#pragma once

#include "common.h"

// Writes the width and height of an output into size[0] and size[1];
// returns 3.
int GetScreenExtentEx(int dispId, int* size);

// Aligns a dirty rectangle of an output for the engine (x to a multiple of
// align, y and height to even) and clips it to the output's screen. Returns 1
// when the result is not empty.
int SetPixelAlign(int dispId, int* x, int* y, int* w, int* h, int align);

// ---- Fixed-size strings ----------------------------------------------------
// Short strings come from one block of power-of-two slots (4 to 2048 bytes);
// longer ones, or those whose slot size has no free slot, from the general
// heap, as do all strings before InitFixStr. Any thread may allocate and
// free them.

// A buffer for `length` characters and the terminator, content undefined;
// the shared empty string for 0; NULL for a negative length or no memory.
char* FixStrAlloc(int length);
// A fixed-size copy of `str`; NULL for NULL or no memory.
char* FixStrDup(const char* str);
// Gives a string back. NULL and any string whose first byte is 0 (the shared
// empty string among them) are left alone.
void FreeFixStr(char* str);
// Allocates the block; TRUE, or FALSE when there is no memory for it.
BOOL InitFixStr();
// Frees the block; strings taken from it must not be used afterwards.
void TermFixStr();

// ---- Window records as device contexts see them (seam) ---------------------
// The window manager brings the full window record, the desktop and the
// window tree. Until it lands, this is the part of them that the device
// contexts read; the fields keep the names and order of the full record's
// common part, so that record can take their place.

struct GlobalClipInfo;  // gdi.h

inline constexpr uint32_t STYLE_VISIBLE = 0x08000000;
inline constexpr uint32_t EXSTYLE_PRIVATEDC = 0x00000002;
inline constexpr uint32_t EXSTYLE_CTRLLAYER = 0x40000000;

enum : int16_t {
    WINDOW_TYPE_MAIN = 0x11,
    WINDOW_TYPE_CONTROL = 0x12,
    WINDOW_TYPE_DESKTOP = 0x13,
};
inline constexpr int16_t WINDOW_DATA_LIVE = 1;

struct WindowRecord {
    int16_t DataType;            // WINDOW_DATA_LIVE for a live window
    int16_t WinType;             // WINDOW_TYPE_
    ::Rect Rect;                 // screen coordinates for main windows, else the parent's client's
    ::Rect Client;               // client rectangle, same coordinates as Rect
    uint32_t Style;
    uint32_t ExStyle;
    HDC PrivCDC;                 // private client DC (EXSTYLE_PRIVATEDC) or 0
    GlobalClipInfo* GlobalClip;  // the visible region the window draws through
    HWND MainWin;                // itself for a main window
    HWND Parent;                 // NULL for main windows
    HWND FirstChild;
};

// The desktop window: a window DC of it counts as visible and covers g_rcScr.
extern HWND __gui_hwnd_desktop;
// {0, 0, screen width, screen height}.
extern Rect g_rcScr;
// The desktop's visible region; its owner fills it.
extern GlobalClipInfo g_desktopClipInfo;

// The window's GlobalClip (a control without EXSTYLE_CTRLLAYER shares its
// main window's); the handle is not tested.
GlobalClipInfo* GetWindowClipInfo(HWND hwnd);
// The parent of a live window (0 for a main window); HWND_INVALID for 0, -1
// or a record that is not a live window.
HWND GetParent(HWND hwnd);
// TRUE for a live main window (not the desktop, 0 or -1).
BOOL IsMainWindow(HWND hwnd);

// ---- The input engine's mouse, as the cursor sees it (seam) -----------------
// The input engines and the low-level events belong to the window manager.
// Until they land, this is the part of the engine record that the mouse
// cursor calls, in the full record's order; g_inputEngine stays NULL until an
// engine is installed (tests install fakes). The cursor calls the operations
// with g_gdiLock and g_cursorLock held (setMouseRange: g_cursorLock only).

struct InputEngine {
    const char* name;
    // The pointer position in screen coordinates.
    void (*mousePosition)(int* x, int* y);
    // May be NULL: the engine cannot be told where the pointer is.
    void (*setMousePosition)(int x, int y);
    // The engine's button bits: 4 left, 1 right, 2 middle.
    int (*mouseButtons)(void);
    // Corners inclusive; may be NULL.
    void (*setMouseRange)(int minX, int minY, int maxX, int maxY);
};

extern InputEngine* g_inputEngine;
// Replaces a raw pointer position by the calibrated one in place; NULL until
// a calibration is installed.
extern void (*g_mouseCalibrationHook)(int* x, int* y);
