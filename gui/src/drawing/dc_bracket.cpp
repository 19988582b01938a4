// The drawing bracket: brings a window DC's effective clip region up to date
// by the age of its window's visible region, clips the output rect, takes the
// drawing locks, hides the cursor around the output and pushes what was drawn
// to the display; direct frame access (LockDC) and the raster operation.
//
// Locks, in the order taken: the window's clip-info mutex (window DCs, from
// PrepareDCOutput to the end of the call), g_gdiLock (from EnterDCDrawing to
// LeaveDCDrawing), g_cursorLock (inside it, DCs over the screen surface), and
// innermost the clip-rectangle heap's mutex. g_dcPoolLock is never held with
// them. Memory DCs take only g_gdiLock; the bracket brings back the pixels
// of a memory DC's run-length-encoded surface before drawing starts.
#include "control.h"
#include "cursor_hook.h"
#include "gdi.h"
#include "graphics.h"
#include "window.h"

namespace {

bool IsMemoryDC(const DeviceContext* dc) { return dc->type == DC_TYPE_MEMORY; }

// The window's rectangle (Rect or Client) moved into screen coordinates:
// controls' rectangles are relative to their parent's client area.
void ToScreen(HWND hwnd, Rect* rc) {
    for (HWND p = hwnd->Parent; p; p = p->Parent) {
        rc->left += p->Client.left;
        rc->right += p->Client.left;
        rc->top += p->Client.top;
        rc->bottom += p->Client.top;
    }
}

bool IsDesktop(HWND hwnd) { return hwnd == __gui_hwnd_desktop; }

void BeginOutput(DeviceContext* dc) {
    pthread_mutex_lock(&g_gdiLock);
    if (!IsMemoryDC(dc)) SetCursorForOutput(CURSOR_OUTPUT_BEGIN, dc);
}

void EndOutput(DeviceContext* dc) {
    if (!IsMemoryDC(dc)) SetCursorForOutput(CURSOR_OUTPUT_END, dc);
    pthread_mutex_unlock(&g_gdiLock);
}

// A memory DC's surface that was blitted with a colour key or per-pixel
// alpha may be run-length encoded, with no pixel buffer of its own: its
// pixels come back (and its runs are dropped) before anything reads or
// writes them, and the frame is latched again over them. Under g_gdiLock.
bool FramePixelsReady(DeviceContext* dc) {
    if (!(dc->surface->flags & SURFACE_RLE_ACTIVE)) return true;
    if (LockSurface(dc->surface) < 0) return false;
    LatchDCFrame(dc);
    return dc->frame != nullptr;
}

}  // namespace

void GetWindowScreenRect(HWND hwnd, Rect* rc) {
    if (IsDesktop(hwnd)) {
        *rc = g_rcScr;
        return;
    }
    *rc = hwnd->Rect;
    ToScreen(hwnd, rc);
}

void GetClientScreenRect(HWND hwnd, Rect* rc) {
    if (IsDesktop(hwnd)) {
        *rc = g_rcScr;
        return;
    }
    *rc = hwnd->Client;
    ToScreen(hwnd, rc);
}

void ClipRectByAncestors(Rect* rc, HWND control) {
    HWND ancestor = control->MainWin;
    int dx = 0, dy = 0;
    while (ancestor) {
        Rect client = ancestor->Client;
        client.left += dx;
        client.right += dx;
        client.top += dy;
        client.bottom += dy;
        if (!IntersectRect(rc, rc, &client)) {
            *rc = {0, 0, 0, 0};
            return;
        }
        if (ancestor == control->Parent) return;
        dx += ancestor->Client.left;
        dy += ancestor->Client.top;
        // The next window down the chain: the control's ancestor whose parent
        // is the current one.
        HWND next = control;
        while (next && next->Parent != ancestor) next = next->Parent;
        if (next == control) return;
        ancestor = next;
    }
}

BOOL IsDCWindowVisible(const DeviceContext* dc) {
    if (dc->type != DC_TYPE_WINDOW || IsDesktop(dc->hwnd)) return TRUE;
    HWND w = dc->hwnd;
    if (GetWindowDataType(w) != WINDOW_DATA_LIVE) return FALSE;
    for (; w; w = w->Parent)
        if (!(w->Style & STYLE_VISIBLE)) return FALSE;
    return TRUE;
}

