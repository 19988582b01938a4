// Box fills and bitmap drawing: FillBox through clip regions and raster
// operations, bitmaps at their own size, scaled, keyed, blended, in part and
// from runs, the playback-bar rule, the second output's frame, and
// GetBitmapFromDC.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "bitmap_check.h"
#include "draw_check.h"
#include "gdi.h"
#include "gui_state.h"

namespace {

// Checks box and bitmap drawing by its result on the screen surface: a test prepares the
// background, draws through a window's DC or HDC_SCREEN, and reads pixels back one by one or as a
// list of lit points. Source bitmaps are often filled with Index, which puts the source position
// into the colour, so a wrong offset or scale shows up as a wrong value. Raster operation, brush
// and background mode stay on a DC between calls, so they are set before the drawing that depends
// on them. The fixture for the playback bar adds a second output, and the output current at each
// step decides the result.
constexpr Pixel kBrush = 0x00123456;
constexpr Pixel kKey = 0x00FF00FF;

// The column plus one sits in the low 16 bits and the row plus one above them, so (2, 1) gives
// 0x020003. Adding one keeps even (0, 0) different from the zero of a cleared screen.
uint32_t Index(int x, int y) { return static_cast<uint32_t>(0x010000 * (y + 1) + x + 1); }

// The source index the scalers show at destination i of n for a source of m.
int Dda(int i, int m, int n) { return static_cast<int>((i * ((int64_t{m} << 16) / n)) >> 16); }

class BoxFills : public DrawTest {
protected:
    std::vector<uint32_t> Area(Rect r) { return Snapshot(r); }
};

TEST_F(BoxFills, FillBoxFillsTheBoxThroughTheClipRegion) {
    HWND main = MakeMain({100, 100, 300, 300}, {100, 100, 300, 300});
    // Full width down to y 150, then two columns with a gap at x 180 to 219, so the box below is
    // cut differently in its upper and lower rows.
    SetVisibleRects(main, {{100, 100, 300, 150}, {100, 150, 180, 300}, {220, 150, 300, 300}});
    HDC hdc = GetClientDC(main);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, kBrush);
    FillBox(hdc, 40, 40, 120, 30);  // screen 140..260 x 140..170
    Points expect = Join({Row(140, 140, 259), Row(141, 140, 259), Row(142, 140, 259),
                          Row(143, 140, 259), Row(144, 140, 259), Row(145, 140, 259),
                          Row(146, 140, 259), Row(147, 140, 259), Row(148, 140, 259),
                          Row(149, 140, 259)});
    // Below the first band each row falls into two pieces, 140 to 179 and 220 to 259; the gap
    // between them must stay unlit.
    for (int y = 150; y < 170; ++y) expect = Join({expect, Row(y, 140, 179), Row(y, 220, 259)});
    EXPECT_EQ(Lit({0, 0, 400, 400}), expect);
    EXPECT_EQ(ScreenPixel(140, 140), kBrush);
    // One rectangle is pushed for the whole box, gap included, not one for each clip piece.
    // Reading the list also empties it, which the check after the empty boxes relies on.
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{140, 140, 120, 30}}));

    // Empty boxes draw and push nothing.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 10}}) FillBox(hdc, 0, 0, w, h);
    EXPECT_TRUE(Pushed().empty());
    ReleaseDC(hdc);
    EXPECT_TRUE(NoDrawingLockHeld(main));
}

TEST_F(BoxFills, AnXorFillTwiceGivesTheAreaBack) {
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) SetPixelAt(g_screenSurface, x, y, Index(x, y));
    // Each pixel has its own colour here, so a pixel changed or moved by the two fills would
    // differ from this copy.
    const std::vector<uint32_t> before = Area({0, 0, 100, 100});
    SetDCAttr(HDC_SCREEN, DC_ATTR_BRUSH_COLOR, 0x00FFFFFF);
    SetRasterOperation(HDC_SCREEN, RASTER_XOR);
    FillBox(HDC_SCREEN, 10, 20, 50, 30);
    // Index(10, 20) is 0x15000B, and inverting its 24 bits gives 0xEAFFF4.
    EXPECT_EQ(ScreenPixel(10, 20), Index(10, 20) ^ 0xFFFFFF);
    // The box covers x 10 to 59, so 60 is the first column that must keep its colour.
    EXPECT_EQ(ScreenPixel(60, 20), Index(60, 20));
    FillBox(HDC_SCREEN, 10, 20, 50, 30);
    SetRasterOperation(HDC_SCREEN, RASTER_COPY);
    EXPECT_EQ(Area({0, 0, 100, 100}), before);
}

