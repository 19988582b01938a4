// Lines, rectangles and curves: the exact pixels of lines, rectangle
// outlines and dotted lines, the XOR focus rectangle that undoes itself,
// curves (also with long control segments), polylines and band outlines,
// the playback-bar rule, and lines cut by multi-rectangle clip regions
// against the same lines drawn whole.
#include "draw_check.h"

#include <functional>
#include <random>

#include "drawing/line_gen.h"

namespace {

constexpr Pixel kInk = 0xFFFFFF;

// A window whose client area starts at (100, 50), so that every call also
// moves its points to the screen.
class Lines : public DrawTest {
protected:
    static constexpr int kLeft = 100, kTop = 50;
    static constexpr Rect kArea = {kLeft - 20, kTop - 20, kLeft + 300, kTop + 300};

    void SetUp() override {
        DrawTest::SetUp();
        main_ = MakeMain({kLeft, kTop, kLeft + 400, kTop + 400}, {kLeft, kTop, kLeft + 400, kTop + 400});
        hdc_ = GetClientDC(main_);
        ASSERT_NE(hdc_, nullptr);
        SetDCAttr(hdc_, DC_ATTR_PEN_COLOR, kInk);
    }
    void TearDown() override {
        ReleaseDC(hdc_);
        DrawTest::TearDown();
    }

    // The lit pixels in client coordinates.
    static Points LitLocal() {
        Points out = Lit(kArea);
        for (Point& p : out) p = {p.x - kLeft, p.y - kTop};
        return out;
    }

    Point Pen() const { return hdc_->penPos; }

    HWND main_ = nullptr;
    HDC hdc_ = nullptr;
};

TEST_F(Lines, LineToPlotsTheEndButNotTheStartAndShallowStepsPlotTheirRightNeighbour) {
    const struct {
        Point from, to;
        Points lit;
    } cases[] = {
        {{10, 10}, {10, 10}, {}},
        {{0, 5}, {4, 5}, Row(5, 0, 4)},  // horizontal: both ends
        {{4, 5}, {0, 5}, Row(5, 0, 4)},
        {{5, 0}, {5, 4}, Column(5, 0, 3)},  // vertical: not the lower end
        {{5, 4}, {5, 0}, Column(5, 0, 3)},
        // Shallow: the start is not plotted; each step also plots its right
        // neighbour, which for the last step lies outside the output rect.
        {{0, 0}, {4, 1}, {{1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}}},
        // Leftwards the first step's neighbour is the start itself.
        {{4, 1}, {0, 0}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {4, 1}}},
        {{0, 0}, {1, 4}, {{0, 1}, {1, 2}, {1, 3}, {1, 4}}},  // steep: one pixel a step
        {{0, 0}, {3, 3}, {{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}}},  // 45 degrees steps as a shallow line
    };
    for (const auto& c : cases) {
        Clear(kArea);
        MoveTo(hdc_, c.from.x, c.from.y);
        LineTo(hdc_, c.to.x, c.to.y);
        EXPECT_EQ(LitLocal(), Sorted(c.lit)) << c.from << " to " << c.to;
        EXPECT_EQ(Pen(), c.to);
    }
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(Lines, ThePenMovesAlsoWhenNothingCanBeDrawn) {
    MoveTo(hdc_, 3, 4);
    EXPECT_EQ(Pen(), (Point{3, 4}));
    main_->Style &= ~STYLE_VISIBLE;
    LineTo(hdc_, 30, 40);
    EXPECT_EQ(Pen(), (Point{30, 40}));
    main_->Style |= STYLE_VISIBLE;
    EXPECT_TRUE(LitLocal().empty());
    EXPECT_TRUE(Pushed().empty());
    EXPECT_TRUE(NoDrawingLockHeld(main_));
    LineTo(hdc_, 31, 40);  // from the moved pen
    EXPECT_EQ(LitLocal(), Row(40, 30, 31));
}

TEST_F(Lines, TheDisplayReceivesTheOutputRectOfEachCall) {
    SetDCAttr(HDC_SCREEN, DC_ATTR_PEN_COLOR, kInk);
    MoveTo(HDC_SCREEN, 10, 10);
    LineTo(HDC_SCREEN, 20, 15);   // the two points widened by one
    Rectangle(HDC_SCREEN, 30, 30, 20, 25);  // both corners included
    MoveTo(HDC_SCREEN, 0, 0);
    LineTo(HDC_SCREEN, 0, 0);     // nothing drawn, nothing pushed
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{9, 9, 12, 7}, {20, 25, 11, 6}}));
}

