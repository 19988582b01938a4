// What the device-context modules share inside the drawing layer.
#pragma once

#include "gdi.h"

// Starts a DC's attributes, font, mapping and handlers for a window; a
// window DC also takes the window's visible region (under its clip-info
// mutex) and device rect. Memory DCs pass the desktop and keep their own
// device rect and region.
void InitWindowDC(DeviceContext* dc, HWND hwnd, int isClient);
// Starts a screen-type DC over a surface: the screen DC, and the DCs of
// slave screens. Its regions come from g_clipRectHeap.
void InitScreenDC(DeviceContext* dc, Surface* surface);
