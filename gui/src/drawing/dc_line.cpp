// Lines, rectangles and curves of device contexts: the pen position, lines
// and polylines, rectangle outlines and the dotted XOR focus rectangle,
// dotted axis lines, cubic curves made of line segments and the outline of a
// band. They draw in the pen colour through the DC's raster operation and
// clip region, ending in the clipped spans.
//
// Each drawing call runs in the drawing bracket: the window's clip-info
// mutex (window DCs) from PrepareDCOutput to the end, g_gdiLock and the
// cursor's lock from EnterDCDrawing to LeaveDCDrawing. MoveTo writes the pen
// position without a lock: a DC belongs to the thread using it.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "dc_span.h"
#include "fixed_ops.h"
#include "gdi.h"
#include "line_gen.h"
#include "second_output.h"

namespace {

// Screen coordinates of the screen DC are the caller's own: output rects
// around them saturate instead of wrapping.
int SaturatingAdd(int a, int b) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

// ---- one diagonal line through the clip rectangles -------------------------

// A piece of a line inside one clip rectangle (already cut to the output
// rect): each step's pixels are cut to it alone, so a step that reaches into
// two rectangles of a band is plotted once in each, never twice.
struct LinePiece {
    DeviceContext* dc;
    Rect rc;
};

void PieceHSpan(void* context, int x1, int x2, int y) {
    auto* p = static_cast<LinePiece*>(context);
    if (y < p->rc.top || y >= p->rc.bottom) return;
    const int lo = std::max(x1, p->rc.left), hi = std::min(x2, p->rc.right - 1);
    if (lo > hi) return;
    p->dc->moveTo(p->dc, lo, y);
    p->dc->drawHLine(p->dc, hi - lo + 1);
}

void PieceVSpan(void* context, int y1, int y2, int x) {
    auto* p = static_cast<LinePiece*>(context);
    if (x < p->rc.left || x >= p->rc.right) return;
    const int lo = std::max(y1, p->rc.top), hi = std::min(y2, p->rc.bottom);
    for (int y = lo; y < hi; ++y) DrawDCPixelAt(p->dc, x, y);
}

constexpr LineSpanOps kPieceSpans{PieceHSpan, PieceVSpan};

// For every clip rectangle the line crosses, the steps of the whole line
// whose pixels fall inside it are walked from the state the whole line has
// there. Walking each piece from its own clipped end instead would start the
// error term afresh and could move the piece a pixel off the line.
void DrawDiagonal(DeviceContext* dc, int x0, int y0, int x1, int y1) {
    LineWalk walk;
    if (!MakeLineWalk(x0, y0, x1, y1, &walk)) return;
    const Rect& out = dc->rcOutput;
    for (const ClipRect* r = dc->effClip.head; r && r->rc.top < out.bottom; r = r->next) {
        LinePiece piece{dc, {}};
        if (!IntersectRect(&piece.rc, &out, &r->rc)) continue;
        int64_t first = 0, last = 0;
        if (!LineWalkStepsIn(walk, piece.rc, &first, &last)) continue;
        LineWalkRun(&piece, walk, LineWalkAt(walk, first - 1), last - first + 1, kPieceSpans);
    }
}

void DrawLine(DeviceContext* dc, int x0, int y0, int x1, int y1) {
    if (y0 == y1)
        DrawDCHSpan(dc, x0, x1, y0);
    else if (x0 == x1)
        DrawDCVSpan(dc, y0, y1, x0);
    else
        DrawDiagonal(dc, x0, y0, x1, y1);
}

// ---- rectangle outlines ----------------------------------------------------

void DrawRectOutline(HDC hdc, int x0, int y0, int x1, int y1, int step) {
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return;
    LogicalToScreen(dc, &x0, &y0);
    LogicalToScreen(dc, &x1, &y1);
    Rect rc = {x0, y0, x1, y1};
    NormalizeRect(&rc);
    dc->rcOutput = {rc.left, rc.top, SaturatingAdd(rc.right, 1), SaturatingAdd(rc.bottom, 1)};
    dc->curPixel = dc->attrs[DC_ATTR_PEN_COLOR];
    dc->step = step;
    dc->curClipRect = nullptr;
    const bool point = rc.left == rc.right && rc.top == rc.bottom;
    if (!point && EnterDCDrawing(dc) == 0) {
        // The sides run from the top row down to the row above the bottom
        // one, so the two top corners are plotted twice.
        DrawDCHSpan(dc, rc.left, rc.right, rc.top);
        if (rc.top != rc.bottom) DrawDCHSpan(dc, rc.left, rc.right, rc.bottom);
        DrawDCVSpan(dc, rc.top, rc.bottom, rc.left);
        if (rc.left != rc.right) DrawDCVSpan(dc, rc.top, rc.bottom, rc.right);
        LeaveDCDrawing(dc);
    }
    UnlockDCOutput(dc);
}

// ---- curves ----------------------------------------------------------------

constexpr int kMaxSplinePoints = 64;

// The length of a control segment. The squares are taken in 64-bit floating
// point: squared in 32-bit fixed point they wrap from 182 pixels on and a
// long segment would count as nothing.
double SegmentLength(Point a, Point b) {
    const auto dx = static_cast<double>(int64_t{b.x} - a.x);
    const auto dy = static_cast<double>(int64_t{b.y} - a.y);
    return std::sqrt(dx * dx + dy * dy);
}

// The number of points of the curve: 1.2 times the square root of its
// control polygon's length, at most 64.
int SplinePointCount(const Point* p) {
    const double length =
        SegmentLength(p[0], p[1]) + SegmentLength(p[1], p[2]) + SegmentLength(p[2], p[3]);
    const int n = fixtoi(fixmul(fixsqrt(ftofix(length)), ftofix(1.2)));
    return std::min(n, kMaxSplinePoints);
}

// One coordinate of the curve's points by forward differencing; the sums
// start half a pixel up so that truncation rounds.
void SplineAxis(double c0, double c1, double c2, double c3, int n, int* out) {
    const double dt = 1.0 / (n - 1);
    const double a3 = dt * dt * dt * (c3 + 3 * (c1 - c2) - c0);
    const double a2 = dt * dt * 3 * (c2 - 2 * c1 + c0);
    const double ddd = 6 * a3;
    double dd = -6 * a3 + 2 * a2;
    double d = a3 - a2 + 3 * dt * (c1 - c0);
    double v = c0 + 0.5;
    out[0] = static_cast<int>(c0);
    for (int i = 1; i < n; ++i) {
        dd += ddd;
        d += dd;
        v += d;
        // The sums may stray past the control points' range by a rounding.
        out[i] = static_cast<int>(std::clamp(v, double{INT_MIN}, double{INT_MAX}));
    }
}

void Segment(HDC hdc, Point a, Point b) {
    MoveTo(hdc, a.x, a.y);
    LineTo(hdc, b.x, b.y);
}

}  // namespace

