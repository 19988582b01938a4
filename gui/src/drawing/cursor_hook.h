// What the drawing bracket and the pixel reads ask of the mouse cursor: its
// lock, the hook that takes the cursor off the screen around every drawing
// there and pushes the drawn rectangle to the display, and the picture saved
// under it. The cursor module (cursor.cpp) owns all three.
#pragma once

#include <pthread.h>

#include "gdi.h"

// The cursor state and its save-under box; taken inside g_gdiLock.
extern pthread_mutex_t g_cursorLock;

enum { CURSOR_OUTPUT_BEGIN = 0, CURSOR_OUTPUT_END = 1 };

// Called by the bracket for every DC that is not a memory DC, with g_gdiLock
// held. Over the screen surface the begin phase takes g_cursorLock and
// erases the cursor where the DC's output rect meets it; the end phase draws
// it again, pushes the output rect to the display and releases the lock.
// Over another surface only the end phase acts, pushing the rect.
void SetCursorForOutput(int phase, DeviceContext* dc);

// From here the DC's brackets join their output rects instead of pushing
// each to the display (a paint's drawing calls, one after another).
void DeferOutputPushes(DeviceContext* dc);
// Pushes what the deferred brackets drew, as one rectangle, and ends the
// deferral; nothing for a DC that was not deferring. Takes g_gdiLock.
void PushDeferredOutput(DeviceContext* dc);

// The address of screen pixel (x, y) in the save-under box, its value in
// *pixel, when the cursor is shown and covers that point; else NULL. Takes
// g_cursorLock: call it with g_gdiLock held, so the answer stands while the
// caller reads.
uint8_t* GetPixelUnderCursor(int x, int y, Pixel* pixel);
