// The drawing bracket: what reaches the display, the locks it leaves behind,
// clipping rebuilt by the age of a window's visible region, direct frame
// access, and the second output's frame, which is smaller than the screen.
#include "dc_fixture.h"

#include <cstring>
#include <vector>

namespace {

// Fixture for drawing into DCs against the fake display that records each pushed rectangle. Most
// tests draw or lock, then compare three things: the pixels in the screen surface, the rectangles
// that reached the display, and whether a lock is still held.
class DrawingBracket : public DCTest {
protected:
    // Swaps the record out, so a call returns only what was pushed since the previous call and
    // leaves the record empty. A test that calls it twice therefore checks each step on its own.
    std::vector<SurfaceRect> Pushed() {
        std::vector<SurfaceRect> out;
        out.swap(fake_.pushed);
        return out;
    }
};

TEST_F(DrawingBracket, TheDisplayReceivesExactlyTheDrawnRectangle) {
    SetPixel(HDC_SCREEN, 10, 20, 0x00FF00);
    // The rectangle is x, y, width, height. The pushed area starts one pixel left of and above the
    // pixel drawn, so (10, 20) gives 9, 19 and a size of 2 x 2. At (0, 0) the extra column and row
    // fall off the screen and 1 x 1 remains.
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{9, 19, 2, 2}}));
    SetPixel(HDC_SCREEN, 0, 0, 0x00FF00);  // clipped at the screen's corner
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{0, 0, 1, 1}}));

    HWND main = MakeMain({100, 100, 300, 200}, {104, 120, 296, 196});
    HDC hdc = GetClientDC(main);
    const Rect area = {5, 6, 25, 16};
    int w = 0, h = 0, pitch = 0;
    uint8_t* p = LockDC(hdc, &area, &w, &h, &pitch);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(pitch, static_cast<int>(g_screenSurface->pitch));
    // The area is in client coordinates. The client origin (104, 120) plus (5, 6) gives screen
    // pixel (109, 126), at 4 bytes a pixel.
    EXPECT_EQ(p, g_screenSurface->pixels + 126 * pitch + 109 * 4);
    const uint32_t red = 0xFF0000;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::memcpy(p + y * pitch + x * 4, &red, 4);
    EXPECT_TRUE(Pushed().empty());  // nothing shows before the unlock
    UnlockDC(hdc);
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{109, 126, 20, 10}}));
    EXPECT_EQ(ScreenPixel(109, 126), red);
    // The last pixel written is (109 + 19, 126 + 9); the one to its right must still be black.
    EXPECT_EQ(ScreenPixel(128, 135), red);
    EXPECT_EQ(ScreenPixel(129, 135), 0u);
    EXPECT_TRUE(NoDrawingLockHeld(main));
    ReleaseDC(hdc);
}