void MoveTo(HDC hdc, int x, int y) {
    if (DeviceContext* dc = HDCToDC(hdc)) dc->penPos = {x, y};
}

void LineTo(HDC hdc, int x, int y) {
    // The pen moves before anything is locked, so it moves also when nothing
    // can be drawn.
    DeviceContext* owner = HDCToDC(hdc);
    if (!owner) return;
    int x0 = owner->penPos.x, y0 = owner->penPos.y;
    owner->penPos = {x, y};

    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return;
    LogicalToScreen(dc, &x, &y);
    LogicalToScreen(dc, &x0, &y0);
    dc->curPixel = dc->attrs[DC_ATTR_PEN_COLOR];
    dc->step = 1;
    dc->curClipRect = nullptr;
    if (x0 != x || y0 != y) {
        dc->rcOutput = {SaturatingAdd(std::min(x0, x), -1), SaturatingAdd(std::min(y0, y), -1),
                        SaturatingAdd(std::max(x0, x), 1), SaturatingAdd(std::max(y0, y), 1)};
        if (EnterDCDrawing(dc) == 0) {
            if (!IsOnOtherDisplayBar(LineBarTestWindow(dc))) DrawLine(dc, x0, y0, x, y);
            LeaveDCDrawing(dc);
        }
    }
    UnlockDCOutput(dc);
}

