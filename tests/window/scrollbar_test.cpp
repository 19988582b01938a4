// Window scroll bars: the thumb arithmetic (with ranges wide enough to pass
// 32 bits), the Get/Set calls and their clamping, the mouse tracking with
// what it tells the window and when, the bars drawn (read back from the
// frame buffer) and ScrollWindow.
#include <climits>
#include <vector>

#include "geometry_fixture.h"

namespace {

inline constexpr int kDefBarLen = 12;

class ScrollBars : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        WinMainMetrics[30] = kDefBarLen;
    }

    // A window whose vertical bar has a 200-pixel track (232 high, 16-pixel
    // arrows) at x 384..400, y 100..332 on the screen.
    HWND MakeVertical(int minPos, int maxPos, int page, int pos) {
        HWND w = Create({100, 100, 400, 332}, STYLE_VISIBLE | STYLE_VSCROLL);
        EXPECT_NE(w, HWND_INVALID);
        w->VScroll = {minPos, maxPos, pos, page, 0, 10, 0};
        Recompute(w);
        return w;
    }

    static void Recompute(HWND w) {
        Rect rc{};
        VScrollBarRect(w, &rc);
        ThumbGeometry(w, SB_VERT, &rc);
    }

    // The scroll messages the window got (a notify message to the caller's
    // own window is handled at once) and those waiting for it, in order.
    static std::vector<Message> ScrollMessages(HWND w) {
        std::vector<Message> got;
        for (const WmSeen& seen : g_wmSeen)
            if (seen.hwnd == w && (seen.message == MSG_HSCROLL || seen.message == MSG_VSCROLL)) {
                Message m{};
                m.hwnd = w;
                m.message = seen.message;
                m.wParam = seen.wParam;
                m.lParam = seen.lParam;
                got.push_back(m);
            }
        g_wmSeen.clear();
        Message msg;
        while (PeekMessage(&msg, w, 1, MSG_PAINT - 1, PM_REMOVE))
            if (msg.message == MSG_HSCROLL || msg.message == MSG_VSCROLL) got.push_back(msg);
        return got;
    }
};

TEST_F(ScrollBars, ThumbLengthAndStartFollowPageAndPosition) {
    struct Case {
        int minPos, maxPos, page, pos;
        int barLen, barStart;
    } cases[] = {
        {0, 100, 10, 0, 20, 0},            // round(200 x 10 / 101)
        {0, 100, 10, 91, 20, 180},         // round(200 x 91 / 101), the last place
        {0, 100, 0, 50, kDefBarLen, 99},   // no page: the default length
        {0, 100, 1, 50, 8, 99},            // never shorter than minbarlen
        {0, 9, 10, 0, 200, 0},             // the page covers the range
        // Products and the span past 32 bits: T x page is 200 x 2^30, the
        // span is 2^32, which wraps to 0 in 32 bits.
        {INT_MIN, INT_MAX, 1 << 30, 0, 50, 100},
        {INT_MIN, INT_MAX, 1 << 30, INT_MAX - (1 << 30) + 1, 50, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        HWND w = MakeVertical(c.minPos, c.maxPos, c.page, c.pos);
        EXPECT_EQ(w->VScroll.barLen, c.barLen);
        EXPECT_EQ(w->VScroll.barStart, c.barStart);
        EXPECT_EQ(w->VScroll.status & SBS_HIDDEN, 0);
    }
}

TEST_F(ScrollBars, AnEmptyRangeHidesTheBar) {
    HWND w = MakeVertical(5, 5, 0, 5);
    EXPECT_NE(w->VScroll.status & SBS_HIDDEN, 0);
}

TEST_F(ScrollBars, PositionsAndRangesAreKeptInBounds) {
    HWND w = MakeVertical(0, 100, 10, 0);
    int pos = -1, lo = -1, hi = -1;
    EXPECT_TRUE(SetScrollPos(w, SB_VERT, 95));
    ASSERT_TRUE(GetScrollPos(w, SB_VERT, &pos));
    EXPECT_EQ(pos, 91);
    EXPECT_TRUE(SetScrollPos(w, SB_VERT, -5));
    GetScrollPos(w, SB_VERT, &pos);
    EXPECT_EQ(pos, 0);
    EXPECT_TRUE(SetScrollRange(w, SB_VERT, 50, 10));
    ASSERT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 50);
    GetScrollPos(w, SB_VERT, &pos);
    EXPECT_EQ(pos, 10);  // raised to the new minimum
    // SIF_POS alone is SetScrollPos; the page is cut to the range.
    ScrollInfo info{sizeof info, SIF_POS, 0, 0, 0, 45};
    EXPECT_TRUE(SetScrollInfo(w, SB_VERT, &info, TRUE));
    info = {sizeof info, SIF_PAGE, 0, 0, 1000, 0};
    EXPECT_TRUE(SetScrollInfo(w, SB_VERT, &info, TRUE));
    info = {sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, -1, -1, 0, -1};
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &info));
    EXPECT_EQ(info.nMin, 10);
    EXPECT_EQ(info.nMax, 50);
    EXPECT_EQ(info.nPage, 41u);
    EXPECT_EQ(info.nPos, 10);  // 45 no longer fits under a page of 41
}

