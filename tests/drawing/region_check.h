// Helpers of the region tests: a region's rectangles as values, the banded
// form's invariants, a boolean-grid reference, and test heaps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gdi.h"
#include "rect_check.h"

inline std::vector<Rect> RectsOf(const ClipRegion& rgn) {
    std::vector<Rect> out;
    for (const ClipRect* r = rgn.head; r; r = r->next) out.push_back(r->rc);
    return out;
}

// The banded form: links consistent, rectangles not empty, ordered by top
// then left, bands sharing top and bottom and following each other without
// overlap, rectangles of a band apart (not even touching), touching bands
// different (coalesced), and the bound exact.
inline ::testing::AssertionResult BandInvariants(const ClipRegion& rgn) {
    auto fail = [](const char* what, const Rect& r) {
        return ::testing::AssertionFailure() << what << " at " << r;
    };
    if (!rgn.head) {
        if (rgn.tail) return ::testing::AssertionFailure() << "tail without head";
        const Rect zero{0, 0, 0, 0};
        if (!(rgn.bound == zero)) return ::testing::AssertionFailure() << "bound of empty region";
        if (rgn.type != CLIPRGN_EMPTY) return ::testing::AssertionFailure() << "type of empty region";
        return ::testing::AssertionSuccess();
    }
    if (rgn.head->prev) return ::testing::AssertionFailure() << "head has a predecessor";
    Rect bound{rgn.head->rc.left, rgn.head->rc.top, rgn.head->rc.right, rgn.head->rc.bottom};
    const ClipRect* prevBandStart = nullptr;
    const ClipRect* bandStart = rgn.head;
    for (const ClipRect* r = rgn.head; r; r = r->next) {
        if (r->next && r->next->prev != r) return fail("broken back link", r->rc);
        if (!r->next && rgn.tail != r) return fail("tail is not the last rectangle", r->rc);
        if (r->rc.left >= r->rc.right || r->rc.top >= r->rc.bottom) return fail("empty", r->rc);
        bound.left = std::min(bound.left, r->rc.left);
        bound.right = std::max(bound.right, r->rc.right);
        bound.bottom = r->rc.bottom;
        if (r == bandStart) continue;
        const ClipRect* p = r->prev;
        if (r->rc.top == p->rc.top) {
            if (r->rc.bottom != p->rc.bottom) return fail("band with two bottoms", r->rc);
            if (r->rc.left <= p->rc.right) return fail("rectangles of a band overlap or touch", r->rc);
            continue;
        }
        if (r->rc.top < p->rc.bottom) return fail("bands overlap or are out of order", r->rc);
        // r starts a new band: compare the finished band with the one before.
        if (prevBandStart && prevBandStart->rc.bottom == bandStart->rc.top) {
            const ClipRect* x = prevBandStart;
            const ClipRect* y = bandStart;
            bool same = true;
            for (; x != bandStart && y != r; x = x->next, y = y->next)
                same = same && x->rc.left == y->rc.left && x->rc.right == y->rc.right;
            if (same && x == bandStart && y == r) return fail("touching equal bands not joined", bandStart->rc);
        }
        prevBandStart = bandStart;
        bandStart = r;
    }
    if (prevBandStart && prevBandStart->rc.bottom == bandStart->rc.top) {
        const ClipRect* x = prevBandStart;
        const ClipRect* y = bandStart;
        bool same = true;
        for (; x != bandStart && y; x = x->next, y = y->next)
            same = same && x->rc.left == y->rc.left && x->rc.right == y->rc.right;
        if (same && x == bandStart && !y) return fail("touching equal bands not joined", bandStart->rc);
    }
    if (!(rgn.bound == bound))
        return ::testing::AssertionFailure() << "bound " << rgn.bound << " should be " << bound;
    return ::testing::AssertionSuccess();
}

// A boolean picture of the area [x0, x0 + w) x [y0, y0 + h), the reference
// for region operations.
class Grid {
public:
    Grid(int x0, int y0, int w, int h)
        : x0_(x0), y0_(y0), w_(w), h_(h), cells_(static_cast<size_t>(w * h), false) {}
    static Grid Of(const ClipRegion& rgn, int x0, int y0, int w, int h) {
        Grid g(x0, y0, w, h);
        for (const ClipRect* r = rgn.head; r; r = r->next) g.Fill(r->rc);
        return g;
    }
    void Fill(const Rect& r) {
        for (int y = std::max(r.top, y0_); y < std::min(r.bottom, y0_ + h_); ++y)
            for (int x = std::max(r.left, x0_); x < std::min(r.right, x0_ + w_); ++x) Set(x, y, true);
    }
    bool Inside(int x, int y) const { return x >= x0_ && y >= y0_ && x < x0_ + w_ && y < y0_ + h_; }
    bool At(int x, int y) const { return Inside(x, y) && cells_[Index(x, y)]; }
    void Set(int x, int y, bool v) {
        if (Inside(x, y)) cells_[Index(x, y)] = v;
    }
    bool operator==(const Grid& o) const { return cells_ == o.cells_; }
    template <class F>
    Grid Combine(const Grid& o, F f) const {
        Grid g(x0_, y0_, w_, h_);
        for (size_t i = 0; i < cells_.size(); ++i) g.cells_[i] = f(cells_[i], o.cells_[i]);
        return g;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>((y - y0_) * w_ + (x - x0_)); }
    int x0_, y0_, w_, h_;
    std::vector<bool> cells_;
};

// A heap for one test, destroyed with it; regions bound to it must be
// emptied first.
class TestHeap {
public:
    explicit TestHeap(uint32_t slots = 128) { InitBlockDataHeap(&heap_, sizeof(ClipRect), slots); }
    ~TestHeap() { DestroyBlockDataHeap(&heap_); }
    TestHeap(const TestHeap&) = delete;
    TestHeap& operator=(const TestHeap&) = delete;
    BlockDataHeap* get() { return &heap_; }

private:
    BlockDataHeap heap_;
};

// A region bound to a heap, emptied when the test ends.
class Rgn {
public:
    explicit Rgn(BlockDataHeap* heap) { InitClipRgn(&rgn_, heap); }
    ~Rgn() { EmptyClipRgn(&rgn_); }
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
    ClipRegion* get() { return &rgn_; }
    const ClipRegion& operator*() const { return rgn_; }
    const ClipRegion* operator->() const { return &rgn_; }

private:
    ClipRegion rgn_;
};
