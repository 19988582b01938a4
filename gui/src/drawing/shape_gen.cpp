// Shape generators: the spans of filled circles and ellipses and the pixels
// of circular arcs, handed to a callback. Integer arithmetic only (the arc's
// two end points aside); no state, no locks, no allocation. Intermediate
// values are 64-bit so that large radii cannot overflow.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>

#include "gdi.h"

namespace {

// Shapes reaching past the coordinate range (a centre near its end) are cut
// at the range: a row outside it is not reported, and a span's ends stop at
// its edges, rather than wrap round to the other side.
bool InRange(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

int ClampToRange(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void Span(SpanProc span, void* context, int64_t x1, int64_t x2, int64_t y) {
    if (!InRange(y)) return;
    span(context, ClampToRange(x1), ClampToRange(x2), static_cast<int>(y));
}

void Plot(PointProc point, void* context, int64_t x, int64_t y) {
    if (InRange(x) && InRange(y)) point(context, static_cast<int>(x), static_cast<int>(y));
}

}  // namespace

void CircleGenerator(void* context, int cx, int cy, int r, SpanProc span) {
    int64_t x = 0, y = r, d = 1 - int64_t{r}, dE = 3, dSE = 5 - 2 * int64_t{r};
    do {
        Span(span, context, cx - x, cx + x, cy + y);
        if (y != 0) Span(span, context, cx - x, cx + x, cy - y);
        if (x != y) {
            Span(span, context, cx - y, cx + y, cy + x);
            if (x != 0) Span(span, context, cx - y, cx + y, cy - x);
        }
        if (d < 0) {
            d += dE;
            dE += 2;
            dSE += 2;
        } else {
            d += dSE;
            dE += 2;
            dSE += 4;
            --y;
        }
        ++x;
    } while (x <= y);
}

// A circle of the larger radius traced in fixed point with six fraction
// bits, one coordinate scaled to the smaller radius.
void EllipseGenerator(void* context, int cx, int cy, int rx, int ry, SpanProc span) {
    rx = std::max(rx, 1);
    ry = std::max(ry, 1);
    // A value the first pass's coordinates (0 and the radius) never take
    // together with the tests it feeds.
    constexpr int64_t kUnset = 0xFFFF;
    int64_t i = kUnset, j = kUnset, h = kUnset, k = kUnset;
    const int64_t big = std::max(rx, ry), small = std::min(rx, ry);
    int64_t ix = 0, iy = big << 6;
    do {
        const int64_t oi = i, oj = j, oh = h, ok = k;
        i = (ix + 32) >> 6;
        j = (iy + 32) >> 6;
        h = i * small / big;
        k = j * small / big;
        if (rx > ry) {
            if ((i != oi || k != ok) && i < oj) {
                Span(span, context, cx - i, cx + i, cy + k);
                if (k != 0) Span(span, context, cx - i, cx + i, cy - k);
            }
            if ((j != oj || h != oh) && i < j) {
                Span(span, context, cx - j, cx + j, cy + h);
                if (h != 0) Span(span, context, cx - j, cx + j, cy - h);
            }
        } else {
            if ((h != oh || j != oj) && i < j) {
                Span(span, context, cx - h, cx + h, cy + j);
                if (j != 0) Span(span, context, cx - h, cx + h, cy - j);
            }
            if ((k != ok || i != oi) && i < oj) {
                Span(span, context, cx - k, cx + k, cy + i);
                if (i != 0) Span(span, context, cx - k, cx + k, cy - i);
            }
        }
        ix += iy / big;
        iy -= ix / big;
    } while (j > i);
}

namespace {

struct ArcPoint {
    int64_t x, y;
};

// The pixel of an angle in 1/64 degree; y grows downwards on the screen.
ArcPoint PointOfAngle(int64_t r, int64_t angle) {
    const double u = static_cast<double>(angle) * std::numbers::pi / 11520.0;
    return {static_cast<int64_t>(std::round(static_cast<double>(r) * std::cos(u))),
            static_cast<int64_t>(std::round(-static_cast<double>(r) * std::sin(u)))};
}

int Quadrant(const ArcPoint& p) {
    if (p.x >= 0) return p.y <= 0 ? 0 : 3;
    return p.y < 0 ? 1 : 2;
}

}  // namespace

void CircleArcGenerator(void* context, int cx, int cy, int r, int angle, int sweep,
                        PointProc point) {
    const int64_t a1 = sweep < 0 ? int64_t{angle} + sweep : angle;
    const int64_t a2 = sweep < 0 ? angle : int64_t{angle} + sweep;
    const ArcPoint S = PointOfAngle(r, a1), E = PointOfAngle(r, a2);
    ArcPoint P = S;
    const int64_t rr = int64_t{r} * r;
    int64_t xx = P.x * P.x, yy = P.y * P.y - rr;
    int q = Quadrant(S);
    const int sq = q;
    int qe = Quadrant(E);
    // An end in the start's quadrant is reached either at once or after going
    // round: an arc of half a turn or more (and less than a whole one) goes
    // round. A whole turn stays the single start point.
    if (q > qe || (q == qe && a2 - a1 >= 11520 && a2 - a1 < 23040)) qe += 4;
    int dy = ((q + 1) & 2) ? 1 : -1;
    int dx = (q & 2) ? 1 : -1;

    // The walk covers at most five quadrants of about 2r steps each; the
    // bound only guards against a walk that would not end.
    for (int64_t budget = 16 * (std::llabs(r) + 1); budget > 0; --budget) {
        if ((q % 2 == 0 && P.x == 0) || (q % 2 == 1 && P.y == 0)) {
            if (qe == q) break;
            if (q % 2 == 0)
                dy = -dy;
            else
                dx = -dx;
            ++q;
        }
        if (qe == q) {
            const bool yDone = dy > 0 ? P.y >= E.y : P.y <= E.y;
            const bool xDone = dx > 0 ? P.x >= E.x : P.x <= E.x;
            if (yDone && xDone) break;
        }
        Plot(point, context, cx + P.x, cy + P.y);
        const int64_t xn = (P.x + dx) * (P.x + dx), yn = (P.y + dy) * (P.y + dy) - rr;
        const int64_t r1 = std::llabs(xn + yy), r2 = std::llabs(xn + yn), r3 = std::llabs(xx + yn);
        const bool moveX = r3 >= std::min(r1, r2), moveY = r1 > std::min(r2, r3);
        if (moveX) {
            P.x += dx;
            xx = xn;
        }
        if (moveY) {
            P.y += dy;
            yy = yn;
        }
    }
    if (!(P.x == S.x && P.y == S.y && sq != qe)) Plot(point, context, cx + P.x, cy + P.y);
}