TEST_F(BoxFills, BitmapsAtTheirOwnSizeAndEnlargedTwice) {
    TestBitmap bmp(5, 4);
    bmp.Fill(Index);
    // A width and height of 0 ask for the bitmap's own size, here 5 x 4.
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 10, 10, 0, 0, &bmp.bm));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(ScreenPixel(10 + x, 10 + y), Index(x, y));
    // Counting the lit pixels (5 x 4 = 20) shows that nothing was drawn beside the bitmap.
    EXPECT_EQ(Lit({0, 0, 40, 40}).size(), 20u);
    EXPECT_EQ(Pushed(), (std::vector<SurfaceRect>{{10, 10, 5, 4}}));

    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 100, 100, 10, 8, &bmp.bm));
    // At twice the size, destinations 0 and 1 show source 0, 2 and 3 show source 1, and so on.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(ScreenPixel(100 + x, 100 + y), Index(x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(Lit({90, 90, 130, 130}).size(), 80u);

    // One side given: the other keeps the bitmap's.
    Clear({0, 0, 400, 400});
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 200, 200, 10, 0, &bmp.bm));
    // The width is the 10 asked for and the height the bitmap's 4, so 40 pixels are lit.
    EXPECT_EQ(Lit({190, 190, 230, 230}).size(), 40u);
}

TEST_F(BoxFills, ScaledRowsFollowTheClipBands) {
    HWND main = MakeMain({0, 0, 200, 200}, {0, 0, 200, 200});
    // From y 20 down, the hidden strip at x 30 to 39 splits each scaled row, and the right piece
    // must resume at the correct source column.
    SetVisibleRects(main, {{0, 0, 200, 20}, {0, 20, 30, 200}, {40, 20, 200, 200}});
    HDC hdc = GetClientDC(main);
    TestBitmap bmp(4, 4);
    bmp.Fill(Index);
    // The area is cleared in each round. OR over zero gives the source colour, so one expected
    // value serves both operations.
    for (uint32_t rop : {RASTER_COPY, RASTER_OR}) {
        Clear({0, 0, 200, 200});
        SetRasterOperation(hdc, rop);
        ASSERT_TRUE(FillBoxWithBitmap(hdc, 10, 10, 40, 40, &bmp.bm));
        for (int y = 10; y < 50; ++y)
            for (int x = 10; x < 50; ++x) {
                const bool visible = y < 20 || x < 30 || x >= 40;
                // The scaler's step is truncated, so the edges are not exact tenths: 4 to 40 gives
                // (4 << 16) / 40 = 6553, destination 10 gives 65530 >> 16 = 0, and only
                // destination 11 reaches source 1. A plain x * 4 / 40 would expect 1 at
                // destination 10.
                ASSERT_EQ(ScreenPixel(x, y), visible ? Index(Dda(x - 10, 4, 40), Dda(y - 10, 4, 40)) : 0u)
                    << rop << ": " << x << "," << y;
            }
    }
    SetRasterOperation(hdc, RASTER_COPY);
    ReleaseDC(hdc);
}

