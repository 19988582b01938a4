// Window geometry: showing, enabling, moving, coordinates, client-to-window
// sizes, the window under the cursor, auto-repeat, invalidation with
// children and Rectangle2.
#include "geometry_fixture.h"

namespace {

using Geometry = GeometryTest;

// Drives the window functions on real main windows and hand-linked controls, and compares the
// results with sizes worked out from the fixture's fixed metrics. Effects are read from return
// values, from the rectangles and styles in the window records, from the invalid regions and from
// the messages the recording procedures logged. Direct calls are logged at once, while queued
// messages appear after Pump. Tests that count messages therefore pump and clear the log first, so
// that creating the windows leaves nothing in it.
constexpr uint32_t kFramed = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER;

TEST_F(Geometry, BadHandlesAreRefused) {
    Rect rc{};
    int x = 5, y = 7;
    for (HWND bad : {static_cast<HWND>(nullptr), HWND_INVALID}) {
        EXPECT_EQ(ShowWindow(bad, SW_SHOW), 0);
        EXPECT_EQ(EnableWindow(bad, TRUE), 0);
        EXPECT_EQ(IsWindowEnabled(bad), 0);
        EXPECT_EQ(IsWindowVisible(bad), 0u);
        EXPECT_EQ(MoveWindow(bad, 0, 0, 10, 10, TRUE), 0);
        EXPECT_EQ(GetWindowRect(bad, &rc), 0);
        EXPECT_EQ(GetClientRect(bad, &rc), 0);
        // These two return nothing to check, so the refusal shows in x and y keeping 5 and 7.
        ScreenToClient(bad, &x, &y);
        WindowToScreen(bad, &x, &y);
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 7);
    }
    // The desktop is a valid handle but is neither shown nor moved like a window; of these three
    // calls it answers just the client rectangle, which is the whole screen.
    EXPECT_EQ(ShowWindow(__gui_hwnd_desktop, SW_SHOW), 0);
    EXPECT_EQ(GetWindowRect(__gui_hwnd_desktop, &rc), 0);
    ASSERT_EQ(GetClientRect(__gui_hwnd_desktop, &rc), 1);
    EXPECT_EQ(rc, g_rcScr);
}

TEST_F(Geometry, CoordinateConversionsRoundTripThroughNestedControls) {
    HWND main = Main({100, 50, 500, 400}, kFramed);
    HWND outer = Child(main, {20, 30, 220, 230}, STYLE_VISIBLE | STYLE_BORDER);
    HWND inner = Child(outer, {10, 12, 60, 52});
    // Client origins: main (102, 76), outer (22, 32) in main, inner (10, 12).
    ASSERT_EQ(main->Client.left, 102);
    ASSERT_EQ(main->Client.top, 50 + 2 + 24);

    int x = 0, y = 0;
    // A window's own origin is offset by its parent's client origin and not by its own border: 20
    // + 102 = 122 across and 30 + 76 = 106 down.
    WindowToScreen(outer, &x, &y);
    EXPECT_EQ(x, 20 + main->Client.left);
    EXPECT_EQ(y, 30 + main->Client.top);

    for (HWND w : {main, outer, inner})
        for (auto [px, py] : {std::pair{0, 0}, {-40, 17}, {333, -2}}) {
            int cx = px, cy = py;
            ClientToScreen(w, &cx, &cy);
            ScreenToClient(w, &cx, &cy);
            EXPECT_EQ(cx, px);
            EXPECT_EQ(cy, py);
            int wx = px, wy = py;
            WindowToScreen(w, &wx, &wy);
            ScreenToWindow(w, &wx, &wy);
            EXPECT_EQ(wx, px);
            EXPECT_EQ(wy, py);
        }

    x = 0, y = 0;
    ClientToScreen(inner, &x, &y);
    // Each level adds its client origin, and the bordered outer control adds 2 more: 10 + 22 + 102
    // = 134 across, 12 + 32 + 76 = 120 down.
    EXPECT_EQ(x, 10 + (20 + 2) + main->Client.left);
    EXPECT_EQ(y, 12 + (30 + 2) + main->Client.top);
}

