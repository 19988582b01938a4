// Painting, the refresh queue, menu slots and output switching, against a
// recording engine: what reaches EngineRefreshDisplayRect and
// EngineNotifyWindowChange, and where the interface ends up after a switch.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "backup_progress_dialog.h"
#include "capture.h"
#include "engine_fixture.h"
#include "format_dialog.h"
#include "geometry_fixture.h"
#include "gui_hooks.h"
#include "gui_services.h"
#include "upgrade_watch.h"

namespace {

struct Refreshed {
    int output;
    Rect rc;  // x, y, x + w, y + h
};
struct Notified {
    int output;
    MenuSlotTable table;
};

std::vector<Refreshed> g_refreshed;
std::vector<Notified> g_notified;
std::vector<std::pair<int, int>> g_mouseCursor;  // output, shown
int g_alarmCount;

int RecordRefresh(int output, const RefreshRect* r) {
    g_refreshed.push_back({output, {r->x, r->y, r->x + r->width, r->y + r->height}});
    return 0;
}
int RecordNotify(int output, const MenuSlotTable* t) {
    g_notified.push_back({output, *t});
    return 0;
}
int RecordMouseCursor(int output, int show) {
    g_mouseCursor.emplace_back(output, show);
    return 0;
}
int AlarmCount(int, const void**) { return g_alarmCount; }

Rect SlotRectOf(const MenuSlotTable& t, int i) {
    return {t.x[i], t.y[i], t.x[i] + t.w[i], t.y[i] + t.h[i]};
}

// A desktop procedure that also carries out the switches handed to it.
LRESULT SwitchingDesktopProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_DT_SWITCHOUTPUT) return CarryOutSwitchDispDev();
    return TestDesktopProc(hwnd, message, wParam, lParam);
}

}  // namespace

class PaintTest : public GeometryTest {
protected:
    void SetUp() override {
        GeometryTest::SetUp();
        ResetAppServices();
        ResetMenuSlots();
        ASSERT_EQ(InitRefreshQueue(), 1);
        g_refreshed.clear();
        g_notified.clear();
        g_mouseCursor.clear();
        g_alarmCount = 0;
        g_fullScreenDirtyRect = {};
        MainWindowOf(__gui_hwnd_desktop)->WinProc = SwitchingDesktopProc;
        SetGuiReady(1);
    }

    void TearDown() override {
        TerminateRefreshQueue();
        ResetMenuSlots();
        EnableSwitchDispDev(1);
        g_mousePresent = 0;
        g_otherDispPaintFlag = 0;
        for (auto& shown : g_eventHintShown) shown = 0;
        for (auto& shown : g_outputLogoShown) shown = 0;
        ResetAppServices();
        GeometryTest::TearDown();
    }

    // Queues a screen rectangle as the painting code does.
    static void Queue(HWND hwnd, Rect rc) {
        ASSERT_EQ(SendRefreshMessage(hwnd, MSG_REFRESHRECT,
                                     static_cast<WPARAM>(MAKELONG(rc.left, rc.top)),
                                     static_cast<LPARAM>(MAKELONG(rc.right, rc.bottom))),
                  0);
    }

    // One refresh pass; what went to the engine.
    static std::vector<Refreshed> Pass(int* result = nullptr) {
        g_refreshed.clear();
        const int r = HandleRefreshMsgs();
        if (result) *result = r;
        return g_refreshed;
    }

    static std::vector<Rect> RectsOnly(const std::vector<Refreshed>& v) {
        std::vector<Rect> out;
        for (const Refreshed& r : v) out.push_back(r.rc);
        return out;
    }

    // A control of a class with that name.
    HWND ClassChild(HWND parent, Rect rc, const char* cls, uint32_t style = STYLE_VISIBLE) {
        ControlClassInfo& info = classes_.emplace_back();
        std::strncpy(info.name, cls, MAXLEN_CLASSNAME);
        return Child(parent, rc, style, &info);
    }

    static void SetTransparency(int output, int level) {
        GetDeviceConfig()->display[output].menuTransparency = static_cast<uint8_t>(level);
    }

    EngineOverride<int (*)(int, const RefreshRect*)> refresh_{&EngineOps::RefreshDisplayRect, RecordRefresh};
    EngineOverride<int (*)(int, const MenuSlotTable*)> notify_{&EngineOps::NotifyWindowChange, RecordNotify};
    EngineOverride<int (*)(int, int)> cursor_{&EngineOps::ShowMouseCursor, RecordMouseCursor};
    EngineOverride<int (*)(int, const void**)> alarms_{&EngineOps::GetAlarmStatusList, AlarmCount};
    std::deque<ControlClassInfo> classes_;
};

// ---- Invalidation ----

TEST_F(PaintTest, InvalidatedRectanglesFollowTheEightPixelGrid) {
    HWND w = Main({0, 0, 400, 300});
    struct Case {
        Rect in;
        Rect out;
    } cases[] = {
        {{3, 5, 10, 7}, {0, 4, 16, 8}},        // left down to 8, width up to 8, top and height even
        {{16, 20, 24, 30}, {16, 20, 24, 30}},  // already on the grid
        {{100, 101, 101, 102}, {96, 100, 104, 102}},
    };
    for (const Case& c : cases) {
        EmptyClipRgn(&w->InvRgn.rgn);
        EXPECT_TRUE(InvalidateRect(w, &c.in, FALSE));
        EXPECT_EQ(InvalidOf(w), (std::vector<Rect>{c.out})) << c.in;
    }
    EmptyClipRgn(&w->InvRgn.rgn);
    EXPECT_TRUE(InvalidateRect(w, nullptr, FALSE));
    EXPECT_EQ(InvalidOf(w), (std::vector<Rect>{{0, 0, 400, 300}}));

    for (HWND bad : {__gui_hwnd_desktop, static_cast<HWND>(nullptr), HWND_INVALID})
        EXPECT_FALSE(InvalidateRect(bad, nullptr, TRUE));
}