TEST_F(BoxFills, KeyedBitmapsLeaveKeyPixelsAndTheBackgroundMode) {
    HWND main = MakeMain({0, 0, 300, 300}, {0, 0, 300, 300});
    HDC hdc = GetClientDC(main);
    FillScreen(0x00777777);
    TestBitmap bmp(6, 6);
    // Key pixels lie on diagonals, so every row mixes key and drawn pixels. Index stays at or
    // below 0x060006 for this size and cannot produce the key by chance.
    bmp.Fill([](int x, int y) { return (x + y) % 3 == 0 ? kKey : Index(x, y); });
    bmp.bm.type = BITMAP_COLOR_KEY;
    bmp.bm.colorKey = kKey;
    struct Case {
        uint32_t rop;
        int w, h;
    } cases[] = {{RASTER_COPY, 0, 0}, {RASTER_COPY, 12, 12}, {RASTER_OR, 0, 0}, {RASTER_OR, 12, 12}};
    for (const Case& c : cases) {
        FillScreen(0x00777777);
        SetRasterOperation(hdc, c.rop);
        // The mode is read before and after the call, so a keyed draw that left the DC in another
        // mode would be caught in any of the four cases.
        EXPECT_EQ(GetDCAttr(hdc, DC_ATTR_BK_MODE), static_cast<uint32_t>(BM_OPAQUE));
        ASSERT_TRUE(FillBoxWithBitmap(hdc, 20, 20, c.w, c.h, &bmp.bm));
        EXPECT_EQ(GetDCAttr(hdc, DC_ATTR_BK_MODE), static_cast<uint32_t>(BM_OPAQUE));
        // A width of 0 means the bitmap's own 6 pixels; 12 doubles it.
        const int scale = c.w ? 2 : 1;
        for (int y = 0; y < 6 * scale; ++y)
            for (int x = 0; x < 6 * scale; ++x) {
                const int bx = x / scale, by = y / scale;
                const uint32_t src = bmp.At(bx, by);
                // The key is tested first, since a key pixel leaves the background alone whatever
                // the raster operation.
                const uint32_t want = src == kKey ? 0x777777u
                                                  : (c.rop == RASTER_OR ? (src | 0x777777u) : src);
                ASSERT_EQ(ScreenPixel(20 + x, 20 + y), want) << c.rop << " " << c.w << ": " << x << "," << y;
            }
    }
    SetRasterOperation(hdc, RASTER_COPY);
    // Refused outside the clip region: the mode is given back as well.
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_OPAQUE);
    EXPECT_FALSE(FillBoxWithBitmap(hdc, 1000, 1000, 0, 0, &bmp.bm));
    EXPECT_EQ(GetDCAttr(hdc, DC_ATTR_BK_MODE), static_cast<uint32_t>(BM_OPAQUE));
    EXPECT_TRUE(NoDrawingLockHeld(main));
    ReleaseDC(hdc);
}

TEST_F(BoxFills, AlphaBitmapsBlendWholeAndScaled) {
    FillScreen(0x00000000);
    TestBitmap bmp(2, 2);
    bmp.Fill([](int, int) { return 0x00FF8040u; });
    bmp.bm.type = BITMAP_ALPHA_VALUE;
    bmp.bm.alpha = 128;
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, &bmp.bm));
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 10, 0, 4, 4, &bmp.bm));
    // The points are opposite corners of the 2 x 2 copy and of the 4 x 4 one at x 10, so both ends
    // of each are covered.
    for (Point p : {Point{0, 0}, Point{1, 1}, Point{10, 0}, Point{13, 3}}) {
        uint8_t r, g, b;
        Pixel2RGB(HDC_SCREEN, ScreenPixel(p.x, p.y), &r, &g, &b);
        // An alpha of 128 over black roughly halves each channel: 0xFF to 0x80, 0x80 to 0x40, 0x40
        // to 0x20. The tolerance of 1 allows for either way of rounding.
        EXPECT_NEAR(r, 0x80, 1) << p;
        EXPECT_NEAR(g, 0x40, 1) << p;
        EXPECT_NEAR(b, 0x20, 1) << p;
    }
}

TEST_F(BoxFills, BitmapsRefusedWhenEmptyOrOfAnotherPixelSize) {
    // Two bytes per pixel against the screen's four; the own-size, scaled and partial calls must
    // each refuse it.
    TestBitmap narrow(4, 4, 2);
    narrow.Fill([](int, int) { return 0xFFFF; });
    EXPECT_FALSE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, &narrow.bm));
    EXPECT_FALSE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 8, 8, &narrow.bm));
    EXPECT_FALSE(FillBoxWithBitmapPart(HDC_SCREEN, 0, 0, 2, 2, 0, 0, &narrow.bm, 0, 0));
    Bitmap empty{};
    // The pixel size is made to match the screen, so the refusal must come from the bitmap being
    // empty.
    empty.bytesPerPixel = 4;
    EXPECT_FALSE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, &empty));
    EXPECT_FALSE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, nullptr));
    EXPECT_TRUE(Lit({0, 0, 20, 20}).empty());
    EXPECT_TRUE(NoDrawingLockHeld());
}

