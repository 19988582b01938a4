// Rectangle arithmetic: each function's own edge rule (empty, touching,
// inverted rectangles) in tables of cases.
#include <gtest/gtest.h>

#include "gdi.h"
#include "rect_check.h"

namespace {

// Pins down the results of the rectangle functions on plain integer edges. Most tests walk a table
// of operands with their expected outcome; the rest use a few hand-made rectangles. The output
// rectangle is preset where it matters whether a function writes it, and some calls pass an
// operand as the output too. The functions disagree on purpose about edges: a shared edge counts
// as touching for DoesIntersect but gives IntersectRect no area, and an inverted rectangle is not
// empty for IsRectEmpty.
TEST(Rect, EmptinessNormalisationAndEquality) {
    const Rect inverted{10, 10, 0, 20};
    EXPECT_FALSE(IsRectEmpty(&inverted));  // inverted is not empty by this test
    Rect n = inverted;
    NormalizeRect(&n);
    // Only the pair in the wrong order is swapped: 10 and 0 in x change places, while 10 and 20 in
    // y stay.
    EXPECT_EQ(n, (Rect{0, 10, 10, 20}));
    Rect both{5, 9, 1, 2};
    NormalizeRect(&both);
    EXPECT_EQ(both, (Rect{1, 2, 5, 9}));

    const Rect zeroWidth{3, 0, 3, 10}, zeroHeight{0, 4, 10, 4}, unit{0, 0, 1, 1};
    // One zero extent is enough: left equals right here although the height is 10.
    EXPECT_TRUE(IsRectEmpty(&zeroWidth));
    EXPECT_TRUE(IsRectEmpty(&zeroHeight));
    EXPECT_FALSE(IsRectEmpty(&unit));
    EXPECT_TRUE(EqualRect(&unit, &unit));
    const Rect other{0, 0, 1, 2};
    EXPECT_FALSE(EqualRect(&unit, &other));
}

struct PairCase {
    Rect a, b;
    bool intersect;   // IntersectRect's result
    // Larger left and top, smaller right and bottom: columns 0..10 and 20..30 give left 20 and
    // right 10, so a miss comes out inverted.
    Rect overlap;     // what IntersectRect writes, even when empty
    bool touches;     // DoesIntersect
    // Holds in this direction only; a may share edges with b and still be covered.
    bool covered;     // IsCovered(a, b)
};

TEST(Rect, IntersectionTouchingAndCovering) {
    const PairCase cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, false, {10, 0, 10, 10}, true, false},  // shared edge
        {{0, 0, 10, 10}, {10, 10, 20, 20}, false, {10, 10, 10, 10}, true, false}, // shared corner
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, {5, 5, 10, 10}, true, false},
        {{2, 2, 8, 8}, {0, 0, 10, 10}, true, {2, 2, 8, 8}, true, true},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true, {0, 0, 10, 10}, true, true},     // shared edges covered
        {{0, 0, 10, 10}, {20, 0, 30, 10}, false, {20, 0, 10, 10}, false, false}, // inverted overlap
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false, {0, 11, 10, 10}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b);
        // No case expects these values, so a dst left unwritten shows up even where the result is
        // FALSE.
        Rect dst{-1, -1, -1, -1};
        EXPECT_EQ(IntersectRect(&dst, &c.a, &c.b), c.intersect);
        EXPECT_EQ(dst, c.overlap);
        EXPECT_EQ(DoesIntersect(&c.a, &c.b), c.touches);
        EXPECT_EQ(DoesIntersect(&c.b, &c.a), c.touches);
        EXPECT_EQ(IsCovered(&c.a, &c.b), c.covered);
    }
    // dst may be an operand.
    Rect a{0, 0, 10, 10};
    const Rect b{5, 5, 15, 15};
    EXPECT_TRUE(IntersectRect(&a, &a, &b));
    EXPECT_EQ(a, (Rect{5, 5, 10, 10}));
}

struct UnionCase {
    Rect a, b;
    bool joined;
    // Used only when joined is true.
    Rect result;
};

