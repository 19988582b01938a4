// The non-client area: client rectangles, hit tests, frame and caption
// pixels, the background erase.
#include "geometry_fixture.h"

namespace {

using NonClient = GeometryTest;

constexpr uint32_t kCaptioned = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER;

TEST_F(NonClient, ClientRectangleOfFramedWindows) {
    struct Case {
        uint32_t style;
        uint8_t vStatus;
        Rect client;  // for Rect {100, 100, 400, 300}
    } cases[] = {
        {kCaptioned, SBS_HIDDEN, {102, 100 + 2 + 24, 398, 298}},
        {STYLE_VISIBLE | STYLE_THICKFRAME, SBS_HIDDEN, {103, 103, 397, 297}},
        {STYLE_VISIBLE | STYLE_THINFRAME | STYLE_HSCROLL | STYLE_VSCROLL, 0, {101, 101, 399 - 16, 299 - 16}},
        // The vertical bar hidden: only the horizontal one takes its height.
        {STYLE_VISIBLE | STYLE_HSCROLL | STYLE_VSCROLL, SBS_HIDDEN, {100, 100, 400, 300 - 16}},
    };
    for (const Case& c : cases) {
        HWND main = Main({100, 100, 400, 300}, c.style);
        main->VScroll.status = c.vStatus;
        const Rect rc = main->Rect;
        RecalcClientArea(main, &rc, nullptr);
        EXPECT_EQ(main->Client, c.client) << std::hex << c.style;
        Destroy(main);
    }
}

TEST_F(NonClient, HiddenVerticalBarLetsTheHorizontalOneReachTheFrame) {
    HWND main = Main({0, 0, 300, 200}, STYLE_VISIBLE | STYLE_BORDER | STYLE_HSCROLL | STYLE_VSCROLL);
    main->VScroll.status = SBS_HIDDEN;
    const Rect rc = main->Rect;
    RecalcClientArea(main, &rc, nullptr);
    EXPECT_EQ(NCHitTest(main, 297, 190), HT_HSCROLL);  // under where the vertical bar would be
    main->VScroll.status = 0;
    RecalcClientArea(main, &rc, nullptr);
    EXPECT_EQ(NCHitTest(main, 297, 190), HT_BORDER);  // the corner between the bars
    EXPECT_EQ(NCHitTest(main, 290, 100), HT_VSCROLL);
}

TEST_F(NonClient, MinimumSizeAndTheOutRectangle) {
    HWND main = Main({10, 10, 300, 300}, kCaptioned);
    const Rect tiny = {10, 10, 20, 20};
    Rect out{};
    RecalcClientArea(main, &tiny, &out);
    EXPECT_EQ(main->Rect, (Rect{10, 10, 10 + 60, 10 + 24}));
    EXPECT_EQ(out, main->Rect);

    HWND ctl = Child(main, {0, 0, 100, 100}, STYLE_VISIBLE | STYLE_VSCROLL | STYLE_HSCROLL);
    RecalcClientArea(ctl, &tiny, nullptr);
    // No minimum width for controls beyond their bars.
    EXPECT_EQ(ctl->Rect.right - ctl->Rect.left, 16 + 2 * 16 + 2 * 8);
    EXPECT_EQ(ctl->Rect.bottom - ctl->Rect.top, 2 * 16 + 2 * 8 + 16);
}

TEST_F(NonClient, TheWindowMayAdjustItsClientAreaAndIsToldTheSize) {
    HWND main = Main({0, 0, 200, 100}, STYLE_VISIBLE | STYLE_BORDER, 0, GT_WANT_CLIENT_CHANGE);
    EXPECT_EQ(main->Client, (Rect{2, 6, 198, 98}));
    g_wmSeen.clear();
    Pump();
    auto told = SeenOf(main, MSG_CSIZECHANGED);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().wParam, 196u);
    EXPECT_EQ(told.back().lParam, 92);
}

