// The "trackbar" class: range, sizes, labels and tick frequency by message,
// key steps and the shared Enter/Esc dialog codes, pressing and dragging
// with their notifications, and the three looks read back from the frame
// buffer.
#include <climits>
#include <cstring>

#include "../window/control_fixture.h"
#include "capture.h"
#include "config.h"
#include "frame_dump.h"
#include "system_fonts.h"

namespace {

std::vector<int> g_trackNotes;
void RecordTrackNote(HWND, int, int code, DWORD_PTR) { g_trackNotes.push_back(code); }

WPARAM W(int32_t v) { return static_cast<WPARAM>(static_cast<uint32_t>(v)); }
LPARAM L(int32_t v) { return static_cast<LPARAM>(static_cast<uint32_t>(v)); }

}  // namespace

class TrackBarTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_trackNotes.clear();
        // Thumbs of one colour each: 10 x 20 across, 20 x 10 upright.
        MakeSkin("trackbar_hslider", 10, 20, 200, 0, 0);
        MakeSkin("trackbar_vbg", 20, 100, 90, 90, 90);
        MakeSkin("trackbar_vslider", 20, 10, 0, 0, 200);
        FillScreen(0);
        main_ = Main({0, 0, 400, 300});
        Pump();
    }

    HWND Track(uint32_t style, Rect rc = {10, 10, 120, 30}) {
        HWND t = CreateWindowEx("trackbar", "", STYLE_VISIBLE | style, 0, 4, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, main_, 0);
        EXPECT_NE(t, HWND_INVALID);
        if (t != HWND_INVALID) SetNotificationCallback(t, RecordTrackNote);
        return t;
    }

    static LRESULT Pos(HWND t) { return SendMessage(t, TBM_GETPOS, 0, 0); }
    static LPARAM Point(int x, int y) { return static_cast<LPARAM>((y << 16) | (x & 0xFFFF)); }

    // A move of a drag: to the capture, with the button held, in screen
    // coordinates, as the desktop sends it.
    static constexpr WPARAM kDragging = KS_CAPTURED | KS_LEFTBUTTON;
    // A client point of the control as the screen point a drag reports.
    LPARAM ScreenPoint(HWND t, int x, int y) const {
        int sx = t->Client.left + x, sy = t->Client.top + y;
        ClientToScreen(main_, &sx, &sy);
        return Point(sx, sy);
    }

    static void PaintNow(HWND t) {
        InvalidateRect(t, nullptr, TRUE);
        SendMessage(t, MSG_ERASEBKGND, 0, 0);
        SendMessage(t, MSG_PAINT, 0, 0);
    }

    Pixel At(HWND t, int x, int y) const {
        int sx = t->Client.left + x, sy = t->Client.top + y;
        ClientToScreen(main_, &sx, &sy);
        return ScreenPixel(sx, sy);
    }

    HWND main_ = nullptr;
};