TEST_F(Geometry, ClientToWindowSizes) {
    struct Case {
        uint32_t style;
        BOOL menu;
        int w, h;
    } cases[] = {
        {0, FALSE, 100, 50},
        {STYLE_BORDER, FALSE, 104, 54},
        {STYLE_THICKFRAME | STYLE_CAPTION, FALSE, 106, 50 + 6 + 24},
        {STYLE_THINFRAME | STYLE_VSCROLL | STYLE_HSCROLL, FALSE, 100 + 2 + 16, 50 + 2 + 16},
        {STYLE_CAPTION, TRUE, 100, 50 + 24 + 24},
    };
    // A frame counts on both sides, so a border of 2 turns 100 into 104. The caption adds 24 to
    // the height alone, each scroll bar adds 16 in its own direction, and a menu adds its 20
    // pixels plus the 2-pixel offset twice. A caption with a menu thus gives 50 + 24 + 24 = 98.
    for (const Case& c : cases) {
        EXPECT_EQ(ClientWidthToWindowWidth(c.style, 100), c.w) << std::hex << c.style;
        EXPECT_EQ(ClientHeightToWindowHeight(c.style, 50, c.menu), c.h) << std::hex << c.style;
    }
}

TEST_F(Geometry, MovingAControlMakesItsCornersEvenAndRepaintsTheParent) {
    HWND main = Main({0, 0, 400, 300});
    HWND ctl = Child(main, {20, 20, 60, 40}, STYLE_VISIBLE | STYLE_BORDER);
    Pump();
    g_wmSeen.clear();
    // Without this the bounding rectangle below could also hold areas left invalid from creating
    // the windows.
    EmptyClipRgn(&main->InvRgn.rgn);

    // The last four numbers are position and size. The right and bottom edges, 13 + 41 = 54 and 7
    // + 21 = 28, are even already, while 13 and 7 go down to 12 and 6, so the control ends up 42
    // by 22.
    EXPECT_EQ(MoveWindow(ctl, 13, 7, 41, 21, FALSE), 1);
    EXPECT_EQ(ctl->Rect, (Rect{12, 6, 54, 28}));
    EXPECT_EQ(ctl->Client, (Rect{14, 8, 52, 26}));  // inside its 2-pixel border
    EXPECT_TRUE(ctl->Style & STYLE_VISIBLE);
    EXPECT_TRUE(Saw(ctl, MSG_NCPAINT, false));
    // The parent repaints where the control was and its old size at the
    // new place, each on the engine's 8-pixel grid: (16, 20)-(64, 40) and
    // (8, 6)-(56, 26).
    Rect bound;
    GetClipRgnBoundRect(&main->InvRgn.rgn, &bound);
    // The bound is the union of the two areas: the smaller left and top, 8 and 6, come from the
    // new place, and the larger right and bottom, 64 and 40, from the old one.
    EXPECT_EQ(bound, (Rect{8, 6, 64, 40}));

    // The same rectangle again: nothing moves, nothing is painted.
    g_wmSeen.clear();
    // The rounded position and size are passed here, so they equal the stored rectangle. The
    // result is 0 even though a repaint is asked for.
    EXPECT_EQ(MoveWindow(ctl, 12, 6, 42, 22, TRUE), 0);
    EXPECT_FALSE(Saw(ctl, MSG_NCPAINT, false));
    EXPECT_FALSE(Saw(ctl, MSG_SIZECHANGED, false));
}

