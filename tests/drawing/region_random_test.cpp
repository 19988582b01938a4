// Clip regions against a boolean-grid reference: random regions built by the
// rectangle functions, every set operation with dst apart from and equal to
// each operand, the point and rectangle tests, and the in-place row union of
// the shape regions against the band walk.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "drawing/region_internal.h"
#include "gdi.h"
#include "region_check.h"

namespace {

// Checks the clip region code with random input against an independent reference. Regions are
// built from random rectangle operations while a grid of booleans follows the same steps, and set
// operations, point tests and rectangle tests must then agree with that grid. Where two routes
// lead to the same area, the rectangle lists are compared as well, which works because the banded
// form has one list per area. The last two tests hold the in-place row union and the shape regions
// against AddClipRect, one row at a time.
constexpr int kSize = 40;  // rectangles lie in [-3, kSize + 3)

// The reference area, with a margin of empty cells around every rectangle.
Grid Area() { return Grid(-5, -5, kSize + 10, kSize + 10); }
// Must use the same origin and size as Area(), because Grid compares and combines cells by index
// and ignores where the grid lies.
Grid AreaOf(const ClipRegion& rgn) { return Grid::Of(rgn, -5, -5, kSize + 10, kSize + 10); }

// The regions are locals of the test bodies, so they are emptied before the fixture destroys the
// heap they draw from.
class RegionRandomTest : public ::testing::Test {
protected:
    // Never returns an empty rectangle: left and top are at most 40, and the far edges are capped
    // at 43. Left 40 with side 18 gives right 43, not 58.
    Rect RandomRect(int maxSide) {
        std::uniform_int_distribution<int> pos(-3, kSize), side(1, maxSide);
        const int l = pos(rng_), t = pos(rng_);
        return {l, t, std::min(l + side(rng_), kSize + 3), std::min(t + side(rng_), kSize + 3)};
    }

    // A random region by a sequence of rectangle operations, each checked.
    void RandomRegion(ClipRegion* rgn) {
        EmptyClipRgn(rgn);
        Grid ref = Area();
        // Of the ten op values, 0 to 5 add, 6 to 8 subtract and 9 intersects, so regions tend to
        // grow rather than vanish.
        std::uniform_int_distribution<int> count(1, 14), op(0, 9);
        for (int n = count(rng_); n > 0; --n) {
            const Rect r = RandomRect(18);
            Grid rg = Area();
            rg.Fill(r);
            const int which = op(rng_);
            if (which < 6) {
                AddClipRect(rgn, &r);
                ref = ref.Combine(rg, [](bool a, bool b) { return a || b; });
            } else if (which < 9) {
                // The result is not asserted: a rectangle that misses the bound makes this return
                // FALSE, and the grid does not change then either.
                SubtractClipRect(rgn, &r);
                ref = ref.Combine(rg, [](bool a, bool b) { return a && !b; });
            } else {
                // Drawn anew with sides up to 40 instead of 18, so that the intersection tends to
                // leave something; r goes unused in this branch.
                const Rect big = RandomRect(40);
                IntersectClipRect(rgn, &big);
                Grid bg = Area();
                bg.Fill(big);
                ref = ref.Combine(bg, [](bool a, bool b) { return a && b; });
            }
            // A failed ASSERT returns from this function only, so callers ask HasFatalFailure()
            // before they use the region.
            ASSERT_TRUE(BandInvariants(*rgn));
            ASSERT_TRUE(AreaOf(*rgn) == ref);
        }
    }

