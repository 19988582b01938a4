// The window system's start and stop against the project's own
// configuration files: every thread up, the desktop on the screen, a clean
// stop; a failing step reports its line and result and leaves nothing
// running; the event thread's conversion of low-level events.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "capture.h"
#include "config.h"
#include "engine_fixture.h"
#include "engine_port.h"
#include "gdi.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "gui_hooks.h"
#include "gui_state.h"
#include "screen_services.h"
#include "wait_until.h"
#include "window.h"
#include "window/message_queue.h"
#include "window/window_internal.h"

namespace {

void ResetOutputs() {
    SetCurDispDev(DISP_DEV_VGA);
    SetMainDispDev(DISP_DEV_VGA);
    SetCvbsDispDev(DISP_DEV_CVBS);
}

class GuiStart : public ::testing::Test {
protected:
    void SetUp() override {
        ResetOutputs();
        g_initGuiFailStep = -1;
    }
    void TearDown() override { g_initGuiFailStep = -1; }
};

uint32_t FramePixel(int x, int y) {
    const Surface* s = g_screenSurface;
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

TEST_F(GuiStart, FullStartRunsEveryThreadShowsTheDesktopAndStopsCleanly) {
    OutputCapture capture;
    const int started = InitGUI(0, nullptr);
    capture.Take();
    ASSERT_EQ(started, 0) << capture.Err();
    EXPECT_NE(capture.Out().find("End of InitGUI!!\n"), std::string::npos);
    // The desktop answers in order: its first repaint is drawn by now.
    EXPECT_EQ(ReinitDesktopEx(FALSE), 1);
    HostFlush();
    ASSERT_NE(g_inputEngine, nullptr);
    EXPECT_STREQ(g_inputEngine->name, "Win");
    Point at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 512);
    EXPECT_EQ(at.y, 384);
    ASSERT_NE(g_desktopQueue, nullptr);
    ASSERT_NE(g_refreshQueue, nullptr);
    // The desktop's background (black in our configuration) away from the
    // cursor, and the arrow's white outline just right of its hot spot.
    EXPECT_EQ(FramePixel(100, 100), 0u);
    bool cursorDrawn = false;
    for (int dy = 0; dy < 16 && !cursorDrawn; ++dy)
        for (int dx = 0; dx < 16 && !cursorDrawn; ++dx)
            cursorDrawn = FramePixel(at.x + dx, at.y + dy) != 0;
    EXPECT_TRUE(cursorDrawn);
    // The window shows what the frame buffer holds.
    std::vector<uint32_t> window(1024 * 768);
    if (HostReadWindow(window.data(), 1024, 768)) {
        for (int y : {100, at.y, at.y + 4})
            for (int x : {100, at.x, at.x + 1, at.x + 3})
                EXPECT_EQ(window[y * 1024 + x] & 0xFFFFFF, FramePixel(x, y)) << x << "," << y;
    }
    TerminateGUI(0);
    EXPECT_EQ(g_desktopQueue, nullptr);
    EXPECT_EQ(g_refreshQueue, nullptr);
    EXPECT_FALSE(HostWindowRunning());
}

TEST_F(GuiStart, SecondStartAfterAStopWorks) {
    OutputCapture capture;
    for (int round = 0; round < 2; ++round) {
        ResetOutputs();
        ASSERT_EQ(InitGUI(0, nullptr), 0) << round;
        EXPECT_EQ(ReinitDesktopEx(FALSE), 1);
        TerminateGUI(0);
    }
}

// A full-screen main window that its owner did not end has no thread's
// cleanup: the stop still frees the notify messages that wait in the
// thread's queue (more than the block heap has slots, so some are separate
// allocations), and the leak checker finds nothing of them.
TEST_F(GuiStart, TheStopFreesWhatWaitsForAThreadWhoseFullScreenWindowStayed) {
    OutputCapture capture;
    ASSERT_EQ(InitGUI(0, nullptr), 0);
    MainWindowCreateInfo info{};
    info.Caption = "";
    info.ExStyle = EXSTYLE_FULLSCREEN;
    info.Hosting = __gui_hwnd_desktop;
    info.WinProc = DefaultMainWinProc;
    info.Right = 1024;
    info.Bottom = 768;
    HWND full = CreateMainWindow(&info);
    ASSERT_NE(full, HWND_INVALID);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(SendNotifyMessage(full, MSG_USER, i, 0), 0);
    EXPECT_FALSE(DestroyMainWindow(full));
    MainWindowThreadCleanup(full);
    TerminateGUI(0);
    capture.Take();
    EXPECT_NE(capture.Err().find("not destroyed yet"), std::string::npos);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

MainWindowCreateInfo WindowInfo(uint32_t exStyle, HWND hosting, Rect rc) {
    MainWindowCreateInfo info{};
    info.Caption = "";
    info.Style = STYLE_VISIBLE;
    info.ExStyle = exStyle;
    info.Hosting = hosting;
    info.WinProc = DefaultMainWinProc;
    info.Left = rc.left;
    info.Top = rc.top;
    info.Right = rc.right;
    info.Bottom = rc.bottom;
    return info;
}

// The windows left open at a stop (a full-screen window is never closed, and
// what it hosts stays with it) go with the stop, destroyed as a close
// destroys them since the stopping thread owns them (no line says they were
// left): after the next start none of their handles is live, so a call with
// one is refused instead of painting through regions whose heap the stop
// freed, and the leak checker finds nothing of them.
TEST_F(GuiStart, WindowsLeftOpenAtTheStopHaveNoLiveHandleInTheNextStart) {
    OutputCapture capture;
    ASSERT_EQ(InitGUI(0, nullptr), 0);
    MainWindowCreateInfo fullInfo = WindowInfo(EXSTYLE_FULLSCREEN, __gui_hwnd_desktop, {0, 0, 1024, 768});
    const HWND full = CreateMainWindow(&fullInfo);
    ASSERT_NE(full, HWND_INVALID);
    MainWindowCreateInfo barInfo = WindowInfo(0, full, {100, 600, 900, 700});
    const HWND bar = CreateMainWindow(&barInfo);
    ASSERT_NE(bar, HWND_INVALID);
    const HWND button = CreateWindowEx("button", "pause", STYLE_VISIBLE, 0, 7, 10, 10, 80, 40, bar, 0);
    ASSERT_NE(button, HWND_INVALID);
    ASSERT_TRUE(IsWindowVisible(button));
    TerminateGUI(0);
    ResetOutputs();
    ASSERT_EQ(InitGUI(0, nullptr), 0);
    for (HWND left : {full, bar, button}) {
        EXPECT_FALSE(IsWindow(left));
        EXPECT_EQ(GetDC(left), nullptr);
    }
    EXPECT_EQ(GetDlgItem(bar, 7), nullptr);
    EXPECT_EQ(ShowWindow(button, SW_HIDE), 0);
    EXPECT_EQ(ShowWindow(button, SW_SHOW), 0);
    TerminateGUI(0);
    capture.Take();
    EXPECT_EQ(capture.Err().find("left open at the stop"), std::string::npos) << capture.Err();
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

// The window system needs nothing of the application: on its own stand-ins
// (no engine, no screens) it starts, draws its desktop and stops, and no
// call reaches the application's engine.
TEST_F(GuiStart, StartsAndStopsOnItsOwnStandIns) {
    InstallEnginePort(nullptr);
    InstallScreenServices(nullptr);
    ResetOutputState();  // no device configuration read from any engine yet
    EngineCallLog calls;
    OutputCapture capture;
    const int started = InitGUI(0, nullptr);
    capture.Take();
    EXPECT_EQ(started, 0) << capture.Err();
    if (started == 0) {
        EXPECT_EQ(ReinitDesktopEx(FALSE), 1);
        TerminateGUI(0);
    }
    EXPECT_TRUE(calls.Take().empty());
    EXPECT_FALSE(HostWindowRunning());
    InstallAppHooks();
    ResetOutputState();
}

TEST_F(GuiStart, StopWithNegativeHowStillJoinsTheDesktopThread) {
    OutputCapture capture;
    ASSERT_EQ(InitGUI(0, nullptr), 0);
    ExitGUISafely(5);  // TerminateGUI (-5): no wait asked, yet nothing left running
    EXPECT_EQ(g_desktopQueue, nullptr);
    EXPECT_FALSE(HostWindowRunning());
}

// The engine's event channel: each wake of the engine-event thread fetches
// one record and has exactly that record handled; the stop's wake fetches
// nothing.
std::atomic<int> g_fetches{0};
std::atomic<int> g_processed{0};
std::atomic<int> g_processedTag{0};

TEST_F(GuiStart, TheEngineEventThreadHandsEachFetchedRecordToTheEngine) {
    g_fetches = g_processed = g_processedTag = 0;
    // Installed before the threads start, so the thread reads them safely.
    EngineOverride<decltype(EngineOps::FetchEvent)> fetch(&EngineOps::FetchEvent, [](EngineEvent* e) {
        const int n = ++g_fetches;
        e->bytes[0] = static_cast<uint8_t>(0x40 + n);
        e->bytes[31] = 0x5A;
        return n == 1 ? 1 : 0;  // a record the first time, none the second
    });
    EngineOverride<decltype(EngineOps::ProcessEvent)> process(&EngineOps::ProcessEvent,
                                                              [](const EngineEvent* e) {
        g_processedTag = e->bytes[0] | (e->bytes[31] << 8);
        ++g_processed;
        return 0;
    });
    OutputCapture capture;
    ASSERT_EQ(InitGUI(0, nullptr), 0);
    EXPECT_EQ(g_fetches.load(), 0) << "nothing posts the semaphore by itself";
    auto waitFor = [](int fetches) { WaitUntil([fetches] { return g_fetches.load() >= fetches; }); };
    WakeEngineEventThread();
    waitFor(1);
    WakeEngineEventThread();
    waitFor(2);
    TerminateGUI(0);
    EXPECT_EQ(g_fetches.load(), 2) << "one fetch a wake, none for the stop";
    EXPECT_EQ(g_processed.load(), 1) << "only what was fetched is handled";
    EXPECT_EQ(g_processedTag.load(), 0x41 | (0x5A << 8));
    WakeEngineEventThread();  // after the stop: nothing to wake, no crash
}

struct FailCase {
    int step;
    int result;
    const char* line;  // on the standard error stream
    bool cleanupA;     // "failure" on the standard output
    bool cleanupB;     // the cfg-file line
};

TEST_F(GuiStart, FailingStepsGiveTheirLinesAndResultsAndLeaveNothingRunning) {
    const FailCase cases[] = {
        {1, 1, "DESKTOP: Init Fixed String module failure!\n", false, false},
        {2, 1, "DESKTOP: Initialization of misc things failure!\n", false, false},
        {3, 2, "GDI: Can not initialize graphics engine!\n", false, false},
        {4, 3, "DESKTOP: ReInitialization of misc things failure!\n", false, false},
        {6, 5, "DESKTOP: Initialization of GDI failure!\n", false, true},
        {7, 6, "Can not initialize screen DC!\n", false, true},
        {8, 7, "DESKTOP: Can not initialize colors of window element!\n", false, true},
        {9, 8, "CFGFILE: Can not initialize window/dialog infos!\n", false, true},
        {11, 9, "DESKTOP: Low level event initialization failure!\n", false, true},
        {12, 10, "DESKTOP: Count not initialize mouse cursor support!\n", true, true},
        {13, 11, "DESKTOP: Init Menu module failure!\n", true, true},
        {14, 12, "DESKTOP: Init Control Class failure!\n", true, true},
        {15, 13, "DESKTOP: Init Accelerator failure!\n", true, true},
        {100, 14, "DESKTOP: Init Desktop error!\n", true, true},
        {16, 14, "", true, true},
        {17, 15, "", true, true},
        {18, 15, "", true, true},
        {24, 15, "CFGFILE: Can not reload window/dialog infos!\n", true, true},
        {25, 15, "CFGFILE: Can not init langbox string!\n", true, true},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.step);
        ResetOutputs();
        g_initGuiFailStep = c.step;
        OutputCapture capture;
        const int result = InitGUI(0, nullptr);
        // Whatever ran is stopped: no thread is left over the released
        // modules, and the next start begins afresh.
        const bool desktopLeft = g_desktopQueue != nullptr;
        const bool windowLeft = HostWindowRunning();
        g_initGuiFailStep = -1;
        TerminateGUI(-1);
        capture.Take();
        EXPECT_EQ(result, c.result);
        EXPECT_FALSE(desktopLeft);
        // The window started ahead of the graphics layer goes with a start
        // that fails before the layer took it.
        if (c.cleanupB || c.step <= 3) EXPECT_FALSE(windowLeft);
        EXPECT_NE(capture.Err().find(c.line), std::string::npos) << capture.Err();
        EXPECT_EQ(capture.Out().find("End of InitGUI!!"), std::string::npos);
        EXPECT_EQ(capture.Out().find("failure\n") != std::string::npos, c.cleanupA);
        EXPECT_EQ(capture.Err().find("InitGUI failure when using ../res/conf/1024x768.cfg as cfg "
                                     "file.\n") != std::string::npos,
                  c.cleanupB);
    }
}

// ---- The event thread's conversion ----

class EventToMessage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(InitMsgQueue(&queue_, 0), 1);
        saved_ = g_desktopQueue;
        g_desktopQueue = &queue_;
        ResetOutputs();
    }
    void TearDown() override {
        g_desktopQueue = saved_;
        DestroyMsgQueue(&queue_);
        SetAutoRepeatMessage(nullptr, 0, 0, 0);
    }
    std::vector<Message> Drain() {
        std::vector<Message> out;
        while (queue_.readPos != queue_.writePos) {
            out.push_back(queue_.ring[queue_.readPos]);
            queue_.readPos = (queue_.readPos + 1) % queue_.ringLength;
        }
        return out;
    }
    static LowLevelEvent Mouse(int code, int x, int y) {
        LowLevelEvent e{};
        e.type = LLE_TYPE_MOUSE;
        e.event = code;
        e.x = x;
        e.y = y;
        e.keyStatus = KS_LEFTBUTTON;
        return e;
    }
    MessageQueue queue_{};
    MessageQueue* saved_ = nullptr;
};

