// Pixels and colour values through device contexts: colour mapping both
// ways, single pixels set through the clip region, and reads bounded by the
// device rect and the surface.
#include <climits>

#include "dc_fixture.h"

namespace {

class Pixels : public DCTest {};

TEST_F(Pixels, ColoursMapToTheScreenFormatAndBack) {
    const Pixel white = RGB2Pixel(HDC_SCREEN, 255, 255, 255);
    EXPECT_EQ(white, SysPixelIndex[15]);
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Pixel2RGB(HDC_SCREEN, white, &r, &g, &b);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{255, 255, 255}));
    Pixel2RGBA(HDC_SCREEN, RGB2Pixel(HDC_SCREEN, 1, 2, 3), &r, &g, &b, &a);
    EXPECT_EQ((std::array<int, 4>{r, g, b, a}), (std::array<int, 4>{1, 2, 3, 255}));
    EXPECT_EQ(RGBA2Pixel(HDC_SCREEN, 1, 2, 3, 4), 0x010203u);  // no alpha field
}

TEST_F(Pixels, SetPixelHonoursTheEffectiveRegion) {
    HWND main = MakeMain({10, 10, 110, 110}, {10, 10, 110, 110});
    HDC hdc = GetClientDC(main);
    const Rect hole = {20, 20, 30, 30};
    ExcludeClipRect(hdc, &hole);
    EXPECT_EQ(SetPixelRGB(hdc, 25, 25, 255, 0, 0), 0xFF0000u);  // the value, though clipped
    EXPECT_EQ(ScreenPixel(35, 35), 0u);
    SetPixelRGBA(hdc, 31, 25, 0, 255, 0, 9);
    EXPECT_EQ(ScreenPixel(41, 35), 0x00FF00u);
    SetPixel(hdc, 100, 5, 1);  // outside the window
    EXPECT_EQ(ScreenPixel(110, 15), 0u);
    ReleaseDC(hdc);
}

TEST_F(Pixels, ExtremeCoordinatesOnTheScreenDCDrawNothing) {
    FillScreen(0);
    for (int v : {INT_MAX, INT_MIN, INT_MAX - 1, INT_MIN + 1}) {
        SetPixel(HDC_SCREEN, v, 5, 0xFFFFFF);
        SetPixel(HDC_SCREEN, 5, v, 0xFFFFFF);
        SetPixel(HDC_SCREEN, v, v, 0xFFFFFF);
    }
    EXPECT_EQ(ScreenPixel(5, 5), 0u);
    EXPECT_EQ(ScreenPixel(1023, 5), 0u);
    EXPECT_EQ(ScreenPixel(0, 5), 0u);
}

TEST_F(Pixels, GetPixelReadsInsideTheDeviceRectOnly) {
    HWND main = MakeMain({10, 20, 60, 70}, {10, 20, 60, 70});
    HDC hdc = GetClientDC(main);
    FillScreen(0xABCDEF);
    EXPECT_EQ(GetPixel(hdc, 0, 0), 0xABCDEFu);
    EXPECT_EQ(GetPixel(hdc, 49, 49), 0xABCDEFu);
    EXPECT_EQ(GetPixel(hdc, 50, 0), 0u);  // right edge
    EXPECT_EQ(GetPixel(hdc, 0, 50), 0u);  // bottom edge
    EXPECT_EQ(GetPixel(hdc, -1, 0), 0u);
    uint8_t r, g, b, a;
    EXPECT_EQ(GetPixelRGB(hdc, 1, 1, &r, &g, &b), 0xABCDEFu);
    EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{0xAB, 0xCD, 0xEF}));
    GetPixelRGBA(hdc, 1, 1, &r, &g, &b, &a);
    EXPECT_EQ(a, 255);

    // A hidden window is read all the same.
    main->Style &= ~STYLE_VISIBLE;
    EXPECT_EQ(GetPixel(hdc, 1, 1), 0xABCDEFu);
    EXPECT_TRUE(NoDrawingLockHeld(main));
    ReleaseDC(hdc);
}

TEST_F(Pixels, AWindowPastTheScreenEdgeReadsNothingBeyondIt) {
    HWND main = MakeMain({1000, 740, 1100, 840}, {1000, 740, 1100, 840});
    HDC hdc = GetClientDC(main);
    FillScreen(0x010101);
    EXPECT_EQ(GetPixel(hdc, 23, 27), 0x010101u);
    EXPECT_EQ(GetPixel(hdc, 24, 0), 0u);
    EXPECT_EQ(GetPixel(hdc, 0, 28), 0u);
    EXPECT_EQ(GetPixel(hdc, 99, 99), 0u);
    SetPixel(hdc, 30, 30, 5);  // clipped by the visible region's screen part
    ReleaseDC(hdc);
}

}  // namespace