TEST_F(Geometry, MovingAMainWindowGoesThroughTheDesktop) {
    HWND main = Main({100, 100, 300, 200}, kFramed);
    g_wmSeen.clear();
    EXPECT_EQ(MoveWindow(main, 51, 41, 201, 151, FALSE), 1);
    EXPECT_TRUE(Saw(__gui_hwnd_desktop, MSG_DT_MOVEWINDOW, false));
    // The same rounding as for controls: 51 + 201 = 252 and 41 + 151 = 192 stay, while 51 and 41
    // become 50 and 40.
    EXPECT_EQ(main->Rect, (Rect{50, 40, 252, 192}));
    EXPECT_EQ(main->Client, (Rect{52, 40 + 2 + 24, 250, 190}));
    // A resized visible window is repainted whatever repaint said.
    EXPECT_FALSE(InvalidOf(main).empty());
    g_wmSeen.clear();
    EXPECT_EQ(MoveWindow(main, 50, 40, 202, 152, TRUE), 0);
    EXPECT_FALSE(Saw(__gui_hwnd_desktop, MSG_DT_MOVEWINDOW, false));
}

TEST_F(Geometry, ShowWindowRefusals) {
    HWND full = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    HWND main = Main({0, 0, 200, 200});
    HWND layer = Child(main, {0, 0, 50, 50}, STYLE_VISIBLE, nullptr, EXSTYLE_CTRLLAYER);
    Pump();
    g_wmSeen.clear();
    // A full-screen main window cannot be hidden, and a control with the layer style cannot be
    // shown this way. The Pump that follows makes sure that no message was left in a queue either.
    EXPECT_EQ(ShowWindow(full, SW_HIDE), 0);
    EXPECT_EQ(ShowWindow(layer, SW_SHOWNORMAL), 0);
    Pump();
    EXPECT_TRUE(g_wmSeen.empty());
}

TEST_F(Geometry, ShowingAndHidingControls) {
    HWND main = Main({0, 0, 200, 200});
    HWND a = Child(main, {0, 0, 50, 50});
    HWND b = Child(main, {60, 0, 110, 50}, 0);
    // Set by hand so that hiding the control has an active child to give up: the parent's pointer
    // must be cleared and the control told that it lost the focus.
    main->ActiveChild = a;
    Pump();
    g_wmSeen.clear();

    EXPECT_EQ(ShowWindow(a, SW_HIDE), 1);
    EXPECT_FALSE(a->Style & STYLE_VISIBLE);
    EXPECT_EQ(main->ActiveChild, nullptr);
    EXPECT_FALSE(InvalidOf(main).empty());
    EXPECT_EQ(ShowWindow(b, SW_SHOW), 1);
    EXPECT_TRUE(b->Style & STYLE_VISIBLE);
    EXPECT_TRUE(Saw(b, MSG_NCPAINT, false));
    Pump();
    // The whole list is compared, so the order counts and any further message to the hidden
    // control would fail the test.
    EXPECT_EQ(SeenBy(a), (std::vector<int>{MSG_KILLFOCUS, MSG_SHOWWINDOW}));
    auto shown = SeenOf(b, MSG_SHOWWINDOW);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].wParam, static_cast<WPARAM>(SW_SHOW));
}

TEST_F(Geometry, MainWindowsAreShownAndHiddenByTheDesktop) {
    HWND main = Main({0, 0, 200, 200}, 0);
    EXPECT_EQ(ShowWindow(main, SW_SHOWNORMAL), 1);
    EXPECT_TRUE(Saw(__gui_hwnd_desktop, MSG_DT_SHOWACTIVATE, false));
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(Active(), main);
    EXPECT_EQ(ShowWindow(main, SW_HIDE), 1);
    EXPECT_TRUE(Saw(__gui_hwnd_desktop, MSG_DT_HIDEWINDOW, false));
    EXPECT_FALSE(IsWindowVisible(main));
}

