// Memory DCs over new, compatible and wrapped pixels (their masks, keys and
// alpha), drawing into them and blitting out of them, conversion, and slave
// screen DCs on a second video device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bitmap_check.h"
#include "draw_check.h"
#include "gdi.h"

namespace {

// unique_ptr calls this only for a pointer that is not null, so a refused creation leaves an empty
// MemDC, which the tests check before use. It also releases the DC when an ASSERT leaves a test
// early.
struct MemDCDeleter {
    void operator()(DeviceContext* dc) const { DeleteMemDC(dc); }
};
using MemDC = std::unique_ptr<DeviceContext, MemDCDeleter>;

class MemoryDCs : public DrawTest {};

// Splits the pixel by the screen's format, so it suits only pixels read from the screen or from a
// DC already converted to that format.
int RedOf(Pixel pixel) {
    uint8_t r, g, b;
    Pixel2RGB(HDC_SCREEN, pixel, &r, &g, &b);
    return r;
}

TEST_F(MemoryDCs, CompatibleDCsTakeTheReferencesFormatSizeAndAttributes) {
    // The attributes are changed on the reference before the DC is created, so the checks below
    // can tell that the new DC took them over.
    SetDCAttr(HDC_SCREEN, DC_ATTR_BRUSH_COLOR, 0x00ABCDEF);
    SetDCAttr(HDC_SCREEN, DC_ATTR_TAB_STOP, 5);
    // A width and height of 0 ask for the reference's own size, here the 1024 by 768 of the
    // screen.
    MemDC whole(CreateCompatibleDCEx(HDC_SCREEN, 0, 0));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->type, DC_TYPE_MEMORY);
    EXPECT_EQ(GetGDCapability(whole.get(), GDCAP_HPIXEL), 1024);
    EXPECT_EQ(GetGDCapability(whole.get(), GDCAP_VPIXEL), 768);
    EXPECT_EQ(GetGDCapability(whole.get(), GDCAP_BITSPP), 32);
    EXPECT_EQ(GetGDCapability(whole.get(), GDCAP_RMASK), GetGDCapability(HDC_SCREEN, GDCAP_RMASK));
    EXPECT_EQ(GetDCAttr(whole.get(), DC_ATTR_BRUSH_COLOR), 0x00ABCDEFu);
    EXPECT_EQ(GetDCAttr(whole.get(), DC_ATTR_TAB_STOP), 5u);
    EXPECT_NE(whole->surface, g_screenSurface);
    Rect bound;
    GetBoundsRect(whole.get(), &bound);
    EXPECT_EQ(bound, (Rect{0, 0, 1024, 768}));

    // w and h are the size asked for, ew and eh the size expected. One side that is zero or
    // negative discards the other as well: 30 by -1 gives the window's 60 by 40, not 30 by 40.
    struct Case {
        int w, h, ew, eh;
    } cases[] = {{30, 20, 30, 20}, {0, 20, 60, 40}, {30, -1, 60, 40}, {1, 1, 1, 1}};
    HWND main = MakeMain({100, 100, 160, 140}, {100, 100, 160, 140});
    HDC window = GetClientDC(main);
    for (const Case& c : cases) {
        MemDC dc(CreateCompatibleDCEx(window, c.w, c.h));
        ASSERT_TRUE(dc);
        EXPECT_EQ(dc->surface->w, c.ew) << c.w << "x" << c.h;
        EXPECT_EQ(dc->surface->h, c.eh) << c.w << "x" << c.h;
        // The DC's own origin is (0, 0), although the window it was made from lies at (100, 100).
        EXPECT_EQ(dc->devRect, (Rect{0, 0, c.ew, c.eh}));
        EXPECT_EQ(dc->clipInfo, nullptr);
    }
    ReleaseDC(window);
}

