// Device contexts: the pool of window DCs and private DCs, attributes and
// the text tables built from them, font selection, the capability query, the
// coordinate mapping and how a window DC takes its window's clipping.
#include "dc_fixture.h"

#include <vector>

#include "graphics/image_types.h"

namespace {

class DeviceContexts : public DCTest {};

// The loop mixes both kinds of DC because they draw on one pool: each call, whichever kind, must
// return the entry at the next index. With all DC_POOL_SIZE entries held, either call returns
// null.
TEST_F(DeviceContexts, TheSeventeenthGetDCIsRefusedAndAReleaseMakesRoom) {
    HWND main = MakeMain({100, 100, 300, 200}, {104, 120, 296, 196});
    std::vector<HDC> held;
    for (int i = 0; i < DC_POOL_SIZE; ++i) {
        HDC hdc = i % 2 ? GetDC(main) : GetClientDC(main);
        ASSERT_EQ(hdc, &g_dcPool[i]);
        held.push_back(hdc);
    }
    EXPECT_EQ(GetDC(main), nullptr);
    EXPECT_EQ(GetClientDC(main), nullptr);

    // Entry 9 is released before entry 5, so getting entry 5 back first rules out reuse in order
    // of release.
    ReleaseDC(held[9]);
    ReleaseDC(held[5]);
    EXPECT_EQ(GetDC(main), held[5]);  // the lowest free entry
    EXPECT_EQ(GetClientDC(main), held[9]);
    EXPECT_EQ(GetDC(main), nullptr);
    // The two handles taken again equal held[5] and held[9], so one pass over the list gives back
    // every entry exactly once.
    for (HDC hdc : held) ReleaseDC(hdc);
}

// The screen DC has to stay usable after ReleaseDC is called on it, which a pixel drawn through it
// and read back from the screen shows.
TEST_F(DeviceContexts, ReleasingTheNullOfAFullPoolLeavesTheScreenDCAlone) {
    ReleaseDC(HDC_SCREEN);
    SetPixel(HDC_SCREEN, 5, 5, 0x123456);
    EXPECT_EQ(ScreenPixel(5, 5), 0x123456u);
}

// Handles that are not windows with clip information get no DC and take no
// pool entry; a DC handle of the wrong kind is not freed as a private DC;
// a pooled DC released twice does not free the entry a later GetDC took.
TEST_F(DeviceContexts, WrongHandlesAreRefused) {
    HWND main = MakeMain({100, 100, 300, 200}, {104, 120, 296, 196});
    WindowRecord bare{};  // no clip information
    for (HWND bad : {static_cast<HWND>(nullptr), HWND_INVALID, &bare}) {
        EXPECT_EQ(GetDC(bad), nullptr);
        EXPECT_EQ(GetClientDC(bad), nullptr);
        EXPECT_EQ(CreatePrivateDC(bad), nullptr);
        EXPECT_EQ(CreatePrivateClientDC(bad), nullptr);
    }
    EXPECT_EQ(GetPrivateClientDC(nullptr), nullptr);
    EXPECT_EQ(GetPrivateClientDC(HWND_INVALID), nullptr);
    // Had one of the refused calls claimed an entry, this GetDC would return a later one. The
    // entry stays held until the first ReleaseDC below, so the DeletePrivateDC call on it meets a
    // DC in use.
    EXPECT_EQ(GetDC(main), &g_dcPool[0]) << "no entry was taken";

    HDC mem = CreateMemDC(8, 8, 32, 0, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(mem, nullptr);
    DeletePrivateDC(&g_dcPool[0]);  // ASan would see a bad free
    DeletePrivateDC(mem);           // nor a memory DC's record and surface
    DeletePrivateDC(&g_screenDC);
    // The memory DC is still intact here because DeletePrivateDC ignored it; DeleteMemDC is what
    // frees its record and surface.
    DeleteMemDC(mem);

    ReleaseDC(&g_dcPool[0]);
    ReleaseDC(&g_dcPool[0]);  // already free: nothing more happens
    HDC other = GetClientDC(main);
    EXPECT_EQ(other, &g_dcPool[0]);
    EXPECT_EQ(GetDC(main), &g_dcPool[1]) << "the entry is not handed out twice";
    ReleaseDC(&g_dcPool[1]);
    ReleaseDC(other);
}

TEST_F(DeviceContexts, ScreenAndWindowDCsStartWithTheirAttributes) {
    HWND main = MakeMain({10, 20, 110, 220}, {12, 40, 108, 218});
    HDC hdc = GetClientDC(main);
    const Pixel white = MapRGBToPixel(g_screenSurface->format, 255, 255, 255);
    const Pixel black = MapRGBToPixel(g_screenSurface->format, 0, 0, 0);
    // Both lists are indexed by attribute number. The screen DC is expected to start with system
    // colour table entries, a window DC with black and white mapped through the screen surface's
    // format, hence separate expectations.
    const uint32_t screen[DC_ATTR_COUNT] = {SysPixelIndex[15], 0, SysPixelIndex[16],
                                            SysPixelIndex[15], SysPixelIndex[16], 8, 0, 0, 0, 0};
    const uint32_t window[DC_ATTR_COUNT] = {white, 0, black, white, black, 8, 0, 0, 0, 0};
    for (int i = 0; i < DC_ATTR_COUNT; ++i) {
        EXPECT_EQ(GetDCAttr(HDC_SCREEN, i), screen[i]) << i;
        EXPECT_EQ(GetDCAttr(hdc, i), window[i]) << i;
    }
    // A client DC takes the client rectangle in screen coordinates, not the window rectangle {10,
    // 20, 110, 220}.
    EXPECT_EQ(hdc->devRect, (Rect{12, 40, 108, 218}));
    EXPECT_EQ(g_screenDC.devRect, (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(GetRasterOperation(hdc), RASTER_COPY);
    EXPECT_EQ(hdc->step, 1);
    ReleaseDC(hdc);
}

TEST_F(DeviceContexts, BadAttributeIndicesReadZeroAndChangeNothing) {
    // Index -1 lies just below the table and 10 is the first index past its end. No attribute
    // starts out as 77, so a write that landed on a valid entry would show up in the loop below.
    for (int index : {-1, 10, 1000}) {
        EXPECT_EQ(GetDCAttr(HDC_SCREEN, index), 0u);
        EXPECT_EQ(SetDCAttr(HDC_SCREEN, index, 77), 0u);
    }
    for (int i = 0; i < DC_ATTR_COUNT; ++i) EXPECT_NE(GetDCAttr(HDC_SCREEN, i), 77u);
}

// Only a change of text colour rebuilds textBlend and glyphStyle. A new background mode or colour
// therefore reaches the tables at the next text colour change, which is why the tests here that
// need both set the background first and the text colour last.
TEST_F(DeviceContexts, TheTextColourRebuildsBothTablesAndOtherAttributesDoNot) {
    LogFont light{};
    light.style = FS_WEIGHT_LIGHT;
    // The light weight comes first because its glyphStyle table keeps the plain text colour in
    // entry 2, which is checked below.
    SelectFont(HDC_SCREEN, &light);
    DeviceContext* dc = &g_screenDC;
    const Pixel black = SysPixelIndex[16];
    const Pixel red = RGB2Pixel(HDC_SCREEN, 255, 0, 0);
    // SetDCAttr returns the previous value, here the starting text colour.
    EXPECT_EQ(SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, red), black);
    EXPECT_EQ(dc->textBlend[16], red);
    EXPECT_EQ(dc->glyphStyle[2], red);

    const std::vector<Pixel> blend(dc->textBlend, dc->textBlend + DC_TABLE_SIZE);
    const std::vector<Pixel> style(dc->glyphStyle, dc->glyphStyle + DC_TABLE_SIZE);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BK_COLOR, RGB2Pixel(HDC_SCREEN, 0, 0, 255));
    EXPECT_EQ(std::vector<Pixel>(dc->textBlend, dc->textBlend + DC_TABLE_SIZE), blend);
    EXPECT_EQ(std::vector<Pixel>(dc->glyphStyle, dc->glyphStyle + DC_TABLE_SIZE), style);
}

TEST_F(DeviceContexts, TheOpaqueTextRampStepsFromBackgroundToText) {
    HDC hdc = GetClientDC(MakeMain({0, 0, 50, 50}, {0, 0, 50, 50}));
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, RGB2Pixel(hdc, 0, 0, 0));
    for (int i = 0; i < 16; ++i) {
        uint8_t r, g, b;
        Pixel2RGB(hdc, hdc->textBlend[i], &r, &g, &b);
        // White to black is 255 levels over 16 steps, cut to 15 a step: entry 0 is 255, entry 8 is
        // 135 and entry 15 is 30. Entry 16 is the text colour itself, so the last step is larger
        // than the others.
        const int want = 255 - 15 * i;
        EXPECT_EQ(r, want) << i;
        EXPECT_EQ(g, want) << i;
        EXPECT_EQ(b, want) << i;
    }
    EXPECT_EQ(hdc->textBlend[16], RGB2Pixel(hdc, 0, 0, 0));
    ReleaseDC(hdc);
}

// With no background to mix in, every entry keeps the text colour in the upper three bytes and
// only the alpha in the low byte rises. It grows by 16 an entry, so entry 8 is 0x12345680. Entry
// 16 would need 256, which does not fit in a byte, and holds 255 instead. The book weight fills
// glyphStyle with the same ramp.
TEST_F(DeviceContexts, TransparentTextAndBookWeightsUseTheAlphaFormat) {
    HDC hdc = GetClientDC(MakeMain({0, 0, 50, 50}, {0, 0, 50, 50}));
    LogFont book{};
    book.style = FS_WEIGHT_BOOK;
    SelectFont(hdc, &book);
    SetDCAttr(hdc, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(hdc, DC_ATTR_TEXT_COLOR, RGB2Pixel(hdc, 0x12, 0x34, 0x56));
    ASSERT_NE(hdc->alphaFormat, nullptr);
    EXPECT_EQ(hdc->alphaFormat->rMask, 0xFF000000u);
    EXPECT_EQ(hdc->alphaFormat->aMask, 0x000000FFu);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(hdc->textBlend[i], 0x12345600u | (16u * i)) << i;
        EXPECT_EQ(hdc->glyphStyle[i], 0x12345600u | (16u * i)) << i;
    }
    EXPECT_EQ(hdc->textBlend[16], 0x123456FFu);
    EXPECT_EQ(hdc->glyphStyle[16], 0x123456FFu);
    ReleaseDC(hdc);  // frees the alpha format
    // The handle points into the pool array, so the entry can still be read after its release.
    EXPECT_EQ(hdc->alphaFormat, nullptr);
}

// For the light weight, glyphStyle holds the key in entry 0, the background in entry 1 and the
// text colour in entry 2. A key equal to either colour could not be told from it. Background 0x100
// with text 0x200 gives key 0x101; once the text colour is 0x101 itself, the key moves on to
// 0x103.
TEST_F(DeviceContexts, TheLightWeightKeyDiffersFromBothColours) {
    LogFont light{};
    light.style = FS_WEIGHT_LIGHT;
    SelectFont(HDC_SCREEN, &light);
    SetDCAttr(HDC_SCREEN, DC_ATTR_BK_COLOR, 0x100);
    SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, 0x200);
    EXPECT_EQ(g_screenDC.glyphStyle[0], 0x101u);
    EXPECT_EQ(g_screenDC.glyphStyle[1], 0x100u);
    SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, 0x101);
    EXPECT_EQ(g_screenDC.glyphStyle[0], 0x103u);
    EXPECT_EQ(g_screenDC.glyphStyle[2], 0x101u);
}

