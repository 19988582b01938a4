// Clip regions: the stated results of the set operations, types and bounds,
// the rectangle functions' refusals, point and rectangle tests, shapes, and
// what an operation leaves when the heap runs dry half-way.
#include <gtest/gtest.h>

#include <climits>

#include <vector>

#include "capture.h"
#include "drawing/region_internal.h"
#include "gdi.h"
#include "region_check.h"

namespace {

// Fixes the exact results of the clip region functions on small hand-made regions: rectangle
// lists, type, bound and return value. The tests on this fixture use three regions on one heap,
// usually a_ and b_ as operands and d_ as the result; the heap is declared first because members
// are destroyed in reverse order and the regions must be emptied before it goes. Build goes
// through AddClipRect, so its regions are CLIPRGN_COMPLEX, while SetClipRgn gives a CLIPRGN_SIMPLE
// one. A second fixture limits the allocations to check that an operation failing midway leaves a
// valid empty region.
class RegionTest : public ::testing::Test {
protected:
    // Fills a region with the given rectangles by union.
    void Build(ClipRegion* rgn, std::initializer_list<Rect> rects) {
        EmptyClipRgn(rgn);
        for (const Rect& r : rects) ASSERT_TRUE(AddClipRect(rgn, &r));
        ASSERT_TRUE(BandInvariants(*rgn));
    }

    TestHeap heap_;
    Rgn a_{heap_.get()}, b_{heap_.get()}, d_{heap_.get()};
};

TEST_F(RegionTest, TouchingRectanglesBecomeOne) {
    // Joined across bands: both have the same columns, so rows 0..10 and 10..20 become one band.
    // The next case joins two neighbours within a band.
    Build(a_.get(), {{0, 0, 10, 10}, {0, 10, 10, 20}});
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{0, 0, 10, 20}}));
    Build(a_.get(), {{0, 0, 10, 10}, {10, 0, 20, 10}});
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{0, 0, 20, 10}}));
    EXPECT_EQ(a_->type, CLIPRGN_COMPLEX);  // a set operation's result, even with one rectangle
}

TEST_F(RegionTest, SubtractingAnInnerRectangleLeavesFourBands) {
    const Rect outer{0, 0, 10, 10}, inner{2, 2, 8, 8};
    ASSERT_TRUE(SetClipRgn(a_.get(), &outer));
    EXPECT_EQ(a_->type, CLIPRGN_SIMPLE);
    ASSERT_TRUE(SubtractClipRect(a_.get(), &inner));
    // Four rectangles in three bands. The list runs by top, then left, so the two side pieces come
    // before the bottom strip; SubtractRect reports the bottom strip second.
    EXPECT_EQ(RectsOf(*a_),
              (std::vector<Rect>{{0, 0, 10, 2}, {0, 2, 2, 8}, {8, 2, 10, 8}, {0, 8, 10, 10}}));
    EXPECT_EQ(a_->type, CLIPRGN_COMPLEX);
    EXPECT_EQ(a_->bound, outer);
    EXPECT_TRUE(BandInvariants(*a_));
}

TEST_F(RegionTest, IntersectionOfBoundsThatOnlyTouchIsEmptyAndFalse) {
    const Rect r1{0, 0, 10, 10}, r2{10, 0, 20, 10};
    SetClipRgn(a_.get(), &r1);
    SetClipRgn(b_.get(), &r2);
    // d_ starts out filled, so finding it empty proves that the FALSE path clears dst too.
    SetClipRgn(d_.get(), &r1);
    EXPECT_FALSE(ClipRgnIntersect(d_.get(), a_.get(), b_.get()));
    EXPECT_TRUE(IsEmptyClipRgn(d_.get()));
    EXPECT_TRUE(BandInvariants(*d_));
    // Overlapping operands: TRUE also when the band walk finds nothing.
    Build(a_.get(), {{0, 0, 4, 10}, {6, 0, 10, 10}});
    // Lies inside the bound {0, 0, 10, 10} of a_ but exactly between its two rectangles. The
    // result value therefore tells whether the bounds overlap, not whether anything is left.
    const Rect gap{4, 0, 6, 10};
    SetClipRgn(b_.get(), &gap);
    EXPECT_TRUE(ClipRgnIntersect(d_.get(), a_.get(), b_.get()));
    EXPECT_TRUE(IsEmptyClipRgn(d_.get()));
}

