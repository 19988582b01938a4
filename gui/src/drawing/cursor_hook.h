// What the drawing bracket asks of the mouse cursor: its lock, the hook that
// hides and redraws it around every drawing on the screen and pushes the
// drawn rectangle to the display, and the picture saved under it.
#pragma once

#include <pthread.h>

#include "gdi.h"

// The cursor state and its save-under box; taken inside g_gdiLock.
extern pthread_mutex_t g_cursorLock;

enum { CURSOR_OUTPUT_BEGIN = 0, CURSOR_OUTPUT_END = 1 };

// Called by the bracket for every DC that is not a memory DC, with g_gdiLock
// held. Over the screen surface the begin phase takes g_cursorLock and the
// end phase releases it after pushing the DC's output rect to the display;
// over another surface only the end phase acts, pushing the rect.
void SetCursorForOutput(int phase, DeviceContext* dc);

// The address of screen pixel (x, y) in the save-under box, its value in
// *pixel, when the cursor is shown and covers that point; else NULL.
uint8_t* GetPixelUnderCursor(int x, int y, Pixel* pixel);