TEST_F(MemoryDCs, DrawingStaysInTheMemoryDC) {
    MemDC dc(CreateMemDC(40, 30, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0));
    ASSERT_TRUE(dc);
    SetDCAttr(dc.get(), DC_ATTR_BRUSH_COLOR, 0x00112233);
    SetDCAttr(dc.get(), DC_ATTR_PEN_COLOR, 0x00445566);
    // The box would span 5 to 105 both ways; on a 40 by 30 surface, columns 5 to 39 and rows 5 to
    // 29 are left. Column 4 therefore still reads 0 below.
    FillBox(dc.get(), 5, 5, 100, 100);  // cut at the surface
    MoveTo(dc.get(), 0, 0);
    LineTo(dc.get(), 39, 0);
    SetPixel(dc.get(), 39, 29, 0x00778899);
    EXPECT_EQ(GetPixel(dc.get(), 5, 5), 0x00112233u);
    EXPECT_EQ(GetPixel(dc.get(), 4, 5), 0u);
    EXPECT_EQ(GetPixel(dc.get(), 20, 0), 0x00445566u);
    EXPECT_EQ(GetPixel(dc.get(), 39, 29), 0x00778899u);
    // Up to here no pixel of the screen has changed and no update rectangle has been pushed; only
    // the blit that follows may do either.
    EXPECT_TRUE(Lit({0, 0, 1024, 768}).empty());
    EXPECT_TRUE(Pushed().empty());

    // Out to the screen.
    BitBlt(dc.get(), 0, 0, 0, 0, HDC_SCREEN, 100, 200, 0);
    // The blit's target is (100, 200), so the DC's (5, 5) lands on (105, 205) and its last pixel
    // (39, 29) on (139, 229).
    EXPECT_EQ(ScreenPixel(105, 205), 0x00112233u);
    EXPECT_EQ(ScreenPixel(139, 229), 0x00778899u);
    // The blit was given a width and height of 0, which takes the whole source: one pushed
    // rectangle of 40 by 30.
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{100, 200, 40, 30}}));
    EXPECT_TRUE(NoDrawingLockHeld());
}