TEST_F(TrackBarTest, RangeAndSizesByMessage) {
    HWND t = Track(0);
    EXPECT_EQ(SendMessage(t, TBM_GETMIN, 0, 0), 0);
    EXPECT_EQ(SendMessage(t, TBM_GETMAX, 0, 0), 10);
    EXPECT_EQ(Pos(t), 0);
    EXPECT_EQ(SendMessage(t, TBM_GETLINESIZE, 0, 0), 1);
    EXPECT_EQ(SendMessage(t, TBM_GETPAGESIZE, 0, 0), 5);
    EXPECT_EQ(SendMessage(t, TBM_GETTICKFREQ, 0, 0), 1);

    SendMessage(t, TBM_SETPOS, 9, 0);
    struct Range {
        int32_t a, b;
        LRESULT result;
        int32_t min, max, pos;
    } ranges[] = {
        {8, 2, 0, 2, 8, 8},        // the position is cut to the new max
        {20, -5, 0, -5, 20, 8},    // signed order
        {3, 3, -1, -5, 20, 8},     // an empty range is refused
        {30, 12, 0, 12, 30, 12},   // and raised to the new min
    };
    for (const Range& r : ranges) {
        EXPECT_EQ(SendMessage(t, TBM_SETRANGE, W(r.a), L(r.b)), r.result) << r.a << ", " << r.b;
        EXPECT_EQ(SendMessage(t, TBM_GETMIN, 0, 0), r.min);
        EXPECT_EQ(SendMessage(t, TBM_GETMAX, 0, 0), r.max);
        EXPECT_EQ(Pos(t), r.pos);
    }

    // Range 12 .. 30: sizes up to 18; a negative size reads as a large one.
    struct Size {
        int set, get;
        int32_t value;
        LRESULT result, after;
    } sizes[] = {
        {TBM_SETLINESIZE, TBM_GETLINESIZE, 18, 0, 18},  {TBM_SETLINESIZE, TBM_GETLINESIZE, 19, -1, 18},
        {TBM_SETLINESIZE, TBM_GETLINESIZE, -1, -1, 18}, {TBM_SETPAGESIZE, TBM_GETPAGESIZE, 7, 0, 7},
        {TBM_SETPAGESIZE, TBM_GETPAGESIZE, 40, -1, 7},
    };
    for (const Size& s : sizes) {
        EXPECT_EQ(SendMessage(t, s.set, W(s.value), 0), s.result) << std::hex << s.set << std::dec << " " << s.value;
        EXPECT_EQ(SendMessage(t, s.get, 0, 0), s.after);
    }

    const std::pair<int32_t, LRESULT> ticks[] = {{0, 1}, {1, 1}, {2, 2}, {17, 17}, {100, 18}, {-3, 18}};
    for (const auto& [set, stored] : ticks) {
        EXPECT_EQ(SendMessage(t, TBM_SETTICKFREQ, W(set), 0), 0);
        EXPECT_EQ(SendMessage(t, TBM_GETTICKFREQ, 0, 0), stored) << set;
    }
    EXPECT_TRUE(g_trackNotes.empty()) << "range messages move the position silently";
}

TEST_F(TrackBarTest, SingleEndsNeverPassEachOther) {
    HWND t = Track(0);
    struct Case {
        int message;
        int32_t value;
        LRESULT result;
        int32_t min, max, pos;
    } cases[] = {
        {TBM_SETMIN, 0, -1, 0, 10, 4},    // the min it has
        {TBM_SETMIN, 10, -1, 0, 10, 4},   // not below max
        {TBM_SETMIN, 6, 0, 6, 10, 6},     // the position follows
        {TBM_SETMAX, 10, -1, 6, 10, 6},
        {TBM_SETMAX, 6, -1, 6, 10, 6},    // not above min
        {TBM_SETMAX, 7, 0, 6, 7, 6},
        {TBM_SETMIN, -20, 0, -20, 7, 6},
        {TBM_SETMAX, -1, 0, -20, -1, -1},
        // Compared as unsigned, 3 would pass below -1 and leave min above max.
        {TBM_SETMIN, 3, -1, -20, -1, -1},
        {TBM_SETMAX, -30, -1, -20, -1, -1},
    };
    SendMessage(t, TBM_SETPOS, 4, 0);
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(t, c.message, W(c.value), 0), c.result) << std::hex << c.message << std::dec << " " << c.value;
        EXPECT_EQ(SendMessage(t, TBM_GETMIN, 0, 0), c.min) << c.value;
        EXPECT_EQ(SendMessage(t, TBM_GETMAX, 0, 0), c.max) << c.value;
        EXPECT_EQ(Pos(t), c.pos) << c.value;
    }
}

