// Clip regions: y-x banded lists of rectangles taken from block heaps, their
// set operations (a band walk over both operands with coalescing), tests, and
// the circle, ellipse and polygon regions built from the shape generators.
//
// Regions carry no lock; their owners guard them (window clip-info mutexes,
// the drawing bracket). Only the heap's own mutex is taken here, once per
// rectangle allocated or freed. Nothing is allocated except rectangles from
// the region's heap.
//
// When the heap runs dry in the middle of an operation, the operation stops
// appending, leaves its result empty, prints one line and returns FALSE:
// a half-built region would clip drawing to an arbitrary area.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "gdi.h"
#include "region_internal.h"

BlockDataHeap g_clipRectHeap;

namespace {

void ReportNoMemory() {
    std::fputs("GDI: No memory for clip rectangles, region emptied.\n", stderr);
}

// ---- rectangles and lists ---------------------------------------------------

void FreeRects(BlockDataHeap* heap, ClipRect* r, const ClipRect* end = nullptr) {
    while (r != end) {
        ClipRect* next = r->next;
        BlockDataFree(heap, r);
        r = next;
    }
}

ClipRect* NewRect(BlockDataHeap* heap, const Rect& rc) {
    auto* cr = static_cast<ClipRect*>(BlockDataAlloc(heap));
    if (cr) *cr = {rc, nullptr, nullptr};
    return cr;
}

// Links cr in front of before (at the end when before is NULL).
void LinkBefore(ClipRegion* rgn, ClipRect* cr, ClipRect* before) {
    cr->next = before;
    cr->prev = before ? before->prev : rgn->tail;
    if (cr->prev)
        cr->prev->next = cr;
    else
        rgn->head = cr;
    if (before)
        before->prev = cr;
    else
        rgn->tail = cr;
}

// Unlinks the rectangles from first up to (not including) end and frees them.
void DropRun(ClipRegion* rgn, ClipRect* first, ClipRect* end) {
    ClipRect* before = first->prev;
    if (before)
        before->next = end;
    else
        rgn->head = end;
    if (end)
        end->prev = before;
    else
        rgn->tail = before;
    FreeRects(rgn->heap, first, end);
}

template <class R>
R* BandEnd(R* r) {
    const int32_t top = r->rc.top;
    do r = r->next;
    while (r && r->rc.top == top);
    return r;
}

ClipRect* BandStart(ClipRect* r) {
    while (r->prev && r->prev->rc.top == r->rc.top) r = r->prev;
    return r;
}

void RecalcRegionBound(ClipRegion* rgn) {
    if (!rgn->head) {
        rgn->type = CLIPRGN_EMPTY;
        rgn->bound = {0, 0, 0, 0};
        return;
    }
    Rect b{INT32_MAX, rgn->head->rc.top, INT32_MIN, rgn->tail->rc.bottom};
    for (const ClipRect* r = rgn->head; r; r = r->next) {
        b.left = std::min(b.left, r->rc.left);
        b.right = std::max(b.right, r->rc.right);
    }
    rgn->bound = b;
    rgn->type = CLIPRGN_COMPLEX;
}

// Joins two touching bands with the same rectangles (upper keeps its
// records, lower's go back to the heap). Returns whether they were joined.
bool JoinBands(ClipRegion* rgn, ClipRect* upper, ClipRect* lower) {
    if (upper->rc.bottom != lower->rc.top) return false;
    ClipRect* u = upper;
    ClipRect* l = lower;
    for (; u != lower && l && l->rc.top == lower->rc.top; u = u->next, l = l->next)
        if (u->rc.left != l->rc.left || u->rc.right != l->rc.right) return false;
    if (u != lower || (l && l->rc.top == lower->rc.top)) return false;  // counts differ
    for (u = upper; u != lower; u = u->next) u->rc.bottom = lower->rc.bottom;
    DropRun(rgn, lower, l);
    return true;
}

// ---- the band walk ------------------------------------------------------------

// The result under construction. The first failed allocation marks it; later
// appends are skipped and the operation discards the result.
struct Builder {
    ClipRegion* out;
    bool failed;
};

void Append(Builder& b, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (b.failed) return;
    ClipRect* cr = NewRect(b.out->heap, {left, top, right, bottom});
    if (!cr) {
        b.failed = true;
        return;
    }
    LinkBefore(b.out, cr, nullptr);
}

using OverlapFn = void (*)(Builder&, const ClipRect* r1, const ClipRect* r1End, const ClipRect* r2,
                           const ClipRect* r2End, int32_t top, int32_t bottom);
using NonOverlapFn = void (*)(Builder&, const ClipRect* r, const ClipRect* rEnd, int32_t top,
                              int32_t bottom);

void IntersectOverlapBand(Builder& b, const ClipRect* r1, const ClipRect* r1End, const ClipRect* r2,
                          const ClipRect* r2End, int32_t top, int32_t bottom) {
    while (r1 != r1End && r2 != r2End) {
        const int32_t left = std::max(r1->rc.left, r2->rc.left);
        const int32_t right = std::min(r1->rc.right, r2->rc.right);
        if (left < right) Append(b, left, top, right, bottom);
        if (r1->rc.right < r2->rc.right) {
            r1 = r1->next;
        } else if (r2->rc.right < r1->rc.right) {
            r2 = r2->next;
        } else {
            r1 = r1->next;
            r2 = r2->next;
        }
    }
}

// Minuend rectangles from r1, subtrahend rectangles from r2.
void SubtractOverlapBand(Builder& b, const ClipRect* r1, const ClipRect* r1End, const ClipRect* r2,
                         const ClipRect* r2End, int32_t top, int32_t bottom) {
    int32_t x1 = r1->rc.left;
    auto nextMinuend = [&] {
        r1 = r1->next;
        if (r1 != r1End) x1 = r1->rc.left;
    };
    // After a subtrahend cut the minuend up to x1: go on with the next
    // minuend when this one is used up, else with the next subtrahend.
    auto afterCut = [&] {
        if (x1 >= r1->rc.right)
            nextMinuend();
        else
            r2 = r2->next;
    };
    while (r1 != r1End && r2 != r2End) {
        if (r2->rc.right <= x1) {
            r2 = r2->next;
        } else if (r2->rc.left <= x1) {
            x1 = r2->rc.right;
            afterCut();
        } else if (r2->rc.left < r1->rc.right) {
            Append(b, x1, top, r2->rc.left, bottom);
            x1 = r2->rc.right;
            afterCut();
        } else {
            if (r1->rc.right > x1) Append(b, x1, top, r1->rc.right, bottom);
            nextMinuend();
        }
    }
    while (r1 != r1End) {
        Append(b, x1, top, r1->rc.right, bottom);
        nextMinuend();
    }
}

void UnionOverlapBand(Builder& b, const ClipRect* r1, const ClipRect* r1End, const ClipRect* r2,
                      const ClipRect* r2End, int32_t top, int32_t bottom) {
    auto merge = [&](const ClipRect* r) {
        ClipRect* tail = b.out->tail;
        if (!b.failed && tail && tail->rc.top == top && tail->rc.bottom == bottom &&
            tail->rc.right >= r->rc.left) {
            tail->rc.right = std::max(tail->rc.right, r->rc.right);
        } else {
            Append(b, r->rc.left, top, r->rc.right, bottom);
        }
    };
    while (r1 != r1End && r2 != r2End) {
        if (r1->rc.left < r2->rc.left) {
            merge(r1);
            r1 = r1->next;
        } else {
            merge(r2);
            r2 = r2->next;
        }
    }
    for (; r1 != r1End; r1 = r1->next) merge(r1);
    for (; r2 != r2End; r2 = r2->next) merge(r2);
}

void CopyNonOverlapBand(Builder& b, const ClipRect* r, const ClipRect* rEnd, int32_t top,
                        int32_t bottom) {
    for (; r != rEnd; r = r->next) Append(b, r->rc.left, top, r->rc.right, bottom);
}

// Joins the rectangles appended since mark (the result's tail before the
// step) with the band before them; returns the start of the result's last
// band, the next step's previous band.
ClipRect* CoalesceBands(ClipRegion* out, ClipRect* prevBand, ClipRect* mark) {
    ClipRect* newBand = mark ? mark->next : out->head;
    if (!newBand) return prevBand;
    ClipRect* lastBand = BandStart(out->tail);
    if (!prevBand) return lastBand;
    const bool newIsLast = lastBand == newBand;
    if (JoinBands(out, prevBand, newBand) && newIsLast) return prevBand;
    return lastBand;
}

bool RegionBandOp(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b, OverlapFn overlap,
                  NonOverlapFn aAlone, NonOverlapFn bAlone) {
    ClipRegion temp;
    const bool useTemp = dst == a || dst == b;
    ClipRegion* build = dst;
    if (useTemp) {
        InitClipRgn(&temp, dst->heap);
        build = &temp;
    } else {
        EmptyClipRgn(dst);
    }
    Builder bld{build, false};
    const ClipRect* r1 = a->head;
    const ClipRect* r2 = b->head;
    int32_t ybot = std::min(a->bound.top, b->bound.top);
    ClipRect* prevBand = nullptr;

    while (r1 && r2 && !bld.failed) {
        const ClipRect* r1End = BandEnd(r1);
        const ClipRect* r2End = BandEnd(r2);
        int32_t ytop;
        ClipRect* mark = build->tail;
        if (r1->rc.top < r2->rc.top) {
            const int32_t top = std::max(r1->rc.top, ybot);
            const int32_t bot = std::min(r1->rc.bottom, r2->rc.top);
            if (top != bot && aAlone) aAlone(bld, r1, r1End, top, bot);
            ytop = r2->rc.top;
        } else if (r2->rc.top < r1->rc.top) {
            const int32_t top = std::max(r2->rc.top, ybot);
            const int32_t bot = std::min(r2->rc.bottom, r1->rc.top);
            if (top != bot && bAlone) bAlone(bld, r2, r2End, top, bot);
            ytop = r1->rc.top;
        } else {
            ytop = r1->rc.top;
        }
        if (!bld.failed) prevBand = CoalesceBands(build, prevBand, mark);

        ybot = std::min(r1->rc.bottom, r2->rc.bottom);
        mark = build->tail;
        if (ybot > ytop) overlap(bld, r1, r1End, r2, r2End, ytop, ybot);
        if (!bld.failed) prevBand = CoalesceBands(build, prevBand, mark);

        if (r1->rc.bottom == ybot) r1 = r1End;
        if (r2->rc.bottom == ybot) r2 = r2End;
    }

    ClipRect* mark = build->tail;
    const ClipRect* rest = nullptr;
    NonOverlapFn restFn = nullptr;
    if (r1 && aAlone) {
        rest = r1;
        restFn = aAlone;
    } else if (r2 && bAlone) {
        rest = r2;
        restFn = bAlone;
    }
    while (rest && !bld.failed) {
        const ClipRect* restEnd = BandEnd(rest);
        restFn(bld, rest, restEnd, std::max(rest->rc.top, ybot), rest->rc.bottom);
        rest = restEnd;
    }
    if (!bld.failed) CoalesceBands(build, prevBand, mark);

    if (bld.failed) {
        EmptyClipRgn(build);
        EmptyClipRgn(dst);
        ReportNoMemory();
        return false;
    }
    if (useTemp) {
        EmptyClipRgn(dst);
        dst->head = temp.head;
        dst->tail = temp.tail;
    }
    RecalcRegionBound(dst);
    return true;
}

// A one-rectangle operand in local storage, for the functions that take a
// rectangle. Its NULL heap marks it read-only.
struct RectOperand {
    ClipRect cr;
    ClipRegion rgn;

