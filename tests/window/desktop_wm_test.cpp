// The desktop's window-management messages, sent as the window functions
// send them and answered by their handlers.
#include <map>
#include <vector>

#include "gui_state.h"
#include "wm_fixture.h"

namespace {

using DesktopMessages = WMTest;
using Rects = std::vector<Rect>;

// How many times each window saw a message through its queue.
std::map<HWND, int> QueuedCount(int message) {
    std::map<HWND, int> out;
    for (const WmSeen& s : g_wmSeen)
        if (s.queued && s.message == message) ++out[s.hwnd];
    return out;
}

// A layered control made by hand (a drop-down's list stands so): registered,
// with a clip and a z-order node of its own, in its parent's main window.
struct HandLayer {
    ControlRecord rec{};
    GlobalClipInfo clip{};
    ZOrderNode node{};
    HWND Make(HWND parent, Rect rc) {
        rec.DataType = WINDOW_DATA_LIVE;
        rec.WinType = WINDOW_TYPE_CONTROL;
        rec.ExStyle = EXSTYLE_CTRLLAYER;
        rec.Rect = rec.Client = rc;
        rec.Parent = parent;
        rec.MainWin = parent;
        rec.WinProc = TestWindowProc;
        rec.GlobalClip = &clip;
        rec.ZNode = &node;
        RegisterWindowHandle(&rec);
        return &rec;
    }
    // After the desktop deleted it.
    void Forget() {
        EmptyClipRgn(&clip.crgn);
        EmptyClipRgn(&rec.InvRgn.rgn);
        UnregisterWindowHandle(&rec);
    }
};

}  // namespace

TEST_F(DesktopMessages, AddingAHiddenWindowNeitherActivatesNorPaints) {
    HWND shown = Create({0, 0, 200, 200});
    const Rects shownRegion = Region(shown);
    HWND hidden = Create({50, 50, 150, 150}, 0);
    Pump();
    EXPECT_EQ(Active(), shown);
    EXPECT_EQ(SeenBy(hidden), (std::vector<int>{MSG_NCCREATE, MSG_SIZECHANGING, MSG_SIZECHANGED,
                                                MSG_CREATE}));
    EXPECT_TRUE(InvalidOf(hidden).empty());
    EXPECT_EQ(Region(shown), shownRegion) << "a hidden window covers nothing";
    EXPECT_EQ(g_vgaZOrder.count, 2);
}

// A normal window shown below the active one stays inactive; a topmost one
// is always activated.
TEST_F(DesktopMessages, ShowingActivatesTopmostWindowsAndThoseAboveTheActiveOne) {
    HWND below = Create({0, 0, 100, 100}, 0);
    HWND active = Create({200, 0, 300, 100});
    HWND topmost = Create({400, 0, 500, 100}, 0, EXSTYLE_TOPMOST);
    ASSERT_EQ(Active(), active);

    EXPECT_EQ(ToDesktop(MSG_DT_SHOWWINDOW, below), 0);
    EXPECT_TRUE(below->Style & STYLE_VISIBLE);
    EXPECT_EQ(Active(), active);
    EXPECT_EQ(InvalidOf(below), (Rects{{0, 0, 100, 100}}));
    EXPECT_EQ(ToDesktop(MSG_DT_SHOWWINDOW, below), 0) << "already visible";

    EXPECT_EQ(reinterpret_cast<HWND>(ToDesktop(MSG_DT_SHOWWINDOW, topmost)), active);
    EXPECT_EQ(Active(), topmost);
    Pump();
    EXPECT_TRUE(Saw(topmost, MSG_ACTIVECHANGED, true));
    EXPECT_TRUE(Saw(active, MSG_KILLFOCUS, true));
    EXPECT_TRUE(Saw(topmost, MSG_NCACTIVATE, false));
}