TEST_F(BoxFills, PartsOfBitmapsPlainAndVirtuallyScaled) {
    TestBitmap bmp(6, 4);
    bmp.Fill(Index);
    // The 3 x 2 window at (2, 1) at the bitmap's own size.
    ASSERT_TRUE(FillBoxWithBitmapPart(HDC_SCREEN, 50, 50, 3, 2, 0, 0, &bmp.bm, 2, 1));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(ScreenPixel(50 + x, 50 + y), Index(2 + x, 1 + y));
    EXPECT_EQ(Lit({40, 40, 70, 70}).size(), 6u);

    // Enlarged twice, the W x H window at (W, H) is the lower right quarter.
    ASSERT_TRUE(FillBoxWithBitmapPart(HDC_SCREEN, 100, 100, 6, 4, 12, 8, &bmp.bm, 6, 4));
    // The source index is the virtual position halved: (6 + x) / 2 = 3 + x / 2, so x 5 shows
    // column 5, the last of the bitmap.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(ScreenPixel(100 + x, 100 + y), Index(3 + x / 2, 2 + y / 2)) << x << "," << y;
    EXPECT_EQ(Lit({90, 90, 130, 130}).size(), 24u);

    // Windows that do not fit the virtual size.
    struct Bad {
        // A zero bw and bh stand for the bitmap's own 6 x 4. After the two negative offsets, the
        // third case needs 4 + 3 = 7 of 6 columns and the fourth 7 + 6 = 13 of 12.
        int w, h, bw, bh, xo, yo;
    } bad[] = {{2, 2, 0, 0, -1, 0}, {2, 2, 0, 0, 0, -1}, {3, 2, 0, 0, 4, 0}, {6, 4, 12, 8, 7, 4}};
    for (const Bad& b : bad)
        EXPECT_FALSE(FillBoxWithBitmapPart(HDC_SCREEN, 300, 300, b.w, b.h, b.bw, b.bh, &bmp.bm, b.xo, b.yo));
    EXPECT_TRUE(Lit({290, 290, 330, 330}).empty());
    EXPECT_TRUE(NoDrawingLockHeld());

    // A hidden window: nothing drawn, yet TRUE.
    HWND main = MakeMain({0, 0, 50, 50}, {0, 0, 50, 50});
    main->Style &= ~STYLE_VISIBLE;
    HDC hdc = GetClientDC(main);
    EXPECT_TRUE(FillBoxWithBitmapPart(hdc, 0, 0, 2, 2, 0, 0, &bmp.bm, 0, 0));
    ReleaseDC(hdc);
}

TEST_F(BoxFills, RunLengthEncodedBitmapsDrawTheirRuns) {
    FillScreen(0x00101010);
    // 4-byte pixels: two-byte counts. Row 0: skip 1, 2 x A; skip 0, 1 x B.
    // Row 1: a run of two zero counts ends the row early. Row 2: skip 3, a
    // run reaching past the width is cut at it.
    std::vector<uint8_t> runs;
    // Low byte first; put32 builds on it with the low half first, so 0xA is stored as 0A 00 00 00.
    auto put16 = [&](uint32_t v) {
        runs.push_back(static_cast<uint8_t>(v));
        runs.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    // Each run is a skip count, a pixel count and one colour. These two runs cover 1 + 2 + 0 + 1 =
    // 4 pixels, exactly the width, which ends row 0.
    put16(1), put16(2), put32(0xA);
    put16(0), put16(1), put32(0xB);
    put16(0), put16(0);
    put16(3), put16(9), put32(0xC);
    TestBitmap bmp(4, 3);
    bmp.bytes = runs;
    // The four runs take 8 + 8 + 4 + 8 = 28 bytes; the rest up to the bound is zero-filled.
    bmp.bytes.resize(bmp.bm.pitch * bmp.bm.h);  // the runs' bound: h x pitch
    // Assigning and resizing the vector may move its storage, so the bitmap's pointer is taken
    // again.
    bmp.bm.bits = bmp.bytes.data();
    bmp.bm.type = BITMAP_RLE;
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 10, 10, 0, 0, &bmp.bm));
    const uint32_t bg = 0x101010;
    // The fifth column lies past the bitmap's width. It must stay background in row 2, where the
    // run asks for 9 pixels but only column 3 is left.
    const uint32_t expect[3][5] = {{bg, 0xA, 0xA, 0xB, bg}, {bg, bg, bg, bg, bg}, {bg, bg, bg, 0xC, bg}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(ScreenPixel(10 + x, 10 + y), expect[y][x]) << x << "," << y;

    // A run cut short by the bound is not drawn.
    std::vector<uint8_t> cut(runs.begin(), runs.begin() + 6);
    TestBitmap shortRuns(4, 1);
    shortRuns.bytes = cut;
    // The bound is 1 row x 6 bytes: the two counts take 4, which leaves 2 of the colour's 4 bytes.
    // The call still returns TRUE.
    shortRuns.bm.pitch = 6;
    shortRuns.bm.bits = shortRuns.bytes.data();
    shortRuns.bm.type = BITMAP_RLE;
    FillScreen(0x00101010);
    ASSERT_TRUE(FillBoxWithBitmap(HDC_SCREEN, 0, 0, 0, 0, &shortRuns.bm));
    EXPECT_EQ(ScreenPixel(1, 0), bg);
}

