// Clipped spans of a device context: the end rules of horizontal and
// vertical spans, the dotted grid, cutting by the bands of the effective
// region and by the output rect, the band search with its cache, and row
// steps by the frame's row bytes on either output.
#include "draw_check.h"

#include <cstring>

#include "drawing/dc_span.h"
#include "drawing/line_gen.h"

namespace {

constexpr Pixel kSpanInk = 0xFFFFFF;

class Spans : public DrawTest {
protected:
    DeviceContext* dc = &g_screenDC;

    // Runs f inside the screen DC's drawing bracket, as a drawing call does.
    template <class F>
    void Draw(Rect output, int step, F f) {
        dc->rcOutput = output;
        dc->step = step;
        dc->curPixel = kSpanInk;
        dc->curClipRect = nullptr;
        ASSERT_EQ(EnterDCDrawing(dc), 0);
        f();
        LeaveDCDrawing(dc);
    }

    static void SelectRegion(std::initializer_list<Rect> rects) {
        ClipRegion rgn;
        InitClipRgn(&rgn, &g_clipRectHeap);
        for (const Rect& rc : rects) AddClipRect(&rgn, &rc);
        SelectClipRegion(HDC_SCREEN, &rgn);
        EmptyClipRgn(&rgn);
    }
};

constexpr Rect kWide = {0, 0, 200, 200};

TEST_F(Spans, HorizontalSpansPlotBothEndsButNotOnePixelAndDotsKeepToEvenColumns) {
    const struct {
        int x1, x2, step;
        Points lit;
    } cases[] = {
        {5, 5, 1, {}},
        {5, 6, 1, Row(0, 5, 6)},
        {6, 5, 1, Row(0, 5, 6)},
        {10, 20, 1, Row(0, 10, 20)},
        {3, 8, 2, {{4, 0}, {6, 0}}},  // an odd start moves on and gives up two pixels
        {4, 8, 2, Row(0, 4, 8, 2)},
        {8, 4, 2, Row(0, 4, 8, 2)},
    };
    for (const auto& c : cases) {
        Clear(kWide);
        Draw(kWide, c.step, [&] { DrawDCHSpan(dc, c.x1, c.x2, 0); });
        EXPECT_EQ(Lit(kWide), c.lit) << c.x1 << ".." << c.x2 << " step " << c.step;
    }
}

TEST_F(Spans, VerticalSpansLeaveOutTheLowerEnd) {
    const struct {
        int y1, y2, step;
        Points lit;
    } cases[] = {
        {10, 10, 1, {}},
        {10, 20, 1, Column(0, 10, 19)},
        {20, 10, 1, Column(0, 10, 19)},
        {10, 11, 1, {{0, 10}}},
        {4, 10, 2, Column(0, 4, 8, 2)},
        {3, 9, 2, {{0, 4}, {0, 6}}},
    };
    for (const auto& c : cases) {
        Clear(kWide);
        Draw(kWide, c.step, [&] { DrawDCVSpan(dc, c.y1, c.y2, 0); });
        EXPECT_EQ(Lit(kWide), c.lit) << c.y1 << ".." << c.y2 << " step " << c.step;
    }
}

TEST_F(Spans, SpansAreCutToEveryRectangleOfTheirBandAndToTheOutputRect) {
    // Two rectangles in the upper band, one in the lower, a gap between.
    SelectRegion({{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 15, 25, 20}});
    Draw({2, 0, 25, 40}, 1, [&] {
        DrawDCHSpan(dc, 0, 40, 5);    // two pieces, each cut to its rectangle and the output rect
        DrawDCHSpan(dc, 0, 40, 12);   // in the gap
        DrawDCHSpan(dc, 0, 40, 19);   // the lower band
        DrawDCHSpan(dc, 0, 40, 20);   // below the region
    });
    EXPECT_EQ(Lit(kWide), Join({Row(5, 2, 9), Row(5, 20, 24), Row(19, 5, 24)}));

    Clear(kWide);
    Draw({0, 0, 40, 40}, 1, [&] {
        DrawDCVSpan(dc, 0, 40, 7);   // upper band, gap, lower band
        DrawDCVSpan(dc, 40, 0, 15);  // between the upper rectangles: the lower band only
        DrawDCVSpan(dc, 2, 17, 22);  // ends in the lower band
        DrawDCVSpan(dc, 11, 14, 8);  // wholly in the gap
        DrawDCVSpan(dc, 0, 40, 40);  // right of everything
    });
    EXPECT_EQ(Lit(kWide), Join({Column(7, 0, 9), Column(7, 15, 19), Column(15, 15, 19),
                                Column(22, 2, 9), Column(22, 15, 16)}));
}

TEST_F(Spans, TheBandSearchFindsTheFirstRectangleOfABandFromItsCache) {
    SelectRegion({{0, 0, 10, 10}, {20, 0, 30, 10}, {5, 15, 25, 20}, {0, 30, 5, 35}, {8, 30, 9, 35}});
    const ClipRect* upper = dc->effClip.head;
    const ClipRect* middle = upper->next->next;
    const ClipRect* lower = middle->next;
    ASSERT_EQ(lower->rc, (Rect{0, 30, 5, 35}));

    const struct {
        int y;
        const ClipRect* band;
    } walk[] = {
        {32, lower},   {3, upper},     {17, middle}, {34, lower},   {16, middle},
        {0, upper},    {12, middle},   // in a gap: the band below
        {34, lower},   {25, middle},   // from below into a gap: the band above
        {35, nullptr}, {-1, nullptr},  // outside: the cache is cleared
        {9, upper},
    };
    dc->curClipRect = nullptr;
    for (const auto& w : walk) {
        EXPECT_EQ(FindDCBand(dc, w.y), w.band) << "row " << w.y;
        EXPECT_EQ(dc->curClipRect, w.band) << "row " << w.y;
    }
}

TEST_F(Spans, ASpanIsClippedToARectangleByItsFirstAndLastPixel) {
    const Rect rc = {10, 10, 20, 20};
    const struct {
        int x, y, w;
        bool kept;
        int outX, outW;
    } cases[] = {
        {12, 15, 5, true, 12, 5},    // inside
        {5, 15, 10, true, 10, 5},    // cut on the left
        {15, 15, 10, true, 15, 5},   // cut on the right
        {0, 15, 40, true, 10, 10},   // both
        {0, 15, 10, false, 0, 0},    // ends just left of it
        {20, 15, 3, false, 0, 0},    // starts at the right edge
        {12, 20, 3, false, 0, 0},    // the row below
        {12, 9, 3, false, 0, 0},     // the row above
        {19, 10, 1, true, 19, 1},    // the last column
        {-1000000000, 10, 2147483647, true, 10, 10},  // far ends
    };
    for (const auto& c : cases) {
        int x = c.x, w = c.w;
        EXPECT_EQ(ClipHSpanToRect(&rc, &x, c.y, &w), c.kept) << c.x << "," << c.y << " w " << c.w;
        if (c.kept) {
            EXPECT_EQ(x, c.outX);
            EXPECT_EQ(w, c.outW);
        }
    }
}

TEST_F(Spans, AnEmptyRegionOrFarEndsPlotNothingOutsideTheFrame) {
    Draw({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 1, [&] {
        DrawDCHSpan(dc, -2147483647 - 1, 2147483647, 3);
        DrawDCVSpan(dc, -2147483647 - 1, 2147483647, 4);
    });
    EXPECT_EQ(Lit({0, 0, 1024, 768}), Join({Row(3, 0, 1023), Column(4, 0, 767)}));

    Clear({0, 0, 1024, 768});
    EmptyClipRgn(&dc->effClip);
    dc->rcOutput = kWide;
    dc->curClipRect = nullptr;
    EXPECT_EQ(FindDCBand(dc, 5), nullptr);
    DrawDCHSpan(dc, 0, 10, 5);  // no bracket needed: nothing may be touched
    DrawDCVSpan(dc, 0, 10, 5);
    EXPECT_TRUE(Lit(kWide).empty());
}

TEST_F(Spans, TheLineStepCallbackAndThePointPlotterMoveOverTheFrame) {
    Draw(kWide, 1, [&] {
        DrawDCPixelAt(dc, 50, 50);
        LineGenerator(dc, 50, 50, 50, 53, StepDCLine);  // rows 51 to 53
        LineGenerator(dc, 50, 53, 47, 53, StepDCLine);  // back to column 47
        StepDCRows(dc, -3);
        dc->setPixel(dc);
    });
    EXPECT_EQ(Lit(kWide), Join({Column(50, 50, 53), Row(53, 47, 49), {{47, 50}}}));
}

TEST_F(Spans, TheLineGeneratorDrawsItsDiagonalStepsThroughTheSpans) {
    // The generator's own pixels, each step cut by the region (here the
    // whole screen) and the output rect.
    Draw({-1, -1, 5, 2}, 1, [&] { LineGenerator(dc, 0, 0, 4, 1, StepDCLine); });
    EXPECT_EQ(Lit(kWide), (Points{{1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}}));
    Clear(kWide);
    Draw({-1, -1, 3, 6}, 1, [&] { LineGenerator(dc, 0, 0, 1, 4, StepDCLine); });
    EXPECT_EQ(Lit(kWide), (Points{{0, 1}, {1, 2}, {1, 3}, {1, 4}}));
}

class SpansOnTheSecondOutput : public Spans {
protected:
    void SetUp() override {
        Spans::SetUp();
        const size_t bytes = size_t{SECOND_FRAME_HEIGHT} * SECOND_FRAME_ROW_BYTES;
        g_screenSurface->secondFrame = static_cast<uint8_t*>(GalCalloc(1, bytes));
        ASSERT_NE(g_screenSurface->secondFrame, nullptr);
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
    }
    void TearDown() override {
        GalFree(g_screenSurface->secondFrame);
        g_screenSurface->secondFrame = nullptr;
        Spans::TearDown();
    }
    static uint32_t SecondPixel(int x, int y) {
        uint32_t v;
        std::memcpy(&v, g_screenSurface->secondFrame + y * SECOND_FRAME_ROW_BYTES + x * 4, 4);
        return v;
    }
};

TEST_F(SpansOnTheSecondOutput, VerticalRunsStepByTheRowsOfTheFrameDrawnInto) {
    SetCurDispDev(DISP_DEV_CVBS);
    Draw({0, 0, 800, 800}, 1, [&] {
        DrawDCVSpan(dc, 570, 600, 700);  // cut at the second frame's bottom
        DrawDCHSpan(dc, 690, 720, 2);    // and at its right edge
    });
    for (int y = 570; y < 576; ++y) EXPECT_EQ(SecondPixel(700, y), kSpanInk) << y;
    EXPECT_EQ(SecondPixel(700, 569), 0u);
    for (int x = 690; x < 704; ++x) EXPECT_EQ(SecondPixel(x, 2), kSpanInk) << x;
    EXPECT_TRUE(Lit({0, 0, 1024, 768}).empty());

    SetCurDispDev(DISP_DEV_VGA);
    Draw({0, 0, 800, 800}, 1, [&] { DrawDCVSpan(dc, 570, 600, 700); });
    EXPECT_EQ(Lit({0, 0, 1024, 768}), Column(700, 570, 599));
}

}  // namespace
