// Clipping of device contexts: the local region of window DCs and the
// effective region of every DC, set, narrowed and widened, and the
// visibility tests.
#include "dc_fixture.h"

#include <vector>

namespace {

// Each case takes a window DC or the screen DC, runs clip calls on it, then compares the exact
// rectangles in localClip and effClip or reads pixels back from the screen surface. The local
// region holds client coordinates and the effective one screen coordinates, so the expected
// rectangles of a window DC differ by the client origin. Raising the age of the visible region
// through SetVisibleRects makes the next drawing call rebuild the effective region from the local
// one.
class DCClipping : public DCTest {
protected:
    // Window and client rectangle coincide, so a local point plus 100 is its screen point: (10,
    // 10) lands on (110, 110).
    HWND MainAt100() { return MakeMain({100, 100, 300, 300}, {100, 100, 300, 300}); }
};

TEST_F(DCClipping, ExcludingFromAFreshWindowDCCutsTheWholePlaneAndTheScreenArea) {
    HDC hdc = GetClientDC(MainAt100());
    const Rect cut = {10, 10, 20, 20};
    ExcludeClipRect(hdc, &cut);
    // With no local clip to cut from, the whole plane 0 to 65535 stands in. The hole splits it
    // into bands: a full strip above, a left and a right piece beside it, and a full strip below.
    EXPECT_EQ(RectsOf(hdc->localClip),
              (std::vector<Rect>{{0, 0, 65535, 10},
                                 {0, 10, 10, 20},
                                 {20, 10, 65535, 20},
                                 {0, 20, 65535, 65535}}));
    // The cut covers 110 to 119 on the screen. 109 and 120 are its nearest neighbours outside,
    // since right and bottom edges are exclusive.
    EXPECT_FALSE(PtInRegion(&hdc->effClip, 115, 115));
    EXPECT_TRUE(PtInRegion(&hdc->effClip, 109, 115));
    EXPECT_TRUE(PtInRegion(&hdc->effClip, 120, 115));
    EXPECT_TRUE(BandInvariants(hdc->effClip));
    ReleaseDC(hdc);
}

TEST_F(DCClipping, IncludingIntoNoLocalClipRestrictsDrawingToTheRectangle) {
    HDC hdc = GetClientDC(MainAt100());
    const Rect square = {0, 0, 10, 10};
    // Unlike the exclusion, the first inclusion does not start from the whole plane; otherwise the
    // union would clip nothing.
    IncludeClipRect(hdc, &square);
    EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{100, 100, 110, 110}}));
    const Rect more = {20, 0, 30, 10};
    IncludeClipRect(hdc, &more);
    EXPECT_EQ(RectsOf(hdc->effClip),
              (std::vector<Rect>{{100, 100, 110, 110}, {120, 100, 130, 110}}));
    ReleaseDC(hdc);
}

TEST_F(DCClipping, SelectingNoRectangleRestoresTheVisibleArea) {
    HWND main = MainAt100();
    SetVisibleRects(main, {{100, 100, 300, 200}});
    HDC hdc = GetClientDC(main);
    const Rect small = {5, 5, 15, 15};
    SelectClipRect(hdc, &small);
    EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{105, 105, 115, 115}}));
    Rect bounds;
    GetBoundsRect(hdc, &bounds);
    // The bounds come from the local region, so they stay in client coordinates and match the
    // rectangle passed in.
    EXPECT_EQ(bounds, small);

    SelectClipRect(hdc, nullptr);
    EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{100, 100, 300, 200}}));
    GetBoundsRect(hdc, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 0, 0}));
    ReleaseDC(hdc);
}

TEST_F(DCClipping, IntersectingNarrowsBothRegions) {
    HDC hdc = GetClientDC(MainAt100());
    const Rect a = {0, 0, 50, 50}, b = {25, 25, 100, 100};
    ClipRectIntersect(hdc, &a);
    ClipRectIntersect(hdc, &b);
    EXPECT_EQ(RectsOf(hdc->localClip), (std::vector<Rect>{{25, 25, 50, 50}}));
    EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{125, 125, 150, 150}}));
    // The next rebuild recomputes the same from the local region.
    SetVisibleRects(hdc->hwnd, {{100, 100, 300, 300}});
    // (30, 30) lies in both rectangles, (10, 10) only in the first, so a rebuild that lost the
    // second intersection would light it.
    SetPixel(hdc, 30, 30, 1);
    SetPixel(hdc, 10, 10, 1);
    EXPECT_EQ(ScreenPixel(130, 130), 1u);
    EXPECT_EQ(ScreenPixel(110, 110), 0u);
    ReleaseDC(hdc);
}

TEST_F(DCClipping, SelectingARegionForWindowAndScreenDCs) {
    ClipRegion* rgn = CreateClipRgn();
    // For the window, r2 moves to x = 1100, past the client edge at 300, and vanishes. On the
    // screen DC it is cut to the 1024 by 768 surface.
    const Rect r1 = {0, 0, 10, 10}, r2 = {1000, 700, 1100, 800};
    AddClipRect(rgn, &r1);
    AddClipRect(rgn, &r2);

    HDC hdc = GetClientDC(MainAt100());
    SelectClipRegion(hdc, rgn);
    EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{100, 100, 110, 110}}));
    ReleaseDC(hdc);

    SelectClipRegion(HDC_SCREEN, rgn);
    EXPECT_EQ(RectsOf(g_screenDC.effClip),
              (std::vector<Rect>{{0, 0, 10, 10}, {1000, 700, 1024, 768}}));
    DestroyClipRgn(rgn);
}