// The move comes with the buttons as they were before the button changed:
// the pointer went to the press without the button, and to a release
// elsewhere with it still held (a drag's last stretch).
TEST_F(EventToMessage, ClickAtANewPlaceComesAsAMoveThenTheButton) {
    LowLevelEvent down = Mouse(LLE_MOUSE_LEFTDOWN, 300, 200);
    LowLevelEvent up = Mouse(LLE_MOUSE_LEFTUP, 300, 200);
    up.keyStatus = 0;
    LowLevelEventToMessage(&down);
    LowLevelEventToMessage(&up);
    std::vector<Message> got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, MSG_MOUSEMOVE);
    EXPECT_EQ(got[0].wParam, 0u) << "the pointer went there before the press";
    EXPECT_EQ(got[1].message, MSG_LBUTTONDOWN);
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(KS_LEFTBUTTON));
    EXPECT_EQ(got[2].message, MSG_LBUTTONUP);  // same place: no second move
    EXPECT_EQ(got[2].wParam, 0u);
    for (const Message& m : got) {
        EXPECT_EQ(m.hwnd, __gui_hwnd_desktop);
        EXPECT_EQ(m.lParam, static_cast<LPARAM>(200 << 16 | 300));
    }

    LowLevelEventToMessage(&down);
    up.x = 340;
    LowLevelEventToMessage(&up);
    got = Drain();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, MSG_LBUTTONDOWN);  // where the last button was: no move
    EXPECT_EQ(got[1].message, MSG_MOUSEMOVE);
    EXPECT_EQ(got[1].wParam, static_cast<WPARAM>(KS_LEFTBUTTON)) << "dragged there with the button held";
    EXPECT_EQ(got[1].lParam, static_cast<LPARAM>(200 << 16 | 340));
    EXPECT_EQ(got[2].message, MSG_LBUTTONUP);
}