void PolyLineTo(HDC hdc, const Point* points, int count) {
    if (!points || count < 1) return;
    MoveTo(hdc, points[0].x, points[0].y);
    for (int i = 1; i < count; ++i) LineTo(hdc, points[i].x, points[i].y);
}

void Rectangle(HDC hdc, int x0, int y0, int x1, int y1) { DrawRectOutline(hdc, x0, y0, x1, y1, 1); }

void FocusRect(HDC hdc, int x0, int y0, int x1, int y1) {
    const uint32_t old = SetRasterOperation(hdc, RASTER_XOR);
    DrawRectOutline(hdc, x0, y0, x1, y1, 2);
    SetRasterOperation(hdc, old);
}

void DrawHVDotLine(HDC hdc, int x, int y, int length, int horizontal) {
    if (length < 1) return;
    DeviceContext* dc = PrepareDCOutput(hdc);
    if (!dc) return;
    LogicalToScreen(dc, &x, &y);
    if (length > 1) {
        const int end = SaturatingAdd(horizontal ? x : y, length);
        dc->rcOutput = horizontal ? Rect{x, y, SaturatingAdd(end, 1), SaturatingAdd(y, 2)}
                                  : Rect{x, y, SaturatingAdd(x, 2), SaturatingAdd(end, 1)};
        dc->curPixel = dc->attrs[DC_ATTR_PEN_COLOR];
        dc->step = 2;
        dc->curClipRect = nullptr;
        if (EnterDCDrawing(dc) == 0) {
            if (horizontal)
                DrawDCHSpan(dc, x, end, y);
            else
                DrawDCVSpan(dc, y, end, x);
            LeaveDCDrawing(dc);
        }
    }
    UnlockDCOutput(dc);
}

void SplineTo(HDC hdc, const Point* points) {
    const Pixel pen = GetDCAttr(hdc, DC_ATTR_PEN_COLOR);
    if (!points) return;
    const int n = SplinePointCount(points);
    MoveTo(hdc, points[0].x, points[0].y);
    if (n < 2) return;
    int xs[kMaxSplinePoints], ys[kMaxSplinePoints];
    SplineAxis(points[0].x, points[1].x, points[2].x, points[3].x, n, xs);
    SplineAxis(points[0].y, points[1].y, points[2].y, points[3].y, n, ys);
    for (int i = 1; i < n; ++i) {
        LineTo(hdc, xs[i], ys[i]);
        // Under XOR each joint gets one plot of its own besides the lines';
        // the curve drawn twice still gives back what was under it.
        if (GetRasterOperation(hdc) == RASTER_XOR) SetPixel(hdc, xs[i], ys[i], pen);
    }
}

void DrawBandLine(HDC hdc, int x1, int y1, int x2, int y2) {
    if (x1 == x2 && y1 == y2) return;
    const Point p1{x1, y1}, p2{x2, y2};
    Segment(hdc, p1, p2);
    constexpr int kBand = 10;
    const bool steep = std::llabs(int64_t{x2} - x1) <= std::llabs(int64_t{y2} - y1);
    const Point q1 = steep ? Point{SaturatingAdd(x1, kBand), y1} : Point{x1, SaturatingAdd(y1, kBand)};
    const Point q2 = steep ? Point{SaturatingAdd(x2, kBand), y2} : Point{x2, SaturatingAdd(y2, kBand)};
    Segment(hdc, p1, q1);
    Segment(hdc, p2, q2);
    Segment(hdc, q1, q2);
}
