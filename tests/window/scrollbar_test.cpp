// Window scroll bars: the thumb arithmetic (with ranges wide enough to pass
// 32 bits), the Get/Set calls and their clamping, and the mouse tracking
// with what it tells the window and when.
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

}  // namespace