TEST_F(DeviceContexts, FontsBySlotAndOutput) {
    LogFont fonts[SYS_LOGFONT_COUNT] = {};
    // Every slot gets its own record, so comparing pointers tells which slot a DC's font came
    // from.
    for (int i = 0; i < SYS_LOGFONT_COUNT; ++i) g_SysLogFont[i] = &fonts[i];
    HWND main = MakeMain({0, 0, 50, 50}, {0, 0, 50, 50});

    HDC vga = GetDC(main);
    EXPECT_EQ(GetCurFont(vga), &fonts[1]);
    // The output current when a DC is taken decides its starting font: slot 1 before this switch,
    // slot 6 after it.
    SetCurDispDev(DISP_DEV_CVBS);
    HDC cvbs = GetDC(main);
    EXPECT_EQ(GetCurFont(cvbs), &fonts[6]);
    // Selecting null falls back to slot 1 even for a DC taken on the CVBS output, and to slot 0
    // when slot 1 is empty.
    EXPECT_EQ(SelectFont(cvbs, nullptr), &fonts[6]);
    EXPECT_EQ(GetCurFont(cvbs), &fonts[1]);
    g_SysLogFont[1] = nullptr;
    // The DC keeps the font pointer, not the slot number, so emptying slot 1 does not change what
    // it has selected, and fonts[1] is returned as the previous font.
    EXPECT_EQ(SelectFont(cvbs, &fonts[7]), &fonts[1]);
    SelectFont(cvbs, nullptr);
    EXPECT_EQ(GetCurFont(cvbs), &fonts[0]);

    // The CVBS output is still current and slot 6 is filled, yet the screen DC takes slot 0, the
    // fallback for the empty slot 1.
    EXPECT_TRUE(ResetScreenDCFont());
    EXPECT_EQ(GetCurFont(HDC_SCREEN), &fonts[0]);
    ReleaseDC(vga);
    ReleaseDC(cvbs);
}

