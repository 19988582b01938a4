// Windows family, painting: the screen extent of the outputs, invalidation and
// painting, the refresh queue, output switching with the menu slots and the
// output logos, and the caret.
#pragma once

#include "common.h"
#include "gdi.h"

// Writes the width and height of an output into size[0] and size[1];
// returns 3.
int GetScreenExtentEx(int dispId, int* size);

// Aligns a dirty rectangle of an output for the engine (x to a multiple of
// align, y and height to even) and clips it to the output's screen. Returns 1
// when the result is not empty.
int SetPixelAlign(int dispId, int* x, int* y, int* w, int* h, int align);

// ---- Painting and invalidation ---------------------------------------------
// A window draws in MSG_PAINT between BeginPaint and EndPaint, where its
// invalid region says. Invalidated rectangles are aligned to the engine's
// 8-pixel grid first.

// Adds rc (client coordinates; NULL the whole client area) to the window's
// invalid region and asks for a paint; a transparent control hands the area
// to its parent. Non-zero when an area was added; FALSE for a bad handle.
BOOL InvalidateRect(HWND hwnd, const Rect* rc, BOOL erase);
// The same for a full-screen window over the live video (the second
// output's one while that output is current), which also gives the area a
// menu slot. 1, or 0 for anything but a full-screen main window.
int PrevInvalidateRect(HWND hwnd, const Rect* rc, BOOL erase);
// The bound of the invalid region, 1; 0 for a bad handle or the desktop.
int GetUpdateRect(HWND hwnd, Rect* rc);
// A DC clipped to the invalid region, which is emptied; 0 for a bad handle.
// While no DC can be had the region stays invalid and the paint comes again
// on a later refresh beat; the DC returned then draws nothing.
HDC BeginPaint(HWND hwnd);
// Puts the caret back, releases the DC and hands a painted control's area
// to the engine (at once or through the refresh queue).
void EndPaint(HWND hwnd, HDC hdc);
// While set, a control of the other output's playback bar is also
// refreshed on that output. The flag.
int SetOtherDispPaintFlag(int flag);

// ---- The refresh queue ------------------------------------------------------
// Painted screen rectangles wait here for the timer thread, which hands them
// to the engine every 60 ms as one or two boxes.

// Queues a MSG_REFRESHRECT (wParam top << 16 | left, lParam bottom << 16 |
// right) on behalf of a window; -1 for a bad window, another message or no
// node. Never blocks beyond the queue's mutex and wakes nobody.
int SendRefreshMessage(HWND hwnd, int message, WPARAM wParam, LPARAM lParam);
// One pass of the refresh step; 1 when rectangles were handed over. Also
// stages and runs a requested output switch.
int HandleRefreshMsgs();

// ---- Output switching, menu slots and output logos -------------------------

// Frees the menu slot of the current output's top full-screen window.
void ClosePrevScrShow();
// The alpha (low byte) of every slot of both outputs; shown slots are told
// to the engine.
void RefreshMenuAlpha(int alpha);
// While 0, neither the switch nor the switch key does anything. The flag.
int EnableSwitchDispDev(int flag);
// Moves the interface to the other output (refused while a format, backup
// or upgrade runs); 1 when done or handed to the desktop thread.
int SwitchDispDev();
// Closes every screen of the current output for the power key.
void PowerKeyCloseAll();
// 1 when a mouse is connected.
int GetMouseState();
// The current output's active window; HWND_INVALID for another output id.
HWND GetActiveMainWindow();
// The event hint's rectangle on the output; zeros while it is not shown.
void GetEventHintRect(int dispId, Rect* rc);
int IsOutputHintShown(int dispId);
// 0 while the output shows a menu window or is in an editing mode.
int IsOutputFreeOfMenus(int dispId);
// Shows or hides the idle output logos and the event hint by the device
// configuration and what the outputs show.
void RefreshOutputLogos();
void RefreshEventHint();
// Hands a screen rectangle of the output to the engine at once (aligned).
void FlushScreenRect(int dispId, int left, int top, int right, int bottom);
int GetEditDigitModeFlag();
int SetEditDigitModeFlag(int flag);

// ---- Caret ------------------------------------------------------------------
// One blinking block per window, drawn by XOR into its client area; the
// pixels under it are kept so it goes without a repaint. Window's thread
// only. Results: 1 done, 0 no caret or refused.

// bitmap NULL: width x (height with bit 0 cleared); else the bitmap's size.
int CreateCaret(HWND hwnd, const Bitmap* bitmap, int width, int height);
int ActiveCaret(HWND hwnd);
int DestroyCaret(HWND hwnd);
uint32_t GetCaretBlinkTime(HWND hwnd);
int SetCaretBlinkTime(HWND hwnd, unsigned int ms);
int ShowCaret(HWND hwnd);
int HideCaret(HWND hwnd);
int SetCaretPos(HWND hwnd, int x, int y);
int ChangeCaretSize(HWND hwnd, int width, int height);
int GetCaretPos(HWND hwnd, Point* pt);