TEST_F(ScrollBars, CallsFailWithoutTheBarOrTheWindow) {
    HWND w = MakeVertical(0, 100, 10, 0);
    int pos = 0, lo = 0, hi = 0;
    ScrollInfo info{sizeof info, SIF_POS, 0, 0, 0, 3};
    for (HWND h : {w, static_cast<HWND>(nullptr), HWND_INVALID, __gui_hwnd_desktop}) {
        EXPECT_FALSE(GetScrollPos(h, SB_HORZ, &pos));
        EXPECT_FALSE(SetScrollPos(h, SB_HORZ, 3));
        EXPECT_FALSE(GetScrollRange(h, SB_HORZ, &lo, &hi));
        EXPECT_FALSE(SetScrollInfo(h, SB_HORZ, &info, TRUE));
        EXPECT_FALSE(EnableScrollBar(h, SB_HORZ, FALSE));
    }
    EXPECT_FALSE(GetScrollPos(__gui_hwnd_desktop, SB_VERT, &pos));
    // Enabling or showing what already is so changes nothing.
    EXPECT_FALSE(EnableScrollBar(w, SB_VERT, TRUE));
    EXPECT_FALSE(ShowScrollBar(w, SB_VERT, TRUE));
    EXPECT_TRUE(EnableScrollBar(w, SB_VERT, FALSE));
    EXPECT_EQ(VScrollPartAt(w, 390, 110), HT_SB_NONE);  // a disabled bar has no parts
}

TEST_F(ScrollBars, PartsUnderThePoint) {
    HWND w = MakeVertical(0, 100, 10, 50);  // thumb at 99 .. 119 of the track
    struct Case {
        int y, part;
    } cases[] = {{100, HT_SB_UPARROW},   {115, HT_SB_UPARROW},  {150, HT_SB_UPSPACE},
                 {230, HT_SB_THUMB},     {300, HT_SB_DOWNSPACE}, {320, HT_SB_DOWNARROW},
                 {331, HT_SB_DOWNARROW}, {332, HT_SB_NONE}};
    for (const Case& c : cases) EXPECT_EQ(VScrollPartAt(w, 390, c.y), c.part) << c.y;
    EXPECT_EQ(VScrollPartAt(w, 300, 150), HT_SB_NONE);
}

TEST_F(ScrollBars, AnArrowAtTheEndSendsNoLineCodeButTheReleaseEndsTheScroll) {
    HWND w = MakeVertical(0, 100, 10, 0);
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONDOWN, 390, 105), 1);
    EXPECT_TRUE(ScrollMessages(w).empty());
    AutoRepeatMessage repeat;
    EXPECT_EQ(GetAutoRepeatMessage(&repeat), 0);
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONUP, 390, 105), -1);
    const std::vector<Message> got = ScrollMessages(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(SB_ENDSCROLL));
}

TEST_F(ScrollBars, ALineArrowSendsItsCodeAndRepeatsUntilTheRelease) {
    HWND w = MakeVertical(0, 100, 10, 50);
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONDOWN, 390, 325), 1);
    AutoRepeatMessage repeat;
    ASSERT_EQ(GetAutoRepeatMessage(&repeat), 1);
    EXPECT_EQ(repeat.message, MSG_VSCROLL);
    EXPECT_EQ(repeat.wParam, static_cast<WPARAM>(SB_LINEDOWN));
    std::vector<Message> got = ScrollMessages(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(SB_LINEDOWN));
    EXPECT_EQ(got[0].lParam, 325);
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONUP, 390, 325), -1);
    EXPECT_EQ(GetAutoRepeatMessage(&repeat), 0);
    got = ScrollMessages(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(SB_ENDSCROLL));
}