TEST_F(EventToMessage, EventCodesMapToTheirMessages) {
    struct Case {
        int type, code, message;
    } cases[] = {
        {LLE_TYPE_KEY, LLE_KEY_DOWN, MSG_KEYDOWN},
        {LLE_TYPE_KEY, LLE_KEY_UP, MSG_KEYUP},
        {LLE_TYPE_KEY, LLE_KEY_LONGPRESS, MSG_KEYLONGPRESS},
        {LLE_TYPE_KEY, LLE_KEY_ALWAYSPRESS, MSG_KEYALWAYSPRESS},
        {LLE_TYPE_MOUSE, LLE_MOUSE_MOVED, MSG_MOUSEMOVE},
        {LLE_TYPE_MOUSE, LLE_MOUSE_LEFTDBLCLK, MSG_LBUTTONDBLCLK},
        {LLE_TYPE_MOUSE, LLE_MOUSE_RIGHTDOWN, MSG_RBUTTONDOWN},
        {LLE_TYPE_MOUSE, LLE_MOUSE_RIGHTUP, MSG_RBUTTONUP},
        {LLE_TYPE_MOUSE, LLE_MOUSE_RIGHTDBLCLK, MSG_RBUTTONDBLCLK},
        {LLE_TYPE_MOUSE, LLE_MOUSE_THIRDDOWN, MSG_MBUTTONDOWN},
        {LLE_TYPE_MOUSE, LLE_MOUSE_THIRDUP, MSG_MBUTTONUP},
    };
    // A button at (40, 40) first, so that the cases below come at the last
    // button place and carry no move ahead of them.
    const LowLevelEvent place = Mouse(LLE_MOUSE_LEFTUP, 40, 40);
    LowLevelEventToMessage(&place);
    Drain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        LowLevelEvent e{};
        e.type = c.type;
        e.event = c.code;
        e.x = c.type == LLE_TYPE_KEY ? 30 : 40;
        e.y = c.type == LLE_TYPE_KEY ? static_cast<int>(KS_LEFTSHIFT) : 40;
        LowLevelEventToMessage(&e);
        const std::vector<Message> got = Drain();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].message, c.message);
        if (c.type == LLE_TYPE_KEY) {
            EXPECT_EQ(got[0].wParam, 30u);
            EXPECT_EQ(got[0].lParam, static_cast<LPARAM>(KS_LEFTSHIFT));
        }
    }
}

TEST_F(EventToMessage, IdleEventsInLiveViewPassOnlyWhileARepeatIsSet) {
    LowLevelEvent idle{};
    idle.type = LLE_TYPE_IDLE;
    idle.count = 7;
    struct Case {
        int mode;
        bool posted;
    } cases[] = {{0, false}, {1, false}, {11, false}, {2, true}, {5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SetScreenMode(c.mode);
        LowLevelEventToMessage(&idle);
        const std::vector<Message> got = Drain();
        ASSERT_EQ(got.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(got[0].message, MSG_EVENTIDLE);
            EXPECT_EQ(got[0].wParam, 7u);
        }
    }
    SetScreenMode(0);
}

}  // namespace
