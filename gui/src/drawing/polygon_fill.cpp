// Filled polygons in a device context: the points are moved to the screen
// and handed to the monotone generator when the polygon allows it, else to
// the general even-odd one, which plot their rows as clipped spans in the
// brush colour.
//
// Runs in the drawing bracket: the window's clip-info mutex (window DCs)
// around the whole call, g_gdiLock and the cursor's lock around the fill.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "dc_span.h"
#include "gdi.h"
#include "scratch.h"

namespace {

void FillSpan(void* dc, int x1, int x2, int y) {
    DrawDCHSpan(static_cast<DeviceContext*>(dc), x1, x2, y);
}

int SaturatingInc(int v) { return v == INT_MAX ? v : v + 1; }

// The polygon's rows; false when a generator's table cannot be had.
bool FillRows(DeviceContext* dc, const Point* pts, int count, bool monotone) {
    // The monotone generator refuses, with nothing drawn, a polygon that
    // turns out not to be monotone or is too large for its fixed point; the
    // general one fills it then.
    if (monotone && MonotoneVerticalPolygonGenerator(dc, pts, count, FillSpan)) return true;
    // Only the rows of the output rect (clipped to the region and the frame
    // by now) can show: a polygon millions of rows tall is not walked row by
    // row under the drawing locks.
    const Rect& out = dc->rcOutput;
    if (out.bottom <= out.top) return true;
    return PolygonGeneratorInRows(dc, pts, count, FillSpan, out.top, out.bottom - 1) != FALSE;
}

}  // namespace

BOOL FillPolygon(HDC hdc, const Point* pts, int count) {
    if (!pts || count < 3 || !HDCToDC(hdc)) return FALSE;
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return TRUE;
    const bool monotone = PolygonIsMonotoneVertical(pts, count);

    ScratchArray<Point, 64> screen(static_cast<size_t>(count));
    if (!screen.ok()) {
        UnlockDCOutput(dc);
        return FALSE;
    }
    Rect bound = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < count; ++i) {
        Point p = pts[i];
        LogicalToScreen(dc, &p.x, &p.y);
        screen[i] = p;
        bound = {std::min(bound.left, p.x), std::min(bound.top, p.y), std::max(bound.right, p.x),
                 std::max(bound.bottom, p.y)};
    }
    dc->curPixel = dc->attrs[DC_ATTR_BRUSH_COLOR];
    dc->curClipRect = nullptr;
    dc->step = 1;
    dc->rcOutput = {bound.left, bound.top, SaturatingInc(bound.right), SaturatingInc(bound.bottom)};

    bool ok = true;
    if (EnterDCDrawing(dc) == 0) {
        if (bound.left == bound.right)
            DrawDCVSpan(dc, bound.top, bound.bottom, bound.left);
        else if (bound.top == bound.bottom)
            DrawDCHSpan(dc, bound.left, bound.right, bound.top);
        else
            ok = FillRows(dc, screen.data(), count, monotone);
        LeaveDCDrawing(dc);
    }
    UnlockDCOutput(dc);
    return ok ? TRUE : FALSE;
}