TEST_F(ScrollBars, ADraggedThumbReportsItsPositionOnlyAtTheRelease) {
    HWND w = MakeVertical(0, 100, 10, 50);  // thumb at y 215 .. 235
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONDOWN, 390, 220), 1);
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCMOUSEMOVE, 390, 260), 1);
    EXPECT_TRUE(ScrollMessages(w).empty());
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONUP, 390, 260), -1);
    const std::vector<Message> got = ScrollMessages(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].wParam, static_cast<WPARAM>(SB_THUMBPOSITION));
    EXPECT_EQ(got[0].lParam, (99 + 40) * 101 / 200);  // start 139 over a 200-pixel trough
    // Released where it was pressed: nothing at all.
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONDOWN, 390, 220), 1);
    EXPECT_EQ(TrackVScrollBar(w, MSG_NCLBUTTONUP, 390, 220), -1);
    EXPECT_TRUE(ScrollMessages(w).empty());
}

TEST_F(ScrollBars, AThumbDraggedOnABarWithNoTroughKeepsItsPosition) {
    // 32 high: the two arrows take it all.
    HWND w = Create({100, 100, 400, 132}, STYLE_VISIBLE | STYLE_VSCROLL);
    ASSERT_NE(w, HWND_INVALID);
    w->VScroll = {0, 100, 40, 0, 0, 0, 0};
    // Only the thumb's place between the arrows is left: press it by hand.
    Rect rc{};
    VScrollBarRect(w, &rc);
    ThumbGeometry(w, SB_VERT, &rc);
    w->VScroll.barStart = 0;
    w->VScroll.barLen = 0;
    g_sbButtonHeld = 0;
    // Any answer will do but a crash or a division by zero.
    TrackVScrollBar(w, MSG_NCLBUTTONDOWN, 390, 116);
    TrackVScrollBar(w, MSG_NCMOUSEMOVE, 390, 131);
    TrackVScrollBar(w, MSG_NCLBUTTONUP, 390, 131);
    for (const Message& m : ScrollMessages(w))
        if (m.wParam == static_cast<WPARAM>(SB_THUMBPOSITION)) EXPECT_EQ(m.lParam, 40);
}

// ---- Drawing ----

// The arrow cells of the test picture: column c, row r has blue 100 + 10 c +
// 5 r (columns up, down, left, right; rows enabled, disabled).
uint32_t ArrowCell(int column, int row) { return 100u + 10u * column + 5u * row; }

// Bars drawn on a window of the default procedures, at (100, 100) .. (400,
// 332) with both bars: the vertical one at x 384..400, y 100..316, the
// horizontal one at x 100..384, y 316..332, the corner box at 384.., 316..;
// arrows of 16 pixels.
class DrawnScrollBars : public ScrollBars {
protected:
    void SetUp() override {
        ScrollBars::SetUp();
        saved_ = SystemBitmap[1];
        ASSERT_TRUE(InitBitmap(HDC_SCREEN, 64, 32, 0, nullptr, &arrows_));
        for (uint32_t y = 0; y < arrows_.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(arrows_.bits + y * arrows_.pitch);
            for (uint32_t x = 0; x < arrows_.w; ++x)
                row[x] = RGB2Pixel(HDC_SCREEN, 0, 0, static_cast<uint8_t>(ArrowCell(x / 16, y / 16)));
        }
        SystemBitmap[1] = arrows_;
        FillScreen(0);
        w_ = Main({100, 100, 400, 332}, STYLE_VISIBLE | STYLE_VSCROLL | STYLE_HSCROLL);
        ASSERT_NE(w_, HWND_INVALID);
        // Vertical: 0..100, page 10 over a 184-pixel track: an 18-pixel
        // thumb. Horizontal: 0..100, page 50 over 252 pixels: 125.
        ScrollInfo v{sizeof v, SIF_RANGE | SIF_PAGE, 0, 100, 10, 0};
        ScrollInfo h{sizeof h, SIF_RANGE | SIF_PAGE, 0, 100, 50, 0};
        SetScrollInfo(w_, SB_VERT, &v, TRUE);
        SetScrollInfo(w_, SB_HORZ, &h, TRUE);
    }

    void TearDown() override {
        SystemBitmap[1] = saved_;
        UnloadBitmap(&arrows_);
        ScrollBars::TearDown();
    }

    void DrawAll() {
        HDC hdc = GetDC(w_);
        DrawScrollBars(w_, hdc);
        ReleaseDC(hdc);
    }