TEST_F(Lines, RectanglesPlotTheirRowsWholeAndTheirSidesDownToTheRowAboveTheBottom) {
    const struct {
        Rect corners;
        Points lit;
    } cases[] = {
        {{0, 0, 4, 3}, Join({Row(0, 0, 4), Row(3, 0, 4), Column(0, 0, 2), Column(4, 0, 2)})},
        {{4, 3, 0, 0}, Join({Row(0, 0, 4), Row(3, 0, 4), Column(0, 0, 2), Column(4, 0, 2)})},
        {{2, 2, 2, 2}, {}},
        {{0, 0, 0, 5}, Column(0, 0, 4)},
        {{1, 7, 6, 7}, Row(7, 1, 6)},
    };
    for (const auto& c : cases) {
        Clear(kArea);
        Rectangle(hdc_, c.corners.left, c.corners.top, c.corners.right, c.corners.bottom);
        EXPECT_EQ(LitLocal(), c.lit) << c.corners;
    }

    // The top corners are plotted twice: under XOR they cancel out.
    Clear(kArea);
    SetRasterOperation(hdc_, RASTER_XOR);
    Rectangle(hdc_, 0, 0, 4, 3);
    EXPECT_EQ(LitLocal(), Join({Row(0, 1, 3), Row(3, 0, 4), Column(0, 1, 2), Column(4, 1, 2)}));
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(Lines, AFocusRectangleIsADottedXorOutline) {
    FocusRect(hdc_, 0, 0, 6, 4);
    // Even columns and rows only; the top corners, plotted twice, cancel out.
    EXPECT_EQ(LitLocal(), Join({Row(0, 2, 4, 2), Row(4, 0, 6, 2), {{0, 2}, {6, 2}}}));
    EXPECT_EQ(hdc_->step, 2);
}

TEST_F(Lines, AFocusRectangleDrawnTwiceRestoresTheScreenAndTheRasterOperation) {
    std::mt19937 rng(9);
    for (int y = kArea.top; y < kArea.bottom; ++y)
        for (int x = kArea.left; x < kArea.right; ++x)
            SetPixelAt(g_screenSurface, x, y, rng() & 0xFFFFFF);
    const std::vector<uint32_t> before = Snapshot(kArea);
    const Rect rects[] = {{0, 0, 6, 4},   {5, 3, 40, 29}, {40, 29, 5, 3}, {3, 3, 3, 3},
                          {7, 2, 7, 20},  {1, 9, 30, 9},  {-30, -30, 250, 250}};
    for (uint32_t rop : {RASTER_COPY, RASTER_OR}) {
        for (const Rect& rc : rects) {
            SetRasterOperation(hdc_, rop);
            FocusRect(hdc_, rc.left, rc.top, rc.right, rc.bottom);
            EXPECT_EQ(GetRasterOperation(hdc_), rop) << rc;
            FocusRect(hdc_, rc.left, rc.top, rc.right, rc.bottom);
            EXPECT_EQ(GetRasterOperation(hdc_), rop) << rc;
            EXPECT_TRUE(Snapshot(kArea) == before) << rc;
        }
    }
    // Also when the window cannot be drawn on.
    main_->Style &= ~STYLE_VISIBLE;
    SetRasterOperation(hdc_, RASTER_AND);
    FocusRect(hdc_, 0, 0, 10, 10);
    EXPECT_EQ(GetRasterOperation(hdc_), RASTER_AND);
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(Lines, DottedLinesPlotEvenPixelsOnly) {
    const struct {
        int x, y, length, horizontal;
        Points lit;
    } cases[] = {
        {1, 0, 4, 1, {{2, 0}, {4, 0}}},
        {10, 20, 9, 1, Row(20, 10, 18, 2)},  // x to x + length: 10 .. 19
        {5, 0, 6, 0, Column(5, 0, 4, 2)},    // y to y + length - 1: 0 .. 5
        {5, 1, 6, 0, {{5, 2}, {5, 4}}},      // an odd start moves on and gives up two pixels
        {1, 0, 1, 1, {}},
        {1, 0, 0, 1, {}},
        {1, 0, -5, 0, {}},
    };
    for (const auto& c : cases) {
        Clear(kArea);
        DrawHVDotLine(hdc_, c.x, c.y, c.length, c.horizontal);
        EXPECT_EQ(LitLocal(), Sorted(c.lit))
            << c.x << "," << c.y << " length " << c.length << (c.horizontal ? " across" : " down");
    }
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(Lines, CurvesAreDrawnAsSegmentsFromTheFirstControlPoint) {
    const Point same[4] = {{7, 8}, {7, 8}, {7, 8}, {7, 8}};
    SplineTo(hdc_, same);
    EXPECT_TRUE(LitLocal().empty());
    EXPECT_EQ(Pen(), (Point{7, 8}));
    SplineTo(hdc_, nullptr);

    const Point arch[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    SplineTo(hdc_, arch);
    const Points lit = LitLocal();
    EXPECT_GT(lit.size(), 150u);
    for (const Point& p : lit) {
        ASSERT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 75) << p;
    }
    EXPECT_EQ(lit.back().y, 75);  // the curve's lowest row, at its middle
    EXPECT_EQ(Pen(), (Point{100, 0}));
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(Lines, CurvesWithLongControlSegmentsAreDrawn) {
    // Squared in 32-bit fixed point, segments of 182 pixels and more wrapped
    // and counted as nothing: this curve had no points at all.
    const Point straight[4] = {{0, 100}, {200, 100}, {400, 100}, {600, 100}};
    SetDCAttr(HDC_SCREEN, DC_ATTR_PEN_COLOR, kInk);
    SplineTo(HDC_SCREEN, straight);
    EXPECT_EQ(Lit({0, 90, 1024, 110}), Row(100, 0, 600));
    EXPECT_EQ(g_screenDC.penPos, (Point{600, 100}));

    // Far control points: the curve is cut by the screen, nothing overflows.
    const Point far[4] = {{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN},
                          {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MAX}};
    SplineTo(HDC_SCREEN, far);
    SplineTo(hdc_, far);
    EXPECT_TRUE(NoDrawingLockHeld(main_));
}

TEST_F(Lines, ACurveDrawnTwiceUnderXorRestoresTheScreen) {
    std::mt19937 rng(4);
    for (int y = kArea.top; y < kArea.bottom; ++y)
        for (int x = kArea.left; x < kArea.right; ++x)
            SetPixelAt(g_screenSurface, x, y, rng() & 0xFFFFFF);
    const std::vector<uint32_t> before = Snapshot(kArea);
    SetRasterOperation(hdc_, RASTER_XOR);
    const Point curve[4] = {{5, 200}, {60, -40}, {150, 260}, {250, 30}};
    SplineTo(hdc_, curve);
    EXPECT_FALSE(Snapshot(kArea) == before);
    SplineTo(hdc_, curve);
    EXPECT_TRUE(Snapshot(kArea) == before);
}

TEST_F(Lines, PolylinesAndBandOutlinesAreMadeOfLines) {
    const Point one[1] = {{9, 9}};
    PolyLineTo(hdc_, one, 1);
    EXPECT_EQ(Pen(), (Point{9, 9}));
    EXPECT_TRUE(LitLocal().empty());

    const Point zigzag[3] = {{0, 0}, {4, 1}, {4, 5}};
    PolyLineTo(hdc_, zigzag, 3);
    EXPECT_EQ(LitLocal(), Join({{{1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}}, Column(4, 1, 4)}));
    EXPECT_EQ(Pen(), (Point{4, 5}));

    // A shallow band: its copy lies 10 pixels down, joined by two verticals.
    auto segments = [&](std::initializer_list<std::array<Point, 2>> segs) {
        Clear(kArea);
        for (const auto& s : segs) {
            MoveTo(hdc_, s[0].x, s[0].y);
            LineTo(hdc_, s[1].x, s[1].y);
        }
        return LitLocal();
    };
    const Points shallow = segments({{{{0, 0}, {100, 20}}}, {{{0, 0}, {0, 10}}},
                                     {{{100, 20}, {100, 30}}}, {{{0, 10}, {100, 30}}}});
    Clear(kArea);
    DrawBandLine(hdc_, 0, 0, 100, 20);
    EXPECT_EQ(LitLocal(), shallow);
    for (const Points& side : {Column(0, 0, 9), Column(100, 20, 29)})
        for (const Point& p : side) EXPECT_TRUE(std::binary_search(shallow.begin(), shallow.end(), p)) << p;

    // A steep one (and one at 45 degrees) shifts its copy 10 to the right.
    for (Point end : {Point{20, 100}, Point{50, 50}}) {
        const Points steep = segments({{{{0, 0}, end}}, {{{0, 0}, {10, 0}}},
                                       {{end, {end.x + 10, end.y}}}, {{{10, 0}, {end.x + 10, end.y}}}});
        Clear(kArea);
        DrawBandLine(hdc_, 0, 0, end.x, end.y);
        EXPECT_EQ(LitLocal(), steep) << end;
    }
    Clear(kArea);
    DrawBandLine(hdc_, 5, 5, 5, 5);
    EXPECT_TRUE(LitLocal().empty());
}

TEST_F(Lines, LinesForThePlaybackBarOfTheOtherOutputAreHeldBack) {
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    HWND cvbsBar = MakeMain({0, 400, 704, 576}, {0, 400, 704, 576});
    HWND button = MakeControl(cvbsBar, {10, 10, 50, 40}, {10, 10, 50, 40});
    SetCurDispDev(DISP_DEV_CVBS);
    SetPlaybackBarWindow(cvbsBar);
    HDC hdc = GetClientDC(button);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, kInk);
    const Rect area = {0, 400, 100, 500};

    SetCurDispDev(DISP_DEV_VGA);
    MoveTo(hdc, 0, 0);
    LineTo(hdc, 20, 5);
    EXPECT_TRUE(Lit(area).empty());
    EXPECT_EQ(hdc->penPos, (Point{20, 5}));
    EXPECT_TRUE(NoDrawingLockHeld(cvbsBar));

    SetCurDispDev(DISP_DEV_CVBS);  // no second frame here: drawn into the surface
    MoveTo(hdc, 0, 0);
    LineTo(hdc, 20, 5);
    EXPECT_FALSE(Lit(area).empty());
    ReleaseDC(hdc);
}

// ---- clipping ------------------------------------------------------------------

class LineClipping : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        SetDCAttr(HDC_SCREEN, DC_ATTR_PEN_COLOR, kInk);
    }
    static void Line(HDC hdc, Point a, Point b) {
        MoveTo(hdc, a.x, a.y);
        LineTo(hdc, b.x, b.y);
    }
};

TEST_F(LineClipping, APieceStartingOnATieRowKeepsTheWholeLinesPixels) {
    // At column 12 the line (10, 10) - (14, 9) is half-way between rows 9 and
    // 10. The whole line steps down there; a piece stepped afresh from the
    // clipper's end (which rounds the tie to row 10) would lose column 12.
    const Rect area = {0, 0, 40, 40};
    Line(HDC_SCREEN, {10, 10}, {14, 9});
    EXPECT_EQ(Lit(area), (Points{{12, 9}, {13, 9}, {14, 9}, {11, 10}, {12, 10}}));

    Clear(area);
    const Rect right = {12, 0, 40, 40};
    SelectClipRect(HDC_SCREEN, &right);
    Line(HDC_SCREEN, {10, 10}, {14, 9});
    EXPECT_EQ(Lit(area), (Points{{12, 9}, {13, 9}, {14, 9}, {12, 10}}));
}

// Draws the line whole and through the region, under COPY and under XOR,
// and compares: inside the region every pixel is the whole line's, outside
// nothing is touched. *crossed tells whether the whole line reached outside
// the region.
::testing::AssertionResult ClipsExactly(HDC hdc, const ClipRegion& visible, Point a, Point b,
                                        const std::function<void()>& whole,
                                        const std::function<void()>& clipped, Rect area,
                                        bool* crossed) {
    const SurfaceRect clear = {area.left, area.top, area.right - area.left, area.bottom - area.top};
    auto draw = [&] {
        FillSurfaceRect(g_screenSurface, &clear, 0);
        MoveTo(hdc, a.x, a.y);
        LineTo(hdc, b.x, b.y);
    };
    *crossed = false;
    for (uint32_t rop : {RASTER_COPY, RASTER_XOR}) {
        SetRasterOperation(hdc, rop);
        whole();
        draw();
        std::vector<uint32_t> ref;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) ref.push_back(PixelAt(g_screenSurface, x, y));
        clipped();
        draw();
        size_t i = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x, ++i) {
                const bool in = PtInRegion(&visible, x, y);
                if (!in && ref[i] != 0) *crossed = true;
                if (PixelAt(g_screenSurface, x, y) != (in ? ref[i] : 0))
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << "," << y << ") under raster operation " << rop;
            }
        }
    }
    SetRasterOperation(hdc, RASTER_COPY);
    return ::testing::AssertionSuccess();
}

