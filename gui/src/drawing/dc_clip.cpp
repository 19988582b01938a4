// Clipping of device contexts: the application's and the window manager's
// narrowing and widening of where a DC may draw, and the visibility tests.
// A window DC keeps that clipping as its local region (DC coordinates) and
// combines it with the window's visible region into its effective region;
// screen and memory DCs change their effective region directly.
//
// Rebuilds of a window DC's effective region hold the window's clip-info
// mutex. ExcludeClipRect and ClipRectIntersect change a window DC's regions
// without it: a DC is used by one thread, and the next rebuild recomputes the
// effective region from the local one. Nothing here takes g_gdiLock.
#include "gdi.h"

namespace {

// Where narrowing starts from when no local clipping is set: the whole
// plane. A local region that is set restricts drawing even when empty (it
// was clipped to nothing), so the flag, not the region, tells the two apart.
constexpr Rect kWholePlane = {0, 0, 65535, 65535};

bool IsWindowDC(const DeviceContext* dc) { return dc->type == DC_TYPE_WINDOW; }

// The caller's rectangle, normalised; false when it is empty.
bool TakeRect(const Rect* in, Rect* out) {
    if (!in) return false;
    *out = *in;
    NormalizeRect(out);
    return !IsRectEmpty(out);
}

void StartLocalFromPlane(DeviceContext* dc) {
    if (dc->localClipSet) return;
    SetClipRgn(&dc->localClip, &kWholePlane);
    dc->localClipSet = 1;
}

void RectToScreen(const DeviceContext* dc, Rect* rc) {
    DeviceToScreen(dc, &rc->left, &rc->top);
    DeviceToScreen(dc, &rc->right, &rc->bottom);
}

void RebuildWindowClip(DeviceContext* dc) {
    if (!dc->clipInfo) return;
    pthread_mutex_lock(&dc->clipInfo->lock);
    RecalcDCClipRegion(dc, TRUE);
    pthread_mutex_unlock(&dc->clipInfo->lock);
}

}  // namespace

void ExcludeClipRect(HDC hdc, const Rect* rect) {
    Rect rc;
    if (!TakeRect(rect, &rc)) return;
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return;
    if (IsWindowDC(dc)) {
        StartLocalFromPlane(dc);
        SubtractClipRect(&dc->localClip, &rc);
        RectToScreen(dc, &rc);
    }
    SubtractClipRect(&dc->effClip, &rc);
}

void IncludeClipRect(HDC hdc, const Rect* rect) {
    Rect rc;
    if (!TakeRect(rect, &rc)) return;
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return;
    if (!IsWindowDC(dc)) {
        if (IntersectRect(&rc, &rc, &dc->devRect)) AddClipRect(&dc->effClip, &rc);
        return;
    }
    // Including into no local clipping restricts drawing to the rectangle;
    // into a region clipped to nothing it adds the rectangle alone.
    if (dc->localClipSet)
        AddClipRect(&dc->localClip, &rc);
    else
        SetClipRgn(&dc->localClip, &rc);
    dc->localClipSet = 1;
    RebuildWindowClip(dc);
}

void ClipRectIntersect(HDC hdc, const Rect* rect) {
    Rect rc;
    if (!TakeRect(rect, &rc)) return;
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return;
    if (IsWindowDC(dc)) {
        StartLocalFromPlane(dc);
        IntersectClipRect(&dc->localClip, &rc);
        RectToScreen(dc, &rc);
    }
    IntersectClipRect(&dc->effClip, &rc);
}

void SelectClipRect(HDC hdc, const Rect* rect) {
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return;
    Rect rc = dc->devRect;
    if (rect && !TakeRect(rect, &rc)) return;
    if (!IsWindowDC(dc)) {
        if (IntersectRect(&rc, &rc, &dc->devRect))
            SetClipRgn(&dc->effClip, &rc);
        else
            EmptyClipRgn(&dc->effClip);
        return;
    }
    if (rect)
        SetClipRgn(&dc->localClip, &rc);
    else
        EmptyClipRgn(&dc->localClip);
    dc->localClipSet = rect ? 1 : 0;
    RebuildWindowClip(dc);
}

void SelectClipRegion(HDC hdc, const ClipRegion* rgn) {
    if (!rgn) {
        SelectClipRect(hdc, nullptr);
        return;
    }
    DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return;
    if (IsWindowDC(dc)) {
        // An empty region (or a copy that ran out of memory) draws nothing.
        ClipRgnCopy(&dc->localClip, rgn);
        dc->localClipSet = 1;
        RebuildWindowClip(dc);
        return;
    }
    ClipRgnCopy(&dc->effClip, rgn);
    IntersectClipRect(&dc->effClip, &dc->devRect);
}

void GetBoundsRect(HDC hdc, Rect* rc) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) {
        if (rc) *rc = {0, 0, 0, 0};
        return;
    }
    GetClipRgnBoundRect(IsWindowDC(dc) ? &dc->localClip : &dc->effClip, rc);
}

BOOL PtVisible(HDC hdc, int x, int y) {
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return FALSE;
    if (!IsWindowDC(dc)) return PtInRegion(&dc->effClip, x, y);
    if (!dc->localClipSet) return TRUE;
    return PtInRegion(&dc->localClip, x, y);
}

BOOL RectVisible(HDC hdc, const Rect* rect) {
    if (!rect) return FALSE;
    const DeviceContext* dc = HDCToDC(hdc);
    if (!dc) return FALSE;
    Rect rc = *rect;
    NormalizeRect(&rc);
    if (!IsWindowDC(dc)) return RectInRegion(&dc->effClip, &rc);
    if (!dc->localClipSet) return TRUE;
    return RectInRegion(&dc->localClip, &rc);
}