// A window whose area is invalidated while it paints (by another thread,
// an output switch say, or by its own paint asking for one more) is painted
// again; the erase an invalidation asks for is done before the area becomes
// invalid, so a paint that takes the area at once is never wiped after it.
int g_paintsSeen = 0;
bool g_invalidAtErase = false;
LRESULT PaintWatchingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_PAINT) {
        HDC hdc = BeginPaint(hwnd);
        if (++g_paintsSeen == 1) InvalidateRect(hwnd, nullptr, FALSE);
        EndPaint(hwnd, hdc);
    }
    if (message == MSG_ERASEBKGND) g_invalidAtErase = !IsEmptyClipRgn(&hwnd->InvRgn.rgn);
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

// The paints waiting on this thread, as its message loop takes them.
void PaintWaiting(HWND w) {
    Message msg;
    for (int n = 0; n < 16 && PeekMessage(&msg, w, MSG_PAINT, MSG_PAINT, PM_REMOVE); ++n) DispatchMessage(&msg);
}

TEST_F(PaintTest, AnAreaInvalidatedWhileTheWindowPaintsIsPaintedAgainAndErasedFirst) {
    HWND w = Main({0, 0, 400, 300});
    Pump();
    PaintWaiting(w);
    w->WinProc = PaintWatchingProc;
    g_paintsSeen = 0;
    InvalidateRect(w, nullptr, FALSE);
    PaintWaiting(w);
    EXPECT_EQ(g_paintsSeen, 2) << "the area invalidated during the first paint";
    EXPECT_TRUE(IsEmptyClipRgn(&w->InvRgn.rgn));

    g_invalidAtErase = true;
    const Rect part = {16, 16, 64, 64};
    InvalidateRect(w, &part, TRUE);
    EXPECT_FALSE(g_invalidAtErase) << "erased before the area became invalid";
    EXPECT_FALSE(IsEmptyClipRgn(&w->InvRgn.rgn));
    PaintWaiting(w);
    w->WinProc = RecordingMainProc;
}

TEST_F(PaintTest, ATransparentControlHandsItsAreaToItsParent) {
    HWND w = Main({0, 0, 400, 300});
    HWND glass = Child(w, {40, 40, 120, 80}, STYLE_VISIBLE, nullptr, EXSTYLE_TRANSPARENT);
    Pump();
    EmptyClipRgn(&w->InvRgn.rgn);
    EmptyClipRgn(&glass->InvRgn.rgn);
    g_rectSeen.clear();

    const Rect part = {0, 0, 16, 8};
    EXPECT_TRUE(InvalidateRect(glass, &part, FALSE));
    EXPECT_EQ(InvalidOf(w), (std::vector<Rect>{{40, 40, 56, 48}})) << "moved into the parent";
    EXPECT_FALSE(RectsOf(w, MSG_ERASEBKGND).empty()) << "the parent is always erased";

    EmptyClipRgn(&w->InvRgn.rgn);
    const Rect outside = {200, 200, 240, 240};
    EXPECT_FALSE(InvalidateRect(glass, &outside, FALSE));
    EXPECT_TRUE(InvalidOf(w).empty());

    EXPECT_TRUE(InvalidateRect(glass, nullptr, FALSE));
    EXPECT_EQ(InvalidOf(w), (std::vector<Rect>{{40, 40, 120, 80}}));
}

TEST_F(PaintTest, FullScreenInvalidationCollectsTheDirtyRectangle) {
    HWND live = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    Pump();
    MainWindowOf(live)->Dirty = 0;
    const Rect a = {3, 5, 10, 7}, b = {100, 100, 108, 110};
    InvalidateRect(live, &a, FALSE);
    EXPECT_EQ(MainWindowOf(live)->Dirty, 1u);
    EXPECT_EQ(g_fullScreenDirtyRect, (Rect{0, 4, 16, 8}));
    InvalidateRect(live, &b, FALSE);
    EXPECT_EQ(g_fullScreenDirtyRect, (Rect{0, 4, 112, 110}));
    InvalidateRect(live, nullptr, FALSE);
    EXPECT_TRUE(IsRectEmpty(&g_fullScreenDirtyRect)) << "empty stands for the whole screen";
}

// ---- The refresh queue ----