    explicit RectOperand(const Rect& rc)
        : cr{rc, nullptr, nullptr}, rgn{CLIPRGN_SIMPLE, rc, &cr, &cr, nullptr} {}
    RectOperand(const RectOperand&) = delete;
    RectOperand& operator=(const RectOperand&) = delete;
};

bool BoundsMissEachOther(const Rect& a, const Rect& b) {
    return a.right <= b.left || a.left >= b.right || a.bottom <= b.top || a.top >= b.bottom;
}

}  // namespace

// ---- records ------------------------------------------------------------------

void InitClipRgn(ClipRegion* rgn, BlockDataHeap* heap) {
    rgn->type = CLIPRGN_EMPTY;
    rgn->bound = {0, 0, 0, 0};
    rgn->head = rgn->tail = nullptr;
    rgn->heap = heap;
}

ClipRegion* CreateClipRgn(void) {
    auto* rgn = static_cast<ClipRegion*>(std::malloc(sizeof(ClipRegion)));
    if (rgn) InitClipRgn(rgn, &g_clipRectHeap);
    return rgn;
}

void DestroyClipRgn(ClipRegion* rgn) {
    if (!rgn) return;
    EmptyClipRgn(rgn);
    std::free(rgn);
}

void EmptyClipRgn(ClipRegion* rgn) {
    FreeRects(rgn->heap, rgn->head);
    rgn->head = rgn->tail = nullptr;
    rgn->type = CLIPRGN_EMPTY;
    rgn->bound = {0, 0, 0, 0};
}

