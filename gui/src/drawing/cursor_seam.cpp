// Seam: the mouse cursor comes with the cursor module, which replaces this
// file. Until then no cursor is ever shown, so the bracket's hook only keeps
// the lock order and pushes each finished rectangle to the display.
//
// g_cursorLock guards the (absent) cursor state; it is held from the begin to
// the end phase of a drawing on the screen surface, inside g_gdiLock.
#include "cursor_hook.h"

#include "graphics.h"

pthread_mutex_t g_cursorLock = PTHREAD_MUTEX_INITIALIZER;

namespace {

void PushOutputRect(const DeviceContext* dc) {
    // Only the surface's part: an unclipped output rect may reach past its
    // edges, and a width or height of 0 would ask for the whole surface.
    const Rect whole = {0, 0, dc->surface->w, dc->surface->h};
    Rect rc;
    if (!IntersectRect(&rc, &dc->rcOutput, &whole)) return;
    UpdateSurfaceRect(dc->surface, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

}  // namespace

void SetCursorForOutput(int phase, DeviceContext* dc) {
    const bool onScreen = dc->surface == g_screenSurface;
    if (phase == CURSOR_OUTPUT_BEGIN) {
        if (onScreen) pthread_mutex_lock(&g_cursorLock);
        return;
    }
    PushOutputRect(dc);
    if (onScreen) pthread_mutex_unlock(&g_cursorLock);
}

uint8_t* GetPixelUnderCursor(int, int, Pixel*) { return nullptr; }
