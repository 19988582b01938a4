// Z-order lists and visible regions: what each window may draw on after
// windows are added, raised, hidden and shown, on either output.
#include <vector>

#include "capture.h"
#include "geometry_fixture.h"
#include "gui_state.h"

namespace {

using ZOrder = WMTest;
using ZOrderPaint = GeometryTest;  // windows that erase and paint as the default procedures do
using Rects = std::vector<Rect>;

std::vector<HWND> ListWindows(const ZOrderInfo& list) {
    std::vector<HWND> out;
    for (ZOrderNode* n = list.top; n; n = n->next) out.push_back(n->hwnd);
    return out;
}

}  // namespace

TEST_F(ZOrder, OverlappingWindowsAddedRaisedAndHidden) {
    // The pointer away from both windows, wherever the test before left it:
    // over one, each raise would also tell it the pointer's shape.
    SetCursorPos(1000, 700);
    HWND a = Create({0, 0, 200, 200});
    HWND b = Create({100, 100, 300, 300});
    EXPECT_EQ(ListWindows(g_vgaZOrder), (std::vector<HWND>{b, a}));
    EXPECT_EQ(g_vgaZOrder.count, 2);
    EXPECT_EQ(Region(b), (Rects{{100, 100, 300, 300}}));
    EXPECT_EQ(Region(a), (Rects{{0, 0, 200, 100}, {0, 100, 100, 200}}));
    EXPECT_EQ(Active(), b);

    // Raising a: b loses a's rectangle, a gets back what b covered and must
    // paint it, as an invalidation does (client coordinates, 2 pixels wider
    // to the right and bottom, on the 8-pixel grid, within the client area).
    Pump();
    EmptyClipRgn(&a->InvRgn.rgn);
    const int ageB = b->GlobalClip->age;
    ToDesktop(MSG_DT_SHOWACTIVATE, a);
    EXPECT_EQ(ListWindows(g_vgaZOrder), (std::vector<HWND>{a, b}));
    EXPECT_EQ(Region(a), (Rects{{0, 0, 200, 200}}));
    EXPECT_EQ(Region(b), (Rects{{200, 100, 300, 200}, {100, 200, 300, 300}}));
    EXPECT_GT(b->GlobalClip->age, ageB);
    EXPECT_EQ(InvalidOf(a), (Rects{{96, 100, 200, 200}}));
    EXPECT_EQ(Active(), a);

    // Raising the window that already heads its list changes nothing.
    Pump();
    g_wmSeen.clear();
    ToDesktop(MSG_DT_SHOWACTIVATE, a);
    Pump();
    EXPECT_EQ(SeenBy(a), std::vector<int>{});
    EXPECT_EQ(Active(), a);

    // Hiding a gives b its whole rectangle back and activates b.
    ToDesktop(MSG_DT_HIDEWINDOW, a);
    EXPECT_FALSE(a->Style & STYLE_VISIBLE);
    EXPECT_EQ(Region(b), (Rects{{100, 100, 300, 300}}));
    EXPECT_EQ(Active(), b);
    pthread_mutex_lock(&g_desktopClipInfo.lock);
    EXPECT_FALSE(PtInRegion(&g_desktopClipInfo.crgn, 150, 150));
    EXPECT_TRUE(PtInRegion(&g_desktopClipInfo.crgn, 50, 50)) << "a's area is the desktop's again";
    pthread_mutex_unlock(&g_desktopClipInfo.lock);

    // Showing a in place puts it back where it lies in the list: on top.
    ToDesktop(MSG_DT_SHOWWINDOW, a);
    EXPECT_EQ(Region(a), (Rects{{0, 0, 200, 200}}));
    EXPECT_EQ(Region(b), (Rects{{200, 100, 300, 200}, {100, 200, 300, 300}}));
}