TEST_F(DrawingBracket, DrawingOnAHiddenWindowDrawsNothingAndHoldsNoLock) {
    HWND main = MakeMain({0, 0, 200, 200}, {0, 0, 200, 200});
    HWND child = MakeControl(main, {10, 10, 60, 60}, {10, 10, 60, 60});
    HDC hdc = GetClientDC(child);
    // The DC belongs to the child, so the first pass shows that hiding the parent alone stops it
    // too. Each pass sets the style back, so the second one tests the child by itself.
    for (HWND hidden : {main, child}) {
        hidden->Style &= ~STYLE_VISIBLE;
        SetPixel(hdc, 1, 1, 0xFFFFFF);
        EXPECT_EQ(ScreenPixel(11, 11), 0u);
        EXPECT_EQ(LockDC(hdc, nullptr, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(PrepareDCOutput(hdc), nullptr);
        EXPECT_TRUE(NoDrawingLockHeld(main));
        EXPECT_TRUE(Pushed().empty());
        hidden->Style |= STYLE_VISIBLE;
    }
    SetPixel(hdc, 1, 1, 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(11, 11), 0xFFFFFFu);
    ReleaseDC(hdc);
}

TEST_F(DrawingBracket, WindowVisibilityWalksUpToTheMainWindow) {
    HWND main = MakeMain({0, 0, 200, 200}, {0, 0, 200, 200});
    HWND child = MakeControl(main, {10, 10, 60, 60}, {10, 10, 60, 60});
    // Only the type and the window handle are filled in, so the answer can rest on nothing else in
    // the DC.
    DeviceContext dc{};
    dc.type = DC_TYPE_WINDOW;
    const struct {
        HWND hwnd;
        BOOL visible;
    } cases[] = {{__gui_hwnd_desktop, TRUE}, {child, TRUE}, {nullptr, FALSE},
                 {HWND_INVALID, FALSE}};
    for (const auto& c : cases) {
        dc.hwnd = c.hwnd;
        EXPECT_EQ(IsDCWindowVisible(&dc), c.visible);
    }
    dc.hwnd = child;
    // The window's memory and style stay as they were; the handle's registration alone decides
    // here, and registering it again undoes the mark.
    MarkWindowHandleDestroyed(child);
    EXPECT_FALSE(IsDCWindowVisible(&dc));
    RegisterWindowHandle(child);
    EXPECT_TRUE(IsDCWindowVisible(&g_screenDC));
}

TEST_F(DrawingBracket, AnOutputTouchingTheClipOnlyAlongAnEdgeLocksNothing) {
    const Rect clip = {100, 100, 200, 200};
    SelectClipRect(HDC_SCREEN, &clip);
    // Right and bottom edges are exclusive: a rectangle starting at x = 200 shares no pixel with a
    // clip ending at 200. The third one meets the clip only at its corner (100, 100). A return of
    // -1 means no lock was taken, so no leave call follows.
    for (Rect out : {Rect{200, 100, 300, 200}, Rect{100, 200, 200, 300}, Rect{0, 0, 100, 100}}) {
        g_screenDC.rcOutput = out;
        EXPECT_EQ(EnterDCDrawing(&g_screenDC), -1);
        EXPECT_TRUE(NoDrawingLockHeld());
    }
    // A single pixel overlaps. Entering narrows rcOutput in place to 199..200 both ways, and this
    // time the leave call is needed to release the locks and push.
    g_screenDC.rcOutput = {199, 199, 300, 300};
    ASSERT_EQ(EnterDCDrawing(&g_screenDC), 0);
    EXPECT_EQ(g_screenDC.rcOutput, (Rect{199, 199, 200, 200}));
    EXPECT_FALSE(NoDrawingLockHeld());
    LeaveDCDrawing(&g_screenDC);
    EXPECT_TRUE(NoDrawingLockHeld());
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{199, 199, 1, 1}}));
}

TEST_F(DrawingBracket, AnUnclippedOutputPushesOnlyTheScreensPart) {
    g_screenDC.rcOutput = {-10, -10, 20, 20};
    ASSERT_EQ(EnterDCDrawingUnclipped(&g_screenDC), 0);
    EXPECT_EQ(g_screenDC.rcOutput, (Rect{-10, -10, 20, 20}));
    LeaveDCDrawing(&g_screenDC);
    // Wholly to the right of the 1024-pixel screen, yet entering succeeds and must be paired with
    // a leave. It pushes nothing, so the one entry expected below comes from the first output, cut
    // from -10..20 to 0..20.
    g_screenDC.rcOutput = {1030, 0, 1040, 10};
    ASSERT_EQ(EnterDCDrawingUnclipped(&g_screenDC), 0);
    LeaveDCDrawing(&g_screenDC);
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{0, 0, 20, 20}}));
    EXPECT_TRUE(NoDrawingLockHeld());
}

