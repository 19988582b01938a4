// The playback-bar rule of the second output, shared by the drawing
// primitives: drawing aimed at the playback bar of the output that is not
// current is not done on this frame.
#pragma once

#include "gdi.h"

// The window LineTo tests: the parent of the DC's window (0 for a main
// window, HWND_INVALID for the screen DC).
HWND LineBarTestWindow(const DeviceContext* dc);
// The window the box fill and box put test: the DC's window when it is a
// main window or 0, else its parent.
HWND BoxBarTestWindow(const DeviceContext* dc);
// TRUE when hwnd is the playback bar of an output and not the current
// output's: drawing for it is held back.
BOOL IsOnOtherDisplayBar(HWND hwnd);
// The output that is not current: the main id while the second output is
// current, else the second id.
int OtherDisplayId(void);