TEST_F(Geometry, EnablingAndVisibility) {
    HWND main = Main({0, 0, 200, 200});
    HWND outer = Child(main, {0, 0, 100, 100});
    HWND inner = Child(outer, {0, 0, 50, 50});
    // The result matches the state before the call: 1 when an enabled window is disabled, 0 when a
    // disabled one is enabled. The state itself is read after Pump, so a change that arrives by a
    // queued message is counted.
    EXPECT_EQ(EnableWindow(inner, FALSE), 1);
    Pump();
    EXPECT_EQ(IsWindowEnabled(inner), 0);
    EXPECT_EQ(EnableWindow(inner, TRUE), 0);
    Pump();
    EXPECT_EQ(IsWindowEnabled(inner), 1);

    EXPECT_EQ(EnableWindow(main, FALSE), 1);
    Pump();
    EXPECT_EQ(IsWindowEnabled(main), 0);

    EXPECT_NE(IsWindowVisible(inner), 0u);
    // Only the parent's style bit is cleared. The inner control keeps its own, so its visibility
    // has to be worked out through its ancestors.
    outer->Style &= ~STYLE_VISIBLE;
    EXPECT_EQ(IsWindowVisible(inner), 0u);
}

TEST_F(Geometry, WindowUnderCursorIsTheDeepestChild) {
    HWND main = Main({100, 100, 400, 400});
    HWND outer = Child(main, {10, 10, 110, 110});
    HWND inner = Child(outer, {5, 5, 25, 25});
    struct Case {
        int x, y;
        HWND expected;
    } cases[] = {
        {100 + 10 + 5 + 1, 100 + 10 + 5 + 1, inner},
        {100 + 10 + 50, 100 + 10 + 50, outer},
        {100 + 200, 100 + 200, main},
        {50, 50, nullptr},
    };
    // No window here has a border, so the origins simply add up: inner covers the screen from 115
    // to 135 and outer from 110 to 210. The point 116 is in both and goes to the deeper one, 160
    // is in outer alone, 300 is left to the main window, and 50 is outside them all.
    for (const Case& c : cases) {
        SetCursorPos(c.x, c.y);
        EXPECT_EQ(GetWindowUnderCursor(), c.expected) << c.x << "," << c.y;
    }
}

TEST_F(Geometry, AutoRepeatMessageIsKeptUntilClearedOrItsWindowGoes) {
    HWND main = Main({0, 0, 200, 200});
    HWND ctl = Child(main, {0, 0, 50, 50});
    SetAutoRepeatMessage(ctl, MSG_USER, 1, 2);
    EXPECT_EQ(GetAutoRepeatWindow(), ctl);
    // An invalid handle is ignored and leaves the stored message as it was, whereas the null
    // handle further down is what clears it.
    SetAutoRepeatMessage(HWND_INVALID, MSG_USER + 1, 0, 0);
    EXPECT_EQ(GetAutoRepeatWindow(), ctl);
    AutoRepeatMessage stored;
    ASSERT_EQ(GetAutoRepeatMessage(&stored), 1);
    EXPECT_EQ(stored.message, MSG_USER);
    EXPECT_EQ(stored.wParam, 1u);
    SetAutoRepeatMessage(nullptr, 0, 0, 0);
    EXPECT_EQ(GetAutoRepeatWindow(), nullptr);
    EXPECT_EQ(GetAutoRepeatMessage(&stored), 0);

    SetAutoRepeatMessage(ctl, MSG_USER, 1, 2);
    // The message belongs to the control, not to the window being destroyed, so the clearing must
    // also cover children that go with their parent.
    Destroy(main);
    EXPECT_EQ(GetAutoRepeatWindow(), nullptr);
}