class BoxFillsOnTheBar : public BoxFills {
protected:
    // The order matters: the bar is created and registered while the CVBS output is current, and
    // only then is VGA made current. The tests therefore draw on one output while the bar belongs
    // to the other.
    void SetUp() override {
        BoxFills::SetUp();
        SetMainDispDev(DISP_DEV_VGA);
        SetCvbsDispDev(DISP_DEV_CVBS);
        SetCurDispDev(DISP_DEV_CVBS);
        bar_ = MakeMain({0, 400, 704, 576}, {0, 400, 704, 576});
        SetPlaybackBarWindow(bar_);
        SetCurDispDev(DISP_DEV_VGA);
    }
    HWND bar_ = nullptr;
};

TEST_F(BoxFillsOnTheBar, PlainCopiesForTheOtherOutputsBarAreHeldBack) {
    // The drawing goes to a control inside the bar, so the rule must hold for the bar's children
    // too. The control's origin is screen (10, 410).
    HWND button = MakeControl(bar_, {10, 10, 50, 40}, {10, 10, 50, 40});
    HDC hdc = GetClientDC(button);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, kBrush);
    TestBitmap bmp(4, 4);
    bmp.Fill(Index);
    FillBox(hdc, 0, 0, 10, 10);
    // A held-back copy still reports TRUE, so the return value does not tell whether pixels were
    // drawn.
    EXPECT_TRUE(FillBoxWithBitmap(hdc, 0, 0, 0, 0, &bmp.bm));
    EXPECT_TRUE(Lit({0, 400, 704, 576}).empty());
    // Scaled rows are not tested against the bar.
    EXPECT_TRUE(FillBoxWithBitmap(hdc, 0, 0, 8, 8, &bmp.bm));
    EXPECT_EQ(ScreenPixel(10, 410), Index(0, 0));
    // Other raster operations are not either.
    Clear({0, 400, 704, 576});
    SetRasterOperation(hdc, RASTER_OR);
    FillBox(hdc, 0, 0, 2, 2);
    // OR over the cleared area gives the brush colour itself.
    EXPECT_EQ(ScreenPixel(10, 410), kBrush);
    ReleaseDC(hdc);
}