BOOL IsEmptyClipRgn(const ClipRegion* rgn) { return rgn->head == nullptr; }

void GetClipRgnBoundRect(const ClipRegion* rgn, Rect* rc) { *rc = rgn->bound; }

namespace {

// No area: empty, or inverted (right left of left, bottom above top), which
// the band walks would take for rows and columns that are not there.
bool HasNoArea(const Rect* rc) { return rc->left >= rc->right || rc->top >= rc->bottom; }

}  // namespace

BOOL SetClipRgn(ClipRegion* rgn, const Rect* rc) {
    if (HasNoArea(rc)) return FALSE;
    EmptyClipRgn(rgn);
    ClipRect* cr = NewRect(rgn->heap, *rc);
    if (!cr) return FALSE;
    rgn->head = rgn->tail = cr;
    rgn->type = CLIPRGN_SIMPLE;
    rgn->bound = *rc;
    return TRUE;
}

// ---- set operations -------------------------------------------------------------

BOOL ClipRgnCopy(ClipRegion* dst, const ClipRegion* src) {
    if (dst == src) return FALSE;
    EmptyClipRgn(dst);
    Builder bld{dst, false};
    for (const ClipRect* r = src->head; r && !bld.failed; r = r->next)
        Append(bld, r->rc.left, r->rc.top, r->rc.right, r->rc.bottom);
    if (bld.failed) {
        EmptyClipRgn(dst);
        ReportNoMemory();
        return FALSE;
    }
    dst->type = src->type;
    dst->bound = src->bound;
    return TRUE;
}