TEST(Rect, UnionJoinsOnlyWhenTheResultIsARectangle) {
    const UnionCase cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 20}, true, {0, 0, 10, 20}},   // touching rows
        {{0, 10, 10, 20}, {0, 0, 10, 10}, true, {0, 0, 10, 20}},   // the other way round
        {{0, 0, 10, 10}, {0, 5, 10, 8}, true, {0, 0, 10, 10}},     // contained in the same columns
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true, {0, 0, 20, 10}},   // touching columns
        {{10, 0, 20, 10}, {0, 0, 12, 10}, true, {0, 0, 20, 10}},
        {{0, 0, 10, 10}, {0, 0, 10, 10}, true, {0, 0, 10, 10}},
        {{10, 10, 0, 0}, {0, 10, 10, 20}, true, {0, 0, 10, 20}},   // inverted operands are normalised
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false, {}},              // a gap
        {{0, 0, 10, 10}, {5, 0, 15, 12}, false, {}},               // neither columns nor rows agree
        {{0, 0, 10, 10}, {20, 0, 30, 10}, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.a << " " << c.b);
        Rect dst{7, 7, 7, 7};
        EXPECT_EQ(UnionRect(&dst, &c.a, &c.b), c.joined);
        // A refused union must leave dst as it was, hence the preset 7s.
        const Rect want = c.joined ? c.result : Rect{7, 7, 7, 7};
        EXPECT_EQ(dst, want);
    }
}

TEST(Rect, BoundCountsEmptyAndInvertedRectangles) {
    const Rect empty{100, 100, 100, 100}, r{0, 0, 10, 10}, inverted{30, 40, 20, 5};
    Rect dst;
    GetBoundRect(&dst, &empty, &r);
    EXPECT_EQ(dst, (Rect{0, 0, 100, 100}));
    GetBoundRect(&dst, &r, &inverted);
    // The inverted edges count on both sides: the right edge 30 comes from its left and the bottom
    // 40 from its top.
    EXPECT_EQ(dst, (Rect{0, 0, 30, 40}));
    Rect a = r;
    GetBoundRect(&a, &a, &empty);
    EXPECT_EQ(a, (Rect{0, 0, 100, 100}));
}

struct SubtractCase {
    Rect src, cut;
    // Compared by index, so the order matters: above the cut, below it, left, right. A cut that
    // merely touches is not a miss and yields pieces of zero height.
    std::vector<Rect> pieces;
};

TEST(Rect, SubtractionPieces) {
    const SubtractCase cases[] = {
        {{0, 0, 10, 10}, {2, 2, 8, 8}, {{0, 0, 10, 2}, {0, 8, 10, 10}, {0, 2, 2, 8}, {8, 2, 10, 8}}},
        {{0, 0, 10, 10}, {-5, -5, 20, 20}, {}},                                  // covered
        {{0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},                    // missed
        {{0, 0, 10, 10}, {5, 10, 8, 20}, {{0, 0, 10, 10}, {0, 10, 5, 10}, {8, 10, 10, 10}}},  // touching
        {{0, 0, 10, 10}, {-1, 5, 11, 20}, {{0, 0, 10, 5}}},                      // bottom cut
        {{0, 0, 10, 10}, {4, -3, 6, 13}, {{0, 0, 4, 10}, {6, 0, 10, 10}}},       // vertical slot
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.src << " - " << c.cut);
        Rect out[4];
        const int n = SubtractRect(out, &c.src, &c.cut);
        // Must stop the test on a mismatch, as the loop below indexes pieces with n.
        ASSERT_EQ(n, static_cast<int>(c.pieces.size()));
        for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], c.pieces[static_cast<size_t>(i)]) << i;
    }
    // dst may hold src.
    Rect buf[4] = {{0, 0, 10, 10}};
    // The first piece lands on src itself, so the later ones come out right only if src's edges
    // were read before that.
    EXPECT_EQ(SubtractRect(buf, &buf[0], &cases[0].cut), 4);
    EXPECT_EQ(buf[3], (Rect{8, 2, 10, 8}));
}

}  // namespace