TEST_F(NonClient, HitTestOfACaptionedWindow) {
    // Rect (100, 100, 400, 300), border 2, caption 24: caption (102, 102,
    // 398, 126); boxes 16 x 16 at top 102 + (26 - 16) / 2 = 107: close at
    // 398 - 18 = 380, box 1 at 380 - 20 = 360, box 2 at 360 - 18 = 342.
    HWND main = Main({100, 100, 400, 300},
                     kCaptioned | STYLE_CAPBOX1 | STYLE_CAPBOX2);
    main->Icon = reinterpret_cast<HICON>(1);
    struct Case {
        int x, y, code;
    } cases[] = {
        {100, 100, HT_CORNER_TL},   {101, 120, HT_CORNER_TL},  {101, 200, HT_BORDER_LEFT},
        {100, 299, HT_CORNER_BL},   {399, 100, HT_CORNER_TR},  {399, 200, HT_BORDER_RIGHT},
        {399, 299, HT_CORNER_BR},   {250, 100, HT_BORDER_TOP}, {250, 299, HT_BORDER_BOTTOM},
        {102, 110, HT_ICON},        {117, 122, HT_ICON},       {118, 110, HT_CAPTION},
        {380, 107, HT_CLOSEBUTTON}, {395, 122, HT_CLOSEBUTTON}, {396, 110, HT_CAPTION},
        {379, 110, HT_CAPTION},     {360, 110, HT_BOX1BUTTON}, {342, 110, HT_BOX2BUTTON},
        {250, 106, HT_CAPTION},     {341, 110, HT_CAPTION},
    };
    for (const Case& c : cases) EXPECT_EQ(NCHitTest(main, c.x, c.y), c.code) << c.x << "," << c.y;

    // The default MSG_HITTEST answers the client area itself.
    EXPECT_EQ(CallWindowProcDirect(main, MSG_HITTEST, 250, 200), HT_CLIENT);
    EXPECT_EQ(CallWindowProcDirect(main, MSG_HITTEST, 250, 110), HT_CAPTION);

    main->ExStyle |= EXSTYLE_NOCLOSEBOX;  // box 1 takes the close box's place
    EXPECT_EQ(NCHitTest(main, 380, 110), HT_BOX1BUTTON);
    main->Style |= STYLE_NOFRAMEHIT;
    for (auto [x, y] : {std::pair{100, 100}, {250, 299}, {399, 200}}) EXPECT_EQ(NCHitTest(main, x, y), HT_BORDER);
    EXPECT_EQ(NCHitTest(main, 250, 110), HT_CAPTION);
    main->Icon = nullptr;
}

TEST_F(NonClient, HitTestOfTheMenuBand) {
    HWND captioned = Main({0, 0, 300, 200}, kCaptioned);
    HWND plain = Main({0, 0, 300, 200}, STYLE_VISIBLE | STYLE_BORDER);
    captioned->Menu = plain->Menu = reinterpret_cast<HMENU>(1);
    // Below the caption (bottom 26) from 27 for 24 rows; without a caption
    // from the frame + 1.
    EXPECT_EQ(NCHitTest(captioned, 150, 27), HT_MENUBAR);
    EXPECT_EQ(NCHitTest(captioned, 150, 50), HT_MENUBAR);
    EXPECT_EQ(NCHitTest(captioned, 150, 51), HT_BORDER_BOTTOM);
    EXPECT_EQ(NCHitTest(plain, 150, 3), HT_MENUBAR);
    EXPECT_EQ(NCHitTest(plain, 150, 2), HT_BORDER);
    EXPECT_EQ(NCHitTest(plain, 150, 27), HT_BORDER);
    captioned->Menu = plain->Menu = nullptr;
}

