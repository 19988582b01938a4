// Filled polygons in a device context: the rows of a triangle, flat
// polygons, the even-odd rule, the two generators agreeing, clipping, the
// brush colour drawn solid after a dotted call, and the refusals.
#include "draw_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr Pixel kBrush = 0x00FF00;

class PolygonFill : public DrawTest {
protected:
    static constexpr int kLeft = 200, kTop = 100;
    static constexpr Rect kArea = {kLeft - 10, kTop - 10, kLeft + 310, kTop + 310};

    void SetUp() override {
        DrawTest::SetUp();
        main_ = MakeMain({kLeft, kTop, kLeft + 300, kTop + 300}, {kLeft, kTop, kLeft + 300, kTop + 300});
        hdc_ = GetClientDC(main_);
        ASSERT_NE(hdc_, nullptr);
        SetDCAttr(hdc_, DC_ATTR_BRUSH_COLOR, kBrush);
    }
    void TearDown() override {
        ReleaseDC(hdc_);
        DrawTest::TearDown();
    }

    static Points LitLocal() {
        Points out = Lit(kArea);
        for (Point& p : out) p = {p.x - kLeft, p.y - kTop};
        return out;
    }

    BOOL Fill(std::initializer_list<Point> pts) {
        const std::vector<Point> v(pts);
        return FillPolygon(hdc_, v.data(), static_cast<int>(v.size()));
    }

    HWND main_ = nullptr;
    HDC hdc_ = nullptr;
};