TEST_F(PaintTest, RefreshPassesMergeRectanglesIntoFewBoxes) {
    HWND w = Main({0, 0, 400, 300});
    int result = -1;
    EXPECT_TRUE(Pass(&result).empty());
    EXPECT_EQ(result, 0);

    Queue(w, {3, 5, 10, 7});
    auto out = Pass(&result);
    EXPECT_EQ(result, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].output, GetCurDispDev());
    EXPECT_EQ(out[0].rc, (Rect{0, 4, 16, 8})) << "one rectangle goes out as itself, aligned";

    Queue(w, {0, 0, 40, 40});
    Queue(w, {800, 0, 840, 40});
    EXPECT_EQ(RectsOnly(Pass()), (std::vector<Rect>{{0, 0, 40, 40}, {800, 0, 840, 40}}))
        << "far apart: two boxes";

    Queue(w, {0, 0, 40, 40});
    Queue(w, {100, 0, 140, 40});
    EXPECT_EQ(RectsOnly(Pass()), (std::vector<Rect>{{0, 0, 144, 40}})) << "close: one box";

    Queue(w, {0, 0, 40, 40});
    Queue(w, {0, 300, 40, 340});
    EXPECT_EQ(RectsOnly(Pass()), (std::vector<Rect>{{0, 0, 40, 40}, {0, 300, 40, 340}}))
        << "more than 200 rows apart";

    Queue(w, {50, 50, 50, 60});
    EXPECT_TRUE(Pass().empty()) << "an empty box is never handed over";
}

TEST_F(PaintTest, ABurstGoesOutEvery127Rectangles) {
    HWND w = Main({0, 0, 400, 300});
    for (int i = 0; i < 300; ++i) Queue(w, {i * 2, i, i * 2 + 8, i + 2});
    const auto out = RectsOnly(Pass());
    // After the 127th and the 254th, then the remaining 46 (20 or more: one
    // box): each the box of everything the pass collected so far.
    EXPECT_EQ(out, (std::vector<Rect>{{0, 0, 264, 128}, {0, 0, 520, 256}, {0, 0, 608, 302}}));
}

TEST_F(PaintTest, OnlyRectanglesOfLiveWindowsAreQueued) {
    HWND w = Main({0, 0, 100, 100});
    EXPECT_EQ(SendRefreshMessage(nullptr, MSG_REFRESHRECT, 0, 0), -1);
    EXPECT_EQ(SendRefreshMessage(HWND_INVALID, MSG_REFRESHRECT, 0, 0), -1);
    EXPECT_EQ(SendRefreshMessage(w, MSG_PAINT, 0, 0), -1) << "nothing else may block the queue";
    Destroy(w);
    EXPECT_EQ(SendRefreshMessage(w, MSG_REFRESHRECT, 0, 0), -1);
    EXPECT_TRUE(Pass().empty());
}

// ---- Output switching through the refresh step ----

TEST_F(PaintTest, ASwitchRequestRunsOneQuietPassLater) {
    LogFont cvbsFont{};
    std::strcpy(cvbsFont.family, "cvbs");
    g_SysLogFont[6] = &cvbsFont;
    g_mousePresent = 1;
    HWND w = Main({0, 0, 400, 300});
    const int vga = GetCurDispDev();

    g_refreshSwitchRequest = 1;
    Queue(w, {0, 0, 40, 40});
    MainWindowOf(w)->RefreshPending = 1;
    {
        OutputCapture out;
        Pass();  // rectangles still arriving: nothing happens
        EXPECT_EQ(out.Out(), "");
    }
    EXPECT_EQ(g_refreshSwitchRequest.load(), 1);
    {
        OutputCapture out;
        Pass();
        EXPECT_EQ(out.Out(), "~~~~ switch 11\n");
    }
    EXPECT_EQ(GetCurDispDev(), vga) << "accepted, not yet carried out";
    EXPECT_EQ(g_refreshSwitchPending.load(), 1);
    // The window paints again; the switch waits for the queue to run dry.
    Queue(w, {0, 0, 40, 40});
    MainWindowOf(w)->RefreshPending = 1;
    {
        OutputCapture out;
        Pass();
        EXPECT_EQ(GetCurDispDev(), vga);
        Pass();
        EXPECT_EQ(out.Out(), "~~~~ switch 22\n");
    }
    EXPECT_EQ(GetCurDispDev(), GetCvbsDispDev());

    int size[2] = {g_rcScr.right, g_rcScr.bottom};
    GetScreenExtentEx(GetCvbsDispDev(), size);
    Point pt;
    GetCursorPos(&pt);
    EXPECT_EQ(pt.x, size[0] / 2);
    EXPECT_EQ(pt.y, size[1] / 2);
    EXPECT_EQ(GetCurFont(HDC_SCREEN), &cvbsFont);
    EXPECT_EQ(g_mouseCursor, (std::vector<std::pair<int, int>>{{vga, 0}, {GetCvbsDispDev(), 1}}));
}