TEST_F(LineClipping, ALineCrossingClipBandsDrawsExactlyItsPixelsInsideThem) {
    std::mt19937 rng(17);
    std::uniform_int_distribution<int> coord(-15, 80), pos(0, 56), side(1, 20), count(2, 8);
    const Rect area = {0, 0, 82, 82};
    int crossings = 0;
    for (int round = 0; round < 700 && !HasFailure(); ++round) {
        ClipRegion rgn;
        InitClipRgn(&rgn, &g_clipRectHeap);
        for (int n = count(rng); n > 0; --n) {
            const int l = pos(rng), t = pos(rng);
            const Rect rc = {l, t, l + side(rng), t + side(rng)};
            AddClipRect(&rgn, &rc);
        }
        const Point a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        bool crossed = false;
        EXPECT_TRUE(ClipsExactly(
            HDC_SCREEN, rgn, a, b, [] { SelectClipRect(HDC_SCREEN, nullptr); },
            [&] { SelectClipRegion(HDC_SCREEN, &rgn); }, area, &crossed))
            << "line " << a << " - " << b << " through " << ::testing::PrintToString(RectsOf(rgn));
        crossings += crossed;
        EmptyClipRgn(&rgn);
    }
    EXPECT_GT(crossings, 200);  // the random lines do cross the regions' edges
}