// Topmost windows lie above every output list whatever the order of
// creation; the windows of the list lose every visible topmost rectangle.
TEST_F(ZOrder, TopmostWindowsAreNeverClippedByAnOutputList) {
    HWND top = Create({100, 100, 200, 200}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    HWND normal = Create({0, 0, 300, 300});
    EXPECT_EQ(ListWindows(g_topmostZOrder), std::vector<HWND>{top});
    EXPECT_EQ(ListWindows(g_vgaZOrder), std::vector<HWND>{normal});
    EXPECT_EQ(Region(top), (Rects{{100, 100, 200, 200}}));
    EXPECT_EQ(Region(normal), (Rects{{0, 0, 300, 100}, {0, 100, 100, 200}, {200, 100, 300, 200},
                                     {0, 200, 300, 300}}));

    ToDesktop(MSG_DT_SHOWACTIVATE, normal);
    EXPECT_EQ(Region(top), (Rects{{100, 100, 200, 200}})) << "raising a normal window";
    EXPECT_EQ(GetMainWindowAtPoint(150, 150), top);
    EXPECT_EQ(GetMainWindowAtPoint(50, 50), normal);
    EXPECT_EQ(GetMainWindowAtPoint(300, 300), nullptr) << "right and bottom are outside";

    // A second topmost window below the first loses only the first's area.
    HWND top2 = Create({150, 0, 250, 150}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    ToDesktop(MSG_DT_SHOWACTIVATE, top);
    EXPECT_EQ(Region(top), (Rects{{100, 100, 200, 200}}));
    EXPECT_EQ(Region(top2), (Rects{{150, 0, 250, 100}, {200, 100, 250, 150}}));

    // Hiding the upper topmost window gives its area back to both.
    ToDesktop(MSG_DT_HIDEWINDOW, top);
    EXPECT_EQ(Region(top2), (Rects{{150, 0, 250, 150}}));
    EXPECT_TRUE(PtInRegion(&normal->GlobalClip->crgn, 120, 180));
}

// The second output's windows live in their own list; what happens there
// leaves the main output's regions as they were, and the reverse.
TEST_F(ZOrder, TheOtherOutputsRegionsStayUntouched) {
    HWND vga = Create({0, 0, 400, 300});
    const Rects vgaRegion = Region(vga);
    const int vgaAge = vga->GlobalClip->age;

    SetCurDispDev(GetCvbsDispDev());
    HWND cvbs = Create({100, 100, 300, 200});
    HWND cvbs2 = Create({200, 150, 350, 250});
    EXPECT_EQ(ListWindows(g_cvbsZOrder), (std::vector<HWND>{cvbs2, cvbs}));
    EXPECT_EQ(ListWindows(g_vgaZOrder), std::vector<HWND>{vga});
    ToDesktop(MSG_DT_SHOWACTIVATE, cvbs);
    ToDesktop(MSG_DT_HIDEWINDOW, cvbs2);
    EXPECT_EQ(Region(vga), vgaRegion);
    EXPECT_EQ(vga->GlobalClip->age, vgaAge);
    EXPECT_EQ(g_vgaTopMenuWindow, vga);
    EXPECT_EQ(g_cvbsTopMenuWindow, cvbs);
    EXPECT_EQ(GetMainWindowAtPoint(10, 10), nullptr) << "the main output's window is not current";
    EXPECT_EQ(IsInCurrentZOrder(cvbs), 1);
    EXPECT_EQ(IsInCurrentZOrder(vga), 0);

    SetCurDispDev(GetMainDispDev());
    const Rects cvbsRegion = Region(cvbs);
    ToDesktop(MSG_DT_HIDEWINDOW, vga);
    EXPECT_EQ(Region(cvbs), cvbsRegion);
    EXPECT_EQ(IsInCurrentZOrder(vga), 1);
}

// A window that goes away activates the first visible, enabled window of
// the current list that takes input helpers, then the topmost list's.
TEST_F(ZOrder, HidingTheActiveWindowActivatesTheFirstSuitableOne) {
    HWND topmost = Create({600, 0, 700, 100}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    HWND disabled = Create({0, 0, 50, 50}, STYLE_VISIBLE | STYLE_DISABLED);
    HWND noHelpers = Create({60, 0, 110, 50}, STYLE_VISIBLE, EXSTYLE_NOINPUTHELPERS);
    HWND hidden = Create({120, 0, 170, 50}, 0);
    HWND plain = Create({180, 0, 230, 50});
    HWND active = Create({240, 0, 290, 50});
    ASSERT_EQ(Active(), active);

    ToDesktop(MSG_DT_HIDEWINDOW, active);
    EXPECT_EQ(Active(), plain);
    ToDesktop(MSG_DT_HIDEWINDOW, plain);
    EXPECT_EQ(Active(), topmost) << "nothing suitable is left in the output list";
    ToDesktop(MSG_DT_HIDEWINDOW, topmost);
    EXPECT_EQ(Active(), nullptr);
    (void)disabled;
    (void)noHelpers;
    (void)hidden;
}

TEST_F(ZOrder, FullScreenLookups) {
    EXPECT_EQ(GetTopFullScreenWindow(), __gui_hwnd_desktop) << "none: the desktop";
    EXPECT_EQ(GetOtherFullScreenWindow(GetMainDispDev()), nullptr);
    HWND live = Create({0, 0, 10, 10}, 0, EXSTYLE_FULLSCREEN);
    EXPECT_EQ(GetTopFullScreenWindow(), live) << "visible or not";
    EXPECT_EQ(GetOtherFullScreenWindow(GetCvbsDispDev()), live);
    EXPECT_EQ(GetOtherFullScreenWindow(GetMainDispDev()), nullptr);
    EXPECT_EQ(GetOtherFullScreenWindow(7), nullptr);
}

// The regions are what window DCs draw through: a fill of the lower window
// leaves the upper one's pixels alone until the upper one is hidden.
TEST_F(ZOrder, WindowDCsDrawOnlyWhereTheirWindowIsVisible) {
    HWND lower = Create({0, 0, 200, 200});
    HWND upper = Create({100, 100, 300, 300});
    FillScreen(0);
    const Pixel red = 0xFF0000;
    for (bool upperShown : {true, false}) {
        if (!upperShown) ToDesktop(MSG_DT_HIDEWINDOW, upper);
        HDC hdc = GetClientDC(lower);
        ASSERT_NE(hdc, nullptr);
        SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, red);
        FillBox(hdc, 0, 0, 200, 200);
        ReleaseDC(hdc);
        EXPECT_EQ(ScreenPixel(50, 50), red);
        EXPECT_EQ(ScreenPixel(150, 150), upperShown ? 0u : red) << upperShown;
        EXPECT_EQ(ScreenPixel(250, 250), 0u);
    }
}

// A full-screen window added for the second output joins that output's list
// while the main output is current and becomes its active window; windows
// hosted by the main output's live view while the second output is current
// are hosted by the second output's; invalidating the main live view there
// reaches the second output's.
TEST_F(ZOrder, FullScreenWindowsOfTheSecondOutput) {
    HWND vgaLive = Create({0, 0, 0, 0}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    HWND cvbsLive = Create({0, 0, 0, 0}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN, vgaLive);
    // Move it to the second output's list as the start of that output does.
    ToDesktop(MSG_DT_REMOVEMAINWINDOW, cvbsLive);
    EmptyClipRgn(&cvbsLive->GlobalClip->crgn);
    cvbsLive->Style |= STYLE_VISIBLE;
    ToDesktop(MSG_DT_ADDFULLSCREEN, cvbsLive, reinterpret_cast<LPARAM>(cvbsLive->ZNode));
    EXPECT_EQ(ListWindows(g_cvbsZOrder), std::vector<HWND>{cvbsLive});
    EXPECT_EQ(ListWindows(g_vgaZOrder), std::vector<HWND>{vgaLive});
    EXPECT_EQ(g_cvbsTopMenuWindow, cvbsLive);
    EXPECT_EQ(g_vgaTopMenuWindow, vgaLive);
    EXPECT_EQ(Region(vgaLive), (Rects{{0, 0, 1024, 768}})) << "the main output's window keeps its area";
    EXPECT_EQ(GetOtherFullScreenWindow(GetMainDispDev()), cvbsLive);

    SetCurDispDev(GetCvbsDispDev());
    HWND dialog = Create({10, 10, 50, 50}, STYLE_VISIBLE, 0, vgaLive);
    EXPECT_EQ(MainWindowOf(dialog)->Hosting, cvbsLive);
    EXPECT_EQ(GetTopFullScreenWindow(), cvbsLive);

    EmptyClipRgn(&vgaLive->InvRgn.rgn);
    EmptyClipRgn(&cvbsLive->InvRgn.rgn);
    UpdateWindow(vgaLive, FALSE);
    EXPECT_TRUE(InvalidOf(vgaLive).empty());
    EXPECT_EQ(InvalidOf(cvbsLive), (Rects{{0, 0, 1024, 768}}));
    SetCurDispDev(GetMainDispDev());
}

// Closed, the box leaves the activation with the window on top: its host
// when the box was on top, else the screen shown over it, never a window
// under that screen.
TEST_F(ZOrder, TheTopMessageBoxIsFoundOnlyWhileOneIsShown) {
    HWND host = Create({0, 0, 400, 400});
    HWND box = Create({50, 50, 150, 100}, STYLE_VISIBLE | STYLE_MSGBOX, 0, host);
    Create({60, 60, 160, 110}, STYLE_VISIBLE | STYLE_MSGBOX, EXSTYLE_TOPMOST, host);
    EXPECT_EQ(GetTopMessageBox(), nullptr) << "no box shown";
    g_msgBoxShown = 1;
    EXPECT_EQ(GetTopMessageBox(), box) << "not topmost, and with the box style";
    Pump();
    g_wmSeen.clear();
    CloseTopMessageBox();
    EXPECT_EQ(g_vgaTopMenuWindow, host) << "the box on top";
    Pump();
    EXPECT_TRUE(Saw(box, MSG_CLOSE, true));

    HWND hidden = Create({80, 80, 180, 130}, 0, 0, host);
    HWND screen = Create({70, 70, 170, 120}, STYLE_VISIBLE, 0, host);
    ASSERT_NE(Active(), host);
    ToDesktop(MSG_DT_SHOWACTIVATE, hidden);
    ToDesktop(MSG_DT_HIDEWINDOW, hidden);
    ToDesktop(MSG_DT_SHOWACTIVATE, screen);
    EXPECT_EQ(GetTopMessageBox(), box) << "under a screen";
    CloseTopMessageBox();
    EXPECT_EQ(g_vgaTopMenuWindow, screen) << "a screen over the box";
}

// A window raised from under another that overlaps it (the host a closing dialog
// hands back to, a window clicked) is wholly on top at once: its frame, its
// background and its controls, each where the other window stood, and
// nothing of it outside its own rectangle.
TEST_F(ZOrderPaint, ARaisedWindowPaintsWhatItNowCoversControlsIncluded) {
    SetCursorPos(1000, 700);
    HWND lower = Main({0, 0, 200, 200}, STYLE_VISIBLE | STYLE_BORDER);
    HWND ctl = Child(lower, {100, 150, 160, 180});  // half under the upper window
    Main({120, 120, 300, 300});  // the upper window
    Pump();
    const Pixel upperShown = Rgb(90, 91, 92);
    FillScreen(upperShown);  // what the upper window showed, the overlap included

    ToDesktop(MSG_DT_SHOWACTIVATE, lower);
    Pump();
    ASSERT_EQ(GetMainWindowAtPoint(150, 150), lower);
    ASSERT_EQ(Active(), lower);
    // The client starts at 2, 2 inside the border.
    const Rect ctlOnScreen = {102, 152, 162, 182};
    std::vector<Point> wrong;
    for (int y = 120; y < 200; y += 2) {
        for (int x = 120; x < 200; x += 2) {
            const Pixel shown = ScreenPixel(x, y);
            const bool inCtl = x >= ctlOnScreen.left && x < ctlOnScreen.right && y >= ctlOnScreen.top &&
                               y < ctlOnScreen.bottom;
            const bool ok = x >= 198 || y >= 198 ? shown != upperShown  // the border
                            : inCtl              ? shown == ctl->BkColor
                                                 : shown == lower->BkColor;
            if (!ok) wrong.push_back({x, y});
        }
    }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " points of the overlap show the upper window, the first at "
                               << wrong.front().x << ", " << wrong.front().y;
    EXPECT_EQ(ScreenPixel(250, 250), upperShown) << "the upper window's own part";
    EXPECT_EQ(ScreenPixel(210, 150), upperShown);
}