BOOL ClipRgnIntersect(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b) {
    if (!a->head || !b->head || BoundsMissEachOther(a->bound, b->bound)) {
        EmptyClipRgn(dst);
        return FALSE;
    }
    return RegionBandOp(dst, a, b, IntersectOverlapBand, nullptr, nullptr);
}

BOOL SubtractRegion(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b) {
    if (!a->head || !b->head || BoundsMissEachOther(a->bound, b->bound))
        return dst == a ? TRUE : ClipRgnCopy(dst, a);
    return RegionBandOp(dst, a, b, SubtractOverlapBand, CopyNonOverlapBand, nullptr);
}

namespace {

// dst = a copy of src; nothing to do when they are the same record.
BOOL CopyUnlessSame(ClipRegion* dst, const ClipRegion* src) {
    return dst == src ? TRUE : ClipRgnCopy(dst, src);
}

bool SingleCovering(const ClipRegion* a, const ClipRegion* b) {
    return a->head == a->tail && a->bound.left <= b->bound.left && a->bound.top <= b->bound.top &&
           a->bound.right >= b->bound.right && a->bound.bottom >= b->bound.bottom;
}

}  // namespace

BOOL UnionRegion(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b) {
    if (a == b || !a->head) return CopyUnlessSame(dst, b);
    if (!b->head) return CopyUnlessSame(dst, a);
    if (SingleCovering(a, b)) return CopyUnlessSame(dst, a);
    if (SingleCovering(b, a)) return CopyUnlessSame(dst, b);
    return RegionBandOp(dst, a, b, UnionOverlapBand, CopyNonOverlapBand, CopyNonOverlapBand);
}

BOOL XorRegion(ClipRegion* dst, const ClipRegion* a, const ClipRegion* b) {
    ClipRegion aOnly, bOnly;
    InitClipRgn(&aOnly, a->heap ? a->heap : dst->heap);
    InitClipRgn(&bOnly, b->heap ? b->heap : dst->heap);
    const bool ok =
        SubtractRegion(&aOnly, a, b) && SubtractRegion(&bOnly, b, a) && UnionRegion(dst, &aOnly, &bOnly);
    EmptyClipRgn(&aOnly);
    EmptyClipRgn(&bOnly);
    if (!ok) EmptyClipRgn(dst);
    return ok ? TRUE : FALSE;
}