TEST_F(DCClipping, ScreenDCsClipToTheirSurface) {
    const Rect huge = {-50, -50, 5000, 5000};
    const Rect none = {2000, 2000, 2100, 2100};
    // A selection wholly off the surface must leave an empty region, not an unclipped DC.
    SelectClipRect(HDC_SCREEN, &none);
    EXPECT_TRUE(IsEmptyClipRgn(&g_screenDC.effClip));
    SetPixel(HDC_SCREEN, 1, 1, 9);
    EXPECT_EQ(ScreenPixel(1, 1), 0u);

    IncludeClipRect(HDC_SCREEN, &huge);
    EXPECT_EQ(RectsOf(g_screenDC.effClip), (std::vector<Rect>{{0, 0, 1024, 768}}));
    Rect bounds;
    GetBoundsRect(HDC_SCREEN, &bounds);
    EXPECT_EQ(bounds, (Rect{0, 0, 1024, 768}));

    const Rect cut = {0, 0, 512, 768};
    ExcludeClipRect(HDC_SCREEN, &cut);
    EXPECT_FALSE(PtVisible(HDC_SCREEN, 10, 10));
    EXPECT_TRUE(PtVisible(HDC_SCREEN, 600, 10));
    // Column 512 is the first one left visible. The first rectangle stops just before it; the
    // second reaches it with its last column, which is enough to count as visible.
    const Rect left = {0, 0, 512, 10}, straddle = {500, 0, 513, 10};
    EXPECT_FALSE(RectVisible(HDC_SCREEN, &left));
    EXPECT_TRUE(RectVisible(HDC_SCREEN, &straddle));
}

TEST_F(DCClipping, InvertedRectanglesAreNormalisedAndEmptyOnesIgnored) {
    HDC hdc = GetClientDC(MainAt100());
    const Rect inverted = {20, 20, 10, 10};
    ExcludeClipRect(hdc, &inverted);
    EXPECT_FALSE(PtInRegion(&hdc->effClip, 115, 115));
    ReleaseDC(hdc);

    hdc = GetClientDC(hdc->hwnd);
    const Rect flat = {10, 10, 10, 50};
    // All four share one signature. Every pass relies on the one before having left the DC
    // unclipped.
    for (auto call : {ExcludeClipRect, IncludeClipRect, ClipRectIntersect, SelectClipRect}) {
        call(hdc, &flat);
        EXPECT_TRUE(IsEmptyClipRgn(&hdc->localClip));
        EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{100, 100, 300, 300}}));
    }
    ReleaseDC(hdc);
}

TEST_F(DCClipping, VisibilityOfWindowDCsAsksTheLocalRegionOnly) {
    HDC hdc = GetClientDC(MainAt100());
    // The client area is only 200 pixels wide, yet the point counts as visible because the
    // window's own extent is not consulted.
    EXPECT_TRUE(PtVisible(hdc, 5000, 5000));  // no local clipping
    const Rect area = {-5, -5, 5000, 5000};
    EXPECT_TRUE(RectVisible(hdc, &area));
    const Rect square = {0, 0, 10, 10};
    SelectClipRect(hdc, &square);
    EXPECT_TRUE(PtVisible(hdc, 9, 9));
    EXPECT_FALSE(PtVisible(hdc, 10, 9));
    // Shares the edge x = 10 with the square but no pixel.
    const Rect beside = {10, 0, 20, 10};
    EXPECT_FALSE(RectVisible(hdc, &beside));
    EXPECT_FALSE(RectVisible(hdc, nullptr));
    ReleaseDC(hdc);
}

// Clipped down to nothing, a window DC draws nothing, also after the window
// manager changes the visible region (a rebuild), tests nothing as visible,
// and an included rectangle adds just that rectangle; an empty selected
// region draws nothing too. Selecting no rectangle draws everywhere again.
TEST_F(DCClipping, ClippedToNothingStaysNothing) {
    HWND main = MainAt100();
    HDC hdc = GetClientDC(main);
    // The two rectangles are disjoint, so their intersection has no rectangles. An unclipped DC
    // has an empty local region too, so emptiness alone cannot tell the two states apart.
    const Rect a = {0, 0, 10, 10}, b = {20, 20, 30, 30};
    ClipRectIntersect(hdc, &a);
    ClipRectIntersect(hdc, &b);
    EXPECT_FALSE(PtVisible(hdc, 50, 50));
    EXPECT_FALSE(RectVisible(hdc, &a));
    SetPixel(hdc, 50, 50, 0xFFFFFF);
    SetVisibleRects(main, {{100, 100, 300, 300}});  // the window manager's change
    // The raised age forces a rebuild here, which must not take the empty local region for "no
    // clipping" and light the pixel.
    SetPixel(hdc, 50, 50, 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(150, 150), 0u);
    ClipRectIntersect(hdc, &a);  // narrowing nothing stays nothing
    EXPECT_TRUE(IsEmptyClipRgn(&hdc->effClip));

    const Rect square = {40, 40, 50, 50};
    IncludeClipRect(hdc, &square);
    EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{140, 140, 150, 150}}));

    ClipRegion empty;
    InitClipRgn(&empty, &g_clipRectHeap);
    SelectClipRegion(hdc, &empty);
    EXPECT_FALSE(PtVisible(hdc, 45, 45));
    EXPECT_TRUE(IsEmptyClipRgn(&hdc->effClip));

    SelectClipRect(hdc, nullptr);
    EXPECT_TRUE(PtVisible(hdc, 50, 50));
    // The same pixel as before now appears, which shows that clipping alone held back the earlier
    // writes.
    SetPixel(hdc, 50, 50, 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(150, 150), 0xFFFFFFu);
    ReleaseDC(hdc);
}

}  // namespace