TEST_F(RegionTest, XorWithItselfIsEmptyAndDstMayBeAnOperand) {
    Build(a_.get(), {{0, 0, 10, 10}, {5, 5, 20, 20}});
    EXPECT_TRUE(XorRegion(d_.get(), a_.get(), a_.get()));
    EXPECT_TRUE(IsEmptyClipRgn(d_.get()));
    Build(b_.get(), {{5, 5, 20, 20}});
    EXPECT_TRUE(XorRegion(a_.get(), a_.get(), b_.get()));
    // b_ lies wholly inside a_, so the xor is a_ minus b_: rows 0..5 keep their full width, and
    // rows 5..10 lose columns 5 to 9.
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{0, 0, 10, 5}, {0, 5, 5, 10}}));
}

TEST_F(RegionTest, UnionShortcutsKeepTheCoveringOperand) {
    const Rect big{0, 0, 100, 100};
    SetClipRgn(a_.get(), &big);
    // The bound is {10, 10, 40, 40}, well inside the single rectangle of a_, which is what allows
    // the shortcut.
    Build(b_.get(), {{10, 10, 20, 20}, {30, 30, 40, 40}});
    EXPECT_TRUE(UnionRegion(d_.get(), a_.get(), b_.get()));
    EXPECT_EQ(RectsOf(*d_), (std::vector<Rect>{big}));
    EXPECT_EQ(d_->type, CLIPRGN_SIMPLE);  // a copy of the covering rectangle
    // Operands swapped: the covering region is recognised in second place as well.
    EXPECT_TRUE(UnionRegion(d_.get(), b_.get(), a_.get()));
    EXPECT_EQ(d_->type, CLIPRGN_SIMPLE);
    // An empty operand gives a copy of the other.
    EmptyClipRgn(a_.get());
    EXPECT_TRUE(UnionRegion(d_.get(), a_.get(), b_.get()));
    EXPECT_EQ(RectsOf(*d_), RectsOf(*b_));
}

TEST_F(RegionTest, RectangleFunctionsRefuseEmptyRectangles) {
    // Zero width is enough to be refused, even with a height of 4.
    const Rect r{0, 0, 10, 10}, empty{5, 5, 5, 9}, far{50, 50, 60, 60};
    SetClipRgn(a_.get(), &r);
    EXPECT_FALSE(SetClipRgn(a_.get(), &empty));
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{r}));  // unchanged
    EXPECT_FALSE(AddClipRect(a_.get(), &empty));
    // Inverted rectangles have no area either.
    for (const Rect& inverted : {Rect{10, 0, 0, 10}, Rect{0, 30, 10, 20}, Rect{20, 15, 30, 5}}) {
        EXPECT_FALSE(SetClipRgn(a_.get(), &inverted));
        EXPECT_FALSE(AddClipRect(a_.get(), &inverted));
        // A refusal for lack of area must leave the old content alone, unlike a failure for lack
        // of memory, which empties the region.
        EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{r}));
        EXPECT_TRUE(BandInvariants(*a_));
    }
    EXPECT_FALSE(SubtractClipRect(a_.get(), &empty));
    EXPECT_FALSE(SubtractClipRect(a_.get(), &far));  // misses the bound
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{r}));
    EXPECT_TRUE(IntersectClipRect(a_.get(), &empty));  // empties, and says TRUE
    EXPECT_TRUE(IsEmptyClipRgn(a_.get()));
    SetClipRgn(a_.get(), &r);
    // Missing the region is a success here, while ClipRgnIntersect returns FALSE for bounds that
    // do not overlap.
    EXPECT_TRUE(IntersectClipRect(a_.get(), &far));
    EXPECT_TRUE(IsEmptyClipRgn(a_.get()));
    EXPECT_TRUE(BandInvariants(*a_));
}

