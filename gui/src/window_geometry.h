// Windows family, geometry: window geometry, the non-client area, the default
// window procedures and the window scroll bars.
#pragma once

#include "common.h"
#include "window_messages.h"

// ---- Window geometry, the non-client area and the default procedures ----
// Main windows and layered controls are shown, hidden, enabled and moved by
// the desktop; ordinary controls change on the caller's thread. A main
// window's Rect and Client are screen coordinates, a control's are its
// parent's client coordinates.

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 0x10;
inline constexpr int SW_SHOWNORMAL = 0x100;

// Hit codes: MSG_HITTEST answers and the wParam of non-client mouse
// messages. Codes with bit 0x10 start the default procedure's capture when
// a control answers them to a left press; codes with bit 0x20 never start a
// non-client press.
inline constexpr int HT_OUT = 1;
inline constexpr int HT_MENUBAR = 2;
inline constexpr int HT_TRANSPARENT = 3;
inline constexpr int HT_BORDER = 4;
inline constexpr int HT_CLIENT = 12;
inline constexpr int HT_ICON = 20;
inline constexpr int HT_CLOSEBUTTON = 21;
inline constexpr int HT_BOX1BUTTON = 22;
inline constexpr int HT_BOX2BUTTON = 23;
inline constexpr int HT_HSCROLL = 24;
inline constexpr int HT_VSCROLL = 25;
inline constexpr int HT_CAPTION = 33;
inline constexpr int HT_BORDER_TOP = 35;
inline constexpr int HT_BORDER_BOTTOM = 36;
inline constexpr int HT_BORDER_LEFT = 37;
inline constexpr int HT_BORDER_RIGHT = 38;
inline constexpr int HT_CORNER_TL = 39;
inline constexpr int HT_CORNER_TR = 40;
inline constexpr int HT_CORNER_BL = 41;
inline constexpr int HT_CORNER_BR = 42;

// wParam of MSG_SYSCOMMAND that closes the window.
inline constexpr WPARAM SC_CLOSE = 0xF060;
// Asks a combo box for two of its child windows (wParam and lParam point at
// the handles it fills).
inline constexpr int CB_GETCHILDREN = 0xF172;

// Positions in WinMainMetrics that the geometry reads.
enum : int {
    WMM_MINWIDTH = 0,
    WMM_BORDER = 2,
    WMM_THICKFRAME = 3,
    WMM_THINFRAME = 4,
    WMM_ICONX = 6,
    WMM_ICONY = 7,
    WMM_MENUBARY = 8,
    WMM_MENUBAROFFY = 10,
    WMM_SB_HEIGHT = 22,
    WMM_SB_WIDTH = 23,
    WMM_SB_INTERX = 24,
    WMM_CXVSCROLL = 25,
    WMM_CYVSCROLL = 26,
    WMM_CXHSCROLL = 27,
    WMM_CYHSCROLL = 28,
    WMM_MINBARLEN = 29,
};
// Positions in the window-element colours that the frame and caption read.
enum : int {
    WEC_BKC_CAPTION_NORMAL = 0,
    WEC_BKC_CAPTION_ACTIVED = 2,
    WEC_FRAME_NORMAL = 6,
    WEC_FRAME_ACTIVED = 7,
    WEC_FLAT_BORDER = 26,
    WEC_FLAT_INNER_BORDER = 27,
};

// 1 when handled; 0 for a bad handle, a full-screen main window or a
// layered control with a command other than SW_HIDE and SW_SHOW.
int ShowWindow(HWND hwnd, int command);
// The previous enabled state; 0 for a bad handle.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// The visible bit for a visible main window or a visible control whose
// ancestors are all visible; else 0.
uint32_t IsWindowVisible(HWND hwnd);
// 1 when moved; 0 when the rectangle did not change or for a bad handle.
// Coordinates are made even.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, Rect* rc);
// (0, 0, client width, client height); g_rcScr for the desktop.
BOOL GetClientRect(HWND hwnd, Rect* rc);
void ScreenToClient(HWND hwnd, int* x, int* y);
// A client-area mouse message's point (lParam) in the window's own client
// coordinates: the desktop sends the capture window its mouse in screen
// coordinates (KS_CAPTURED in wParam); any other message to a window that
// does not hold the capture carries them already.
LPARAM ClientMousePoint(HWND hwnd, WPARAM wParam, LPARAM lParam);
// The same for a message that reaches a window while it holds the capture:
// its button and move messages carry screen coordinates, whether the
// desktop routed them (KS_CAPTURED) or they were sent to it directly. (What
// its main window had routed to it by position before it took the capture
// is handed over in the capture's form as it takes it.)
LPARAM CaptureClientPoint(HWND hwnd, LPARAM lParam);
// Whether a move to the capture is made with the left button held: the
// desktop's moves say which buttons are down; a move sent directly says
// nothing of them and counts as held.
BOOL CaptureMoveWithButton(WPARAM wParam);
void ClientToScreen(HWND hwnd, int* x, int* y);
void ScreenToWindow(HWND hwnd, int* x, int* y);
void WindowToScreen(HWND hwnd, int* x, int* y);
int ClientWidthToWindowWidth(uint32_t style, int width);
int ClientHeightToWindowHeight(uint32_t style, int height, BOOL hasMenu);
// The deepest visible window under the cursor; NULL when none.
HWND GetWindowUnderCursor(void);

