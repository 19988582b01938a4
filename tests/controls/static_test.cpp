// The "static" class: each kind painted at its rectangle, clicks reported
// only with SS_NOTIFY, hit tests, its dialog code and images.
#include "../window/control_fixture.h"
#include "frame_dump.h"

namespace {

// Tests a control class through the messages it answers and the pixels it leaves in the frame
// buffer. The fixture makes a parent window, and each test puts controls on it and drives them
// with direct SendMessage calls. Painting tests force an erase and a paint, then read pixels back
// by control-relative position. Notification codes go through one callback into a shared list,
// which SetUp must empty so that a test sees just its own.
std::vector<int> g_staticNotes;
// Keeps the code and drops the sender, so a test with several controls can tell them apart only by
// which codes arrive and in what order.
void RecordStaticNote(HWND, int, int code, DWORD_PTR) { g_staticNotes.push_back(code); }

}  // namespace

class StaticTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_staticNotes.clear();
        FillScreen(0);
        main_ = Main({0, 0, 300, 200});
        Pump();
    }

    // The rectangle is in the parent's client coordinates with right and bottom exclusive: {20,
    // 30, 60, 50} makes a 40 x 20 control. For SS_BITMAP, data carries the Bitmap's address.
    HWND Static(uint32_t style, Rect rc, const char* caption = "", DWORD_PTR data = 0) {
        HWND s = CreateWindowEx("static", caption, STYLE_VISIBLE | style, 0, 5, rc.left, rc.top,
                                rc.right - rc.left, rc.bottom - rc.top, main_, data);
        EXPECT_NE(s, HWND_INVALID);
        if (s != HWND_INVALID) SetNotificationCallback(s, RecordStaticNote);
        return s;
    }

    // Erased and painted now, as the main window's loop would.
    static void PaintNow(HWND s) {
        InvalidateRect(s, nullptr, TRUE);
        SendMessage(s, MSG_ERASEBKGND, 0, 0);
        SendMessage(s, MSG_PAINT, 0, 0);
    }

    Pixel At(HWND s, int x, int y) const {
        // Client is relative to the parent's client area, so the sum is converted through main_,
        // not through s.
        int sx = s->Client.left + x, sy = s->Client.top + y;
        ClientToScreen(main_, &sx, &sy);
        return ScreenPixel(sx, sy);
    }

    HWND main_ = nullptr;
};

TEST_F(StaticTest, FramesAndRectanglesAtTheirRectangle) {
    const Pixel black = SysPixelIndex[16], white = SysPixelIndex[15], grey = SysPixelIndex[8];
    struct Case {
        uint32_t kind;
        Pixel edge;    // at (0, 0) and (w - 1, h - 1)
        Pixel inside;  // at (5, 5)
    } cases[] = {
        {SS_BLACKFRAME, black, WinElementColors[28]},
        {SS_GRAYFRAME, grey, WinElementColors[28]},
        {SS_WHITEFRAME, white, WinElementColors[28]},
        {SS_BLACKRECT, black, black},
        {SS_WHITERECT, white, white},
        {SS_LIGHTFRAME, white, WinElementColors[24]},
    };
    for (const Case& c : cases) {
        FillScreen(0);
        HWND s = Static(c.kind, {20, 30, 60, 50});
        PaintNow(s);
        EXPECT_EQ(At(s, 0, 0), c.edge) << "kind " << c.kind << DumpScreenForTest("static_kind");
        EXPECT_EQ(At(s, 39, 19), c.edge) << "kind " << c.kind;
        EXPECT_EQ(At(s, 5, 5), c.inside) << "kind " << c.kind;
        // Both points lie just outside the 40 x 20 control, so they match if the parent's
        // background is untouched, whatever its colour.
        EXPECT_EQ(At(s, 40, 20), At(s, 41, 21)) << "nothing drawn past the control";
        if (c.kind == SS_LIGHTFRAME) EXPECT_EQ(At(s, 1, 1), black) << "the inner black frame";
        DestroyWindow(s);
    }
}

TEST_F(StaticTest, GroupBoxFrameRunsAtHalfTheFontSize) {
    HWND s = Static(SS_GROUPBOX, {20, 30, 100, 90});
    // A control without a font counts as size 0, which puts the expected top edge at row 0.
    const int size = s->Font ? s->Font->size : 0;
    PaintNow(s);
    // Without a caption the etched frame is whole, its top edge at s / 2.
    const Pixel top = At(s, 30, size / 2);
    EXPECT_NE(top, At(s, 30, size / 2 + 5)) << DumpScreenForTest("static_group");
    EXPECT_EQ(At(s, 30, size / 2 + 5), At(s, 40, 30)) << "the inside is the background";
    EXPECT_EQ(SendMessage(s, MSG_HITTEST, 40, 50), 3);
}