TEST_F(RegionTest, CopyOntoItselfIsRefusedAndCopiesCrossHeaps) {
    Build(a_.get(), {{0, 0, 10, 10}, {20, 0, 30, 5}});
    EXPECT_FALSE(ClipRgnCopy(a_.get(), a_.get()));
    // The two rectangles differ in height, so the region has two bands: both columns in rows 0..5,
    // then only 0..10 in rows 5..10.
    EXPECT_EQ(RectsOf(*a_).size(), 3u);
    TestHeap other;
    // Declared after its heap, so it is emptied before that heap is destroyed.
    Rgn c(other.get());
    EXPECT_TRUE(ClipRgnCopy(c.get(), a_.get()));
    EXPECT_EQ(RectsOf(*c), RectsOf(*a_));
    EXPECT_EQ(c->bound, a_->bound);
    EXPECT_EQ(c->type, a_->type);
    // The result goes to the heap of c while one operand's rectangles belong to heap_. Uniting
    // equal areas must change nothing.
    EXPECT_TRUE(UnionRegion(c.get(), c.get(), a_.get()));  // operands of two heaps
    EXPECT_EQ(RectsOf(*c), RectsOf(*a_));
}

TEST_F(RegionTest, PointTestsExcludeRightAndBottomEdges) {
    // The bound is {0, 0, 30, 15}, so points such as (15, 7) and (25, 4) pass a test of the bound
    // and must be rejected by the rectangles themselves.
    Build(a_.get(), {{0, 0, 10, 10}, {20, 5, 30, 15}});
    struct Case {
        int x, y;
        bool in;
    } cases[] = {{0, 0, true},    {9, 9, true},    {10, 5, false}, {5, 10, false},
                 {20, 12, true},  {29, 14, true},  {30, 14, false}, {25, 15, false},
                 {15, 7, false},  {-1, 0, false},  {25, 4, false}};
    for (const auto& c : cases) EXPECT_EQ(PtInRegion(a_.get(), c.x, c.y), c.in) << c.x << "," << c.y;
    EmptyClipRgn(a_.get());
    EXPECT_FALSE(PtInRegion(a_.get(), 0, 0));
}

TEST_F(RegionTest, RectangleTestNeedsOnePixelOfOverlap) {
    // Columns 10 to 19 are free between the two. {15, 2, 21, 3} counts as inside because of the
    // single pixel at x = 20, y = 2.
    Build(a_.get(), {{0, 0, 10, 10}, {20, 0, 30, 10}});
    const struct {
        Rect r;
        bool in;
    } cases[] = {{{10, 0, 20, 10}, false},  // in the gap, touching both
                 {{9, 9, 11, 11}, true},
                 {{0, 10, 30, 20}, false},  // below, touching
                 {{-5, -5, 0, 0}, false},
                 {{15, 2, 21, 3}, true},
                 {{-100, -100, 100, 100}, true}};
    for (const auto& c : cases) EXPECT_EQ(RectInRegion(a_.get(), &c.r), c.in) << c.r;
}