// The input method's window is hidden and placed at the new output's lower
// right; the windows of the old output stay in its list, out of the way.
TEST_F(PaintTest, ASwitchMovesTheInputMethodAndLeavesEachOutputItsWindows) {
    HWND menu = Main({100, 100, 300, 300});
    HWND ime = Main({0, 0, 440, 60}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    Pump();
    g_imeWindow = ime;
    ASSERT_TRUE(IsInCurrentZOrder(menu));
    ASSERT_EQ(SwitchDispDev(), 1);
    int size[2] = {g_rcScr.right, g_rcScr.bottom};
    GetScreenExtentEx(GetCvbsDispDev(), size);
    const int boxH = 2 * GetSysFontHeight(6) + 14;
    EXPECT_EQ(ime->Rect, (Rect{size[0] - 540, size[1] - 20 - boxH, size[0] - 100, size[1] - 20}));
    EXPECT_FALSE(ime->Style & STYLE_VISIBLE);
    EXPECT_FALSE(IsInCurrentZOrder(menu)) << "the main output's menu is not the second output's";
    g_imeWindow = nullptr;
    ASSERT_EQ(SwitchDispDev(), 1);
    EXPECT_TRUE(IsInCurrentZOrder(menu)) << "and is there again on the way back";
}

TEST_F(PaintTest, ARequestWaitsWhileTheLastRefreshedWindowIsTopmost) {
    HWND top = Main({0, 0, 400, 300}, STYLE_VISIBLE, EXSTYLE_TOPMOST);
    const int vga = GetCurDispDev();
    Queue(top, {0, 0, 40, 40});
    Pass();
    MainWindowOf(top)->RefreshPending = 1;
    g_refreshSwitchRequest = 1;
    OutputCapture out;
    Pass();  // the topmost window's record is consumed; the request stays
    EXPECT_EQ(g_refreshSwitchRequest.load(), 1);
    EXPECT_EQ(MainWindowOf(top)->RefreshPending, 0u);
    EXPECT_EQ(GetCurDispDev(), vga);
    Pass();  // accepted
    EXPECT_EQ(GetCurDispDev(), vga);
    Pass();  // carried out
    EXPECT_EQ(out.Out(), "") << "no refresh was pending since";
    EXPECT_NE(GetCurDispDev(), vga);
}

TEST_F(PaintTest, BeforeAnyRefreshARequestRunsAtOnce) {
    const int vga = GetCurDispDev();
    g_refreshSwitchRequest = 1;
    Pass();
    EXPECT_EQ(GetCurDispDev(), GetCvbsDispDev());
    EXPECT_EQ(g_refreshSwitchRequest.load(), 0);
    g_refreshSwitchRequest = 1;
    Pass();
    EXPECT_EQ(GetCurDispDev(), vga) << "and back";
}

// A modal screen holds the GUI thread in its loop with its host disabled:
// a switch asked for while one is open, shown or hidden, is not carried
// out (the live view would reach the other output unable to take input).
TEST_F(PaintTest, NoSwitchWhileAModalDialogIsOpen) {
    static int s_result, s_output;
    SetGuiReady(1);
    const int vga = GetCurDispDev();
    DialogTemplate t{};
    t.x = 100;
    t.y = 100;
    t.w = 200;
    t.h = 100;
    t.caption = "modal";
    auto proc = [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == MSG_INITDIALOG) PostMessage(hwnd, MSG_USER, 0, 0);
        if (message != MSG_USER) return DefaultDialogProc(hwnd, message, wParam, lParam);
        ShowWindow(hwnd, SW_HIDE);
        s_result = SwitchDispDev();
        s_output = GetCurDispDev();
        EndDialog(hwnd, IDOK);
        return 0;
    };
    ASSERT_EQ(DialogBoxIndirectParam(&t, nullptr, proc, 0), IDOK);
    EXPECT_EQ(s_result, 0);
    EXPECT_EQ(s_output, vga);
    EXPECT_EQ(SwitchDispDev(), 1) << "once it is closed";
    EXPECT_EQ(GetCurDispDev(), GetCvbsDispDev());
}

TEST_F(PaintTest, NoSwitchWhileTheRecorderIsBusy) {
    const int vga = GetCurDispDev();
    struct Case {
        const char* what;
        void (*set)(int);
    } cases[] = {
        {"format", [](int on) { SetFormatState(on ? FORMAT_STATE_RUNNING : FORMAT_STATE_IDLE); }},
        {"backup", SetBackupBusyFlag},
        {"upgrade", SetUpgradeBusyFlag},
        {"upgrade screen", [](int on) { SetScreenMode(on ? 12 : 0); }},
    };
    for (const Case& c : cases) {
        c.set(1);
        EXPECT_EQ(SwitchDispDev(), 0) << c.what;
        EXPECT_EQ(GetCurDispDev(), vga) << c.what;
        c.set(0);
    }
    EnableSwitchDispDev(0);
    EXPECT_EQ(SwitchDispDev(), 0) << "dropped while the window system walks its lists";
    EnableSwitchDispDev(1);
    SetGuiReady(0);
    EXPECT_EQ(SwitchDispDev(), 0);
    SetGuiReady(1);
    EXPECT_EQ(SwitchDispDev(), 1) << "the lock was given back every time";
    EXPECT_EQ(GetCurDispDev(), GetCvbsDispDev());
}

// The timer thread hands the switch to the desktop thread, where it cannot
// land in the middle of a list walk or a popup's end.
TEST_F(PaintTest, ASwitchFromAnotherThreadRunsOnTheDesktopThread) {
    const int vga = GetCurDispDev();
    int handed = 0;
    std::thread timer([&] { handed = SwitchDispDev(); });
    timer.join();
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(GetCurDispDev(), vga) << "nothing changed on the asking thread";
    QMSG* node = desktopQueue_.notifyHead;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->msg.message, MSG_DT_SWITCHOUTPUT);
    desktopQueue_.notifyHead = node->next;
    const Message msg = node->msg;
    BlockDataFree(&g_freeQMSGList, node);

    // A walk that disabled switching meanwhile turns it away.
    EnableSwitchDispDev(0);
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_EQ(GetCurDispDev(), vga);
    EnableSwitchDispDev(1);
    EXPECT_EQ(DispatchMessage(&msg), 1);
    EXPECT_EQ(GetCurDispDev(), GetCvbsDispDev());
}