    // A fixed seed, and a new fixture for each test, so a failing round comes back on the next run
    // whichever tests ran before.
    std::mt19937 rng_{20240611};
    TestHeap heap_;
};

// Pairs a region operation with the rule for a single cell, where the arguments say whether a and
// b contain it.
struct SetOp {
    const char* name;
    BOOL (*run)(ClipRegion*, const ClipRegion*, const ClipRegion*);
    bool (*cell)(bool, bool);
};

const SetOp kOps[] = {
    {"union", UnionRegion, [](bool a, bool b) { return a || b; }},
    {"intersect", ClipRgnIntersect, [](bool a, bool b) { return a && b; }},
    {"subtract", SubtractRegion, [](bool a, bool b) { return a && !b; }},
    {"xor", XorRegion, [](bool a, bool b) { return a != b; }},
};

TEST_F(RegionRandomTest, SetOperationsMatchTheGrid) {
    for (int round = 0; round < 300; ++round) {
        // d is not emptied between operations, so each one must also replace what the previous one
        // left there.
        Rgn a(heap_.get()), b(heap_.get()), d(heap_.get()), work(heap_.get());
        RandomRegion(a.get());
        RandomRegion(b.get());
        if (HasFatalFailure()) return;
        const Grid ga = AreaOf(*a), gb = AreaOf(*b);
        for (const SetOp& op : kOps) {
            SCOPED_TRACE(::testing::Message() << op.name << " round " << round);
            const Grid want = ga.Combine(gb, op.cell);
            // dst apart from both operands, then dst = a, then dst = b.
            op.run(d.get(), a.get(), b.get());
            ASSERT_TRUE(BandInvariants(*d));
            ASSERT_TRUE(AreaOf(*d) == want);
            // The list from the separate dst is the yardstick for the two runs in place: same area
            // and same banded form mean the same rectangles in the same order.
            const std::vector<Rect> expected = RectsOf(*d);

            // The in-place run destroys its operand, so work is refilled before each one and a and
            // b stay intact for the next operation.
            ClipRgnCopy(work.get(), a.get());
            op.run(work.get(), work.get(), b.get());
            ASSERT_TRUE(BandInvariants(*work));
            EXPECT_EQ(RectsOf(*work), expected);

            ClipRgnCopy(work.get(), b.get());
            op.run(work.get(), a.get(), work.get());
            ASSERT_TRUE(BandInvariants(*work));
            EXPECT_EQ(RectsOf(*work), expected);
        }
    }
}

TEST_F(RegionRandomTest, PointAndRectangleTestsMatchTheGrid) {
    for (int round = 0; round < 100; ++round) {
        Rgn a(heap_.get());
        RandomRegion(a.get());
        if (HasFatalFailure()) return;
        const Grid ga = AreaOf(*a);
        // Covers the whole grid, -5 to 44 in both directions, including the margin where no
        // rectangle can lie.
        for (int y = -5; y < kSize + 5; ++y)
            for (int x = -5; x < kSize + 5; ++x)
                ASSERT_EQ(PtInRegion(a.get(), x, y), ga.At(x, y)) << x << "," << y;
        for (int k = 0; k < 60; ++k) {
            const Rect r = RandomRect(12);
            bool want = false;
            for (int y = r.top; y < r.bottom && !want; ++y)
                for (int x = r.left; x < r.right && !want; ++x) want = ga.At(x, y);
            // The expected value is found cell by cell: one set cell inside r is enough.
            ASSERT_EQ(RectInRegion(a.get(), &r), want) << r;
        }
    }
}

// The shapes unite one row at a time in place; the result must be exactly
// what uniting the row through the band walk gives (list, type and bound).
TEST_F(RegionRandomTest, RowUnionInPlaceEqualsTheBandWalk) {
    std::uniform_int_distribution<int> x(-3, kSize + 2), y(-3, kSize + 2);
    for (int round = 0; round < 400; ++round) {
        Rgn fast(heap_.get()), walk(heap_.get());
        RandomRegion(fast.get());
        if (HasFatalFailure()) return;
        ClipRgnCopy(walk.get(), fast.get());
        for (int k = 0; k < 25; ++k) {
            const int x1 = x(rng_), x2 = x(rng_), row = y(rng_);
            SCOPED_TRACE(::testing::Message() << "round " << round << " span " << x1 << ".." << x2
                                              << " row " << row);
            // Both ends of a span are included and may come in either order. The matching
            // rectangle is half-open: x1 = 7, x2 = 3 on row 5 becomes {3, 5, 8, 6}.
            ASSERT_TRUE(AddSpanToRegion(fast.get(), x1, x2, row));
            const Rect r{std::min(x1, x2), row, std::max(x1, x2) + 1, row + 1};
            ASSERT_TRUE(AddClipRect(walk.get(), &r));
            ASSERT_TRUE(BandInvariants(*fast));
            // Compared after each span, so a difference is reported at the step that caused it.
            ASSERT_EQ(RectsOf(*fast), RectsOf(*walk));
            ASSERT_EQ(fast->type, walk->type);
            ASSERT_EQ(fast->bound, walk->bound);
        }
    }
}

// Records the spans a generator reports.
struct RandomSpanLog {
    // x1, x2 and y as reported, with the x ends not sorted.
    std::vector<std::array<int, 3>> spans;
    static void Add(void* ctx, int x1, int x2, int y) {
        static_cast<RandomSpanLog*>(ctx)->spans.push_back({x1, x2, y});
    }
};

TEST_F(RegionRandomTest, ShapeRegionsEqualTheirSpansUnitedThroughTheBandWalk) {
    struct Shape {
        const char* name;
        std::function<void(RandomSpanLog*)> spans;
        std::function<BOOL(ClipRegion*)> region;
    } shapes[] = {
        {"circle 17", [](RandomSpanLog* l) { CircleGenerator(l, 20, 21, 17, RandomSpanLog::Add); },
         [](ClipRegion* r) { return InitCircleRegion(r, 20, 21, 17); }},
        {"circle 2", [](RandomSpanLog* l) { CircleGenerator(l, 3, 3, 2, RandomSpanLog::Add); },
         [](ClipRegion* r) { return InitCircleRegion(r, 3, 3, 2); }},
        {"ellipse 19x6", [](RandomSpanLog* l) { EllipseGenerator(l, 20, 20, 19, 6, RandomSpanLog::Add); },
         [](ClipRegion* r) { return InitEllipseRegion(r, 20, 20, 19, 6); }},
        {"ellipse 5x18", [](RandomSpanLog* l) { EllipseGenerator(l, 20, 20, 5, 18, RandomSpanLog::Add); },
         [](ClipRegion* r) { return InitEllipseRegion(r, 20, 20, 5, 18); }},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        RandomSpanLog log;
        s.spans(&log);
        Rgn walk(heap_.get()), fast(heap_.get());
        // The generator's raw spans go through AddClipRect, giving a region that does not depend
        // on how the shape function unites its rows.
        for (const auto& sp : log.spans) {
            const Rect r{std::min(sp[0], sp[1]), sp[2], std::max(sp[0], sp[1]) + 1, sp[2] + 1};
            AddClipRect(walk.get(), &r);
        }
        ASSERT_TRUE(s.region(fast.get()));
        EXPECT_TRUE(BandInvariants(*fast));
        EXPECT_EQ(RectsOf(*fast), RectsOf(*walk));
        EXPECT_EQ(fast->bound, walk->bound);
    }
}

}  // namespace