TEST_F(LineClipping, AWindowPartlyCoveredDrawsTheLineOnlyWhereItIsVisible) {
    HWND main = MakeMain({100, 100, 300, 300}, {100, 100, 300, 300});
    HDC hdc = GetClientDC(main);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, kInk);
    ClipRegion visible;
    InitClipRgn(&visible, &g_clipRectHeap);
    const Rect parts[] = {{100, 100, 300, 150}, {100, 150, 170, 300}, {230, 150, 300, 300}};
    for (const Rect& rc : parts) AddClipRect(&visible, &rc);
    const Point ends[][2] = {{{0, 0}, {199, 170}}, {{190, 5}, {3, 199}}, {{60, 199}, {140, 0}},
                             {{0, 120}, {199, 80}}};
    for (const auto& e : ends) {
        bool crossed = false;
        EXPECT_TRUE(ClipsExactly(
            hdc, visible, e[0], e[1], [&] { SetVisibleRects(main, {{100, 100, 300, 300}}); },
            [&] { SetVisibleRects(main, {parts[0], parts[1], parts[2]}); }, {90, 90, 310, 310},
            &crossed))
            << e[0] << " - " << e[1];
        EXPECT_TRUE(crossed) << e[0] << " - " << e[1];
    }
    EmptyClipRgn(&visible);
    ReleaseDC(hdc);
}

}  // namespace
