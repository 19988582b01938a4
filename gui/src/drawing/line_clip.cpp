// Line clipping and line stepping: the Bresenham-exact clipper that cuts a
// segment to a rectangle so that its ends stay on the unclipped line's
// pixels, and the generator that steps along a segment. No state, no locks,
// no allocation.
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

void LineGeneratorWith(void* context, int x1, int y1, int x2, int y2, LineStepProc step,
                       const LineSpanOps& spans) {
    if (x1 == x2 && y1 == y2) return;
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    const int64_t DX = std::llabs(int64_t{x2} - x1), DY = std::llabs(int64_t{y2} - y1);
    if (x1 == x2) {
        for (int64_t n = DY; n > 0; --n) step(context, 0, sy);
        return;
    }
    if (y1 == y2) {
        for (int64_t n = DX; n > 0; --n) step(context, sx, 0);
        return;
    }
    int64_t x = x1, y = y1;
    if (DX >= DY) {
        // Every step plots the pixel it reaches and its right-hand neighbour.
        int64_t e = DX >> 1;
        while (x != x2) {
            x += sx;
            e += DY;
            if (e >= DX) {
                e -= DX;
                y += sy;
            }
            spans.hspan(context, static_cast<int>(x), static_cast<int>(x + 1), static_cast<int>(y));
        }
    } else {
        int64_t e = DY >> 1;
        while (y != y2) {
            y += sy;
            e += DX;
            if (e >= DY) {
                e -= DY;
                x += sx;
            }
            spans.vspan(context, static_cast<int>(y), static_cast<int>(y + 1), static_cast<int>(x));
        }
    }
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