TEST_F(Geometry, InvalidationReachesChildrenInTheirOwnCoordinates) {
    HWND main = Main({100, 100, 400, 400});
    HWND ctl = Child(main, {20, 20, 120, 120}, STYLE_VISIBLE | STYLE_BORDER);
    HWND hidden = Child(main, {0, 0, 300, 300}, 0);
    Pump();
    EmptyClipRgn(&main->InvRgn.rgn);
    g_wmSeen.clear();

    const Rect rc = {60, 10, 10, 50};  // not normalised
    // The swapped left and right are put in order first, giving (10, 10)-(60, 50). The control
    // starts at 20, so its window part is 40 by 30. Its client area starts 2 further in, at 22,
    // which leaves 60 - 22 = 38 by 50 - 22 = 28.
    InvalidateWindowRect(main, &rc, FALSE);
    EXPECT_EQ(InvalidOf(main), (std::vector<Rect>{{10, 10, 60, 50}}));
    EXPECT_FALSE(Saw(main, MSG_ERASEBKGND, false));
    // The child: its window part painted, its client part added and erased,
    // even without the erase flag.
    EXPECT_EQ(RectsOf(ctl, MSG_NCPAINT), (std::vector<Rect>{{0, 0, 40, 30}}));
    EXPECT_EQ(InvalidOf(ctl), (std::vector<Rect>{{0, 0, 38, 28}}));
    EXPECT_EQ(RectsOf(ctl, MSG_ERASEBKGND), (std::vector<Rect>{{0, 0, 38, 28}}));
    // The hidden control covers the whole rectangle, so it is passed over for being invisible and
    // not for lying elsewhere.
    EXPECT_TRUE(SeenBy(hidden).empty());

    // With erase the main window is erased with the rectangle on the screen.
    g_rectSeen.clear();
    const Rect small = {0, 0, 5, 5};
    InvalidateWindowRect(main, &small, TRUE);
    EXPECT_EQ(RectsOf(main, MSG_ERASEBKGND),
              (std::vector<Rect>{{main->Client.left, main->Client.top, main->Client.left + 5,
                                  main->Client.top + 5}}));

    // A locked region takes nothing.
    EmptyClipRgn(&main->InvRgn.rgn);
    // The count is set directly to stand for a lock being held, and must go back to 0 before the
    // last call, where a null rectangle means the whole 300 by 300 client area.
    main->InvRgn.lockCount = 1;
    InvalidateWindowRect(main, nullptr, TRUE);
    EXPECT_TRUE(InvalidOf(main).empty());
    main->InvRgn.lockCount = 0;
    InvalidateWindowRect(main, nullptr, FALSE);
    EXPECT_EQ(InvalidOf(main), (std::vector<Rect>{{0, 0, 300, 300}}));
}

TEST_F(Geometry, Rectangle2DrawsATwoPixelOutlineInThePenColour) {
    HWND main = Main({0, 0, 200, 200});
    // A black screen first, so that a pixel the outline did not touch reads 0. The main window
    // sits at (0, 0) without a frame, so client and screen coordinates are the same.
    FillScreen(0);
    HDC hdc = GetClientDC(main);
    SetDCAttr(hdc, DC_ATTR_PEN_COLOR, Rgb(255, 0, 0));
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, Rgb(0, 255, 0));
    Rectangle2(hdc, 10, 10, 30, 20);
    // The caller's brush colour must still be in the device context after the drawing.
    EXPECT_EQ(GetDCAttr(hdc, DC_ATTR_BRUSH_COLOR), Rgb(0, 255, 0));
    ReleaseDC(hdc);
    const Pixel red = Rgb(255, 0, 0);
    // The second pixel of the right and bottom edges lies beyond the given corner: the right edge
    // takes columns 30 and 31, the bottom one rows 20 and 21.
    for (auto [x, y] : {std::pair{10, 10}, {11, 19}, {31, 10}, {30, 20}, {29, 21}, {20, 11}})
        EXPECT_EQ(ScreenPixel(x, y), red) << x << "," << y;
    // The point (12, 12) is just inside the outline and stays black, so the green brush fills
    // nothing; the other three lie one pixel outside it.
    for (auto [x, y] : {std::pair{12, 12}, {32, 10}, {20, 22}, {9, 10}})
        EXPECT_EQ(ScreenPixel(x, y), 0u) << x << "," << y;
}

}  // namespace