TEST_F(RegionTest, OffsetMovesRectanglesAndBound) {
    Build(a_.get(), {{0, 0, 10, 10}, {20, 5, 30, 15}});
    OffsetRegion(a_.get(), -5, 7);
    // The overlap in rows 5..10 splits the region into three bands with four rectangles; each one
    // moves by (-5, 7) and the order stays.
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{-5, 7, 5, 12}, {-5, 12, 5, 17}, {15, 12, 25, 17},
                                               {15, 17, 25, 22}}));
    EXPECT_EQ(a_->bound, (Rect{-5, 7, 25, 22}));
    EmptyClipRgn(a_.get());
    OffsetRegion(a_.get(), 3, 3);
    EXPECT_EQ(a_->bound, (Rect{0, 0, 0, 0}));  // an empty region's bound stays zero

    // Edges pushed past the coordinate range stop at its end, and what is
    // left without area there is dropped.
    Build(a_.get(), {{100, 0, INT_MAX, 100}, {0, 200, 10, 210}});
    // The right edge is already at INT_MAX and stays there while the left moves from 100 to 150,
    // so the rectangle gets narrower.
    OffsetRegion(a_.get(), 50, 0);
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{150, 0, INT_MAX, 100}, {50, 200, 60, 210}}));
    EXPECT_TRUE(BandInvariants(*a_));
    // Now all the left and right edges end at INT_MAX, which leaves no width, and the region must
    // become a proper empty one.
    OffsetRegion(a_.get(), INT_MAX, 0);
    EXPECT_TRUE(IsEmptyClipRgn(a_.get()));
    EXPECT_EQ(a_->type, CLIPRGN_EMPTY);
    Build(a_.get(), {{0, 0, 10, 10}, {0, INT_MAX - 5, 10, INT_MAX}});
    // The lower rectangle's top, INT_MAX - 5, and its bottom both stop at INT_MAX, so it
    // disappears. The bound and the type must then follow the one rectangle that is left.
    OffsetRegion(a_.get(), 0, 10);
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{0, 10, 10, 20}}));
    EXPECT_EQ(a_->bound, (Rect{0, 10, 10, 20}));
    EXPECT_EQ(a_->type, CLIPRGN_SIMPLE);
}

TEST_F(RegionTest, ShapeRegions) {
    // Radius 0 still covers the centre pixel.
    ASSERT_TRUE(InitCircleRegion(a_.get(), 5, 5, 0));
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{5, 5, 6, 6}}));
    EXPECT_EQ(a_->bound, (Rect{5, 5, 6, 6}));
    EXPECT_EQ(a_->type, CLIPRGN_SIMPLE);

    ASSERT_TRUE(InitCircleRegion(a_.get(), 5, 5, 1));
    // Rows of one, three and one pixels around the centre; the right and bottom edges are
    // exclusive, hence 7 for the pixel at x = 6.
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{5, 4, 6, 5}, {4, 5, 7, 6}, {5, 6, 6, 7}}));
    EXPECT_EQ(a_->type, CLIPRGN_COMPLEX);

    // A zero horizontal radius gives only the centre pixel, whatever the vertical radius is.
    ASSERT_TRUE(InitEllipseRegion(a_.get(), 3, 4, 0, 7));
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{3, 4, 4, 5}}));

    // Near the ends of the coordinate range the shapes are cut there, not
    // wrapped round to the other side.
    ASSERT_TRUE(InitCircleRegion(a_.get(), INT_MAX - 2, 0, 5));
    EXPECT_TRUE(BandInvariants(*a_));
    // The left edge is INT_MAX - 2 - 5. The right one would be INT_MAX + 4 and is cut to INT_MAX.
    EXPECT_EQ(a_->bound, (Rect{INT_MAX - 7, -5, INT_MAX, 6}));
    ASSERT_TRUE(InitEllipseRegion(a_.get(), 0, INT_MIN + 2, 3, 5));
    EXPECT_TRUE(BandInvariants(*a_));
    EXPECT_EQ(a_->bound.top, INT_MIN);
    // The end that fits is not touched: centre INT_MIN + 2, plus radius 5, plus 1 for the
    // exclusive edge.
    EXPECT_EQ(a_->bound.bottom, INT_MIN + 8);

    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    ASSERT_TRUE(InitPolygonRegion(a_.get(), square, 5));
    // The outline's right column belongs to the region but its last row does not: x = 10 is
    // inside, y = 10 is outside.
    EXPECT_EQ(RectsOf(*a_), (std::vector<Rect>{{0, 0, 11, 10}}));
    EXPECT_TRUE(BandInvariants(*a_));
}