int RecalcDCClipRegion(DeviceContext* dc, BOOL force) {
    GlobalClipInfo* info = dc->clipInfo;
    if (!force) {
        if (!IsDCWindowVisible(dc)) return 0;
        if (dc->age == info->age) return 1;
    }
    // The local region is in DC coordinates of the window as it is now: the
    // device rect is brought up to date before it places the region, or a
    // window that moved would keep its clipping at the old place.
    if (dc->isClient)
        GetClientScreenRect(dc->hwnd, &dc->devRect);
    else
        GetWindowScreenRect(dc->hwnd, &dc->devRect);
    if (dc->localClipSet) {  // an empty local region then draws nothing
        ClipRgnCopy(&dc->effClip, &dc->localClip);
        OffsetRegion(&dc->effClip, dc->devRect.left, dc->devRect.top);
        ClipRgnIntersect(&dc->effClip, &dc->effClip, &info->crgn);
    } else {
        ClipRgnCopy(&dc->effClip, &info->crgn);
    }
    Rect rc = dc->devRect;
    if (GetControlFromHandle(dc->hwnd) && !(dc->hwnd->ExStyle & EXSTYLE_CTRLLAYER))
        ClipRectByAncestors(&rc, dc->hwnd);
    IntersectClipRect(&dc->effClip, &rc);
    dc->age = info->age;
    return 1;
}

DeviceContext* PrepareDCOutput(HDC hdc) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc || dc->type != DC_TYPE_WINDOW) return dc;
    // A released pooled DC has no window clip left to draw through.
    if (!dc->clipInfo) return nullptr;
    pthread_mutex_lock(&dc->clipInfo->lock);
    if (!RecalcDCClipRegion(dc, FALSE)) {
        pthread_mutex_unlock(&dc->clipInfo->lock);
        return nullptr;
    }
    return dc;
}

void UnlockDCOutput(DeviceContext* dc) {
    if (dc->type == DC_TYPE_WINDOW) pthread_mutex_unlock(&dc->clipInfo->lock);
}

int EnterDCDrawing(DeviceContext* dc) {
    LatchDCFrame(dc);
    Rect bound;
    GetClipRgnBoundRect(&dc->effClip, &bound);
    if (!IntersectRect(&dc->rcOutput, &dc->rcOutput, &bound)) return -1;
    // The effective region is built for the screen; the frame drawn now may be
    // smaller (the second output's), and nothing may pass its edges.
    if (!IntersectRect(&dc->rcOutput, &dc->rcOutput, &dc->frameRect)) return -1;
    BeginOutput(dc);
    if (!FramePixelsReady(dc)) {
        EndOutput(dc);
        return -1;
    }
    return 0;
}

int EnterDCDrawingUnclipped(DeviceContext* dc) {
    LatchDCFrame(dc);
    BeginOutput(dc);
    // Readers of an encoded surface decode it themselves; a failure here
    // only leaves the frame as it was latched.
    FramePixelsReady(dc);
    return 0;
}

void LeaveDCDrawing(DeviceContext* dc) { EndOutput(dc); }

uint8_t* LockDC(HDC hdc, const Rect* rect, int* width, int* height, int* pitch) {
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return nullptr;
    LatchDCFrame(dc);
    Rect rc = dc->devRect;
    bool ok = true;
    if (rect) {
        Rect r = *rect;
        NormalizeRect(&r);
        DeviceToScreen(dc, &r.left, &r.top);
        DeviceToScreen(dc, &r.right, &r.bottom);
        ok = IntersectRect(&rc, &r, &dc->devRect);
    }
    Rect bound;
    GetClipRgnBoundRect(&dc->effClip, &bound);
    ok = ok && IntersectRect(&rc, &rc, &bound) && IntersectRect(&rc, &rc, &dc->frameRect);
    if (!ok) {
        UnlockDCOutput(dc);
        return nullptr;
    }
    dc->rcOutput = rc;
    BeginOutput(dc);
    if (!FramePixelsReady(dc)) {
        EndOutput(dc);
        UnlockDCOutput(dc);
        return nullptr;
    }
    if (width) *width = rc.right - rc.left;
    if (height) *height = rc.bottom - rc.top;
    if (pitch) *pitch = dc->frameRowBytes;
    dc->moveTo(dc, rc.left, rc.top);
    return dc->curPixelAddr;
}

void UnlockDC(HDC hdc) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return;
    EndOutput(dc);
    UnlockDCOutput(dc);
}

uint32_t GetRasterOperation(HDC hdc) {
    const DeviceContext* dc = HDCToDC(hdc);
    return dc ? dc->rop : RASTER_COPY;
}

uint32_t SetRasterOperation(HDC hdc, uint32_t rop) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return RASTER_COPY;
    const uint32_t old = dc->rop;
    if (rop > RASTER_XOR) return old;
    dc->rop = rop;
    SelectDCHandlers(dc);
    return old;
}