TEST_F(BoxFills, OnTheSecondOutputBoxesGoIntoItsFrame) {
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
    const size_t bytes = size_t{SECOND_FRAME_HEIGHT} * SECOND_FRAME_ROW_BYTES;
    // The zero-filled allocation matters: the check beside the box below expects an untouched
    // pixel to be 0.
    g_screenSurface->secondFrame = static_cast<uint8_t*>(GalCalloc(1, bytes));
    ASSERT_NE(g_screenSurface->secondFrame, nullptr);
    // Reads one 4-byte pixel out of the frame's raw bytes; memcpy avoids accessing them through a
    // pointer of another type.
    auto second = [](int x, int y) {
        uint32_t v;
        std::memcpy(&v, g_screenSurface->secondFrame + y * SECOND_FRAME_ROW_BYTES + x * 4, 4);
        return v;
    };
    SetCurDispDev(DISP_DEV_CVBS);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BRUSH_COLOR, kBrush);
    FillBox(HDC_SCREEN, 690, 570, 50, 50);  // cut at the frame's edges
    TestBitmap bmp(3, 3);
    bmp.Fill(Index);
    FillBoxWithBitmap(HDC_SCREEN, 10, 10, 0, 0, &bmp.bm);
    FillBoxWithBitmap(HDC_SCREEN, 20, 10, 6, 6, &bmp.bm);
    SetCurDispDev(DISP_DEV_VGA);
    // The box would reach x 739 and y 619, but (703, 575) is the last pixel inside the frame. The
    // next check, at x 689, is the column just left of the box.
    EXPECT_EQ(second(703, 575), kBrush);
    EXPECT_EQ(second(689, 575), 0u);
    EXPECT_EQ(second(12, 12), Index(2, 2));
    // This is the last pixel of the 6 x 6 copy at (20, 10): offset 5 halves to source 2.
    EXPECT_EQ(second(25, 15), Index(2, 2));
    // Drawing for the second output must leave the screen's own pixels untouched.
    EXPECT_TRUE(Lit({0, 0, 1024, 768}).empty());
    GalFree(g_screenSurface->secondFrame);
    // Cleared after the release so that nothing reaches the freed frame through the surface.
    g_screenSurface->secondFrame = nullptr;
}

TEST_F(BoxFills, GetBitmapFromDCReadsCoveredPixelsIntoNewBits) {
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) SetPixelAt(g_screenSurface, x, y, Index(x, y));
    HWND main = MakeMain({20, 20, 80, 80}, {20, 20, 80, 80});
    // Only 10 x 10 pixels of the window are visible, yet the read below must return the whole box,
    // so it may not be limited to the clip region.
    SetVisibleRects(main, {{20, 20, 30, 30}});  // mostly covered
    HDC hdc = GetClientDC(main);
    Bitmap bmp{};
    // The record starts with null bits, so this call allocates them.
    ASSERT_TRUE(GetBitmapFromDC(hdc, 5, 6, 30, 20, &bmp));
    ASSERT_NE(bmp.bits, nullptr);
    EXPECT_EQ(bmp.w, 30u);
    EXPECT_EQ(bmp.h, 20u);
    // The window starts at (20, 20), so box offset (5, 6) reads from screen (25, 26).
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) ASSERT_EQ(GetPixelInBitmap(&bmp, x, y), Index(25 + x, 26 + y));
    // Into the caller's buffer, which is kept.
    uint8_t* own = bmp.bits;
    // The 2 x 2 box fits the 30 x 20 bitmap from the first read; the bits are reused and the
    // recorded size shrinks to 2 x 2.
    ASSERT_TRUE(GetBitmapFromDC(hdc, 0, 0, 2, 2, &bmp));
    EXPECT_EQ(bmp.bits, own);
    EXPECT_EQ(GetPixelInBitmap(&bmp, 1, 1), Index(21, 21));
    EXPECT_FALSE(GetBitmapFromDC(hdc, 0, 0, 0, 5, &bmp));
    // A box larger than the caller's bitmap (now 2 x 2) or its rows is
    // refused, and the bitmap is left as it was.
    for (const Rect& box : {Rect{0, 0, 3, 2}, Rect{0, 0, 2, 3}, Rect{0, 0, 100, 100}}) {
        // The Rect only carries four numbers here: right and bottom are passed as width and
        // height. The first case is too wide, the second too high, the third both.
        EXPECT_FALSE(GetBitmapFromDC(hdc, box.left, box.top, box.right, box.bottom, &bmp));
        EXPECT_EQ(bmp.w, 2u);
        EXPECT_EQ(bmp.h, 2u);
    }
    const uint32_t pitch = bmp.pitch;
    // The size still fits, so only the row length can cause the refusal: 2 pixels need 8 bytes.
    bmp.pitch = 4;  // one 32-bit pixel a row
    EXPECT_FALSE(GetBitmapFromDC(hdc, 0, 0, 2, 2, &bmp));
    bmp.pitch = pitch;
    // bmp.bits still points to this same buffer, so it is released once, here.
    std::free(own);
    ReleaseDC(hdc);
    EXPECT_TRUE(NoDrawingLockHeld(main));
}

}  // namespace