TEST_F(PolygonFill, ATriangleFillsItsRowsButNotTheLowestOne) {
    EXPECT_TRUE(Fill({{0, 0}, {10, 0}, {0, 10}}));
    Points want;
    for (int y = 0; y < 10; ++y) {
        const Points row = Row(y, 0, 10 - y);
        want.insert(want.end(), row.begin(), row.end());
    }
    EXPECT_EQ(LitLocal(), want);  // row 9 is x 0 to 1; row 10 and the apex stay empty
    EXPECT_EQ(ScreenPixel(kLeft, kTop), kBrush);
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(PolygonFill, FlatPolygonsFillTheirColumnOrRow) {
    EXPECT_TRUE(Fill({{5, 3}, {5, 12}, {5, 7}}));
    EXPECT_EQ(LitLocal(), Column(5, 3, 11));
    Clear(kArea);
    EXPECT_TRUE(Fill({{9, 4}, {2, 4}, {6, 4}, {3, 4}}));
    EXPECT_EQ(LitLocal(), Row(4, 2, 9));
    Clear(kArea);
    EXPECT_TRUE(Fill({{7, 7}, {7, 7}, {7, 7}}));  // a point: one-pixel rows are not drawn
    EXPECT_TRUE(LitLocal().empty());
}

// The first and last lit column of each row of a convex fill, which must be
// contiguous.
std::vector<std::array<int, 3>> RowEnds(const Points& lit) {
    std::vector<std::array<int, 3>> out;  // {y, first x, last x}
    for (const Point& p : lit) {
        if (out.empty() || out.back()[0] != p.y) {
            out.push_back({p.y, p.x, p.x});
        } else {
            EXPECT_EQ(out.back()[2] + 1, p.x) << "gap in row " << p.y;
            out.back()[2] = p.x;
        }
    }
    return out;
}

TEST_F(PolygonFill, TheMonotoneAndTheGeneralGeneratorFillTheSameRows) {
    // A closed list is found monotone and takes the cheap generator; the same
    // polygon open takes the general one. They round edges their own way,
    // never by more than a pixel.
    const std::vector<Point> shapes[] = {
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{20, 0}, {40, 15}, {25, 60}, {3, 30}},
        {{50, 5}, {90, 5}, {95, 40}, {70, 70}, {52, 44}},
    };
    for (const auto& open : shapes) {
        std::vector<Point> closed = open;
        closed.push_back(open.front());
        ASSERT_TRUE(PolygonIsMonotoneVertical(closed.data(), static_cast<int>(closed.size())));
        ASSERT_FALSE(PolygonIsMonotoneVertical(open.data(), static_cast<int>(open.size())));
        Clear(kArea);
        EXPECT_TRUE(FillPolygon(hdc_, closed.data(), static_cast<int>(closed.size())));
        const auto mono = RowEnds(LitLocal());
        Clear(kArea);
        EXPECT_TRUE(FillPolygon(hdc_, open.data(), static_cast<int>(open.size())));
        const auto general = RowEnds(LitLocal());
        // A sharp vertex may give one a row of one pixel, which is not drawn.
        ASSERT_LE(std::abs(static_cast<int>(mono.size()) - static_cast<int>(general.size())), 1);
        size_t j = 0;
        for (const auto& m : mono) {
            while (j < general.size() && general[j][0] < m[0]) ++j;
            if (j == general.size() || general[j][0] != m[0]) {
                EXPECT_LE(m[2] - m[1], 1) << "row " << m[0] << " only in the monotone fill";
                continue;
            }
            EXPECT_LE(std::abs(m[1] - general[j][1]), 1) << "row " << m[0];
            EXPECT_LE(std::abs(m[2] - general[j][2]), 1) << "row " << m[0];
        }
    }
    Clear(kArea);
    EXPECT_TRUE(Fill({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
    Points square;
    for (int y = 0; y < 10; ++y) {
        const Points row = Row(y, 0, 10);
        square.insert(square.end(), row.begin(), row.end());
    }
    EXPECT_EQ(LitLocal(), square);
}

TEST_F(PolygonFill, AStarDrawnInOneStrokeLeavesItsCentreEmpty) {
    std::vector<Point> star;
    for (int i = 0; i < 5; ++i) {
        const double a = std::numbers::pi / 2 + (i * 2 % 5) * 2 * std::numbers::pi / 5;
        star.push_back({static_cast<int>(std::lround(100 + 90 * std::cos(a))),
                        static_cast<int>(std::lround(100 - 90 * std::sin(a)))});
    }
    EXPECT_TRUE(FillPolygon(hdc_, star.data(), 5));
    EXPECT_EQ(ScreenPixel(kLeft + 100, kTop + 100), 0u);  // the centre pentagon
    EXPECT_EQ(ScreenPixel(kLeft + 100, kTop + 30), kBrush);  // the top point
    EXPECT_EQ(ScreenPixel(kLeft + 40, kTop + 80), kBrush);   // the left point
}

TEST_F(PolygonFill, FillsAreClippedAndUseTheirOwnSolidStep) {
    const Rect hole = {20, 20, 40, 30};
    ExcludeClipRect(hdc_, &hole);
    FocusRect(hdc_, 0, 0, 5, 5);  // leaves the dotted step in the DC
    Clear(kArea);
    SetRasterOperation(hdc_, RASTER_XOR);
    EXPECT_TRUE(Fill({{0, 0}, {60, 0}, {60, 50}, {0, 50}}));
    Points want;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x <= 60; ++x)
            if (!(x >= 20 && x < 40 && y >= 20 && y < 30)) want.push_back({x, y});
    EXPECT_EQ(LitLocal(), want);
}

TEST_F(PolygonFill, TooFewPointsAreRefusedAndAHiddenWindowDrawsNothing) {
    const Point two[2] = {{0, 0}, {10, 10}};
    EXPECT_FALSE(FillPolygon(hdc_, two, 2));
    EXPECT_FALSE(FillPolygon(hdc_, nullptr, 3));
    EXPECT_FALSE(FillPolygon(hdc_, two, -4));
    EXPECT_TRUE(Pushed().empty());

    main_->Style &= ~STYLE_VISIBLE;
    EXPECT_TRUE(Fill({{0, 0}, {10, 0}, {0, 10}}));
    EXPECT_TRUE(LitLocal().empty());
    EXPECT_TRUE(Pushed().empty());
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(PolygonFill, ManyPointsAndFarPointsAreFilledWithinTheWindow) {
    // More points than the per-call table keeps on the stack.
    std::vector<Point> circle;
    for (int i = 0; i < 500; ++i) {
        const double a = 2 * std::numbers::pi * i / 500;
        circle.push_back({static_cast<int>(std::lround(120 + 100 * std::cos(a))),
                          static_cast<int>(std::lround(120 + 100 * std::sin(a)))});
    }
    EXPECT_TRUE(FillPolygon(hdc_, circle.data(), static_cast<int>(circle.size())));
    EXPECT_EQ(ScreenPixel(kLeft + 120, kTop + 120), kBrush);
    EXPECT_EQ(ScreenPixel(kLeft + 120, kTop + 221), 0u);

    // Wider than the fixed point of the monotone generator holds: each row
    // still ends where the triangle's edges cross it.
    Clear(kArea);
    EXPECT_TRUE(Fill({{-40000, 0}, {40000, 0}, {150, 300}}));
    const auto rows = RowEnds(LitLocal());
    ASSERT_EQ(rows.size(), 300u);
    for (const auto& r : rows) {
        const double left = -40000 + 40150.0 * r[0] / 300, right = 40000 - 39850.0 * r[0] / 300;
        EXPECT_LE(std::abs(r[1] - std::clamp(left, 0.0, 299.0)), 1.0) << "row " << r[0];
        EXPECT_LE(std::abs(r[2] - std::clamp(right, 0.0, 299.0)), 1.0) << "row " << r[0];
    }

    Clear(kArea);
    EXPECT_TRUE(Fill({{-100000, -100000}, {100000, -100000}, {0, 100000}}));
    const Points lit = Lit({0, 0, 1024, 768});
    EXPECT_EQ(lit.size(), 300u * 300u);  // the whole window, nothing beyond
    EXPECT_EQ(lit.front(), (Point{kLeft, kTop}));
    EXPECT_EQ(lit.back(), (Point{kLeft + 299, kTop + 299}));

    // Two billion rows tall: only the window's rows are walked, and each is
    // filled from the left edge to where the sloping edge crosses it.
    Clear(kArea);
    EXPECT_TRUE(Fill({{0, -1000000000}, {1000000000, 1000000000}, {0, 1000000000}}));
    EXPECT_EQ(Lit({0, 0, 1024, 768}).size(), 300u * 300u);
}

}  // namespace