// Disabling a main window while the output has an active window leaves it
// without one; the result says whether the window was enabled.
TEST_F(DesktopMessages, DisablingLeavesTheOutputWithoutActiveWindow) {
    for (bool disableTheActiveOne : {true, false}) {
        SCOPED_TRACE(disableTheActiveOne);
        HWND other = Create({0, 0, 100, 100});
        HWND active = Create({200, 0, 300, 100});
        ASSERT_EQ(Active(), active);
        HWND target = disableTheActiveOne ? active : other;
        SetCapture(target);
        EXPECT_EQ(ToDesktop(MSG_DT_ENABLEWINDOW, target, 0), 1);
        EXPECT_TRUE(target->Style & STYLE_DISABLED);
        EXPECT_EQ(Active(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr) << "the capture went with it";
        EXPECT_EQ(ToDesktop(MSG_DT_ENABLEWINDOW, target, 0), 0) << "already disabled";
        EXPECT_EQ(ToDesktop(MSG_DT_ISENABLED, target), 0);

        g_wmSeen.clear();
        EXPECT_EQ(ToDesktop(MSG_DT_ENABLEWINDOW, target, 1), 0);
        EXPECT_EQ(SeenBy(target), std::vector<int>{MSG_NCPAINT});
        EXPECT_EQ(ToDesktop(MSG_DT_ISENABLED, target), 1);
        Destroy(active);
        Destroy(other);
    }
}

// Close-all tells every topmost window (the soft keyboard and IME to hide)
// and every window of the current output but the full-screen live view,
// ends popup tracking and returns how many it told.
TEST_F(DesktopMessages, CloseAllKeepsTheLiveView) {
    HWND live = Create({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    HWND skb = Create({0, 600, 300, 700}, 0, EXSTYLE_TOPMOST);
    HWND ime = Create({400, 600, 600, 650}, 0, EXSTYLE_TOPMOST);
    HWND tip = Create({700, 0, 800, 50}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    HWND menu = Create({100, 100, 400, 400});
    HWND box = Create({200, 200, 300, 300});
    ASSERT_EQ(ToDesktop(MSG_ADD_SKB_WINDOW, skb), 0);
    ASSERT_EQ(ToDesktop(MSG_ADD_IME_WINDOW, ime), 0);
    MenuItemInfo head{};
    head.typeData = const_cast<char*>("popup");
    HMENU popup = CreatePopupMenu(&head);
    ASSERT_EQ(TrackPopupMenu(popup, TPM_DESTROY, 500, 300, menu), 0);
    ASSERT_NE(g_trackedPopupMenu, nullptr);
    Pump();
    g_wmSeen.clear();

    EXPECT_EQ(ToDesktop(MSG_CLOSEALLWINDOWS, nullptr), 5);
    EXPECT_EQ(g_trackedPopupMenu, nullptr);
    Pump();
    const std::map<HWND, int> closed = QueuedCount(MSG_CLOSE);
    EXPECT_EQ(closed, (std::map<HWND, int>{{tip, 1}, {menu, 1}, {box, 1}}));
    EXPECT_EQ(QueuedCount(MSG_SKB_HIDE), (std::map<HWND, int>{{skb, 1}}));
    EXPECT_EQ(QueuedCount(MSG_IME_HIDE), (std::map<HWND, int>{{ime, 1}}));
    EXPECT_TRUE(Saw(menu, MSG_MENU_TRACKING_ENDED, true));
    EXPECT_TRUE(IsMainWindow(live));
    EXPECT_TRUE(live->Style & STYLE_VISIBLE);
}

// A broadcast reaches every main window of all three lists once, also when
// the second output is current.
TEST_F(DesktopMessages, BroadcastPostsToEachListOnce) {
    HWND topmost = Create({0, 0, 10, 10}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    HWND vga = Create({20, 0, 30, 10});
    SetCurDispDev(GetCvbsDispDev());
    HWND cvbs = Create({40, 0, 50, 10});
    for (int dispId : {GetCvbsDispDev(), GetMainDispDev()}) {
        SetCurDispDev(dispId);
        Pump();
        g_wmSeen.clear();
        EXPECT_EQ(BroadcastMessage(MSG_USER + 1, 7, 9), 3);
        Pump();
        EXPECT_EQ(QueuedCount(MSG_USER + 1), (std::map<HWND, int>{{topmost, 1}, {vga, 1}, {cvbs, 1}}))
            << "output " << dispId;
    }
}

TEST_F(DesktopMessages, NextMainWindowWalksTopmostThenTheCurrentList) {
    HWND topmost = Create({0, 0, 10, 10}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    HWND lower = Create({20, 0, 30, 10});
    HWND upper = Create({40, 0, 50, 10});
    EXPECT_EQ(GetNextMainWindow(nullptr), topmost);
    EXPECT_EQ(GetNextMainWindow(__gui_hwnd_desktop), topmost);
    EXPECT_EQ(GetNextMainWindow(topmost), upper);
    EXPECT_EQ(GetNextMainWindow(upper), lower);
    EXPECT_EQ(GetNextMainWindow(lower), nullptr) << "the last of the list";
    EXPECT_EQ(GetNextMainWindow(HWND_INVALID), HWND_INVALID);
}

// An open drop-down's list is a layer at the top of the list: the walk hands
// it out where it lies and goes on from it to the screen it belongs to and
// the windows under that, which a walk ending at the layer never saw.
TEST_F(DesktopMessages, NextMainWindowGoesOnPastALayer) {
    HWND topmost = Create({0, 0, 10, 10}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    HWND lower = Create({20, 0, 30, 10});
    HWND screen = Create({0, 0, 400, 400});
    HandLayer layer;
    HWND l = layer.Make(screen, {10, 10, 110, 110});
    ToDesktop(MSG_DT_NEWCONTROL, screen, reinterpret_cast<LPARAM>(l));
    ToDesktop(MSG_DT_SHOWLAYER, l);

    std::vector<HWND> walked;
    for (HWND w = GetNextMainWindow(nullptr); w && w != HWND_INVALID; w = GetNextMainWindow(w)) walked.push_back(w);
    EXPECT_EQ(walked, (std::vector<HWND>{topmost, l, screen, lower}));

    EXPECT_EQ(ToDesktop(MSG_DT_DELCONTROL, screen, reinterpret_cast<LPARAM>(l)), 0);
    layer.Forget();
    EXPECT_EQ(GetNextMainWindow(l), HWND_INVALID) << "a layer gone";
}

TEST_F(DesktopMessages, InputHelperRegistration) {
    HWND ime = Create({0, 0, 10, 10}, 0, EXSTYLE_TOPMOST);
    HWND other = Create({20, 0, 30, 10}, 0, EXSTYLE_TOPMOST);
    const struct {
        int add, remove, set, get;
        int already, notRegistered, none;
    } kinds[] = {
        {MSG_ADD_IME_WINDOW, MSG_REMOVE_IME_WINDOW, MSG_IME_SETSTATE, MSG_IME_GETSTATE, -15, -16, -17},
        {MSG_ADD_SKB_WINDOW, MSG_REMOVE_SKB_WINDOW, MSG_SKB_SETSTATE, MSG_SKB_GETSTATE, -24, -25, -26},
    };
    for (const auto& k : kinds) {
        EXPECT_EQ(ToDesktop(k.set, nullptr, 1), k.none);
        EXPECT_EQ(ToDesktop(k.get, nullptr), k.none);
        EXPECT_EQ(ToDesktop(k.add, HWND_INVALID), -1);
        EXPECT_EQ(ToDesktop(k.add, ime), 0);
        EXPECT_EQ(ToDesktop(k.add, other), k.already) << "the first stays";
        g_wmSeen.clear();
        EXPECT_EQ(ToDesktop(k.set, reinterpret_cast<HWND>(3), 1), 0);
        EXPECT_EQ(SeenBy(ime), std::vector<int>{k.set}) << "sent to the registered window";
        EXPECT_EQ(ToDesktop(k.remove, other), k.notRegistered);
        EXPECT_EQ(ToDesktop(k.remove, ime), 0);
    }
}

TEST_F(DesktopMessages, CaptureIsDroppedWhenItsWindowHides) {
    HWND w = Create({0, 0, 100, 100});
    EXPECT_EQ(SetCapture(w), nullptr);
    EXPECT_EQ(GetCapture(), w);
    EXPECT_EQ(SetCapture(HWND_INVALID), HWND_INVALID);
    EXPECT_EQ(GetCapture(), w);
    ToDesktop(MSG_DT_HIDEWINDOW, w);
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(w);
    EXPECT_EQ(ReleaseCapture(), w);
    EXPECT_EQ(SetCapture(__gui_hwnd_desktop), nullptr) << "the desktop captures as NULL";
    EXPECT_EQ(GetCapture(), nullptr);
}

// Moving a window rebuilds the regions around its new place.
TEST_F(DesktopMessages, MovingAWindowRebuildsTheRegions) {
    HWND lower = Create({0, 0, 300, 100});
    HWND mover = Create({0, 0, 100, 100});
    Rect to = {200, 0, 300, 100};
    ToDesktop(MSG_DT_MOVEWINDOW, mover, reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(mover->Rect, to);
    EXPECT_EQ(Region(mover), (Rects{to}));
    EXPECT_EQ(Region(lower), (Rects{{0, 0, 200, 100}}));
}

// Scrolling copies the visible pixels within the window and leaves the
// uncovered strip to be painted; scrolling by nothing does nothing.
TEST_F(DesktopMessages, ScrollingCopiesPixelsAndInvalidatesTheStrip) {
    HWND w = Create({100, 100, 300, 200});
    Pump();
    EmptyClipRgn(&w->InvRgn.rgn);
    FillScreen(0);
    SetPixel(HDC_SCREEN, 150, 150, 0xFFFFFF);

    const int none[10] = {0, 0, 0, 0, 200, 100, 0, 0, 200, 100};
    g_wmSeen.clear();
    ToDesktop(MSG_DT_SCROLLWINDOW, w, reinterpret_cast<LPARAM>(none));
    MessageQueue* queue = GetWindowMsgQueue(w);
    EXPECT_TRUE(InvalidOf(w).empty());
    EXPECT_FALSE(queue->state & QS_PAINT) << "no paint asked for";
    EXPECT_EQ(ScreenPixel(150, 150), 0xFFFFFFu);

    const int up[10] = {0, -10, 0, 0, 200, 100, 0, 0, 200, 100};
    ToDesktop(MSG_DT_SCROLLWINDOW, w, reinterpret_cast<LPARAM>(up));
    EXPECT_EQ(ScreenPixel(150, 140), 0xFFFFFFu);
    EXPECT_EQ(InvalidOf(w), (Rects{{0, 90, 200, 100}}));
    EXPECT_TRUE(queue->state & QS_PAINT);
}

// A layered control is shown and hidden through the desktop like a main
// window: it takes its area from its parent's region, links its ancestors
// to it, and is hidden again when its parent is raised over it.
TEST_F(DesktopMessages, LayeredControlsShowAboveTheirParent) {
    HWND parent = Create({0, 0, 400, 400});
    HandLayer layer;
    HWND l = layer.Make(parent, {10, 10, 110, 110});
    ToDesktop(MSG_DT_NEWCONTROL, parent, reinterpret_cast<LPARAM>(l));
    EXPECT_EQ(g_vgaZOrder.top->hwnd, l);
    EXPECT_EQ(Region(parent), (Rects{{0, 0, 400, 400}})) << "hidden: covers nothing";

    ToDesktop(MSG_DT_SHOWLAYER, l);
    EXPECT_TRUE(l->Style & STYLE_VISIBLE);
    EXPECT_EQ(Region(l), (Rects{{10, 10, 110, 110}}));
    EXPECT_FALSE(PtInRegion(&parent->GlobalClip->crgn, 50, 50));
    EXPECT_EQ(parent->LayerChild, l);
    EXPECT_EQ(Active(), parent) << "showing a layer activates nothing";
    EXPECT_EQ(GetMainWindowAtPoint(50, 50), l);

    Pump();
    g_wmSeen.clear();
    ToDesktop(MSG_DT_SHOWACTIVATE, parent);
    EXPECT_FALSE(l->Style & STYLE_VISIBLE) << "raising the parent hides the layer";
    EXPECT_EQ(parent->LayerChild, nullptr);
    EXPECT_EQ(Region(parent), (Rects{{0, 0, 400, 400}}));
    Pump();
    EXPECT_TRUE(Saw(parent, MSG_LAYERHIDDEN, true));

    ToDesktop(MSG_DT_SHOWLAYER, l);
    ToDesktop(MSG_DT_HIDELAYER, l);
    EXPECT_EQ(parent->LayerChild, nullptr);
    EXPECT_TRUE(PtInRegion(&parent->GlobalClip->crgn, 50, 50));

    ToDesktop(MSG_DT_SHOWLAYER, l);
    EXPECT_EQ(ToDesktop(MSG_DT_DELCONTROL, parent, reinterpret_cast<LPARAM>(l)), 0);
    EXPECT_EQ(g_vgaZOrder.count, 1);
    EXPECT_TRUE(PtInRegion(&parent->GlobalClip->crgn, 50, 50)) << "its area went back";
    layer.Forget();
}

// The desktop can be sent anything by any thread: windows it is handed are
// checked against the live handles and their kind before it reads them.
TEST_F(DesktopMessages, BadWindowsAreRefusedBeforeUse) {
    HWND keep = Create({20, 0, 30, 10});
    HWND gone = Create({0, 0, 10, 10});  // hosted by keep
    ASSERT_TRUE(DestroyMainWindow(gone));
    ControlRecord plainControl{};
    plainControl.DataType = WINDOW_DATA_LIVE;
    plainControl.WinType = WINDOW_TYPE_CONTROL;
    RegisterWindowHandle(&plainControl);
    MainWindowRecord unregistered{};
    unregistered.DataType = WINDOW_DATA_LIVE;
    unregistered.WinType = WINDOW_TYPE_MAIN;
    Rect rc = {0, 0, 5, 5};

    const struct {
        int message;
        HWND hwnd;
        LPARAM lParam;
    } cases[] = {
        {MSG_DT_ADDMAINWINDOW, &plainControl, 0},
        {MSG_DT_ADDMAINWINDOW, &unregistered, 0},
        {MSG_DT_REMOVEMAINWINDOW, gone, 0},
        {MSG_DT_SHOWWINDOW, HWND_INVALID, 0},
        {MSG_DT_HIDEWINDOW, __gui_hwnd_desktop, 0},
        {MSG_DT_MOVEWINDOW, gone, reinterpret_cast<LPARAM>(&rc)},
        {MSG_DT_MOVEWINDOW, keep, 0},
        {MSG_DT_SHOWLAYER, &plainControl, 0},
        {MSG_DT_SHOWLAYER, keep, 0},
        {MSG_DT_ENABLEWINDOW, nullptr, 0},
        {MSG_DT_SETACTIVE, HWND_INVALID, 0},
        {MSG_DT_SCROLLWINDOW, keep, 0},
        {MSG_DT_NEWCONTROL, keep, reinterpret_cast<LPARAM>(keep)},
        {MSG_DT_DELCONTROL, gone, reinterpret_cast<LPARAM>(&plainControl)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToDesktop(c.message, c.hwnd, c.lParam), -1)
            << c.message << " " << static_cast<void*>(c.hwnd);
    }
    EXPECT_EQ(Active(), keep);
    EXPECT_EQ(g_vgaZOrder.count, 1);
    EXPECT_EQ(keep->FirstChild, nullptr);
    UnregisterWindowHandle(&plainControl);
}