TEST_F(StaticTest, ClicksReachTheParentOnlyWithNotify) {
    HWND quiet = Static(SS_LEFT, {10, 10, 60, 30}, "a");
    HWND told = Static(SS_LEFT | SS_NOTIFY, {10, 40, 60, 60}, "b");
    for (HWND s : {quiet, told}) {
        SendMessage(s, MSG_LBUTTONDOWN, 0, 0);
        SendMessage(s, MSG_LBUTTONDBLCLK, 0, 0);
    }
    // The quiet control gets the same two messages first, so exactly one pair in the list shows
    // that it reported nothing.
    EXPECT_EQ(g_staticNotes, (std::vector<int>{STN_CLICKED, STN_DBLCLK}));
    // Hit-test points are not relative to the control: (20, 20) lies within the rectangle {10, 10,
    // 60, 30} given at creation.
    EXPECT_EQ(SendMessage(quiet, MSG_HITTEST, 20, 20), HT_OUT) << "clicks pass to what is under it";
    EXPECT_EQ(SendMessage(told, MSG_HITTEST, 20, 50), HT_CLIENT);
}

TEST_F(StaticTest, NavigationSkipsIt) {
    HWND before = Ctl(main_, {10, 10, 60, 30}, DLGC_PUSHBUTTON, STYLE_VISIBLE | STYLE_TABSTOP, 8);
    HWND s = Static(SS_LEFT, {10, 40, 60, 60}, "a");
    // This button has no STYLE_TABSTOP, yet the group search must still find it.
    HWND after = Ctl(main_, {10, 70, 60, 90}, DLGC_PUSHBUTTON, STYLE_VISIBLE, 9);
    EXPECT_EQ(SendMessage(s, MSG_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(GetNextDlgGroupItem(main_, before, FALSE), after) << "the arrow keys step over the static";
    EXPECT_EQ(GetNextDlgGroupItem(main_, after, TRUE), before);
}

TEST_F(StaticTest, ImagesAreStoredNotOwned) {
    Bitmap red{}, blue{};
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 8, 6, 0, nullptr, &red));
    ASSERT_TRUE(InitBitmap(HDC_SCREEN, 8, 6, 0, nullptr, &blue));
    auto fill = [](Bitmap& b, Pixel p) {
        // The pitch is in bytes, so the row address is computed before the cast to 32-bit pixels.
        for (uint32_t y = 0; y < b.h; ++y)
            for (uint32_t x = 0; x < b.w; ++x) reinterpret_cast<uint32_t*>(b.bits + y * b.pitch)[x] = p;
    };
    fill(red, Rgb(220, 0, 0));
    fill(blue, Rgb(0, 0, 220));
    HWND stretched = Static(SS_BITMAP, {10, 10, 50, 40}, "", reinterpret_cast<DWORD_PTR>(&red));
    HWND centred = Static(SS_BITMAP | SS_REALSIZEIMAGE | SS_CENTERIMAGE, {100, 10, 140, 40}, "",
                          reinterpret_cast<DWORD_PTR>(&red));
    PaintNow(stretched);
    PaintNow(centred);
    EXPECT_EQ(At(stretched, 0, 0), Rgb(220, 0, 0));
    EXPECT_EQ(At(stretched, 39, 29), Rgb(220, 0, 0)) << "stretched over the client area";
    EXPECT_EQ(At(centred, 16, 12), Rgb(220, 0, 0)) << "own size at ((40 - 8) / 2, (30 - 6) / 2)";
    EXPECT_EQ(At(centred, 23, 17), Rgb(220, 0, 0));
    // The centred image covers x 16 to 23 and y 12 to 17, so these two points fall just outside
    // its opposite corners.
    EXPECT_NE(At(centred, 15, 12), Rgb(220, 0, 0));
    EXPECT_NE(At(centred, 24, 18), Rgb(220, 0, 0));

    // Setting an image returns the previous pointer, here the one passed at creation.
    EXPECT_EQ(SendMessage(stretched, STM_SETIMAGE, reinterpret_cast<WPARAM>(&blue), 0),
              reinterpret_cast<LRESULT>(&red));
    EXPECT_EQ(SendMessage(stretched, STM_GETIMAGE, 0, 0), reinterpret_cast<LRESULT>(&blue));
    PaintNow(stretched);
    EXPECT_EQ(At(stretched, 20, 15), Rgb(0, 0, 220));
    // The controls hold plain pointers to the bitmaps, so they are destroyed before the pixels are
    // unloaded.
    DestroyWindow(stretched);
    DestroyWindow(centred);
    UnloadBitmap(&red);
    UnloadBitmap(&blue);
}

TEST_F(StaticTest, CaptionsChangeByMessage) {
    HWND s = Static(SS_SIMPLE, {10, 10, 60, 30}, "one");
    SendMessage(s, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("two"));
    EXPECT_STREQ(GetWindowCaption(s), "two");
    // The colour travels in lParam and is read back from the window itself, so no paint is needed.
    SendMessage(s, 310, 0, static_cast<LPARAM>(Rgb(4, 5, 6)));
    EXPECT_EQ(GetWindowBkColor(s), Rgb(4, 5, 6));
}