TEST_F(PaintTest, ASwitchClosesTheScreensLeftOnTheNewOutputOnce) {
    HWND live = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    Pump();
    g_desktopTimers.otherOutputPending = 1;
    // The desktop closes them within the switch (the thread that takes the
    // switch's turn gets the closes before the next key), never later.
    const auto closeAlls = [] {
        Message msg;
        int closes = 0;
        while (PeekPostMessage(&msg, __gui_hwnd_desktop, 0, 0, PM_REMOVE))
            closes += msg.message == MSG_CLOSEALLWINDOWS ? 100 : 0;
        for (const WmSeen& seen : g_wmSeen) closes += seen.hwnd == __gui_hwnd_desktop && seen.message == MSG_CLOSEALLWINDOWS;
        g_wmSeen.clear();
        return closes;
    };
    g_wmSeen.clear();
    ASSERT_EQ(SwitchDispDev(), 1);
    EXPECT_EQ(g_desktopTimers.otherOutputPending, 0);
    EXPECT_EQ(closeAlls(), 1) << "one close-all, asked at once";
    ASSERT_EQ(SwitchDispDev(), 1);
    EXPECT_EQ(closeAlls(), 0) << "no second close-all";
    (void)live;
}

// The one full-screen window serves both outputs: it goes along to the
// output that has none, takes its keys (active) and its clicks there, and
// the output switched to is painted again; a dialog stays on its output.
TEST_F(PaintTest, ASwitchTakesTheFullScreenWindowAlongAndPaintsTheNewOutput) {
    HWND live = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    HWND dialog = Main({100, 100, 300, 300});
    Pump();
    // A repaint of everything is asked of the desktop by its queue's paint
    // flag (its MSG_PAINT without a rectangle).
    const auto repaints = [this] {
        const int asked = (desktopQueue_.state & QS_PAINT) ? 1 : 0;
        desktopQueue_.state &= ~QS_PAINT;
        return asked;
    };
    repaints();
    for (int output : {GetCvbsDispDev(), GetMainDispDev()}) {
        SCOPED_TRACE(output);
        ASSERT_EQ(SwitchDispDev(), 1);
        ASSERT_EQ(GetCurDispDev(), output);
        EXPECT_TRUE(IsInCurrentZOrder(live));
        EXPECT_EQ(GetTopFullScreenWindow(), live);
        EXPECT_EQ(IsInCurrentZOrder(dialog) != 0, output == GetMainDispDev());
        EXPECT_EQ(GetMainWindowAtPoint(600, 500), live);
        EXPECT_EQ(GetActiveWindow(), output == GetMainDispDev() ? dialog : live);
        EXPECT_EQ(repaints(), 1) << "the new output is painted again";
    }
    EXPECT_EQ(g_cvbsZOrder.count, 0);
    // An output with a full-screen window of its own keeps it.
    SetCurDispDev(GetCvbsDispDev());
    HWND second = Main({0, 0, 704, 576}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    SetCurDispDev(GetMainDispDev());
    ASSERT_EQ(SwitchDispDev(), 1);
    EXPECT_EQ(GetTopFullScreenWindow(), second);
    EXPECT_FALSE(IsInCurrentZOrder(live));
    ASSERT_EQ(SwitchDispDev(), 1);
}

// ---- Menu slots ----

TEST_F(PaintTest, APaintedWindowTakesASlotAndADialogInsideItNone) {
    SetTransparency(GetCurDispDev(), 2);
    HWND menu = Main({101, 51, 401, 301});  // creation makes the corners even
    UpdateMenuSlotForWindow(menu);
    ASSERT_EQ(g_notified.size(), 1u);
    const MenuSlotTable& t = g_notified[0].table;
    EXPECT_EQ(g_notified[0].output, GetCurDispDev());
    EXPECT_EQ(MainWindowOf(menu)->MenuSlot, 0);
    EXPECT_EQ(t.shown[0], 1);
    EXPECT_EQ(t.changed, 1);
    EXPECT_EQ(t.alpha[0], 2);
    EXPECT_EQ(SlotRectOf(t, 0), menu->Rect);
    EXPECT_EQ(t.full, 0);

    HWND dialog = Main({150, 100, 300, 200});
    g_notified.clear();
    UpdateMenuSlotForWindow(dialog);
    EXPECT_TRUE(g_notified.empty());
    EXPECT_EQ(MainWindowOf(dialog)->MenuSlot, -1);

    HWND hidden = Main({600, 100, 700, 200}, 0);
    UpdateMenuSlotForWindow(hidden);
    EXPECT_TRUE(g_notified.empty()) << "hidden windows take none";
}

TEST_F(PaintTest, TinyWindowsGetNoSlot) {
    struct Case {
        Rect rc;
        bool slot;
    } cases[] = {
        {{100, 100, 108, 200}, false},  // 8 wide
        {{100, 100, 110, 200}, true},   // 10 wide
        {{100, 100, 200, 104}, false},  // 4 high
        {{100, 100, 200, 106}, true},
    };
    for (const Case& c : cases) {
        ResetMenuSlots();
        g_notified.clear();
        HWND w = Main({100, 100, 300, 300});
        w->Rect = c.rc;  // below the least size creation allows
        UpdateMenuSlotForWindow(w);
        EXPECT_EQ(MainWindowOf(w)->MenuSlot, c.slot ? 0 : -1) << c.rc;
        EXPECT_EQ(g_vgaMenuSlots.shown[0], c.slot ? 1 : 0) << c.rc;
        EXPECT_EQ(g_notified.size(), c.slot ? 1u : 0u) << c.rc;
        Destroy(w);
    }
}

// Slots 0 and 1 are taken by areas of the live view, slot 2 by a menu: a
// fourth window takes the slot an area owns that is not the live view's
// own, and at last the live view's own slot.
TEST_F(PaintTest, AFourthWindowTakesAnOwnedSlot) {
    HWND live = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    Pump();
    const Rect areaA = {10, 10, 110, 60}, areaB = {500, 10, 600, 60};
    PrevInvalidateRect(live, &areaA, FALSE);
    PrevInvalidateRect(live, &areaB, FALSE);
    EXPECT_EQ(g_vgaSlotOwned[0], 1);
    EXPECT_EQ(g_vgaSlotOwned[1], 1);
    EXPECT_EQ(MainWindowOf(live)->MenuSlot, 1) << "the live view holds its last area's slot";
    EXPECT_EQ(g_vgaMenuSlots.changed, 0) << "areas of the live view do not count as changes";

    HWND m1 = Main({100, 200, 300, 300});
    UpdateMenuSlotForWindow(m1);
    EXPECT_EQ(MainWindowOf(m1)->MenuSlot, 2);

    HWND m2 = Main({400, 200, 600, 300});
    UpdateMenuSlotForWindow(m2);
    EXPECT_EQ(MainWindowOf(m2)->MenuSlot, 0) << "area A's slot, not the live view's own";
    EXPECT_EQ(g_vgaSlotOwned[0], 0);
    EXPECT_EQ(SlotRectOf(g_vgaMenuSlots, 0), m2->Rect);

    HWND m3 = Main({700, 200, 900, 300});
    UpdateMenuSlotForWindow(m3);
    EXPECT_EQ(MainWindowOf(m3)->MenuSlot, 1) << "at last the live view's own slot";
    EXPECT_EQ(MainWindowOf(live)->MenuSlot, -1);
}

TEST_F(PaintTest, InvalidatingAllOfTheLiveViewKeepsOnlyAWholeScreenSlot) {
    HWND live = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    Pump();
    const Rect area = {10, 10, 110, 60};
    PrevInvalidateRect(live, &area, FALSE);
    HWND menu = Main({100, 200, 300, 300});
    UpdateMenuSlotForWindow(menu);
    ASSERT_EQ(g_vgaMenuSlots.shown[0] + g_vgaMenuSlots.shown[1], 2);

    PrevInvalidateRect(live, nullptr, FALSE);
    EXPECT_EQ(g_vgaMenuSlots.shown[0], 1);
    EXPECT_EQ(SlotRectOf(g_vgaMenuSlots, 0), (Rect{0, 0, 1024, 768}));
    EXPECT_EQ(g_vgaMenuSlots.shown[1], 0);
    EXPECT_EQ(g_vgaMenuSlots.full, 1);
    EXPECT_EQ(MainWindowOf(live)->Dirty, 1u);

    // The live view's slot goes when its screen closes.
    ClosePrevScrShow();
    EXPECT_EQ(g_vgaMenuSlots.shown[0], 0);
    EXPECT_EQ(g_vgaMenuSlots.full, 0);
    EXPECT_EQ(MainWindowOf(live)->MenuSlot, -1);
}

TEST_F(PaintTest, AlphaChangesReachTheEngineForShownSlotsOnly) {
    HWND menu = Main({100, 200, 300, 300});
    UpdateMenuSlotForWindow(menu);
    g_notified.clear();
    RefreshMenuAlpha(0x105);
    for (int i = 0; i < MENU_SLOT_COUNT; ++i) {
        EXPECT_EQ(g_vgaMenuSlots.alpha[i], 5);
        EXPECT_EQ(g_cvbsMenuSlots.alpha[i], 5);
    }
    ASSERT_EQ(g_notified.size(), 1u) << "one shown slot in all";
    EXPECT_EQ(g_notified[0].output, GetMainDispDev());
    EXPECT_EQ(g_notified[0].table.changed, 1);
}

TEST_F(PaintTest, ClearingOneOutputsSlotsLeavesTheOther) {
    g_vgaSlotOwned[1] = g_cvbsSlotOwned[1] = 1;
    g_vgaMenuSlots.shown[1] = g_cvbsMenuSlots.shown[1] = 1;
    ClearMenuSlots(GetCvbsDispDev());
    EXPECT_EQ(g_cvbsSlotOwned[1], 0);
    EXPECT_EQ(g_cvbsMenuSlots.shown[1], 0);
    EXPECT_EQ(g_vgaSlotOwned[1], 1);
    EXPECT_EQ(g_vgaMenuSlots.shown[1], 1);
    ASSERT_EQ(g_notified.size(), 3u) << "the engine hears of each slot";
    for (const Notified& n : g_notified) EXPECT_EQ(n.output, GetCvbsDispDev());
}

TEST_F(PaintTest, HidingMovingAndDestroyingGiveTheSlotBack) {
    HWND a = Main({100, 200, 300, 300});
    HWND b = Main({400, 200, 600, 300});
    HWND c = Main({700, 200, 900, 300});
    for (HWND w : {a, b, c}) UpdateMenuSlotForWindow(w);
    ASSERT_EQ(MainWindowOf(c)->MenuSlot, 2);

    ShowWindow(a, SW_HIDE);
    EXPECT_EQ(MainWindowOf(a)->MenuSlot, -1);
    EXPECT_EQ(g_vgaMenuSlots.shown[0], 0);
    MoveWindow(b, 410, 200, 200, 100, FALSE);
    EXPECT_EQ(MainWindowOf(b)->MenuSlot, -1);
    EXPECT_EQ(g_vgaMenuSlots.shown[1], 0);
    g_notified.clear();
    Destroy(c);
    EXPECT_EQ(g_vgaMenuSlots.shown[2], 0);
    EXPECT_EQ(SlotRectOf(g_vgaMenuSlots, 2), (Rect{0, 0, 0, 0}));
    EXPECT_EQ(g_notified.size(), 1u);
}

TEST_F(PaintTest, ThePowerKeyClosesEveryScreenAndItsSlots) {
    HWND live = Main({0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_FULLSCREEN);
    HWND menu = Main({100, 200, 300, 300});
    Pump();
    UpdateMenuSlotForWindow(menu);
    g_notified.clear();
    PowerKeyCloseAll();
    Pump();
    EXPECT_TRUE(Saw(menu, MSG_CLOSE, true));
    EXPECT_FALSE(Saw(live, MSG_CLOSE, true));
    EXPECT_EQ(g_switchDispEnabled.load(), 1);
    EXPECT_EQ(g_notified.size(), 3u);
    EXPECT_EQ(g_vgaMenuSlots.shown[0], 0);
    EXPECT_EQ(Active(), live);
}

// ---- BeginPaint and EndPaint ----

TEST_F(PaintTest, APaintDrawsOnlyWhereTheWindowIsInvalid) {
    LogFont mainFont{};
    g_SysLogFont[1] = &mainFont;
    HWND w = Main({0, 0, 400, 300});
    Pump();
    FillScreen(0);
    EmptyClipRgn(&w->InvRgn.rgn);
    const Rect area = {16, 16, 32, 32};
    InvalidateRect(w, &area, FALSE);

    HDC hdc = BeginPaint(w);
    ASSERT_NE(hdc, HDC_SCREEN);
    EXPECT_EQ(GetCurFont(hdc), &mainFont);
    EXPECT_TRUE(InvalidOf(w).empty()) << "the paint takes the whole region";
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, 0xFF0000);
    FillBox(hdc, 0, 0, 400, 300);
    EndPaint(w, hdc);
    const int cx = w->Client.left, cy = w->Client.top;
    EXPECT_EQ(ScreenPixel(cx + 20, cy + 20), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(cx + 40, cy + 20), 0u);
    EXPECT_EQ(ScreenPixel(cx + 10, cy + 10), 0u);
    EXPECT_EQ(BeginPaint(HWND_INVALID), HDC_SCREEN);
}

// The drawing calls of one paint show what they drew together: nothing
// reaches the display before EndPaint, then one rectangle holding every
// call's area. A DC given back without EndPaint still shows its drawing,
// and a DC outside a paint shows each call at once.
TEST_F(PaintTest, APaintShowsItsDrawingAsOneRectangleAtItsEnd) {
    HWND w = Main({0, 0, 400, 300});
    Pump();
    const auto draw = [](HDC hdc) {
        FillBox(hdc, 10, 20, 30, 10);
        FillBox(hdc, 100, 50, 20, 40);
        SetPixel(hdc, 5, 120, 0xFF);
    };
    // Outside a paint every call shows its own area at once.
    HDC hdc = GetClientDC(w);
    fake_.pushed.clear();
    draw(hdc);
    ReleaseDC(hdc);
    ASSERT_EQ(fake_.pushed.size(), 3u);
    SurfaceRect all = fake_.pushed[0];
    for (const SurfaceRect& r : fake_.pushed) {
        const int right = std::max(all.x + all.w, r.x + r.w), bottom = std::max(all.y + all.h, r.y + r.h);
        all.x = std::min(all.x, r.x);
        all.y = std::min(all.y, r.y);
        all.w = right - all.x;
        all.h = bottom - all.y;
    }

    InvalidateRect(w, nullptr, FALSE);
    hdc = BeginPaint(w);
    ASSERT_NE(hdc, HDC_SCREEN);
    fake_.pushed.clear();
    draw(hdc);
    EXPECT_TRUE(fake_.pushed.empty()) << "shown before the paint ended";
    EndPaint(w, hdc);
    ASSERT_EQ(fake_.pushed.size(), 1u);
    EXPECT_EQ(fake_.pushed[0], all);

    // Given back without EndPaint: still shown.
    InvalidateRect(w, nullptr, FALSE);
    hdc = BeginPaint(w);
    fake_.pushed.clear();
    FillBox(hdc, 10, 20, 30, 10);
    ReleaseDC(hdc);
    ASSERT_EQ(fake_.pushed.size(), 1u);
    EXPECT_EQ(fake_.pushed[0], (SurfaceRect{w->Client.left + 10, w->Client.top + 20, 30, 10}));
}

// With every pooled DC taken the paint gets a DC that draws nothing, the
// area stays invalid, and the paint comes again after the next refresh step
// (not at once: paint comes before timers, so the thread would spin).
TEST_F(PaintTest, APaintWithoutAFreeDCComesAgainOnALaterBeat) {
    HWND w = Main({0, 0, 400, 300});
    Pump();
    FillScreen(0);
    EmptyClipRgn(&w->InvRgn.rgn);
    std::vector<HDC> taken;
    while (HDC hdc = GetClientDC(w)) taken.push_back(hdc);
    ASSERT_EQ(taken.size(), static_cast<size_t>(DC_POOL_SIZE));

    const Rect area = {16, 16, 32, 32};
    InvalidateRect(w, &area, FALSE);
    HDC sink = BeginPaint(w);
    EXPECT_NE(sink, HDC_SCREEN);
    SetDCAttr(sink, DC_ATTR_BRUSH_COLOR, 0xFF0000);
    FillBox(sink, 0, 0, 400, 300);
    EndPaint(w, sink);
    EXPECT_EQ(ScreenPixel(w->Client.left + 20, w->Client.top + 20), 0u) << "nothing drawn";
    Rect update;
    ASSERT_EQ(GetUpdateRect(w, &update), 1);
    EXPECT_EQ(update, area) << "still invalid";

    Message msg;
    EXPECT_EQ(PeekMessage(&msg, w, MSG_PAINT, MSG_PAINT, PM_REMOVE), 0) << "no paint before the next beat";
    for (HDC hdc : taken) ReleaseDC(hdc);
    Pass();
    ASSERT_EQ(PeekMessage(&msg, w, MSG_PAINT, MSG_PAINT, PM_REMOVE), 1);
    EXPECT_EQ(msg.hwnd, w);
    HDC hdc = BeginPaint(w);
    SetDCAttr(hdc, DC_ATTR_BRUSH_COLOR, 0xFF0000);
    FillBox(hdc, 0, 0, 400, 300);
    EndPaint(w, hdc);
    EXPECT_EQ(ScreenPixel(w->Client.left + 20, w->Client.top + 20), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(w->Client.left + 40, w->Client.top + 20), 0u);
}

TEST_F(PaintTest, APaintedControlReachesTheScreenAtOnceOrWithTheNextPass) {
    HWND w = Main({100, 100, 500, 400});
    HWND label = ClassChild(w, {10, 10, 50, 30}, "static");
    HWND button = ClassChild(w, {60, 10, 100, 30}, "button");
    HWND hidden = ClassChild(w, {110, 10, 150, 30}, "static", 0);
    Pump();
    Pass();
    int cx = 10, cy = 10;
    ClientToScreen(w, &cx, &cy);
    const Rect labelOnScreen = {cx & ~7, cy & ~1, ((cx + 40 + 7) & ~7), cy + 20 + (cy & 1)};

    g_refreshed.clear();
    EndPaint(label, BeginPaint(label));
    EXPECT_TRUE(g_refreshed.empty()) << "queued";
    EXPECT_EQ(RectsOnly(Pass()), (std::vector<Rect>{labelOnScreen}));

    uint32_t state = 0x10;  // pressed
    button->AddData2 = reinterpret_cast<DWORD_PTR>(&state);
    g_refreshed.clear();
    EndPaint(button, BeginPaint(button));
    EXPECT_EQ(g_refreshed.size(), 1u) << "a pressed push button shows at once";
    state = 0;
    g_refreshed.clear();
    EndPaint(button, BeginPaint(button));
    EXPECT_TRUE(g_refreshed.empty());
    Pass();

    EndPaint(hidden, BeginPaint(hidden));
    EXPECT_TRUE(Pass().empty()) << "a hidden control is not flushed";
}

// ---- Logos and the event hint ----

TEST_F(PaintTest, TheEventHintShowsOnlyWithAlarmsAndWithoutMenus) {
    Rect rc = {1, 1, 1, 1};
    const int vga = GetCurDispDev();
    GetEventHintRect(vga, &rc);
    EXPECT_EQ(rc, (Rect{0, 0, 0, 0}));

    GetDeviceConfig()->eventHint = 1;
    RefreshEventHint();
    EXPECT_EQ(IsOutputHintShown(vga), 0) << "no alarm";
    g_alarmCount = 2;
    RefreshEventHint();
    EXPECT_EQ(IsOutputHintShown(vga), 1);
    GetEventHintRect(vga, &rc);
    EXPECT_EQ(rc, (Rect{84, 768 - 84, 148, 768 - 20}));

    HWND menu = Main({100, 100, 300, 300});
    RefreshEventHint();
    EXPECT_EQ(IsOutputHintShown(vga), 0) << "a menu hides it";
    Destroy(menu);
    GetDeviceConfig()->eventHint = 0;
    RefreshEventHint();
    EXPECT_EQ(IsOutputHintShown(vga), 0);
}

TEST_F(PaintTest, TheIdleLogoShowsWhileNoMenuIsOpen) {
    const int vga = GetCurDispDev();
    GetDeviceConfig()->outputHint = 1;
    EngineCallLog log;
    RefreshOutputLogos();
    EXPECT_EQ(g_outputLogoShown[vga].load(), 1);
    bool placedFour = false;
    for (const EngineCallRecord& r : log.Take())
        if (r.op == "EngineShowOutputLogo" && r.args[0] == std::to_string(vga)) placedFour = true;
    EXPECT_TRUE(placedFour);

    HWND menu = Main({100, 100, 300, 300});
    RefreshOutputLogos();
    EXPECT_EQ(g_outputLogoShown[vga].load(), 0);
    Destroy(menu);
    GetDeviceConfig()->outputHint = 0;
    RefreshOutputLogos();
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(g_outputLogoShown[id].load(), 0) << id;
}