TEST_F(MemoryDCs, SubBytePixelsAreRefused) {
    EXPECT_EQ(CreateMemDC(8, 8, 1, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(CreateMemDC(8, 8, 4, 0, 0, 0, 0, 0), nullptr);
    // Eight bits with all masks zero is accepted, while the depths below a byte return null.
    MemDC eight(CreateMemDC(8, 8, 8, 0, 0, 0, 0, 0));
    EXPECT_TRUE(eight);
}

TEST_F(MemoryDCs, OverABitmapsPixels) {
    TestBitmap bmp(6, 4);
    // A checkerboard: pixels with odd x + y hold the key colour, the others a grey that depends on
    // the column, such as 0x030303 at (2, 0). No grey equals the key.
    bmp.Fill([](int x, int y) { return (x + y) % 2 ? 0x00FF00FFu : static_cast<uint32_t>(0x010101 * (x + 1)); });
    bmp.bm.depth = 32;
    bmp.bm.type = BITMAP_COLOR_KEY;
    bmp.bm.colorKey = 0x00FF00FF;
    MemDC dc(CreateMemDCFromBitmap(HDC_SCREEN, &bmp.bm));
    ASSERT_TRUE(dc);
    EXPECT_EQ(dc->surface->pixels, bmp.bytes.data());  // not copied
    FillScreen(0x00202020);
    BitBlt(dc.get(), 0, 0, 0, 0, HDC_SCREEN, 10, 10, 0);
    // Keyed squares must leave the background as it was, and the others must arrive unchanged.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(ScreenPixel(10 + x, 10 + y), (x + y) % 2 ? 0x00202020u : bmp.At(x, y)) << x << "," << y;

    // The keyed surface was encoded by the blit; drawing into it brings its
    // pixels back first, and the next blit shows what was drawn.
    SetDCAttr(dc.get(), DC_ATTR_BRUSH_COLOR, 0x00ABCDEF);
    // The box covers (0, 0), which was grey, and (1, 0), which held the key. The second must turn
    // from transparent to visible in the next blit.
    FillBox(dc.get(), 0, 0, 2, 1);
    EXPECT_EQ(GetPixel(dc.get(), 1, 0), 0x00ABCDEFu);
    BitBlt(dc.get(), 0, 0, 0, 0, HDC_SCREEN, 10, 10, 0);
    EXPECT_EQ(ScreenPixel(11, 10), 0x00ABCDEFu);
    // This is the DC's (2, 1), where x + y is 3: outside the box, still keyed, so the background
    // shows through.
    EXPECT_EQ(ScreenPixel(12, 11), 0x00202020u);
    dc.reset();
    // The bitmap's pixels outlive the DC.
    EXPECT_EQ(bmp.At(1, 0), 0x00ABCDEFu);
    // Column 2 lies beyond the filled box, so it must hold its first value, 0x010101 * 3, after
    // the surface was encoded and brought back.
    EXPECT_EQ(bmp.At(2, 0), 0x030303u);
}

TEST_F(MemoryDCs, MasksOfBitmapsWithAlphaPixels) {
    TestBitmap sixteen(4, 4, 2);
    sixteen.bm.depth = 16;
    sixteen.bm.type = BITMAP_ALPHA_PIXELS;
    MemDC dc(CreateMemDCFromBitmap(HDC_SCREEN, &sixteen.bm));
    ASSERT_TRUE(dc);
    const PixelFormat* f = dc->surface->format;
    // With alpha pixels, 16 bits split into four channels of 4 bits each, with alpha lowest. The
    // same request at depth 15 gets no DC.
    EXPECT_EQ((std::array<uint32_t, 4>{f->rMask, f->gMask, f->bMask, f->aMask}),
              (std::array<uint32_t, 4>{0xF000, 0x0F00, 0x00F0, 0x000F}));
    sixteen.bm.depth = 15;
    EXPECT_EQ(CreateMemDCFromBitmap(HDC_SCREEN, &sixteen.bm), nullptr);

    TestBitmap alpha(2, 1);
    alpha.bm.type = BITMAP_ALPHA_VALUE;
    // One alpha for the whole bitmap: red 255 at 128 of 255 over black gives about 128. The
    // tolerance of 2 allows for rounding in the blend.
    alpha.bm.alpha = 128;
    alpha.Fill([](int, int) { return 0x00FF0000u; });
    MemDC blended(CreateMemDCFromBitmap(HDC_SCREEN, &alpha.bm));
    ASSERT_TRUE(blended);
    FillScreen(0);
    BitBlt(blended.get(), 0, 0, 0, 0, HDC_SCREEN, 0, 0, 0);
    uint8_t r, g, b;
    Pixel2RGB(HDC_SCREEN, ScreenPixel(0, 0), &r, &g, &b);
    EXPECT_NEAR(r, 128, 2);
}

// A picture's 24- and 32-bit colours are bytes in memory; the DC over them
// must show red as red in either byte order.
TEST_F(MemoryDCs, OverAMyBitmapsPixelsColoursKeepTheirChannels) {
    struct Case {
        int depth;
        uint32_t flags;
        std::vector<uint8_t> red;  // one red pixel, as stored
    } cases[] = {
        {24, MYBMP_ORDER_RGB, {255, 0, 0}},
        {24, MYBMP_ORDER_BGR, {0, 0, 255}},
        {24, 0, {255, 0, 0}},
        {32, MYBMP_ORDER_RGB, {255, 0, 0, 0}},
        {32, MYBMP_ORDER_BGR, {0, 0, 255, 0}},
    };
    for (const Case& c : cases) {
        // Eight bytes match the pitch set below, though the single pixel uses only the first 3 or
        // 4. The vector is declared before the DC, so it is destroyed after it.
        std::vector<uint8_t> bits(8, 0);
        std::memcpy(bits.data(), c.red.data(), c.red.size());
        MyBitmap picture{};
        picture.depth = static_cast<uint8_t>(c.depth);
        picture.flags = c.flags | MYBMP_ROWS_DOWN;
        picture.w = 1;
        picture.h = 1;
        picture.pitch = 8;
        picture.frames = 1;
        picture.bits = bits.data();
        MemDC dc(CreateMemDCFromMyBitmap(&picture, nullptr));
        ASSERT_TRUE(dc) << c.depth << " " << c.flags;
        FillScreen(0);
        BitBlt(dc.get(), 0, 0, 0, 0, HDC_SCREEN, 0, 0, 0);
        // The expected value comes from the screen's own conversion of pure red, so each stored
        // order, including flags of 0, must end in the same pixel.
        EXPECT_EQ(ScreenPixel(0, 0), RGB2Pixel(HDC_SCREEN, 255, 0, 0)) << c.depth << " " << c.flags;
    }

    // 32-bit BGRA with alpha pixels: blue in the low byte, alpha in the top.
    std::vector<uint8_t> bgra = {0, 0, 255, 128};
    MyBitmap picture{};
    picture.depth = 32;
    picture.flags = MYBMP_ORDER_BGR | MYBMP_ALPHA_PIXELS;
    picture.w = picture.h = 1;
    picture.pitch = 4;
    picture.bits = bgra.data();
    MemDC alpha(CreateMemDCFromMyBitmap(&picture, nullptr));
    ASSERT_TRUE(alpha);
    const PixelFormat* f = alpha->surface->format;
    // Read as a little-endian word, the bytes 0, 0, 255, 128 are 0x80FF0000, which these masks
    // split into alpha 128, red 255 and blue 0.
    EXPECT_EQ(f->bMask, 0x000000FFu);
    EXPECT_EQ(f->rMask, 0x00FF0000u);
    EXPECT_EQ(f->aMask, 0xFF000000u);
    FillScreen(0);
    BitBlt(alpha.get(), 0, 0, 0, 0, HDC_SCREEN, 0, 0, 0);
    uint8_t r, g, b;
    Pixel2RGB(HDC_SCREEN, ScreenPixel(0, 0), &r, &g, &b);
    EXPECT_NEAR(r, 128, 2);
    EXPECT_EQ(b, 0);

    // A keyed picture keys its transparent colour, read the same way.
    std::vector<uint8_t> keyed = {0, 0, 255, 9, 9, 9, 0, 0};
    picture.depth = 24;
    picture.flags = MYBMP_ORDER_BGR | MYBMP_KEYED;
    picture.transparent = 0xFF0000;  // red in BGR order
    picture.w = 2;
    picture.pitch = 8;
    picture.bits = keyed.data();
    MemDC key(CreateMemDCFromMyBitmap(&picture, nullptr));
    ASSERT_TRUE(key);
    FillScreen(0x00010203);
    BitBlt(key.get(), 0, 0, 0, 0, HDC_SCREEN, 0, 0, 0);
    EXPECT_EQ(ScreenPixel(0, 0), 0x00010203u);
    EXPECT_EQ(ScreenPixel(1, 0), 0x00090909u);

    // The depth is still the accepted 24, so it is the row order alone that gets this picture
    // refused.
    picture.flags = MYBMP_ROWS_UP;
    EXPECT_EQ(CreateMemDCFromMyBitmap(&picture, nullptr), nullptr);
    // Clearing the flags first leaves the depth as the only reason for the next two refusals.
    picture.flags = 0;
    picture.depth = 16;
    EXPECT_EQ(CreateMemDCFromMyBitmap(&picture, nullptr), nullptr);
    picture.depth = 4;
    EXPECT_EQ(CreateMemDCFromMyBitmap(&picture, nullptr), nullptr);
}

TEST_F(MemoryDCs, PalettizedPicturesTakeTheGivenPalette) {
    // Three pixels use indices 0, 1 and 2; the fourth byte only pads the row to the pitch of 4.
    std::vector<uint8_t> indices = {0, 1, 2, 0};
    RGBEntry pal[256] = {};
    pal[1] = {255, 0, 0, 0};
    pal[2] = {0, 0, 255, 0};
    MyBitmap picture{};
    picture.depth = 8;
    picture.w = 3;
    picture.h = 1;
    picture.pitch = 4;
    picture.bits = indices.data();
    MemDC dc(CreateMemDCFromMyBitmap(&picture, pal));
    ASSERT_TRUE(dc);
    // Entry 0 of the palette stays black, so a grey background shows that index 0 is painted
    // rather than skipped.
    FillScreen(0x00777777);
    BitBlt(dc.get(), 0, 0, 0, 0, HDC_SCREEN, 0, 0, 0);
    EXPECT_EQ(ScreenPixel(0, 0), 0u);
    EXPECT_EQ(ScreenPixel(1, 0), 0x00FF0000u);
    EXPECT_EQ(ScreenPixel(2, 0), 0x000000FFu);
}

TEST_F(MemoryDCs, ConversionKeysAndAlpha) {
    MemDC dc(CreateMemDC(8, 8, 16, 0, 0xF800, 0x07E0, 0x001F, 0));
    ASSERT_TRUE(dc);
    // The brush holds a raw pixel value in the DC's own format: 0xF800 is full red under the masks
    // above.
    SetDCAttr(dc.get(), DC_ATTR_BRUSH_COLOR, 0xF800);
    FillBox(dc.get(), 0, 0, 8, 8);
    // Stretching needs the same depth: nothing reaches the screen.
    StretchBlt(dc.get(), 0, 0, 8, 8, HDC_SCREEN, 0, 0, 16, 16, 0);
    EXPECT_TRUE(Lit({0, 0, 20, 20}).empty());

    ASSERT_TRUE(ConvertMemDC(dc.get(), HDC_SCREEN, 0));
    EXPECT_EQ(GetGDCapability(dc.get(), GDCAP_BITSPP), 32);
    const Pixel red = GetPixel(dc.get(), 3, 3);  // as the blit converted it
    // Five bits of red, all set, may widen to 0xF8 or to 0xFF; the tolerance accepts either.
    EXPECT_NEAR(RedOf(red), 0xF8, 8);
    // The brush is set again because a pixel value written for the 16-bit format means another
    // colour in the 32-bit one.
    SetDCAttr(dc.get(), DC_ATTR_BRUSH_COLOR, 0x000000FF);
    FillBox(dc.get(), 0, 0, 4, 8);  // the handlers are the 4-byte ones
    EXPECT_EQ(GetPixel(dc.get(), 3, 3), 0x000000FFu);
    EXPECT_EQ(GetPixel(dc.get(), 4, 3), red);
    StretchBlt(dc.get(), 0, 0, 8, 8, HDC_SCREEN, 0, 0, 16, 16, 0);
    // Stretching 8 to 16 doubles each pixel: target column 7 comes from source column 3, which is
    // blue, and column 8 from column 4, which is still red.
    EXPECT_EQ(ScreenPixel(7, 7), 0x000000FFu);
    EXPECT_EQ(ScreenPixel(8, 15), red);

    // Blue becomes the key, so the left half of the DC lets the background through and the red
    // half is drawn.
    ASSERT_TRUE(SetMemDCColorKey(dc.get(), SURFACE_COLOR_KEY | SURFACE_RLE_ALLOWED, 0x000000FF));
    FillScreen(0x00010101);
    BitBlt(dc.get(), 0, 0, 0, 0, HDC_SCREEN, 0, 0, 0);
    EXPECT_EQ(ScreenPixel(0, 0), 0x00010101u);
    EXPECT_EQ(ScreenPixel(4, 0), red);
    // The key is removed before alpha is set, so the next blit tests alpha by itself.
    ASSERT_TRUE(SetMemDCColorKey(dc.get(), 0, 0));
    ASSERT_TRUE(SetMemDCAlpha(dc.get(), SURFACE_ALPHA, 128));
    FillScreen(0);
    BitBlt(dc.get(), 0, 0, 0, 0, HDC_SCREEN, 0, 0, 0);
    EXPECT_NEAR(RedOf(ScreenPixel(4, 0)), RedOf(red) / 2, 2);
    EXPECT_FALSE(SetMemDCAlpha(HDC_SCREEN, SURFACE_ALPHA, 1));  // not a memory DC

    // A reference whose palette holds no colour cannot be converted to.
    MemDC eight(CreateMemDC(4, 4, 8, 0, 0, 0, 0, 0));
    ASSERT_TRUE(eight);
    // A failed conversion must leave the DC with the surface it had, so the pointer is kept for
    // comparison.
    Surface* before = dc->surface;
    OutputCapture quiet;
    EXPECT_FALSE(ConvertMemDC(dc.get(), eight.get(), 0));
    EXPECT_EQ(dc->surface, before);
    // The target has to be a memory DC: the screen is refused even though the reference here is
    // usable.
    EXPECT_FALSE(ConvertMemDC(HDC_SCREEN, dc.get(), 0));
}

TEST_F(MemoryDCs, SlaveScreens) {
    HDC slave = InitSlaveScreen("windib", "320x240-32");
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(slave->type, DC_TYPE_SCREEN);
    EXPECT_NE(slave->surface, g_screenSurface);
    EXPECT_EQ(slave->surface->w, 320);
    EXPECT_EQ(slave->surface->h, 240);
    // The result is dropped so that the check below sees only what the box pushes.
    Pushed();
    SetDCAttr(slave, DC_ATTR_BRUSH_COLOR, 0x00FEDCBA);
    // The box runs past the 320 by 240 surface and is cut to 20 by 40, which is also the size of
    // the pushed rectangle.
    FillBox(slave, 300, 200, 100, 100);
    EXPECT_EQ(GetPixel(slave, 319, 239), 0x00FEDCBAu);
    EXPECT_TRUE(Lit({0, 0, 1024, 768}).empty());
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{300, 200, 20, 40}}));  // to the slave's device
    EXPECT_TRUE(NoDrawingLockHeld());

    // HDC 0 and DCs of other kinds are not slave screens.
    TerminateSlaveScreen(HDC_SCREEN);
    HWND main = MakeMain({0, 0, 10, 10}, {0, 0, 10, 10});
    HDC window = GetDC(main);
    // Terminating a window's DC must do nothing, so the DC can still be released normally
    // afterwards.
    TerminateSlaveScreen(window);
    ReleaseDC(window);
    EXPECT_EQ(g_screenDC.type, DC_TYPE_SCREEN);
    TerminateSlaveScreen(slave);

    OutputCapture capture;
    // First a driver that worked above with a mode that cannot be read, then a mode that worked
    // with an unknown driver. Both give null and a message naming driver and mode.
    EXPECT_EQ(InitSlaveScreen("windib", "bogus"), nullptr);
    EXPECT_EQ(InitSlaveScreen("nodriver", "320x240-32"), nullptr);
    capture.Take();
    EXPECT_NE(capture.Err().find("RUVIZE: Can not init the slave screen: windib (bogus)\n"), std::string::npos);
    EXPECT_NE(capture.Err().find("RUVIZE: Can not init the slave screen: nodriver (320x240-32)\n"),
              std::string::npos);
}

}  // namespace