// The message re-queued on every idle tick while a button is held (scroll
// bars, the soft keyboard's backspace). Any thread may set and read it; the
// four fields are always read as they were stored together.
struct AutoRepeatMessage {
    HWND hwnd;
    int message;
    WPARAM wParam;
    LPARAM lParam;
};
// NULL clears; a live window stores; anything else changes nothing.
void SetAutoRepeatMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
HWND GetAutoRepeatWindow(void);
// 1 and the stored message, or 0 (and a cleared record) when none.
int GetAutoRepeatMessage(AutoRepeatMessage* out);

// Adds rc (client coordinates; NULL the whole client area) to the window's
// invalid region and to those of its visible children, which are also
// painted and erased at once; with erase the window is erased too.
void InvalidateWindowRect(HWND hwnd, const Rect* rc, BOOL erase);
// A rectangle outline two pixels thick in the pen colour.
void Rectangle2(HDC hdc, int left, int top, int right, int bottom);

// The non-client area. x, y of NCHitTest are in the coordinates of Rect.
void RecalcClientArea(HWND hwnd, const Rect* newRect, Rect* out);
void NotifyClientSize(HWND hwnd);
int NCHitTest(HWND hwnd, int x, int y);
void NCPaint(HWND hwnd, HDC hdc, const Rect* clip);
void DrawFrame(HWND hwnd, HDC hdc);
void DrawCaption(HWND hwnd, HDC hdc, BOOL active);
void RedrawCaption(HWND hwnd, BOOL active);
// rc: screen coordinates for a main window, client coordinates for a
// control; NULL the whole client area.
void EraseBackground(HWND hwnd, HDC hdc, const Rect* rc);

// The default window procedures: [0] main windows, [1] dialogs, [2] controls.
// Their MSG_GETTEXT takes the buffer's size in wParam and writes at most
// size - 1 bytes of the caption and a terminating zero (nothing for size 0);
// the result is the number of bytes copied.
extern WNDPROC __gui_def_proc[3];
LRESULT DefaultWindowProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultMainWinProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
LRESULT DefaultControlProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// Place (or hide) the IME and the soft keyboard for a window.
void ShowImeForWindow(HWND hwnd, int show);
void ShowSkbForWindow(HWND hwnd, int show, int dx);
// Ends the default procedures' own capture when hwnd (NULL: any) holds it.
void ReleaseDefaultCapture(HWND hwnd);

// ---- Window scroll bars ------------------------------------------------------
// A window with STYLE_HSCROLL or STYLE_VSCROLL carries a bar of its own; the
// calls fail for the desktop, a dead handle or a bar whose style bit is not
// set. The window's thread only.

inline constexpr int SB_HORZ = 1;
inline constexpr int SB_VERT = 2;

inline constexpr int SB_LINEUP = 1;
inline constexpr int SB_LINEDOWN = 2;
inline constexpr int SB_LINELEFT = 3;
inline constexpr int SB_LINERIGHT = 4;
inline constexpr int SB_PAGEUP = 5;
inline constexpr int SB_PAGEDOWN = 6;
inline constexpr int SB_PAGELEFT = 7;
inline constexpr int SB_PAGERIGHT = 8;
inline constexpr int SB_THUMBPOSITION = 9;
inline constexpr int SB_ENDSCROLL = 11;

inline constexpr int HT_SB_NONE = 128;
inline constexpr int HT_SB_LEFTARROW = 129;
inline constexpr int HT_SB_RIGHTARROW = 130;
inline constexpr int HT_SB_LEFTSPACE = 131;
inline constexpr int HT_SB_RIGHTSPACE = 132;
inline constexpr int HT_SB_UPARROW = 133;
inline constexpr int HT_SB_DOWNARROW = 134;
inline constexpr int HT_SB_UPSPACE = 135;
inline constexpr int HT_SB_DOWNSPACE = 136;
inline constexpr int HT_SB_THUMB = 137;

inline constexpr uint32_t SIF_RANGE = 1;
inline constexpr uint32_t SIF_PAGE = 2;
inline constexpr uint32_t SIF_POS = 4;

struct ScrollInfo {
    uint32_t cbSize;  // not read
    uint32_t fMask;   // SIF_
    int32_t nMin;
    int32_t nMax;
    uint32_t nPage;
    int32_t nPos;
};

BOOL GetScrollPos(HWND hwnd, int bar, int* pos);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
// The position is kept within min .. max - (page - 1) (page 2 or more).
BOOL SetScrollPos(HWND hwnd, int bar, int pos);
BOOL SetScrollRange(HWND hwnd, int bar, int a, int b);
BOOL SetScrollInfo(HWND hwnd, int bar, const ScrollInfo* info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, ScrollInfo* info);
// 1 when the state changed; 0 when it already was so, or on failure.
BOOL EnableScrollBar(HWND hwnd, int bar, BOOL enable);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// The part of the bar under a point (Rect's coordinates); HT_SB_NONE.
int HScrollPartAt(HWND hwnd, int x, int y);
int VScrollPartAt(HWND hwnd, int x, int y);
// Moves the children inside clip (all without one) by (dx, dy) and has the
// desktop move the client pixels inside scroll (the client area without
// one), invalidating what is uncovered. Nothing for dx = dy = 0 or for the
// desktop or a dead handle. Blocks while the desktop moves the pixels.
void ScrollWindow(HWND hwnd, int dx, int dy, const Rect* scroll, const Rect* clip);