TEST_F(NonClient, ControlBorderIsTwoFlatRings) {
    HWND main = Main({0, 0, 300, 200});
    WinMainMetrics[WMM_BORDER] = 4;  // the rings do not follow the metric
    HWND ctl = Child(main, {10, 10, 60, 40}, STYLE_VISIBLE | STYLE_BORDER);
    FillScreen(0);
    NCPaint(ctl, 0, nullptr);
    const Pixel outer = WinElementColors[WEC_FLAT_BORDER], inner = WinElementColors[WEC_FLAT_INNER_BORDER];
    EXPECT_EQ(ScreenPixel(10, 10), outer);
    EXPECT_EQ(ScreenPixel(59, 39), outer);
    EXPECT_EQ(ScreenPixel(30, 39), outer);
    EXPECT_EQ(ScreenPixel(11, 11), inner);
    EXPECT_EQ(ScreenPixel(58, 20), inner);
    EXPECT_EQ(ScreenPixel(12, 12), 0u);
    EXPECT_EQ(ScreenPixel(60, 10), 0u);
}

TEST_F(NonClient, MainWindowBorderLinesAndThinFrame) {
    WinMainMetrics[WMM_BORDER] = 4;
    HWND main = Main({100, 100, 300, 200}, STYLE_VISIBLE | STYLE_BORDER);
    FillScreen(0);
    NCPaint(main, 0, nullptr);
    const Pixel dark = Rgb(61, 71, 70), grey = Rgb(125, 131, 131), black = SysPixelIndex[16];
    // Top lines 0..3 at x 150; left lines at y 150.
    EXPECT_EQ(ScreenPixel(150, 100), dark);
    EXPECT_EQ(ScreenPixel(150, 101), dark);
    EXPECT_EQ(ScreenPixel(150, 102), grey);
    EXPECT_EQ(ScreenPixel(150, 103), black);
    EXPECT_EQ(ScreenPixel(100, 150), dark);
    EXPECT_EQ(ScreenPixel(103, 150), black);
    EXPECT_EQ(ScreenPixel(299, 150), dark);
    EXPECT_EQ(ScreenPixel(150, 199), dark);
    EXPECT_EQ(ScreenPixel(150, 196), black);
    EXPECT_EQ(ScreenPixel(150, 104), 0u);

    HWND thin = Main({400, 100, 500, 200}, STYLE_VISIBLE | STYLE_THINFRAME);
    FillScreen(0);
    NCPaint(thin, 0, nullptr);
    const Pixel frame = WinElementColors[WEC_FRAME_NORMAL];
    for (auto [x, y] : {std::pair{400, 100}, {401, 150}, {450, 101}, {499, 150}, {450, 198}, {450, 199}})
        EXPECT_EQ(ScreenPixel(x, y), frame) << x << "," << y;
    EXPECT_EQ(ScreenPixel(402, 150), 0u);
}

TEST_F(NonClient, ThickFrameRingsFollowActivation) {
    HWND main = Main({100, 100, 300, 200}, STYLE_VISIBLE | STYLE_THICKFRAME);
    FillScreen(0);
    RedrawCaption(main, TRUE);
    EXPECT_EQ(ScreenPixel(101, 150), WinElementColors[WEC_FRAME_ACTIVED]);
    EXPECT_EQ(ScreenPixel(102, 150), WinElementColors[WEC_FRAME_ACTIVED]);
    EXPECT_EQ(ScreenPixel(100, 150), 0u);  // ring 0 belongs to the frame strips
    RedrawCaption(main, FALSE);
    EXPECT_EQ(ScreenPixel(101, 150), WinElementColors[WEC_FRAME_NORMAL]);
}

