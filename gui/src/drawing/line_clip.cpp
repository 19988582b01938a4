// Line clipping and line stepping: the Bresenham-exact clipper that cuts a
// segment to a rectangle so that its ends stay on the unclipped line's
// pixels, and the generator that steps along a segment, also from any step
// of it (the walk that LineTo uses for each clip rectangle). No state, no
// locks, no allocation.
//
// The clipper's intersection formulas multiply coordinate differences; with
// 32-bit coordinates those products need more than 64 bits, so they are
// computed in 128 bits and every result lands back in the 32-bit range (it
// lies between the segment's ends).
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "dc_span.h"
#include "gdi.h"
#include "line_gen.h"

namespace {

using Wide = __int128;

Wide FloorDiv(Wide a, Wide b) {
    Wide q = a / b;
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

Wide CeilDiv(Wide a, Wide b) {
    Wide q = a / b;
    if (a % b != 0 && ((a < 0) == (b < 0))) ++q;
    return q;
}

enum : int { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8 };

int OutCode(const Rect& rc, int64_t x, int64_t y) {
    int code = x < rc.left ? kLeft : (x >= rc.right ? kRight : 0);
    code |= y < rc.top ? kTop : (y >= rc.bottom ? kBottom : 0);
    return code;
}

// A vertical or horizontal segment: the run along it is clamped to the
// rectangle and comes back ordered from the smaller end.
BOOL ClipAxisRun(int64_t fixed, int64_t fixedLo, int64_t fixedHi, int64_t runLo, int64_t runHi,
                 int* a, int* b) {
    const int64_t lo = std::min<int64_t>(*a, *b), hi = std::max<int64_t>(*a, *b);
    if (fixed >= fixedHi || lo >= runHi || fixed < fixedLo || hi < runLo) return FALSE;
    if (lo >= runLo && hi < runHi) return TRUE;
    const int64_t clo = std::max(lo, runLo), chi = std::min(hi, runHi - 1);
    if (chi < clo) return FALSE;
    *a = static_cast<int>(clo);
    *b = static_cast<int>(chi);
    return TRUE;
}

struct Segment {
    Wide x0, y0, dx, dy;
    bool xMajor, same;
};

// Moves a point onto the first edge of its outcode, onto the pixel the
// unclipped line has there; always computed from the original segment.
void ClipToEdge(const Segment& s, const Rect& rc, int code, Wide* x, Wide* y) {
    if (code & kLeft) {
        const Wide X = rc.left, t = X - s.x0;
        *x = X;
        *y = s.y0 + (s.xMajor ? FloorDiv(s.dx + 2 * s.dy * t, 2 * s.dx)
                     : s.same ? CeilDiv(s.dy * (2 * t - 1), 2 * s.dx)
                              : FloorDiv(s.dy * (2 * t - 1), 2 * s.dx));
    } else if (code & kRight) {
        const Wide X = Wide{rc.right} - 1, t = X - s.x0;
        *x = X;
        if (s.xMajor) {
            *y = s.y0 + FloorDiv(s.dx + 2 * s.dy * t, 2 * s.dx);
        } else {
            const Wide T = s.dy * (2 * t + 1);
            *y = s.same ? s.y0 + CeilDiv(T, 2 * s.dx) - 1 : s.y0 + FloorDiv(T, 2 * s.dx) + 1;
        }
    } else if (code & kTop) {
        const Wide Y = rc.top, t = Y - s.y0;
        *y = Y;
        *x = s.x0 + (!s.xMajor ? FloorDiv(s.dy + 2 * s.dx * t, 2 * s.dy)
                     : s.same  ? CeilDiv(s.dx * (2 * t - 1), 2 * s.dy)
                               : FloorDiv(s.dx * (2 * t - 1), 2 * s.dy));
    } else {
        const Wide Y = Wide{rc.bottom} - 1, t = Y - s.y0;
        *y = Y;
        if (!s.xMajor) {
            *x = s.x0 + FloorDiv(s.dy + 2 * s.dx * t, 2 * s.dy);
        } else {
            const Wide T = s.dx * (2 * t + 1);
            *x = s.same ? s.x0 + CeilDiv(T, 2 * s.dy) - 1 : s.x0 + FloorDiv(T, 2 * s.dy) + 1;
        }
    }
}

int OutCodeWide(const Rect& rc, Wide x, Wide y) {
    // A clipped point always lies between the segment's ends.
    return OutCode(rc, static_cast<int64_t>(x), static_cast<int64_t>(y));
}

}  // namespace

BOOL LineClipper(const Rect* rc, int* x1, int* y1, int* x2, int* y2) {
    const Rect r = *rc;
    if (*x1 == *x2 && *y1 == *y2)
        return *x1 >= r.left && *x1 < r.right && *y1 >= r.top && *y1 < r.bottom;
    if (*x1 == *x2) return ClipAxisRun(*x1, r.left, r.right, r.top, r.bottom, y1, y2);
    if (*y1 == *y2) return ClipAxisRun(*y1, r.top, r.bottom, r.left, r.right, x1, x2);

    int code1 = OutCode(r, *x1, *y1), code2 = OutCode(r, *x2, *y2);
    if (code1 == 0 && code2 == 0) return TRUE;
    if (code1 & code2) return FALSE;

    const Wide dx = Wide{*x2} - *x1, dy = Wide{*y2} - *y1;
    const Segment s{*x1, *y1, dx, dy, (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy),
                    (dx >= 0 && dy >= 0) || (dx < 0 && dy < 0)};
    Wide px1 = *x1, py1 = *y1, px2 = *x2, py2 = *y2;
    // Each pass settles one edge of one end; a handful always suffices, the
    // bound only guards against a pass that makes no progress.
    for (int pass = 0; pass < 16; ++pass) {
        if (code1 != 0) {
            ClipToEdge(s, r, code1, &px1, &py1);
            code1 = OutCodeWide(r, px1, py1);
        } else {
            ClipToEdge(s, r, code2, &px2, &py2);
            code2 = OutCodeWide(r, px2, py2);
        }
        if (code1 & code2) return FALSE;
        if (code1 == 0 && code2 == 0) {
            *x1 = static_cast<int>(px1);
            *y1 = static_cast<int>(py1);
            *x2 = static_cast<int>(px2);
            *y2 = static_cast<int>(py2);
            return TRUE;
        }
    }
    return FALSE;
}

bool MakeLineWalk(int x1, int y1, int x2, int y2, LineWalk* walk) {
    if (x1 == x2 || y1 == y2) return false;
    const int64_t DX = std::llabs(int64_t{x2} - x1), DY = std::llabs(int64_t{y2} - y1);
    walk->x1 = x1;
    walk->y1 = y1;
    walk->sx = x2 > x1 ? 1 : -1;
    walk->sy = y2 > y1 ? 1 : -1;
    walk->xMajor = DX >= DY;
    walk->major = walk->xMajor ? DX : DY;
    walk->minor = walk->xMajor ? DY : DX;
    return true;
}

// The generator starts its error term at half the major difference, adds the
// minor difference every step and takes the major one back (moving one pixel
// along the minor axis) whenever it reaches it. As the minor difference never
// exceeds the major one, after k steps the minor axis has moved
// floor((major / 2 + k * minor) / major) pixels and the remainder is the
// error term.
LineWalkState LineWalkAt(const LineWalk& w, int64_t k) {
    const Wide t = Wide{w.major >> 1} + Wide{k} * w.minor;
    const auto n = static_cast<int64_t>(t / w.major);
    const auto e = static_cast<int64_t>(t % w.major);
    const int64_t along = w.xMajor ? w.sx : w.sy, across = w.xMajor ? w.sy : w.sx;
    const int64_t major = k * along, minor = n * across;
    return w.xMajor ? LineWalkState{w.x1 + major, w.y1 + minor, e}
                    : LineWalkState{w.x1 + minor, w.y1 + major, e};
}

namespace {

// The values of i for which start + s * i lies in [lo, hi].
void AxisRange(Wide start, int s, Wide lo, Wide hi, Wide* iLo, Wide* iHi) {
    *iLo = s > 0 ? lo - start : start - hi;
    *iHi = s > 0 ? hi - start : start - lo;
}

}  // namespace

bool LineWalkStepsIn(const LineWalk& w, const Rect& rc, int64_t* first, int64_t* last) {
    if (rc.left >= rc.right || rc.top >= rc.bottom) return false;
    // An x-major step at the column left of the rectangle still reaches into
    // it with its right-hand neighbour.
    const Wide majorLo = w.xMajor ? Wide{rc.left} - 1 : Wide{rc.top};
    const Wide majorHi = w.xMajor ? Wide{rc.right} - 1 : Wide{rc.bottom} - 1;
    const Wide minorLo = w.xMajor ? Wide{rc.top} : Wide{rc.left};
    const Wide minorHi = w.xMajor ? Wide{rc.bottom} - 1 : Wide{rc.right} - 1;
    Wide kLo, kHi, nLo, nHi;
    AxisRange(w.xMajor ? w.x1 : w.y1, w.xMajor ? w.sx : w.sy, majorLo, majorHi, &kLo, &kHi);
    AxisRange(w.xMajor ? w.y1 : w.x1, w.xMajor ? w.sy : w.sx, minorLo, minorHi, &nLo, &nHi);
    // The minor axis has moved n pixels after step k for
    // n * major <= major / 2 + k * minor < (n + 1) * major.
    const Wide h = w.major >> 1;
    kLo = std::max(kLo, CeilDiv(nLo * w.major - h, w.minor));
    kHi = std::min(kHi, FloorDiv((nHi + 1) * w.major - h - 1, w.minor));
    kLo = std::max<Wide>(kLo, 1);
    kHi = std::min<Wide>(kHi, w.major);
    if (kLo > kHi) return false;
    *first = static_cast<int64_t>(kLo);
    *last = static_cast<int64_t>(kHi);
    return true;
}

void LineWalkRun(void* context, const LineWalk& w, LineWalkState s, int64_t count,
                 const LineSpanOps& spans) {
    int64_t x = s.x, y = s.y, e = s.e;
    if (w.xMajor) {
        // Every step plots the pixel it reaches and its right-hand neighbour.
        for (; count > 0; --count) {
            x += w.sx;
            e += w.minor;
            if (e >= w.major) {
                e -= w.major;
                y += w.sy;
            }
            spans.hspan(context, static_cast<int>(x), static_cast<int>(x + 1), static_cast<int>(y));
        }
        return;
    }
    for (; count > 0; --count) {
        y += w.sy;
        e += w.minor;
        if (e >= w.major) {
            e -= w.major;
            x += w.sx;
        }
        spans.vspan(context, static_cast<int>(y), static_cast<int>(y + 1), static_cast<int>(x));
    }
}

void LineGeneratorWith(void* context, int x1, int y1, int x2, int y2, LineStepProc step,
                       const LineSpanOps& spans) {
    if (x1 == x2 && y1 == y2) return;
    if (x1 == x2) {
        const int sy = y2 > y1 ? 1 : -1;
        for (int64_t n = std::llabs(int64_t{y2} - y1); n > 0; --n) step(context, 0, sy);
        return;
    }
    if (y1 == y2) {
        const int sx = x2 > x1 ? 1 : -1;
        for (int64_t n = std::llabs(int64_t{x2} - x1); n > 0; --n) step(context, sx, 0);
        return;
    }
    LineWalk walk;
    MakeLineWalk(x1, y1, x2, y2, &walk);
    LineWalkRun(context, walk, LineWalkAt(walk, 0), walk.major, spans);
}

namespace {

void DCHSpan(void* dc, int x1, int x2, int y) {
    DrawDCHSpan(static_cast<DeviceContext*>(dc), x1, x2, y);
}

void DCVSpan(void* dc, int y1, int y2, int x) {
    DrawDCVSpan(static_cast<DeviceContext*>(dc), y1, y2, x);
}

constexpr LineSpanOps kDCSpans{DCHSpan, DCVSpan};

}  // namespace

void LineGenerator(void* context, int x1, int y1, int x2, int y2, LineStepProc step) {
    LineGeneratorWith(context, x1, y1, x2, y2, step, kDCSpans);
}