TEST_F(TrackBarTest, LabelsAreCutTo31Bytes) {
    HWND t = Track(TBS_TIP);
    char start[TB_LABEL_SIZE] = "", end[TB_LABEL_SIZE] = "";
    SendMessage(t, TBM_GETTIP, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
    EXPECT_STREQ(start, "Start");
    EXPECT_STREQ(end, "End");
    const std::string longLabel(40, 'x');
    SendMessage(t, TBM_SETTIP, reinterpret_cast<WPARAM>(longLabel.c_str()), 0);
    SendMessage(t, TBM_GETTIP, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
    EXPECT_EQ(std::string(start), std::string(31, 'x'));
    EXPECT_STREQ(end, "End") << "a NULL label is kept";
    SendMessage(t, TBM_SETTIP, 0, reinterpret_cast<LPARAM>("Fin"));
    SendMessage(t, TBM_GETTIP, 0, reinterpret_cast<LPARAM>(end));
    EXPECT_STREQ(end, "Fin");
    EXPECT_EQ(SendMessage(t, TBM_SETCURTIP, reinterpret_cast<WPARAM>(longLabel.c_str()), 0), 0);
    EXPECT_EQ(SendMessage(t, MSG_GETTEXTLENGTH, 0, 0), -1);
}

TEST_F(TrackBarTest, KeysStepByLineAndPageAndJumpToTheEnds) {
    HWND t = Track(TBS_NOTIFY);
    SendMessage(t, TBM_SETLINESIZE, 2, 0);
    const int home = 102, up = 103, pageUp = 104, left = 105, right = 106, end = 107, down = 108, pageDown = 109;
    const int change = TBN_CHANGE, key = TBN_KEYCHANGE;
    struct Case {
        int from, key, to;
        std::vector<int> notes;
    } cases[] = {
        {5, up, 3, {change, key}},
        {5, left, 3, {change, key}},
        {5, right, 7, {change, key}},
        {5, down, 7, {change, key}},
        {5, pageUp, 10, {change, TBN_REACHMAX, key}},
        {5, pageDown, 0, {change, TBN_REACHMIN, key}},
        {10, right, 10, {key}},  // nothing to move: only the key is told
        {5, home, 0, {change, TBN_REACHMIN, key}},
        {5, end, 10, {change, TBN_REACHMAX, key}},
        {0, home, 0, {change, TBN_REACHMIN, key}},
        {5, 30, 5, {}},  // not a key of the track bar
    };
    for (const Case& c : cases) {
        SendMessage(t, TBM_SETPOS, W(c.from), 0);
        g_trackNotes.clear();
        SendMessage(t, MSG_KEYDOWN, W(c.key), 0);
        EXPECT_EQ(Pos(t), c.to) << "key " << c.key << " from " << c.from;
        EXPECT_EQ(g_trackNotes, c.notes) << "key " << c.key << " from " << c.from;
    }

    HWND quiet = Track(0, {10, 40, 120, 60});
    SendMessage(quiet, MSG_KEYDOWN, pageUp, 0);
    EXPECT_EQ(Pos(quiet), 5);
    g_trackNotes.clear();
    EnableWindow(quiet, FALSE);
    Pump();
    SendMessage(quiet, MSG_KEYDOWN, end, 0);
    EXPECT_EQ(Pos(quiet), 5) << "a disabled track bar ignores its keys";
    EXPECT_TRUE(g_trackNotes.empty());
}

// A slider takes the arrows along it as soon as it has the focus (Left and
// Right, an upright one Up and Down): no key starts or ends a mode for them.
TEST_F(TrackBarTest, TheArrowsAlongASliderAreItsOwnWithoutAMode) {
    HWND across = Track(0);
    HWND upright = Track(TBS_VERTICAL, {10, 40, 30, 120});
    const LRESULT acrossCode = 0x11 | DLGC_WANTLEFTRIGHT, uprightCode = 0x11 | DLGC_WANTUPDOWN;
    for (const int key : {KEY_ENTER, KEY_RIGHT, KEY_ESC, KEY_ENTER}) {
        SendMessage(across, MSG_KEYDOWN, W(key), 0);
        EXPECT_EQ(SendMessage(across, MSG_GETDLGCODE, 0, 0), acrossCode) << key;
        EXPECT_EQ(SendMessage(upright, MSG_GETDLGCODE, 0, 0), uprightCode) << key;
    }
    EXPECT_EQ(Pos(across), 1) << "Right stepped it, Enter and Esc did nothing";
}

TEST_F(TrackBarTest, PressAndDragReportTheirSteps) {
    // 110 wide with a 10-pixel thumb: 100 pixels for 0 .. 10.
    HWND t = Track(TBS_NOTIFY, {10, 10, 120, 30});
    SendMessage(t, MSG_LBUTTONDOWN, 0, Point(55, 10));
    EXPECT_EQ(Pos(t), 5);
    EXPECT_EQ(GetCapture(), t);
    EXPECT_EQ(g_trackNotes, (std::vector<int>{TBN_STARTDRAG, TBN_CHANGE, TBN_DRAG}));
    g_trackNotes.clear();
    SendMessage(t, MSG_MOUSEMOVE, kDragging, ScreenPoint(t, 24, 10));  // a = 19: 1.9 rounds to 2
    EXPECT_EQ(Pos(t), 2);
    SendMessage(t, MSG_MOUSEMOVE, kDragging, ScreenPoint(t, 200, 10));
    EXPECT_EQ(Pos(t), 10);
    SendMessage(t, MSG_MOUSEMOVE, kDragging, ScreenPoint(t, 200, 50));
    SendMessage(t, MSG_LBUTTONUP, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(g_trackNotes, (std::vector<int>{TBN_CHANGE, TBN_DRAG, TBN_CHANGE, TBN_REACHMAX, TBN_DRAG, TBN_DRAG,
                                              TBN_STOPDRAG}));

    // Without TBS_NOTIFY only the start and the stop are told.
    HWND quiet = Track(0, {10, 40, 120, 60});
    g_trackNotes.clear();
    SendMessage(quiet, MSG_LBUTTONDOWN, 0, Point(0, 5));
    SendMessage(quiet, MSG_MOUSEMOVE, kDragging, ScreenPoint(quiet, 75, 5));
    SendMessage(quiet, MSG_LBUTTONUP, 0, 0);
    EXPECT_EQ(Pos(quiet), 7);
    EXPECT_EQ(g_trackNotes, (std::vector<int>{TBN_STARTDRAG, TBN_STOPDRAG}));

    // A disabled one takes no press.
    EnableWindow(quiet, FALSE);
    Pump();
    g_trackNotes.clear();
    SendMessage(quiet, MSG_LBUTTONDOWN, 0, Point(100, 5));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Pos(quiet), 7);
    EXPECT_TRUE(g_trackNotes.empty());

    // Upright: the top is the max.
    HWND upright = Track(TBS_VERTICAL, {200, 10, 220, 120});
    SendMessage(upright, MSG_LBUTTONDOWN, 0, Point(10, 3));
    EXPECT_EQ(Pos(upright), 10);
    SendMessage(upright, MSG_MOUSEMOVE, kDragging, ScreenPoint(upright, 10, 75));  // a = 110 - 5 - 75 = 30
    EXPECT_EQ(Pos(upright), 3);
    SendMessage(upright, MSG_LBUTTONUP, 0, 0);
}

// A move its window routed before the press's capture took hold comes in
// the slider's own coordinates, and a move without the button drags
// nothing: read as a drag in screen coordinates, either threw the thumb to
// the slider's start.
// A move to the slider holding the capture is a screen point, sent as the
// control's messages are documented (no status) or routed by the desktop;
// only the desktop's word that the button is up stops the drag.
TEST_F(TrackBarTest, OnlyAMoveWithTheButtonHeldDragsAndAtItsScreenPoint) {
    // 110 wide with a 10-pixel thumb: 100 pixels for 0 .. 10.
    HWND t = Track(0, {10, 10, 120, 30});
    const struct {
        const char* what;
        WPARAM status;
        LPARAM at;
        LRESULT pos;
    } cases[] = {
        {"sent as documented", 0, ScreenPoint(t, 85, 10), 8},
        {"sent with the button held", KS_LEFTBUTTON, ScreenPoint(t, 85, 10), 8},
        {"sent to the capture", kDragging, ScreenPoint(t, 85, 10), 8},
        {"no button held, captured", KS_CAPTURED, ScreenPoint(t, 85, 10), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SendMessage(t, MSG_LBUTTONDOWN, KS_LEFTBUTTON, Point(55, 10));
        ASSERT_EQ(Pos(t), 5);
        ASSERT_EQ(GetCapture(), t);
        SendMessage(t, MSG_MOUSEMOVE, c.status, c.at);
        EXPECT_EQ(Pos(t), c.pos);
        SendMessage(t, MSG_LBUTTONUP, kDragging, ScreenPoint(t, 85, 10));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(TrackBarTest, SegmentedCellsTakePressesButNoDrags) {
    // 102 wide: cells of 10 for 0 .. 10.
    HWND t = Track(TBS_SEGMENTED | TBS_NOTIFY, {10, 10, 112, 20});
    struct Case {
        int x;
        int32_t from, to;
    } cases[] = {
        {35, 0, 4},    // in cell 3, above the position: the cell after it
        {35, 8, 3},    // below the position: the cell itself
        {20, 8, 1},    // on a cell boundary: the cell before
        {101, 0, 10},  // past the last cell
    };
    for (const Case& c : cases) {
        SendMessage(t, TBM_SETPOS, W(c.from), 0);
        SendMessage(t, MSG_LBUTTONDOWN, 0, Point(c.x, 5));
        EXPECT_EQ(Pos(t), c.to) << "x " << c.x << " from " << c.from;
        SendMessage(t, MSG_MOUSEMOVE, kDragging, ScreenPoint(t, 5, 5));
        EXPECT_EQ(Pos(t), c.to) << "drags leave it";
        SendMessage(t, MSG_LBUTTONUP, 0, 0);
    }

    // Cells under a pixel: a press finds no cell and moves nothing.
    HWND narrow = Track(TBS_SEGMENTED, {10, 40, 20, 50});
    SendMessage(narrow, TBM_SETPOS, 3, 0);
    SendMessage(narrow, MSG_LBUTTONDOWN, 0, Point(4, 5));
    EXPECT_EQ(Pos(narrow), 3);
    SendMessage(narrow, MSG_LBUTTONUP, 0, 0);
    PaintNow(narrow);
}

// The middle button steps the slider under the pointer; the pointer takes
// no focus from the field that has it, so the outline (drawn only with the
// focus) always marks where the keys go.
TEST_F(TrackBarTest, MiddleButtonStepsWhileHoveredAndHoverLeavesTheFocusAlone) {
    HWND other = Ctl(main_, {10, 100, 50, 120}, 0, STYLE_VISIBLE, 8);
    SetFocusChild(other);
    Pump();
    HWND t = Track(TBS_NOTIFY);
    SendMessage(t, TBM_SETPOS, 5, 0);
    g_trackNotes.clear();
    SendMessage(t, MSG_MBUTTONDOWN, 0, 0);
    EXPECT_EQ(Pos(t), 5) << "not hovered";
    g_wmSeen.clear();
    SendMessage(t, MSG_MOUSEMOVEIN, 1, 0);
    EXPECT_TRUE(t->Style & TBS_HOVER);
    EXPECT_FALSE(t->Style & TBS_FOCUS);
    EXPECT_TRUE(SeenOf(other, MSG_KILLFOCUS).empty());
    EXPECT_EQ(GetFocusChild(main_), other);
    PaintNow(t);
    EXPECT_NE(At(t, 0, 0), SysPixelIndex[15]) << "no outline for the pointer";
    SendMessage(t, MSG_MBUTTONDOWN, 0, 0);
    EXPECT_EQ(Pos(t), 6);
    SendMessage(t, MSG_MBUTTONUP, 0, 0);
    SendMessage(t, MSG_MBUTTONUP, 0, 0);
    EXPECT_EQ(Pos(t), 4);
    EXPECT_EQ(g_trackNotes, (std::vector<int>{TBN_CHANGE, TBN_KEYCHANGE, TBN_CHANGE, TBN_KEYCHANGE, TBN_CHANGE,
                                              TBN_KEYCHANGE}));
    SendMessage(t, MSG_MOUSEMOVEIN, 0, 0);
    EXPECT_FALSE(t->Style & (TBS_HOVER | TBS_FOCUS));
    SetFocusChild(t);
    Pump();
    EXPECT_TRUE(t->Style & TBS_FOCUS);
    PaintNow(t);
    EXPECT_EQ(At(t, 0, 0), SysPixelIndex[15]) << "the focus draws it";
}

TEST_F(TrackBarTest, MovingToTheCurrentPositionSendsAndRepaintsNothing) {
    HWND t = Track(TBS_NOTIFY);
    SendMessage(t, TBM_SETPOS, 4, 0);
    SendMessage(t, MSG_PAINT, 0, 0);
    ASSERT_TRUE(InvalidOf(t).empty());
    g_trackNotes.clear();
    SendMessage(t, TBM_SETPOS, 4, 0);
    EXPECT_TRUE(g_trackNotes.empty());
    EXPECT_TRUE(InvalidOf(t).empty());
    SendMessage(t, TBM_SETRANGE, 0, 8);
    EXPECT_TRUE(InvalidOf(t).empty()) << "a range change alone does not repaint";
    SendMessage(t, TBM_SETPOS, 50, 0);
    EXPECT_EQ(Pos(t), 8);
    EXPECT_EQ(g_trackNotes, (std::vector<int>{TBN_CHANGE, TBN_REACHMAX}));
    EXPECT_FALSE(InvalidOf(t).empty());
}

TEST_F(TrackBarTest, HorizontalLookDrawsGrooveAndThumb) {
    const Pixel dark = Rgb(15, 31, 64), fill = Rgb(23, 234, 18), rest = Rgb(28, 54, 105), light = Rgb(164, 199, 227);
    const Pixel thumb = Rgb(200, 0, 0);
    HWND t = Track(0, {10, 10, 120, 30});
    SendMessage(t, TBM_SETPOS, 5, 0);
    PaintNow(t);
    // Track 7 .. 104, thumb at 7 + 48 - 5 = 50; groove rows from y = 7.
    EXPECT_EQ(At(t, 55, 0), thumb) << DumpScreenForTest("track_horizontal");
    EXPECT_EQ(At(t, 50, 19), thumb);
    EXPECT_EQ(At(t, 49, 10), fill);
    EXPECT_EQ(At(t, 30, 7), fill);
    EXPECT_EQ(At(t, 30, 12), fill);
    EXPECT_EQ(At(t, 30, 6), dark);
    EXPECT_EQ(At(t, 80, 6), dark);
    EXPECT_EQ(At(t, 80, 7), dark);
    EXPECT_EQ(At(t, 80, 8), rest);
    EXPECT_EQ(At(t, 80, 9), rest);
    EXPECT_EQ(At(t, 80, 10), light);
    EXPECT_EQ(At(t, 80, 11), light);
    EXPECT_EQ(At(t, 80, 2), Rgb(75, 80, 76)) << "the two-tone background";
    EXPECT_EQ(At(t, 80, 17), Rgb(59, 59, 59));
    EXPECT_NE(At(t, 0, 0), SysPixelIndex[15]);

    // The thin fill leaves the lower rows light; the focus outlines it.
    HWND thin = Track(TBS_THINFILL, {10, 40, 120, 60});
    SendMessage(thin, TBM_SETPOS, 5, 0);
    SendMessage(thin, MSG_SETFOCUS, 0, 0);
    PaintNow(thin);
    EXPECT_EQ(At(thin, 30, 8), fill);
    EXPECT_EQ(At(thin, 30, 9), fill);
    EXPECT_EQ(At(thin, 30, 10), light) << DumpScreenForTest("track_thin");
    EXPECT_EQ(At(thin, 0, 0), SysPixelIndex[15]);
    EXPECT_EQ(At(thin, 109, 19), SysPixelIndex[15]);
}

TEST_F(TrackBarTest, UprightAndSegmentedLooks) {
    HWND v = Track(TBS_VERTICAL, {10, 10, 30, 120});
    SendMessage(v, TBM_SETPOS, 5, 0);
    PaintNow(v);
    // Track rows 5 .. 100, thumb top 5 + 50 - 5 = 50; no groove.
    const Pixel blue = Rgb(0, 0, 200);
    EXPECT_EQ(At(v, 0, 50), blue) << DumpScreenForTest("track_upright");
    EXPECT_EQ(At(v, 19, 59), blue);
    EXPECT_EQ(At(v, 10, 49), Rgb(75, 80, 76));
    EXPECT_EQ(At(v, 10, 60), Rgb(59, 59, 59));
    SendMessage(v, MSG_SETFOCUS, 0, 0);
    PaintNow(v);
    EXPECT_EQ(At(v, 0, 0), SysPixelIndex[15]) << "the focus outlined upright too";
    EXPECT_EQ(At(v, 19, 109), SysPixelIndex[15]);

    HWND s = Track(TBS_SEGMENTED, {100, 10, 202, 20});
    SendMessage(s, TBM_SETPOS, 3, 0);
    const Pixel before = At(s, 1, 5);
    PaintNow(s);
    const Pixel on = Rgb(71, 207, 49), off = Rgb(18, 64, 18);
    // Cell i at 10 i + 2, 8 wide.
    EXPECT_EQ(At(s, 2, 5), on) << DumpScreenForTest("track_segmented");
    EXPECT_EQ(At(s, 29, 9), on);
    EXPECT_EQ(At(s, 32, 0), off);
    EXPECT_EQ(At(s, 99, 5), off);
    EXPECT_EQ(At(s, 1, 5), before) << "no background erase";
    EXPECT_EQ(At(s, 10, 5), before);
}

TEST_F(TrackBarTest, LabelFollowsThePositionWithinTheRange) {
    ASSERT_TRUE(EnsureSystemFonts());
    WinElementColors[29] = Rgb(250, 250, 0);
    const Pixel text = WinElementColors[29];
    HWND t = Track(TBS_TIP, {10, 10, 230, 40});
    SendMessage(t, TBM_SETCURTIP, reinterpret_cast<WPARAM>("mm"), 0);
    HDC hdc = GetClientDC(t);
    SelectFont(hdc, t->Font);
    SIZE size{};
    GetTextExtentEx(hdc, "mm", -1, &size, GetCurDispDev());
    ReleaseDC(hdc);
    ASSERT_GT(size.cx, 0);
    // Track 7 .. 214 (207 wide). Ranges ending at 0 and not starting at 0
    // place the label by where the position lies within them.
    struct Case {
        int32_t min, max, pos;
    } cases[] = {{-100, 0, -50}, {100, 200, 150}, {0, 10, 5}, {1000, 1010, 1001}};
    for (const Case& c : cases) {
        SendMessage(t, TBM_SETRANGE, W(c.min), L(c.max));
        SendMessage(t, TBM_SETPOS, W(c.pos), 0);
        PaintNow(t);
        const int x = 7 - 4 + static_cast<int>(207LL * (c.pos - c.min) / (c.max - c.min));
        int first = -1, last = -1;
        for (int px = 0; px < 220; ++px)
            for (int py = 0; py < 30; ++py)
                if (At(t, px, py) == text) {
                    if (first < 0) first = px;
                    last = px;
                }
        EXPECT_GE(first, x) << c.min << ".." << c.max << DumpScreenForTest("track_label");
        EXPECT_LT(last, x + size.cx) << c.min << ".." << c.max;
    }
    // At either end the label is hidden.
    SendMessage(t, TBM_SETPOS, 1010, 0);
    PaintNow(t);
    int shown = 0;
    for (int px = 0; px < 220; ++px)
        for (int py = 0; py < 30; ++py) shown += At(t, px, py) == text;
    EXPECT_EQ(shown, 0);
}

TEST_F(TrackBarTest, MissingThumbPrintsItsLineAndTheControlGoesOn) {
    char saved[ETC_PATH_LEN];
    std::memcpy(saved, ETCFILEPATH, sizeof saved);
    std::snprintf(ETCFILEPATH, ETC_PATH_LEN, "%s", "no-such.cfg");
    FreeStockBitmaps();
    PlaceStockBitmap("trackbar_hslider", nullptr);
    HWND t = nullptr;
    {
        OutputCapture out;
        t = Track(0);
        out.Take();
        const std::string line = "Load stock bitmap of Trackbar Error!!\n";
        EXPECT_EQ(out.Out().substr(0, line.size()), line);
        EXPECT_EQ(out.Out().size() % line.size(), 0u) << "the same line at every fetch";
    }
    SendMessage(t, MSG_LBUTTONDOWN, 0, Point(60, 5));
    SendMessage(t, MSG_LBUTTONUP, 0, 0);
    EXPECT_EQ(Pos(t), 5) << "no thumb: the whole width is the track";
    {
        OutputCapture quiet;
        PaintNow(t);
    }
    std::memcpy(ETCFILEPATH, saved, sizeof saved);
    FreeStockBitmaps();
}

// The configured knobs keep the pixels the class keys them by in the key
// colour, so the background shows around them.
TEST_F(TrackBarTest, ConfiguredKnobsAreKeyedWhereTheClassReadsTheirKey) {
    for (const char* name : {"trackbar_hslider", "trackbar_vbg", "trackbar_vslider"}) PlaceStockBitmap(name, nullptr);
    FreeStockBitmaps();
    const Pixel face = Rgb(150, 172, 200), lower = Rgb(59, 59, 59), upper = Rgb(75, 80, 76);
    HWND t = Track(0, {10, 10, 120, 30});
    SendMessage(t, TBM_SETPOS, 5, 0);
    PaintNow(t);
    // Knob 10 x 20 at (50, 0): its (0, 15) is key, its body is not.
    EXPECT_EQ(At(t, 55, 2), face) << DumpScreenForTest("track_configured");
    EXPECT_EQ(At(t, 50, 15), lower);
    EXPECT_EQ(At(t, 50, 19), lower);
    EXPECT_EQ(At(t, 54, 17), face) << "the point of the knob";

    HWND v = Track(TBS_VERTICAL, {200, 10, 220, 120});
    SendMessage(v, TBM_SETPOS, 5, 0);
    PaintNow(v);
    // Knob 20 x 10 at (0, 50) with key corners.
    EXPECT_EQ(At(v, 5, 52), face) << DumpScreenForTest("track_configured_upright");
    EXPECT_EQ(At(v, 0, 50), upper);
    EXPECT_EQ(At(v, 19, 59), lower);
    FreeStockBitmaps();
}