// Asked through a window DC, the pixel counts still describe the whole screen, while GDCAP_MAXX
// and GDCAP_MAXY give the last coordinate inside the device rect: 205 - 15 - 1 = 189 and 105 - 30
// - 1 = 74. Unknown items yield -1.
TEST_F(DeviceContexts, CapabilitiesOfThe32BitScreen) {
    HDC hdc = GetClientDC(MakeMain({10, 10, 210, 110}, {15, 30, 205, 105}));
    const struct {
        int item;
        int want;
    } cases[] = {
        {GDCAP_COLORNUM, -1}, {GDCAP_HPIXEL, 1024},    {GDCAP_VPIXEL, 768},
        {GDCAP_DEPTH, 32},    {GDCAP_BPP, 4},          {GDCAP_BITSPP, 32},
        {GDCAP_RMASK, 0xFF0000}, {GDCAP_GMASK, 0x00FF00}, {GDCAP_BMASK, 0x0000FF},
        {11, -1},             {-1, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(GetGDCapability(hdc, c.item), c.want) << c.item;
    EXPECT_EQ(GetGDCapability(hdc, GDCAP_MAXX), 189);
    EXPECT_EQ(GetGDCapability(hdc, GDCAP_MAXY), 74);
    EXPECT_EQ(GetGDCapability(HDC_SCREEN, GDCAP_MAXX), 1023);
    EXPECT_EQ(GetGDCapability(HDC_SCREEN, GDCAP_MAXY), 767);
    ReleaseDC(hdc);
}

// The parameter holds the red, green and blue masks followed by the expected colour depth, which
// also picks the test's name suffix.
class SixteenBitScreen : public DCTest,
                         public ::testing::WithParamInterface<std::array<uint32_t, 4>> {
protected:
    void SetUp() override {
        // The fake screen's format has to be in place before the base SetUp runs, or the test
        // would not run on a 16-bit screen.
        fake_.bitsPerPixel = 16;
        fake_.rMask = GetParam()[0];
        fake_.gMask = GetParam()[1];
        fake_.bMask = GetParam()[2];
        DCTest::SetUp();
    }
};

// The colour count is 65536 for both layouts, so only the depth separates them: masks 0x7C00,
// 0x03E0 and 0x001F have 5 + 5 + 5 = 15 bits.
TEST_P(SixteenBitScreen, CountsColoursAndTellsFifteenFromSixteen) {
    EXPECT_EQ(GetGDCapability(HDC_SCREEN, GDCAP_COLORNUM), 65536);
    EXPECT_EQ(GetGDCapability(HDC_SCREEN, GDCAP_DEPTH), static_cast<int>(GetParam()[3]));
    EXPECT_EQ(GetGDCapability(HDC_SCREEN, GDCAP_BITSPP), 16);
    EXPECT_EQ(GetGDCapability(HDC_SCREEN, GDCAP_BPP), 2);
    // The alpha format of this depth has four bits a channel.
    SetDCAttr(HDC_SCREEN, DC_ATTR_BK_MODE, BM_TRANSPARENT);
    SetDCAttr(HDC_SCREEN, DC_ATTR_TEXT_COLOR, RGB2Pixel(HDC_SCREEN, 255, 255, 255));
    ASSERT_NE(g_screenDC.alphaFormat, nullptr);
    // White fills the upper twelve bits and alpha the lowest four, so entry 8 ends in 8. Entry 16
    // is held at 15, the largest value four bits can take.
    EXPECT_EQ(g_screenDC.textBlend[16], 0xFFFFu);
    EXPECT_EQ(g_screenDC.textBlend[8], 0xFFF8u);
}

INSTANTIATE_TEST_SUITE_P(Masks, SixteenBitScreen,
                         ::testing::Values(std::array<uint32_t, 4>{0xF800, 0x07E0, 0x001F, 16},
                                           std::array<uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 15}),
                         [](const auto& info) { return info.param[3] == 16 ? "Rgb565" : "Rgb555"; });

TEST_F(DeviceContexts, LogicalPointsMapThroughTheDeviceRectAndTheMappingMode) {
    HDC hdc = GetClientDC(MakeMain({100, 50, 400, 350}, {110, 80, 390, 340}));
    int x = 5, y = 7;
    LogicalToScreen(hdc, &x, &y);
    EXPECT_EQ(x, 115);
    EXPECT_EQ(y, 87);

    // With this mode on, a point is taken relative to winOrig, multiplied by viewExtent, divided
    // by winExtent, then moved by the device rect's corner and viewOrig. For x = 0 that is -20 / 3
    // = -6, then -6 + 110 + 1 = 105.
    SetDCAttr(hdc, DC_ATTR_MAP_MODE, 1);
    hdc->winOrig = {10, 20};
    hdc->winExtent = {3, -4};
    hdc->viewOrig = {1, 2};
    hdc->viewExtent = {2, 2};
    x = 0;
    y = 21;
    LogicalToScreen(hdc, &x, &y);
    EXPECT_EQ(x, (0 - 10) * 2 / 3 + 110 + 1);  // truncated toward zero: -6
    EXPECT_EQ(y, (21 - 20) * 2 / -4 + 80 + 2);  // 0
    hdc->winExtent = {0, 0};  // no division by zero
    x = y = 4;
    LogicalToScreen(hdc, &x, &y);
    // A zero window extent leaves out the division: -6 * 2 + 111 = 99.
    EXPECT_EQ(x, (4 - 10) * 2 + 110 + 1);

    x = y = 3;
    LogicalToScreen(&g_screenDC, &x, &y);
    EXPECT_EQ(x, 3);
    // DeviceToScreen adds only the device rect's corner, 3 + 110 and 3 + 80, although the mapping
    // mode is still set on this DC.
    DeviceToScreen(hdc, &x, &y);
    EXPECT_EQ(x, 113);
    EXPECT_EQ(y, 83);
    ReleaseDC(hdc);
}

TEST_F(DeviceContexts, ControlDCsAreClippedByTheirAncestors) {
    HWND main = MakeMain({100, 100, 500, 400}, {100, 120, 500, 400});
    HWND panel = MakeControl(main, {10, 10, 110, 110}, {12, 12, 108, 108});
    HWND button = MakeControl(panel, {50, 50, 150, 80}, {52, 52, 148, 78});

    HDC hdc = GetClientDC(button);
    // Client (52, 52) inside the panel's client at (112, 132) on the screen.
    EXPECT_EQ(hdc->devRect, (Rect{164, 184, 260, 210}));
    // The panel's client area ends at x 208.
    EXPECT_EQ(RectsOf(hdc->effClip), (std::vector<Rect>{{164, 184, 208, 210}}));

    Rect rc = {0, 0, 1024, 768};
    // The result is the panel's client area on the screen, not the button's own smaller rectangle:
    // only the ancestors cut the rectangle, not the window passed in.
    ClipRectByAncestors(&rc, button);
    EXPECT_EQ(rc, (Rect{112, 132, 208, 228}));

    // A layered control is not clipped by its ancestors.
    HWND layer = MakeControl(panel, {50, 50, 150, 80}, {52, 52, 148, 78}, EXSTYLE_CTRLLAYER);
    HDC layered = GetClientDC(layer);
    EXPECT_EQ(RectsOf(layered->effClip), (std::vector<Rect>{{164, 184, 260, 210}}));
    ReleaseDC(layered);

    // A control outside its parent's client area has nothing to draw on.
    HWND lost = MakeControl(panel, {200, 200, 220, 220}, {200, 200, 220, 220});
    // The control still gets a DC, with an empty effective region, rather than null.
    HDC none = GetClientDC(lost);
    EXPECT_TRUE(IsEmptyClipRgn(&none->effClip));
    ReleaseDC(none);
    ReleaseDC(hdc);
}

TEST_F(DeviceContexts, APrivateClientDCSurvivesReleaseWithFreshClipping) {
    HWND main = MakeMain({0, 0, 100, 100}, {0, 0, 100, 100});
    HDC priv = CreatePrivateClientDC(main);
    ASSERT_NE(priv, nullptr);
    main->PrivCDC = priv;
    EXPECT_EQ(GetPrivateClientDC(main), priv);
    EXPECT_EQ(priv->inUse, 1u);

    // The local hole and the window's new visible area are both set up before the release, which
    // must drop the first and pick up the second. The region is then {0, 0, 50, 100} without a
    // hole, and its age matches the window's global clip again.
    const Rect hole = {10, 10, 20, 20};
    ExcludeClipRect(priv, &hole);
    SetVisibleRects(main, {{0, 0, 50, 100}});
    ReleaseDC(priv);
    EXPECT_TRUE(IsEmptyClipRgn(&priv->localClip));
    EXPECT_EQ(RectsOf(priv->effClip), (std::vector<Rect>{{0, 0, 50, 100}}));
    EXPECT_EQ(priv->age, main->GlobalClip->age);

    // The point (15, 15) lies in the former hole, so it is drawn only if the local clipping is
    // really gone.
    SetPixel(priv, 15, 15, 0xABCDEF);
    EXPECT_EQ(ScreenPixel(15, 15), 0xABCDEFu);
    DeletePrivateDC(priv);
    // The window must not keep a pointer to the DC just deleted.
    main->PrivCDC = nullptr;

    HDC whole = CreatePrivateDC(main);
    EXPECT_EQ(whole->isClient, 0u);
    DeletePrivateDC(whole);
}

TEST_F(DeviceContexts, TheImageLoadersSeeTheScreenDC) {
    // The image code reaches the screen through stored function pointers, so the test loads and
    // calls them the same way.
    EXPECT_EQ(g_imageScreenDepth.load()(), 32);
    RGBEntry colours[4] = {};
    EXPECT_EQ(g_imageScreenPalette.load()(colours, 4), 0);  // a 32-bit screen has no palette
    EXPECT_EQ(GetPalette(HDC_SCREEN, 0, 4, colours), 0);
    EXPECT_EQ(GetDefaultPalette(), nullptr);
    EXPECT_EQ(SetPalette(HDC_SCREEN, 0, 4, colours), 0);
    EXPECT_EQ(MapRGBForDC(HDC_SCREEN, 255, 255, 255), SysPixelIndex[15]);
}

}  // namespace
