// Polygon generators: the monotone test, the generator for vertically
// monotone polygons (two chains traced into a row table) and the general
// even-odd generator (edge table and active edge list). Both hand horizontal
// spans to a callback; their tables are per call, on the stack when small.
// No state, no locks.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "fixed_ops.h"
#include "gdi.h"
#include "scratch.h"

namespace {

int Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

struct RowPair {
    int32_t first;
    int32_t second;
};

// Traces one chain edge into the rows from *row on. Only h rows exist; a
// chain that would write more (the polygon is not monotone after all) is
// cut there and its full count still tallied, so the caller can refuse it.
void TraceEdge(Point a, Point b, RowPair* rows, int64_t h, int64_t* row, bool second) {
    const int64_t height = int64_t{b.y} - a.y;
    if (height <= 0) return;
    // The fixed-point operations take ints; like them, widths beyond 32767
    // wrap.
    const int width = static_cast<int>(std::llabs(int64_t{b.x} - a.x));
    const Fixed slope = fixdiv(itofix(width), itofix(static_cast<int>(height)));
    const int s = b.x < a.x ? -1 : 1;
    for (int64_t y = 0; y < height; ++y, ++*row) {
        if (*row >= h) continue;
        const auto x = static_cast<int32_t>(a.x + int64_t{s} * fixceil(fixmul(itofix(static_cast<int>(y)), slope)));
        (second ? rows[*row].second : rows[*row].first) = x;
    }
}

int64_t TraceChain(const Point* p, int n, int top, int bottom, int dir, RowPair* rows, int64_t h) {
    int64_t row = 0;
    for (int i = top; i != bottom;) {
        const int next = (i + dir + n) % n;
        TraceEdge(p[i], p[next], rows, h, &row, dir > 0);
        i = next;
    }
    return row;
}

}  // namespace

BOOL PolygonIsMonotoneVertical(const Point* p, int n) {
    if (n < 4) return TRUE;
    if (p[n - 1].x != p[0].x || p[n - 1].y != p[0].y) return FALSE;
    int i = 0;
    while (i <= n - 2 && p[i].y == p[i + 1].y) ++i;
    if (i >= n - 2) return TRUE;
    int dir = Sign(int64_t{p[i].y} - p[i + 1].y);
    int changes = 0;
    for (int j = i + 1; j <= n - 2; ++j) {
        const int d = Sign(int64_t{p[j].y} - p[j + 1].y);
        if (d != 0 && d != dir) {
            if (++changes > 2) return FALSE;
            dir = d;
        }
    }
    return TRUE;
}

namespace {
constexpr int64_t kMonotoneMaxExtent = 32767;
}  // namespace

BOOL MonotoneVerticalPolygonGenerator(void* context, const Point* p, int n, SpanProc span) {
    if (n < 3) return TRUE;
    int top = 0, bottom = 0;
    for (int i = 1; i < n; ++i) {
        if (p[i].y < p[top].y) top = i;
        if (p[i].y > p[bottom].y) bottom = i;
    }
    const int64_t h = int64_t{p[bottom].y} - p[top].y;
    if (h < 1) return TRUE;
    // The chains are traced in 16.16 fixed point, where an edge wider or
    // taller than 32767 pixels wraps; such a polygon is refused, with nothing
    // drawn, and the callers take the general generator instead.
    int64_t left = p[0].x, right = p[0].x;
    for (int i = 1; i < n; ++i) {
        left = std::min<int64_t>(left, p[i].x);
        right = std::max<int64_t>(right, p[i].x);
    }
    if (h > kMonotoneMaxExtent || right - left > kMonotoneMaxExtent) return FALSE;
    ScratchArray<RowPair, 512> rows(static_cast<size_t>(h));
    if (!rows.ok()) return FALSE;
    // A monotone polygon's chains each descend exactly h rows.
    if (TraceChain(p, n, top, bottom, -1, rows.data(), h) != h ||
        TraceChain(p, n, top, bottom, +1, rows.data(), h) != h)
        return FALSE;
    for (int64_t r = 0; r < h; ++r)
        span(context, rows[r].first, rows[r].second, static_cast<int>(p[top].y + r));
    return TRUE;
}