TEST_F(RegionTest, PolygonRegionsTooLargeForFixedPointStayOnTheirEdges) {
    // A monotone triangle 80000 pixels wide: its edges would wrap in 16.16
    // fixed point, so the general generator builds it.
    const Point tri[] = {{0, 0}, {80000, 0}, {0, 10}};
    // Three points, without repeating the first; the square above was passed with its closing
    // point.
    ASSERT_TRUE(InitPolygonRegion(a_.get(), tri, 3));
    EXPECT_TRUE(BandInvariants(*a_));
    for (int y = 0; y < 10; ++y) {
        // The slanted edge moves 8000 pixels left per row, from 80000 at y = 0 to 8000 at y = 9.
        // The checks allow a few pixels of rounding: 8 to the left must be inside, 2 to the right
        // outside.
        const int edge = 80000 * (10 - y) / 10;
        EXPECT_TRUE(PtInRegion(a_.get(), 0, y)) << y;
        EXPECT_TRUE(PtInRegion(a_.get(), edge / 2, y)) << y;
        EXPECT_TRUE(PtInRegion(a_.get(), edge - 8, y)) << y;
        EXPECT_FALSE(PtInRegion(a_.get(), edge + 2, y)) << y;
    }
}

TEST_F(RegionTest, CreatedRegionsUseTheSharedHeap) {
    // CreateClipRgn binds its region to this global heap, so the test sets it up first and
    // destroys it only after the region has returned its rectangles.
    InitBlockDataHeap(&g_clipRectHeap, sizeof(ClipRect), 128);
    ClipRegion* rgn = CreateClipRgn();
    ASSERT_NE(rgn, nullptr);
    EXPECT_EQ(rgn->heap, &g_clipRectHeap);
    EXPECT_TRUE(IsEmptyClipRgn(rgn));
    ASSERT_TRUE(InitCircleRegion(rgn, 50, 50, 20));
    EXPECT_TRUE(BandInvariants(*rgn));
    DestroyClipRgn(rgn);  // gives the rectangles back (ASan would flag a leak)
    DestroyBlockDataHeap(&g_clipRectHeap);
}

// ---- the heap running dry in the middle of an operation ------------------------

class RegionNoMemoryTest : public ::testing::Test {
protected:
    TestHeap heap_{0};  // every rectangle goes through the general heap
};

TEST_F(RegionNoMemoryTest, BandWalkFailureEmptiesTheResultAndSaysSo) {
    Rgn a(heap_.get()), b(heap_.get());
    // Six squares along the diagonal, 5 wide and 5 apart, so none can be joined with another.
    for (int i = 0; i < 6; ++i) {
        const Rect r{i * 10, i * 10, i * 10 + 5, i * 10 + 5};
        ASSERT_TRUE(AddClipRect(a.get(), &r));
    }
    // Cuts through the first square, which becomes three bands; with the five other squares the
    // union needs eight rectangles. Neither bound covers the other, so no shortcut avoids the
    // walk.
    const Rect cross{0, 2, 100, 3};
    ASSERT_TRUE(SetClipRgn(b.get(), &cross));
    for (ClipRegion* dst : {a.get(), b.get()}) {
        // The walk needs several rectangles; only a few are left.
        Rgn keepA(heap_.get()), keepB(heap_.get());
        ClipRgnCopy(keepA.get(), a.get());
        ClipRgnCopy(keepB.get(), b.get());
        OutputCapture out;
        {
            // Scoped to the one call, so that the copies restoring a and b afterwards can allocate
            // again.
            FailingAllocator few(3);
            EXPECT_FALSE(UnionRegion(dst, a.get(), b.get()));
        }
        EXPECT_EQ(out.Err(), "GDI: No memory for clip rectangles, region emptied.\n");
        EXPECT_TRUE(IsEmptyClipRgn(dst));
        EXPECT_TRUE(BandInvariants(*dst));
        ClipRgnCopy(a.get(), keepA.get());
        ClipRgnCopy(b.get(), keepB.get());
    }
}

TEST_F(RegionNoMemoryTest, RowUnionFailingInTheMiddleOfASplitEmptiesTheRegion) {
    Rgn a(heap_.get());
    // Both have the same top and bottom, so they form one band. Columns 12 to 15 touch neither, so
    // the new span cannot be absorbed, and row 20 has to be cut out: two rectangles become six
    // before the span itself is added.
    const Rect tall{0, 0, 10, 50}, side{20, 0, 30, 50};
    SetClipRgn(a.get(), &tall);
    AddClipRect(a.get(), &side);
    OutputCapture out;
    {
        FailingAllocator one(1);  // splitting row 20 out of the band needs four
        EXPECT_FALSE(AddSpanToRegion(a.get(), 12, 15, 20));
    }
    EXPECT_EQ(out.Err(), "GDI: No memory for clip rectangles, region emptied.\n");
    EXPECT_TRUE(IsEmptyClipRgn(a.get()));
    EXPECT_TRUE(BandInvariants(*a));
}