BOOL AddClipRect(ClipRegion* rgn, const Rect* rc) {
    if (HasNoArea(rc)) return FALSE;
    RectOperand op(*rc);
    return UnionRegion(rgn, rgn, &op.rgn);
}

BOOL IntersectClipRect(ClipRegion* rgn, const Rect* rc) {
    RectOperand op(*rc);
    // An empty result is no failure here; only running out of rectangles is.
    if (IsRectEmpty(rc) || !rgn->head || BoundsMissEachOther(rgn->bound, *rc)) {
        EmptyClipRgn(rgn);
        return TRUE;
    }
    return RegionBandOp(rgn, rgn, &op.rgn, IntersectOverlapBand, nullptr, nullptr);
}

BOOL SubtractClipRect(ClipRegion* rgn, const Rect* rc) {
    if (IsRectEmpty(rc) || !DoesIntersect(&rgn->bound, rc)) return FALSE;
    RectOperand op(*rc);
    return SubtractRegion(rgn, rgn, &op.rgn);
}

namespace {

int32_t Shifted(int32_t v, int d) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{v} + d, INT32_MIN, INT32_MAX));
}

}  // namespace

// Edges pushed past the coordinate range stop at its end; a rectangle left
// without area there is dropped (an edge "at infinity" stays there rather
// than wrap round to the other side).
void OffsetRegion(ClipRegion* rgn, int dx, int dy) {
    bool dropped = false;
    for (ClipRect* r = rgn->head; r;) {
        ClipRect* next = r->next;
        r->rc = {Shifted(r->rc.left, dx), Shifted(r->rc.top, dy), Shifted(r->rc.right, dx),
                 Shifted(r->rc.bottom, dy)};
        if (r->rc.left >= r->rc.right || r->rc.top >= r->rc.bottom) {
            DropRun(rgn, r, next);
            dropped = true;
        }
        r = next;
    }
    if (dropped) {
        RecalcRegionBound(rgn);
        if (rgn->head && rgn->head == rgn->tail) rgn->type = CLIPRGN_SIMPLE;
    } else if (rgn->head) {
        rgn->bound = {Shifted(rgn->bound.left, dx), Shifted(rgn->bound.top, dy),
                      Shifted(rgn->bound.right, dx), Shifted(rgn->bound.bottom, dy)};
    }
}

// ---- tests ------------------------------------------------------------------------

BOOL PtInRegion(const ClipRegion* rgn, int x, int y) {
    if (!rgn->head || y >= rgn->tail->rc.bottom || y < rgn->head->rc.top) return FALSE;
    const ClipRect* r = rgn->head;
    while (r && r->rc.bottom <= y) r = r->next;
    if (!r) return FALSE;
    for (const int32_t top = r->rc.top; r && r->rc.top == top; r = r->next)
        if (x >= r->rc.left && x < r->rc.right && y >= r->rc.top && y < r->rc.bottom) return TRUE;
    return FALSE;
}

BOOL RectInRegion(const ClipRegion* rgn, const Rect* rc) {
    if (!rgn->head || BoundsMissEachOther(*rc, rgn->bound)) return FALSE;
    for (const ClipRect* r = rgn->head; r; r = r->next) {
        if (r->rc.bottom <= rc->top) continue;
        if (r->rc.top >= rc->bottom) return FALSE;
        if (r->rc.right <= rc->left || r->rc.left >= rc->right) continue;
        return TRUE;
    }
    return FALSE;
}

// ---- rows and shapes --------------------------------------------------------------