namespace {

// Positions and widths in fixed point with 18 fraction bits, 64-bit so that
// any 32-bit coordinate fits.
constexpr int kShift = 18;
constexpr int64_t kOne = int64_t{1} << kShift;

struct Edge {
    int64_t top, bottom; // rows covered: top to bottom inclusive
    int64_t x, dx, w;    // position on the current row, change per row, width within a row
    Edge* prev;
    Edge* next;
};

void InsertInactive(Edge** list, Edge* e) {
    Edge** link = list;
    Edge* before = nullptr;
    while (*link && (*link)->top < e->top) {
        before = *link;
        link = &(*link)->next;
    }
    e->next = *link;
    e->prev = before;
    if (*link) (*link)->prev = e;
    *link = e;
}

// The order of a newly active edge: its middle over the row to come.
int64_t Mid(const Edge* e) { return e->x + (e->w + e->dx) / 2; }
// The order the walk keeps active edges in after each step.
int64_t Centre(const Edge* e) { return e->x + e->w / 2; }

template <int64_t (*Key)(const Edge*) = Mid>
void InsertActive(Edge** list, Edge* e) {
    Edge** link = list;
    Edge* before = nullptr;
    while (*link && Key(*link) < Key(e)) {
        before = *link;
        link = &(*link)->next;
    }
    e->next = *link;
    e->prev = before;
    if (*link) (*link)->prev = e;
    *link = e;
}

void Unlink(Edge** list, Edge* e) {
    if (e->prev)
        e->prev->next = e->next;
    else
        *list = e->next;
    if (e->next) e->next->prev = e->prev;
}

// Moves e one place towards the front of the list.
void SwapWithPrev(Edge** list, Edge* e) {
    Edge* p = e->prev;
    Unlink(list, e);
    e->prev = p->prev;
    e->next = p;
    if (p->prev)
        p->prev->next = e;
    else
        *list = e;
    p->prev = e;
}

bool MakeEdge(Point a, Point b, Edge* e) {
    if (a.y == b.y) return false;
    if (a.y > b.y) std::swap(a, b);
    e->top = a.y;
    e->bottom = int64_t{b.y} - 1;
    e->dx = ((int64_t{b.x} - a.x) * kOne) / (int64_t{b.y} - a.y);
    e->x = int64_t{a.x} * kOne + (kOne / 2 - 1);
    if (e->dx < 0) e->x += std::min<int64_t>(e->dx + kOne, 0);
    e->w = std::max<int64_t>(std::llabs(e->dx) - kOne, 0);
    return true;
}

}  // namespace

BOOL PolygonGenerator(void* context, const Point* p, int n, SpanProc span) {
    return PolygonGeneratorInRows(context, p, n, span, INT_MIN, INT_MAX);
}

BOOL PolygonGeneratorInRows(void* context, const Point* p, int n, SpanProc span, int firstRow,
                            int lastRow) {
    if (n < 0) n = 0;
    ScratchArray<Edge, 64> edges(static_cast<size_t>(n));
    if (!edges.ok()) return FALSE;
    Edge* inactive = nullptr;
    Edge* active = nullptr;
    int64_t ymin = INT64_MAX, ymax = INT64_MIN;
    for (int i = 0, used = 0; i < n; ++i) {
        Edge* e = &edges[used];
        if (!MakeEdge(p[i == 0 ? n - 1 : i - 1], p[i], e)) continue;
        ++used;
        ymin = std::min(ymin, e->top);
        ymax = std::max(ymax, e->bottom);
        InsertInactive(&inactive, e);
    }
    // Rows above the window are not walked: every edge that starts above it
    // and reaches into it is put where it stands on the first row (x moves
    // by dx a row, so k rows are k times dx), in the order the walk keeps.
    const int64_t first = std::max<int64_t>(ymin, firstRow);
    const int64_t last = std::min<int64_t>(ymax, lastRow);
    while (inactive && inactive->top < first) {
        Edge* e = inactive;
        Unlink(&inactive, e);
        if (e->bottom < first) continue;
        e->x += (first - e->top) * e->dx;
        InsertActive<Centre>(&active, e);
    }
    for (int64_t c = first; c <= last; ++c) {
        while (inactive && inactive->top == c) {
            Edge* e = inactive;
            Unlink(&inactive, e);
            InsertActive(&active, e);
        }
        for (Edge* e = active; e && e->next; e = e->next->next) {
            span(context, static_cast<int>(e->x >> kShift),
                 static_cast<int>((e->next->x + e->next->w) >> kShift), static_cast<int>(c));
        }
        for (Edge* e = active; e;) {
            Edge* next = e->next;
            if (c >= e->bottom) {
                Unlink(&active, e);
            } else {
                e->x += e->dx;
                while (e->prev && Centre(e) < Centre(e->prev)) SwapWithPrev(&active, e);
            }
            e = next;
        }
    }
    return TRUE;
}
