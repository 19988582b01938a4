// Clipped spans of a device context: the end of every outline primitive.
// A run of pixels is cut against the rectangles of the effective region's
// band it lies in and against the output rect, then plotted with the DC's
// handlers; with step 2 (dotted) only even columns or rows are plotted.
//
// No locks of their own: callers are inside the drawing bracket, holding the
// window's clip-info mutex and g_gdiLock. The DC's current clip rect is this
// module's search start between the calls of one drawing operation.
#include "dc_span.h"

#include <algorithm>
#include <cstdint>

namespace {

int StepOf(const DeviceContext* dc) { return dc->step > 0 ? dc->step : 1; }

// How far a run start moves to land on the step's grid. Clipped runs lie in
// the frame, where coordinates are never negative; a negative one still
// moves forwards, so the run cannot leave its rectangle.
int GridOffset(int v, int step) {
    const int d = v % step;
    return d < 0 ? d + step : d;
}

}  // namespace

ClipRect* FindDCBand(DeviceContext* dc, int y) {
    const ClipRegion& rgn = dc->effClip;
    if (!rgn.head || y >= rgn.tail->rc.bottom || y < rgn.head->rc.top) {
        dc->curClipRect = nullptr;
        return nullptr;
    }
    ClipRect* r = dc->curClipRect ? dc->curClipRect : rgn.head;
    if (y < r->rc.top) {
        while (r && y < r->rc.top) r = r->prev;
        if (r) {
            const int top = r->rc.top;
            while (r->prev && r->prev->rc.top == top) r = r->prev;
        } else {
            r = rgn.head;
        }
    } else {
        // Every rectangle of a band shares its bottom, so the walk stops on
        // the first rectangle of a band.
        while (r->next && y >= r->rc.bottom) r = r->next;
    }
    dc->curClipRect = r;
    return r;
}

BOOL ClipHSpanToRect(const Rect* rc, int* x, int y, int* w) {
    const int64_t x0 = *x, end = x0 + *w;  // one past the last pixel
    if (x0 >= rc->right || y >= rc->bottom || end < rc->left || y < rc->top) return FALSE;
    if (x0 >= rc->left && end < rc->right) return TRUE;
    const int64_t left = std::max<int64_t>(x0, rc->left);
    const int64_t right = std::min<int64_t>(end, rc->right);
    *x = static_cast<int>(left);
    *w = static_cast<int>(right - left);
    return *w > 0;
}

void DrawDCHSpan(DeviceContext* dc, int x1, int x2, int y) {
    if (x1 == x2) return;
    if (x1 > x2) std::swap(x1, x2);
    const ClipRect* band = FindDCBand(dc, y);
    if (!band) return;
    // Every rectangle the span is cut to lies inside the output rect: cut it
    // there first, so its width fits an int whatever the ends.
    const Rect& out = dc->rcOutput;
    const int lo = std::max(x1, out.left), hi = std::min(x2, out.right - 1);
    if (lo > hi) return;
    const int step = StepOf(dc);
    const int top = band->rc.top;
    for (const ClipRect* r = band; r && r->rc.top == top; r = r->next) {
        if (r->rc.left > hi) break;
        Rect eff;
        if (!IntersectRect(&eff, &out, &r->rc)) continue;
        int x = lo, w = hi - lo + 1;
        if (!ClipHSpanToRect(&eff, &x, y, &w)) continue;
        const int d = GridOffset(x, step);
        x += d;
        w -= 2 * d;
        if (w <= 0) continue;
        dc->moveTo(dc, x, y);
        dc->drawHLine(dc, w);
    }
}

void DrawDCVSpan(DeviceContext* dc, int y1, int y2, int x) {
    if (y1 == y2) return;
    if (y1 > y2) std::swap(y1, y2);
    const ClipRegion& rgn = dc->effClip;
    if (!rgn.head || y1 >= rgn.tail->rc.bottom || y2 < rgn.head->rc.top) return;
    const int step = StepOf(dc);
    const ClipRect* r = rgn.head;
    for (;;) {
        while (r && y1 >= r->rc.bottom) r = r->next;
        if (!r) return;
        const int top = r->rc.top;
        for (; r && r->rc.top == top; r = r->next) {
            Rect eff;
            if (!IntersectRect(&eff, &dc->rcOutput, &r->rc) || x < eff.left || x >= eff.right)
                continue;
            y1 = std::max(y1, eff.top);
            // Row y2 itself is never plotted.
            const int h = y2 >= eff.bottom ? eff.bottom - y1 : y2 - y1;
            const int d = GridOffset(y1, step);
            if (h - 2 * d > 0) {
                dc->moveTo(dc, x, y1 + d);
                DrawDCVRun(dc, h - 2 * d);
            }
            if (h > 0) y1 += h;
        }
        if (!r || y2 <= y1) return;
    }
}

void DrawDCVRun(DeviceContext* dc, int n) {
    const int step = StepOf(dc);
    // The address stays on the last pixel plotted: a step past it could
    // leave the frame.
    while (n > 0) {
        dc->setPixel(dc);
        n -= step;
        if (n > 0) StepDCRows(dc, step);
    }
}

void StepDCRows(DeviceContext* dc, int n) {
    dc->curPixelAddr += static_cast<ptrdiff_t>(n) * dc->frameRowBytes;
}

void StepDCLine(void* context, int dx, int dy) {
    auto* dc = static_cast<DeviceContext*>(context);
    if (dx != 0) dc->stepX(dc, dx);
    if (dy != 0) StepDCRows(dc, dy);
    dc->setPixel(dc);
}

void DrawDCPixelAt(DeviceContext* dc, int x, int y) {
    dc->moveTo(dc, x, y);
    dc->setPixel(dc);
}