TEST_F(DrawingBracket, LockDCOutsideTheDeviceRectGivesNothingBack) {
    HWND main = MakeMain({100, 100, 300, 200}, {100, 100, 300, 200});
    HDC hdc = GetClientDC(main);
    // The client area is 200 wide, so x = 250 lies beyond it.
    const Rect outside = {250, 10, 260, 20};
    EXPECT_EQ(LockDC(hdc, &outside, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(NoDrawingLockHeld(main));
    SetVisibleRects(main, {});  // covered by other windows
    EXPECT_EQ(LockDC(hdc, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_TRUE(NoDrawingLockHeld(main));
    ReleaseDC(hdc);
}

TEST_F(DrawingBracket, ClippingIsRebuiltWhenTheVisibleRegionAges) {
    HWND main = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    HDC hdc = GetDC(main);
    SetPixel(hdc, 70, 10, 1);
    EXPECT_EQ(ScreenPixel(70, 10), 1u);

    SetVisibleRects(main, {{0, 0, 50, 100}});  // another window now covers the right half
    SetPixel(hdc, 70, 11, 2);
    SetPixel(hdc, 30, 11, 2);
    EXPECT_EQ(ScreenPixel(70, 11), 0u);
    EXPECT_EQ(ScreenPixel(30, 11), 2u);

    // A change the window manager has not announced by age is not seen.
    GlobalClipInfo* info = GetWindowClipInfo(main);
    // The region is widened again under its lock, but its age is left alone. The DC goes on using
    // the clip it built for 0..50, so x = 70 stays undrawn.
    pthread_mutex_lock(&info->lock);
    const Rect whole = {0, 0, 100, 100};
    SetClipRgn(&info->crgn, &whole);
    pthread_mutex_unlock(&info->lock);
    SetPixel(hdc, 70, 12, 3);
    EXPECT_EQ(ScreenPixel(70, 12), 0u);
    ReleaseDC(hdc);
}

TEST_F(DrawingBracket, LocalClippingMovesWithItsWindow) {
    HWND main = MakeMain({100, 100, 200, 200}, {100, 100, 200, 200});
    HDC hdc = GetClientDC(main);
    const Rect keep = {0, 0, 10, 10};
    IncludeClipRect(hdc, &keep);

    // The local clip is held relative to the window: 0..10 becomes 300..310 on the screen, which
    // admits 305 and rejects 350. The visible region has to move as well, since the DC's clip is
    // rebuilt from it.
    main->Rect = main->Client = {300, 300, 400, 400};
    SetVisibleRects(main, {{300, 300, 400, 400}});
    SetPixel(hdc, 5, 5, 7);
    SetPixel(hdc, 50, 50, 7);
    EXPECT_EQ(ScreenPixel(305, 305), 7u);
    EXPECT_EQ(ScreenPixel(350, 350), 0u);
    ReleaseDC(hdc);
}

TEST_F(DrawingBracket, XorDrawnTwiceRestoresThePixels) {
    HWND main = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    HDC hdc = GetClientDC(main);
    FillScreen(0x336699);
    EXPECT_EQ(SetRasterOperation(hdc, RASTER_XOR), RASTER_COPY);
    SetPixel(hdc, 3, 4, 0xFFFFFF);
    // 0x336699 ^ 0xFFFFFF is 0xCC9966, and the same XOR again gives 0x336699.
    EXPECT_EQ(ScreenPixel(3, 4), 0xCC9966u);
    SetPixel(hdc, 3, 4, 0xFFFFFF);
    EXPECT_EQ(ScreenPixel(3, 4), 0x336699u);
    ReleaseDC(hdc);
}

// Adds a zeroed second frame to the screen surface and makes its output the current one, so
// drawing on the screen DC lands in that frame until a test switches the device or removes the
// frame.
class SecondOutputFrame : public DrawingBracket {
protected:
    void SetUp() override {
        DrawingBracket::SetUp();
        const size_t bytes = size_t{SECOND_FRAME_HEIGHT} * SECOND_FRAME_ROW_BYTES;
        g_screenSurface->secondFrame = static_cast<uint8_t*>(GalCalloc(1, bytes));
        ASSERT_NE(g_screenSurface->secondFrame, nullptr);
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
        SetCurDispDev(DISP_DEV_CVBS);
    }
    static uint32_t SecondPixel(int x, int y) {
        uint32_t v;
        std::memcpy(&v, g_screenSurface->secondFrame + y * SECOND_FRAME_ROW_BYTES + x * 4, 4);
        return v;
    }
};

TEST_F(SecondOutputFrame, DrawingGoesIntoTheSecondFrameWithItsRows) {
    SetPixel(HDC_SCREEN, 703, 575, 0x111111);
    SetPixel(HDC_SCREEN, 5, 1, 0x222222);
    EXPECT_EQ(SecondPixel(703, 575), 0x111111u);
    EXPECT_EQ(SecondPixel(5, 1), 0x222222u);
    EXPECT_EQ(ScreenPixel(5, 1), 0u);

    // The current device is looked at for each drawing, so the same DC now writes to the screen's
    // own pixels and the second frame keeps its old value.
    SetCurDispDev(DISP_DEV_VGA);
    SetPixel(HDC_SCREEN, 5, 1, 0x333333);
    EXPECT_EQ(ScreenPixel(5, 1), 0x333333u);
    EXPECT_EQ(SecondPixel(5, 1), 0x222222u);
}

TEST_F(SecondOutputFrame, TheScreenClipStopsAtTheSecondFramesEdges) {
    // The screen DC is clipped to 1024 x 768; the second frame is 704 x 576.
    for (Point p : {Point{704, 10}, Point{10, 576}, Point{1023, 767}}) {
        // A row is 704 * 4 = 2816 bytes, so an unclipped x = 704 would land at the start of the
        // next row, and y = 576 would write past the end of the allocation.
        SetPixel(HDC_SCREEN, p.x, p.y, 0x444444);
        EXPECT_TRUE(NoDrawingLockHeld());
    }
    EXPECT_EQ(SecondPixel(703, 10), 0u);

    int w = 0, h = 0, pitch = 0;
    ASSERT_NE(LockDC(HDC_SCREEN, nullptr, &w, &h, &pitch), nullptr);
    UnlockDC(HDC_SCREEN);
    EXPECT_EQ(w, 704);
    EXPECT_EQ(h, 576);
    EXPECT_EQ(pitch, 2816);

    HWND main = MakeMain({600, 500, 900, 700}, {600, 500, 900, 700});
    HDC hdc = GetClientDC(main);
    const Rect area = {50, 50, 150, 150};
    uint8_t* p = LockDC(hdc, &area, &w, &h, &pitch);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p, g_screenSurface->secondFrame + 550 * 2816 + 650 * 4);
    // The area starts at (650, 550) on the screen, so the frame's edges leave 704 - 650 = 54
    // columns and 576 - 550 = 26 rows of the 100 x 100 asked for.
    EXPECT_EQ(w, 54);
    EXPECT_EQ(h, 26);
    UnlockDC(hdc);
    ReleaseDC(hdc);
}

TEST_F(SecondOutputFrame, ASurfaceWithoutASecondFrameKeepsItsOwnPixels) {
    GalFree(g_screenSurface->secondFrame);
    // The pointer chooses the target, so it must be cleared once the memory is freed. With the
    // second output still current, drawing falls back to the surface's pixels, and (900, 700),
    // outside 704 x 576, can be drawn.
    g_screenSurface->secondFrame = nullptr;
    SetPixel(HDC_SCREEN, 900, 700, 0x555555);
    EXPECT_EQ(ScreenPixel(900, 700), 0x555555u);
    int pitch = 0;
    ASSERT_NE(LockDC(HDC_SCREEN, nullptr, nullptr, nullptr, &pitch), nullptr);
    UnlockDC(HDC_SCREEN);
    EXPECT_EQ(pitch, static_cast<int>(g_screenSurface->pitch));
}

}  // namespace