namespace {

// The rectangles of a band that a row span [left, right) overlaps or
// touches, as the union handler would join them: [first, end).
struct Touching {
    ClipRect* first;
    ClipRect* end;
};

Touching FindTouching(ClipRect* band, int32_t left, int32_t right) {
    const int32_t top = band->rc.top;
    ClipRect* r = band;
    while (r && r->rc.top == top && r->rc.right < left) r = r->next;
    ClipRect* first = r;
    while (r && r->rc.top == top && r->rc.left <= right) r = r->next;
    return {first, r};
}

// Copies a band's rectangles with rows [top, bottom) in front of the band.
bool CopyBandAbove(ClipRegion* rgn, ClipRect* band, int32_t top, int32_t bottom) {
    for (ClipRect* r = band; r && r->rc.top == band->rc.top; r = r->next) {
        ClipRect* cr = NewRect(rgn->heap, {r->rc.left, top, r->rc.right, bottom});
        if (!cr) return false;
        LinkBefore(rgn, cr, band);
    }
    return true;
}

// Copies a band's rectangles with rows [top, bottom) behind the band.
bool CopyBandBelow(ClipRegion* rgn, ClipRect* band, int32_t top, int32_t bottom) {
    ClipRect* end = BandEnd(band);
    // The copies go between the band and end: stop at the band's own last
    // rectangle, not at end.
    ClipRect* last = end ? end->prev : rgn->tail;
    for (ClipRect* r = band;; r = r->next) {
        ClipRect* cr = NewRect(rgn->heap, {r->rc.left, top, r->rc.right, bottom});
        if (!cr) return false;
        LinkBefore(rgn, cr, end);
        if (r == last) return true;
    }
}

void SetBandRows(ClipRect* band, int32_t top, int32_t bottom) {
    const int32_t oldTop = band->rc.top;
    for (ClipRect* r = band; r && r->rc.top == oldTop; r = r->next) {
        r->rc.top = top;
        r->rc.bottom = bottom;
    }
}

// Joins the band at mid with the bands touching it above and below when
// they hold the same rectangles.
void CoalesceAround(ClipRegion* rgn, ClipRect* prevBand, ClipRect* mid) {
    if (prevBand && JoinBands(rgn, prevBand, mid)) mid = prevBand;
    if (ClipRect* next = BandEnd(mid)) JoinBands(rgn, mid, next);
}

// Merges [left, right) into the one-row band at band, as the union handler
// joins rectangles that overlap or touch.
bool MergeIntoRow(ClipRegion* rgn, ClipRect* band, int32_t left, int32_t right) {
    const Touching t = FindTouching(band, left, right);
    if (t.first == t.end) {
        ClipRect* cr = NewRect(rgn->heap, {left, band->rc.top, right, band->rc.bottom});
        if (!cr) return false;
        LinkBefore(rgn, cr, t.first);
        return true;
    }
    ClipRect* last = t.first;
    while (last->next != t.end) last = last->next;
    t.first->rc.left = std::min(t.first->rc.left, left);
    t.first->rc.right = std::max(last->rc.right, right);
    if (t.first->next != t.end) DropRun(rgn, t.first->next, t.end);
    return true;
}

// The first band whose bottom is below row y (NULL when there is none) and
// the start of the band before it. The search starts from the nearer end:
// shapes report their rows from the outside in.
ClipRect* FindRowBand(ClipRegion* rgn, int32_t y, ClipRect** prevBand) {
    *prevBand = nullptr;
    if (int64_t{y} * 2 < int64_t{rgn->bound.top} + rgn->bound.bottom) {
        ClipRect* band = rgn->head;
        while (band && band->rc.bottom <= y) {
            *prevBand = band;
            band = BandEnd(band);
        }
        return band;
    }
    ClipRect* last = BandStart(rgn->tail);
    if (last->rc.bottom <= y) {
        *prevBand = last;
        return nullptr;
    }
    ClipRect* band = last;
    for (;;) {
        ClipRect* above = band->prev ? BandStart(band->prev) : nullptr;
        if (!above || above->rc.bottom <= y) {
            *prevBand = above;
            return band;
        }
        band = above;
    }
}

// region = region united with the one-row rectangle rc, in place. The result
// is the same list, type and bound as UnionRegion gives, without rebuilding
// the whole region for every row of a shape.
bool UnionRowInPlace(ClipRegion* rgn, const Rect& rc) {
    RectOperand op(rc);
    if (SingleCovering(rgn, &op.rgn)) return true;
    if (SingleCovering(&op.rgn, rgn)) return ClipRgnCopy(rgn, &op.rgn);

    const int32_t y = rc.top;
    ClipRect* prevBand = nullptr;
    ClipRect* band = FindRowBand(rgn, y, &prevBand);
    const Rect grown{std::min(rgn->bound.left, rc.left), std::min(rgn->bound.top, rc.top),
                     std::max(rgn->bound.right, rc.right), std::max(rgn->bound.bottom, rc.bottom)};
    bool ok = true;
    ClipRect* mid;
    if (!band || band->rc.top > y) {
        // In a gap (or below or above everything): a band of its own.
        mid = NewRect(rgn->heap, rc);
        if (!mid) return false;
        LinkBefore(rgn, mid, band);
    } else {
        const Touching t = FindTouching(band, rc.left, rc.right);
        if (t.first != t.end && t.first->next == t.end && t.first->rc.left <= rc.left &&
            t.first->rc.right >= rc.right)
            return true;  // already covered: the band walk would rebuild the same list
        // Split the band around row y, then merge the span into that row.
        if (band->rc.top < y) {
            ok = CopyBandAbove(rgn, band, band->rc.top, y);
            prevBand = ok ? BandStart(band->prev) : prevBand;
        }
        if (ok && band->rc.bottom > y + 1) ok = CopyBandBelow(rgn, band, y + 1, band->rc.bottom);
        if (ok) SetBandRows(band, y, y + 1);
        ok = ok && MergeIntoRow(rgn, band, rc.left, rc.right);
        mid = ok ? BandStart(band) : band;  // the span may now lead the band
    }
    if (!ok) return false;
    CoalesceAround(rgn, prevBand, mid);
    // A union only grows the region: its bound is the old one grown by the row.
    rgn->bound = grown;
    rgn->type = CLIPRGN_COMPLEX;
    return true;
}

struct SpanTarget {
    ClipRegion* rgn;
    bool failed;
};

void AddSpanCallback(void* context, int x1, int x2, int y) {
    auto* target = static_cast<SpanTarget*>(context);
    if (target->failed) return;
    if (!AddSpanToRegion(target->rgn, x1, x2, y)) target->failed = true;
}

}  // namespace