    static uint32_t At(int x, int y) { return ScreenPixel(x, y) & 0xFFFFFF; }
    static uint32_t Blue(uint32_t b) { return RGB2Pixel(HDC_SCREEN, 0, 0, static_cast<uint8_t>(b)) & 0xFFFFFF; }
    static uint32_t Trough() { return WinElementColors[36] & 0xFFFFFF; }
    static uint32_t Dark() { return Rgb(16, 16, 16) & 0xFFFFFF; }
    static uint32_t Outline() { return Rgb(108, 108, 108) & 0xFFFFFF; }

    HWND w_ = nullptr;
    Bitmap arrows_{};
    Bitmap saved_{};
};

TEST_F(DrawnScrollBars, ArrowsTroughAndThumbStandWhereTheNumbersPutThem) {
    ASSERT_EQ(w_->VScroll.barLen, 18);
    ASSERT_EQ(w_->HScroll.barLen, 125);
    DrawAll();
    struct Probe {
        int x, y;
        uint32_t colour;
        const char* what;
    } probes[] = {
        {390, 105, Blue(ArrowCell(0, 0)), "up arrow"},
        {390, 310, Blue(ArrowCell(1, 0)), "down arrow"},
        {105, 320, Blue(ArrowCell(2, 0)), "left arrow"},
        {380, 320, Blue(ArrowCell(3, 0)), "right arrow"},
        {390, 320, Trough(), "corner box"},
        // The vertical thumb at y 116..134: dark edge, outline inside it.
        {384, 116, Dark(), "vertical thumb's top-left pixel"},
        {385, 117, Outline(), "vertical thumb's outline"},
        {399, 133, Outline(), "vertical thumb's last pixel"},
        {390, 134, Trough(), "just below the vertical thumb"},
        {390, 200, Trough(), "vertical trough"},
        // The horizontal thumb at x 116..241.
        {116, 316, Dark(), "horizontal thumb's top-left pixel"},
        {117, 317, Outline(), "horizontal thumb's outline"},
        {240, 331, Outline(), "horizontal thumb's last pixel"},
        {241, 320, Trough(), "just right of the horizontal thumb"},
        {300, 320, Trough(), "horizontal trough"},
    };
    for (const Probe& p : probes) EXPECT_EQ(At(p.x, p.y), p.colour) << p.what;
    // The grip lines cross the middle half at a third of the length.
    EXPECT_EQ(At(384 + 16 / 4 + 2, 116 + 18 / 3), Outline()) << "grip line";
    EXPECT_EQ(At(384 + 16 / 4 + 3, 116 + 18 / 3 + 1), SysPixelIndex[8] & 0xFFFFFF) << "its shadow";

    // A disabled bar draws its arrows from the second row.
    EXPECT_TRUE(EnableScrollBar(w_, SB_VERT, FALSE));
    EXPECT_EQ(At(390, 105), Blue(ArrowCell(0, 1)));
    EXPECT_EQ(At(390, 310), Blue(ArrowCell(1, 1)));
    EXPECT_EQ(At(105, 320), Blue(ArrowCell(2, 0))) << "the other bar stays enabled";
}

TEST_F(DrawnScrollBars, AMovedThumbRedrawsOnlyTheSpanItLeftAndEntered) {
    DrawAll();
    // Black over the whole bar shows what the move draws again.
    HDC hdc = GetDC(w_);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, 0);
    FillBox(hdc, 284, 0, 16, 216);
    ReleaseDC(hdc);
    ASSERT_TRUE(SetScrollPos(w_, SB_VERT, 20));  // start round(184 x 20 / 101) = 36
    EXPECT_EQ(w_->VScroll.barStart, 36);
    EXPECT_EQ(At(390, 120), Trough()) << "where the thumb was";
    EXPECT_EQ(At(384, 152), Dark()) << "the thumb at its new place";
    EXPECT_EQ(At(390, 200), 0u) << "the trough beyond the span is not drawn";
    EXPECT_EQ(At(390, 105), 0u) << "nor the arrow";
    // The same position again draws nothing.
    hdc = GetDC(w_);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, 0);
    FillBox(hdc, 284, 0, 16, 216);
    ReleaseDC(hdc);
    EXPECT_TRUE(SetScrollPos(w_, SB_VERT, 20));
    EXPECT_EQ(At(384, 152), 0u);
}