TEST_F(RegionNoMemoryTest, EveryWritingOperationReportsTheFailure) {
    Rgn a(heap_.get()), b(heap_.get()), d(heap_.get());
    const Rect r1{0, 0, 10, 10}, r2{5, 5, 15, 15}, r3{2, 2, 4, 4};
    SetClipRgn(a.get(), &r1);
    SetClipRgn(b.get(), &r2);
    // One signature for all the operations, so each lambda takes only what it needs. r points at
    // the first of the rects below: r + 1 is r2, which overlaps r1, and r + 2 is r3, which lies
    // inside it.
    struct Op {
        const char* name;
        BOOL (*run)(ClipRegion* d, ClipRegion* a, ClipRegion* b, const Rect* r);
    } ops[] = {
        {"copy", [](ClipRegion* d, ClipRegion* a, ClipRegion*, const Rect*) { return ClipRgnCopy(d, a); }},
        {"intersect", [](ClipRegion* d, ClipRegion* a, ClipRegion* b, const Rect*) { return ClipRgnIntersect(d, a, b); }},
        {"subtract", [](ClipRegion* d, ClipRegion* a, ClipRegion* b, const Rect*) { return SubtractRegion(d, a, b); }},
        {"union", [](ClipRegion* d, ClipRegion* a, ClipRegion* b, const Rect*) { return UnionRegion(d, a, b); }},
        {"xor", [](ClipRegion* d, ClipRegion* a, ClipRegion* b, const Rect*) { return XorRegion(d, a, b); }},
        {"set", [](ClipRegion* d, ClipRegion*, ClipRegion*, const Rect* r) { return SetClipRgn(d, r); }},
        {"add", [](ClipRegion* d, ClipRegion*, ClipRegion*, const Rect* r) { return AddClipRect(d, r + 1); }},
        {"subtract rect", [](ClipRegion* d, ClipRegion*, ClipRegion*, const Rect* r) { return SubtractClipRect(d, r + 2); }},
        {"intersect rect", [](ClipRegion* d, ClipRegion*, ClipRegion*, const Rect* r) { return IntersectClipRect(d, r + 1); }},
        {"circle", [](ClipRegion* d, ClipRegion*, ClipRegion*, const Rect*) { return InitCircleRegion(d, 20, 20, 10); }},
        {"ellipse", [](ClipRegion* d, ClipRegion*, ClipRegion*, const Rect*) { return InitEllipseRegion(d, 20, 20, 10, 4); }},
    };
    const Rect rects[] = {r1, r2, r3};
    for (const Op& op : ops) {
        SCOPED_TRACE(op.name);
        // Has to come before the allocator starts failing. That one ends with each pass, so the
        // next copy works again.
        ClipRgnCopy(d.get(), a.get());  // the operations on d alone start from a
        OutputCapture out;
        FailingAllocator none(0);
        EXPECT_FALSE(op.run(d.get(), a.get(), b.get(), rects));
        // d held a copy of a before the call, so an empty region here means that the old content
        // was dropped along with the partial result.
        EXPECT_TRUE(IsEmptyClipRgn(d.get()));
        EXPECT_TRUE(BandInvariants(*d));
    }
    const Point tri[] = {{0, 0}, {30, 0}, {0, 30}};
    OutputCapture out;
    FailingAllocator none(0);
    // Kept out of the table because it needs a point array, which the common signature has no room
    // for.
    EXPECT_FALSE(InitPolygonRegion(d.get(), tri, 3));
    EXPECT_TRUE(IsEmptyClipRgn(d.get()));
}

}  // namespace