BOOL AddSpanToRegion(ClipRegion* rgn, int x1, int x2, int y) {
    // A span at the largest coordinate loses its last pixel rather than wrap.
    const auto clampUp = [](int v) { return v == INT_MAX ? v : v + 1; };
    const Rect rc{std::min(x1, x2), y, clampUp(std::max(x1, x2)), clampUp(y)};
    if (IsRectEmpty(&rc)) return TRUE;
    RectOperand op(rc);
    if (!rgn->head) return ClipRgnCopy(rgn, &op.rgn);
    if (UnionRowInPlace(rgn, rc)) return TRUE;
    EmptyClipRgn(rgn);
    ReportNoMemory();
    return FALSE;
}

BOOL InitCircleRegion(ClipRegion* rgn, int cx, int cy, int r) {
    EmptyClipRgn(rgn);
    if (r < 1) return AddSpanToRegion(rgn, cx, cx, cy);
    SpanTarget target{rgn, false};
    CircleGenerator(&target, cx, cy, r, AddSpanCallback);
    return target.failed ? FALSE : TRUE;
}

BOOL InitEllipseRegion(ClipRegion* rgn, int cx, int cy, int rx, int ry) {
    EmptyClipRgn(rgn);
    if (rx < 1 || ry < 1) return AddSpanToRegion(rgn, cx, cx, cy);
    SpanTarget target{rgn, false};
    EllipseGenerator(&target, cx, cy, rx, ry, AddSpanCallback);
    return target.failed ? FALSE : TRUE;
}

BOOL InitPolygonRegion(ClipRegion* rgn, const Point* pts, int count) {
    EmptyClipRgn(rgn);
    SpanTarget target{rgn, false};
    // The monotone generator refuses, having added nothing, a polygon it
    // cannot trace (not monotone after all, or too large for its fixed
    // point); the general generator takes those.
    BOOL generated = PolygonIsMonotoneVertical(pts, count) &&
                     MonotoneVerticalPolygonGenerator(&target, pts, count, AddSpanCallback);
    if (!generated && !target.failed) generated = PolygonGenerator(&target, pts, count, AddSpanCallback);
    if (target.failed) EmptyClipRgn(rgn);
    return generated && !target.failed ? TRUE : FALSE;
}