TEST_F(DrawnScrollBars, ANewRangeRedrawsTheBarBetweenItsArrows) {
    DrawAll();
    HDC hdc = GetDC(w_);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, 0);
    FillBox(hdc, 284, 0, 16, 216);
    ReleaseDC(hdc);
    ASSERT_TRUE(SetScrollRange(w_, SB_VERT, 0, 1000));  // page 10: the minimum length 8
    EXPECT_EQ(w_->VScroll.barLen, 8);
    EXPECT_EQ(At(384, 116), Dark());
    EXPECT_EQ(At(390, 130), Trough());
    EXPECT_EQ(At(390, 105), 0u) << "the arrows are left alone";
    EXPECT_EQ(At(390, 310), 0u);
}

TEST_F(DrawnScrollBars, HiddenBarsAreNotDrawnAndLeaveNoCorner) {
    w_->VScroll.status |= SBS_HIDDEN;
    w_->HScroll.status |= SBS_HIDDEN;
    FillScreen(0);
    DrawAll();
    EXPECT_EQ(At(390, 320), 0u);
    EXPECT_EQ(At(390, 105), 0u);
    EXPECT_EQ(At(105, 320), 0u);
    // Without the arrow picture the trough and the thumb are still drawn.
    w_->VScroll.status &= ~SBS_HIDDEN;
    SystemBitmap[1] = Bitmap{};
    DrawAll();
    EXPECT_EQ(At(390, 105), 0u);
    EXPECT_EQ(At(390, 200), Trough());
}

// ---- ScrollWindow ----

TEST_F(ScrollBars, ScrollWindowMovesTheChildrenInsideTheClipAndThePixels) {
    HWND w = Main({100, 100, 300, 200});
    ASSERT_NE(w, HWND_INVALID);
    HWND inside = Child(w, {10, 10, 30, 30});
    HWND outside = Child(w, {150, 60, 190, 90});
    Pump();
    EmptyClipRgn(&w->InvRgn.rgn);
    FillScreen(0);
    SetPixel(HDC_SCREEN, 150, 150, 0xFFFFFF);

    g_wmSeen.clear();
    ScrollWindow(w, 0, 0, nullptr, nullptr);
    EXPECT_TRUE(SeenOf(__gui_hwnd_desktop, MSG_DT_SCROLLWINDOW).empty()) << "nothing at all";
    EXPECT_EQ(inside->Rect, (Rect{10, 10, 30, 30}));

    const Rect clip = {0, 0, 100, 100};
    ScrollWindow(w, 0, -10, nullptr, &clip);
    EXPECT_EQ(inside->Rect, (Rect{10, 0, 30, 20}));
    EXPECT_EQ(inside->Client, (Rect{10, 0, 30, 20}));
    EXPECT_EQ(outside->Rect, (Rect{150, 60, 190, 90})) << "not inside the clip rectangle";
    EXPECT_EQ(SeenOf(__gui_hwnd_desktop, MSG_DT_SCROLLWINDOW).size(), 1u);
    EXPECT_EQ(ScreenPixel(150, 140), 0xFFFFFFu) << "the pixels moved up";
    EXPECT_FALSE(InvalidOf(w).empty()) << "the strip uncovered";

    // Every child without a clip rectangle; the scroll rectangle is cut to
    // the client area.
    const Rect wide = {-50, -50, 500, 500};
    ScrollWindow(w, 4, 0, &wide, nullptr);
    EXPECT_EQ(inside->Rect, (Rect{14, 0, 34, 20}));
    EXPECT_EQ(outside->Rect, (Rect{154, 60, 194, 90}));

    g_wmSeen.clear();
    for (HWND bad : {__gui_hwnd_desktop, static_cast<HWND>(nullptr), HWND_INVALID})
        ScrollWindow(bad, 0, 5, nullptr, nullptr);
    EXPECT_TRUE(SeenOf(__gui_hwnd_desktop, MSG_DT_SCROLLWINDOW).empty());
}

// What the move uncovers is invalidated with erase, so that a paint there
// starts from the background and not from the pixels moved away.
TEST_F(ScrollBars, ScrollWindowErasesTheStripsItUncovers) {
    HWND w = Main({100, 100, 300, 200});
    ASSERT_NE(w, HWND_INVALID);
    HWND c = Child(w, {10, 10, 110, 40});
    Pump();
    EmptyClipRgn(&c->InvRgn.rgn);
    g_rectSeen.clear();
    const Rect area = {0, 0, 60, 30};
    ScrollWindow(c, -8, 0, &area, &area);
    ScrollWindow(c, 5, 0, &area, &area);
    EXPECT_EQ(RectsOf(c, MSG_ERASEBKGND), (std::vector<Rect>{{52, 0, 60, 30}, {0, 0, 5, 30}}));
    EXPECT_FALSE(InvalidOf(c).empty());
}

}  // namespace