TEST_F(NonClient, CaptionSkinAndBoxes) {
    // Four 16 x 16 pictures side by side: first box, second box, first box
    // alternate, close box, each of its own colour.
    Bitmap& strip = SystemBitmap[0];
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 64, 16, 0, nullptr, &strip));
    const Pixel pictures[4] = {Rgb(10, 0, 0), Rgb(20, 0, 0), Rgb(30, 0, 0), Rgb(40, 0, 0)};
    for (int i = 0; i < 4; ++i) FillBitmap(strip, 16 * i, 16 * (i + 1), pictures[i]);

    HWND main = Main({100, 100, 400, 300}, kCaptioned | STYLE_CAPBOX1 | STYLE_CAPBOX2);
    FillScreen(0);
    NCPaint(main, 0, nullptr);
    // caption_l at (2, 2), caption_r at 300 - 2 - 10 = 288, caption_m tiles
    // between (their last two overlap caption_r's first columns).
    EXPECT_EQ(ScreenPixel(102, 103), Rgb(200, 0, 0));
    EXPECT_EQ(ScreenPixel(111, 125), Rgb(200, 0, 0));
    EXPECT_EQ(ScreenPixel(112, 103), Rgb(0, 200, 0));
    EXPECT_EQ(ScreenPixel(250, 110), Rgb(0, 200, 0));
    EXPECT_EQ(ScreenPixel(392, 124), Rgb(0, 0, 200));  // below the close box
    // Boxes measured from the window's width: close at 300 - 18 = 282, y 2 + 4.
    EXPECT_EQ(ScreenPixel(100 + 282, 106), pictures[3]);
    EXPECT_EQ(ScreenPixel(100 + 297, 121), pictures[3]);
    EXPECT_EQ(ScreenPixel(100 + 262, 106), pictures[0]);
    EXPECT_EQ(ScreenPixel(100 + 244, 106), pictures[1]);
    // Nothing below the caption band.
    EXPECT_EQ(ScreenPixel(250, 127), 0u);

    main->Style |= STYLE_CAPBOX1ALT;
    RedrawCaption(main, TRUE);
    EXPECT_EQ(ScreenPixel(100 + 262, 106), pictures[2]);
}

TEST_F(NonClient, CaptionNarrowerThanItsEndsDrawsNoTiles) {
    // caption_l and caption_r are 10 wide each: a 16-pixel window leaves a
    // negative middle that must neither hang nor draw past the window.
    HWND main = Main({100, 100, 116, 140}, kCaptioned);
    const Rect kept = main->Rect;
    main->Rect.right = 116;  // under the minimum width that creation gave it
    FillScreen(0);
    HDC hdc = GetDC(main);
    DrawCaption(main, hdc, TRUE);
    ReleaseDC(hdc);
    main->Rect = kept;
    EXPECT_EQ(ScreenPixel(104, 110), Rgb(0, 0, 200));  // caption_r at 16 - 2 - 10
    EXPECT_EQ(ScreenPixel(116, 110), 0u);
    EXPECT_EQ(ScreenPixel(150, 110), 0u);
}

TEST_F(NonClient, EraseTakesScreenRectanglesForMainWindowsAndClientOnesForControls) {
    HWND main = Main({100, 100, 300, 300}, STYLE_VISIBLE | STYLE_BORDER);
    HWND ctl = Child(main, {10, 10, 110, 110}, STYLE_VISIBLE | STYLE_BORDER);
    FillScreen(0);
    const Rect screen = {110, 110, 120, 120};
    CallWindowProcDirect(main, MSG_ERASEBKGND, 0, reinterpret_cast<LPARAM>(&screen));
    EXPECT_EQ(ScreenPixel(110, 110), main->BkColor);
    EXPECT_EQ(ScreenPixel(119, 119), main->BkColor);
    EXPECT_EQ(ScreenPixel(120, 120), 0u);
    EXPECT_EQ(ScreenPixel(109, 110), 0u);

    FillScreen(0);
    const Rect client = {0, 0, 4, 4};  // control client origin: 102 + 12 = 114
    CallWindowProcDirect(ctl, MSG_ERASEBKGND, 0, reinterpret_cast<LPARAM>(&client));
    EXPECT_EQ(ScreenPixel(114, 114), ctl->BkColor);
    EXPECT_EQ(ScreenPixel(117, 117), ctl->BkColor);
    EXPECT_EQ(ScreenPixel(118, 118), 0u);

    ctl->ExStyle |= EXSTYLE_TRANSPARENT;
    FillScreen(0);
    CallWindowProcDirect(ctl, MSG_ERASEBKGND, 0, 0);
    EXPECT_EQ(ScreenPixel(150, 150), 0u);
}

}  // namespace
