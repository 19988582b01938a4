// The screen-test harness itself: input reaches the window the desktop
// routes it to, through the whole road; scripted answers end the boxes they
// are meant for; an unexpected box fails instead of hanging; modal screens
// run their steps inside their loop, for as long as they take; a screen
// opened where none should fails; every test starts from a reset state.
#include <gtest/gtest-spi.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "control.h"
#include "engine_fixture.h"
#include "gui_engine_seam.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

struct Seen {
    int message;
    WPARAM wParam;
};
std::vector<Seen> g_seen;

LRESULT RecordingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_KEYDOWN || message == MSG_KEYUP || message == MSG_LBUTTONDOWN ||
        message == MSG_LBUTTONUP || message == MSG_COMMAND || message == MSG_CHAR)
        g_seen.push_back({message, wParam});
    return DefaultMainWinProc(hwnd, message, wParam, lParam);
}

class HarnessTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_seen.clear();
    }
    // A recording window over the host, made active.
    HWND Window(Rect rc) {
        HWND w = OpenWindow(rc, RecordingProc, "probe");
        SetActiveWindow(w);
        Pump();
        return w;
    }
    static int Count(int message) {
        int n = 0;
        for (const Seen& s : g_seen) n += s.message == message;
        return n;
    }
};

TEST_F(HarnessTest, KeysAndClicksComeThroughTheDesktopToTheirWindow) {
    HWND w = Window({100, 100, 400, 300});
    PressKey(28);  // Enter
    ASSERT_EQ(Count(MSG_KEYDOWN), 1);
    EXPECT_EQ(g_seen.front().wParam, 28u);
    EXPECT_EQ(Count(MSG_KEYUP), 1);
    // A code no PC key has (a channel key) goes in just as well.
    PressKey(141);
    EXPECT_EQ(Count(MSG_KEYDOWN), 2);
    EXPECT_EQ(g_seen.back().wParam, 141u);

    HWND button = CreateWindowEx("button", "go", STYLE_VISIBLE | BS_PUSHBUTTON, 0, 77, 20, 20, 80, 30, w, 0);
    ASSERT_NE(button, HWND_INVALID);
    Pump();
    ClickControl(w, 77);
    ASSERT_EQ(Count(MSG_COMMAND), 1);
    EXPECT_EQ(g_seen.back().wParam & 0xFFFF, 77u);
    // A second click right away is a click again, not a double click.
    ClickControl(w, 77);
    EXPECT_EQ(Count(MSG_COMMAND), 2);
}

// A window that counts its presses and double clicks and takes longer over
// a press than the double-click time, as a screen on a loaded machine can.
int g_slowPresses = 0, g_slowDoubles = 0;
LRESULT SlowPressProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MSG_WANTDBLCLK: return 1;
    case MSG_LBUTTONDOWN:
        ++g_slowPresses;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));  // the GUI thread held past 300 ms
        return 0;
    case MSG_LBUTTONDBLCLK: ++g_slowDoubles; return 0;
    default: return DefaultMainWinProc(hwnd, message, wParam, lParam);
    }
}

// Quick clicks are as quick as a hand makes them however long the screen
// takes over each: the second press is a double click even when the first
// kept the GUI thread busy past the double-click time. The harness sees
// each press through before it makes the next, and the host stamped the
// next one then, on a loaded machine more than 300 ms after the first.
TEST_F(HarnessTest, QuickClicksMakeADoubleClickHoweverLongTheScreenTakes) {
    g_slowPresses = g_slowDoubles = 0;
    HWND w = OpenWindow({100, 100, 400, 300}, SlowPressProc, "slow");
    SetActiveWindow(w);
    Pump();
    ClicksInARow(200, 200, 3);
    EXPECT_EQ(g_slowPresses, 2);
    EXPECT_EQ(g_slowDoubles, 1);
    // Seen through by what each does, the second one quick.
    auto clicks = [] { return g_slowPresses + g_slowDoubles; };
    ASSERT_TRUE(ClickUntil(200, 200, [&] { return clicks() == 4; }));
    ASSERT_TRUE(ClickUntil(200, 200, [&] { return clicks() == 5; }, true));
    EXPECT_EQ(g_slowPresses, 3);
    EXPECT_EQ(g_slowDoubles, 2);
    // A click after them is a click again.
    Click(200, 200);
    EXPECT_EQ(g_slowPresses, 4);
    EXPECT_EQ(g_slowDoubles, 2);
}

TEST_F(HarnessTest, ScriptedAnswersEndTheBoxesInOrderAndAreRecorded) {
    AnswerNextBox(IDYES);
    AnswerNextBox(IDNO);
    EXPECT_EQ(MessageBox(Host(), "first", "Attention", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBox(Host(), "second", "Attention", MB_YESNO), IDNO);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "first");
    EXPECT_EQ(Boxes()[0].caption, "Attention");
    EXPECT_EQ(Boxes()[1].answer, IDNO);

    // A look at the box sees it drawn on the frame buffer.
    bool looked = false;
    AnswerNextBox(IDOK, [&](HWND box) {
        looked = true;
        const Point c = CentreOf(box);
        EXPECT_NE(Pixel(c.x, c.y), Pixel(5, 5)) << "the box is drawn over the live view";
    });
    EXPECT_EQ(MessageBox(Host(), "look", "Attention", MB_OK), IDOK);
    EXPECT_TRUE(looked);

    // A look that pumps the queue after the harness's watcher has come round
    // (on a loaded machine it comes while the look waits) still has its box.
    bool stillOpen = false;
    AnswerNextBox(IDOK, [&](HWND box) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Pump();
        stillOpen = IsWindow(box) && IsWindowVisible(box);
    });
    EXPECT_EQ(MessageBox(Host(), "pumped", "Attention", MB_OK), IDOK);
    EXPECT_TRUE(stillOpen) << "the watcher answered the box its script was looking at";
    EXPECT_EQ(Boxes().size(), 4u);
}

TEST_F(HarnessTest, ABoxNobodyExpectedFailsAndIsClosed) {
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = MessageBox(Host(), "surprise", "Attention", MB_YESNO),
                            "A message box nobody expected");
    EXPECT_EQ(result, IDNO) << "closed with its close choice";
    // Input that opens one is caught the same way.
    HWND w = Window({100, 100, 400, 300});
    SetWindowCallbackProc(w, [](HWND hwnd, int message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == MSG_KEYDOWN) MessageBox(hwnd, "from a key", "Attention", MB_OK);
        return DefaultMainWinProc(hwnd, message, wParam, lParam);
    });
    EXPECT_NONFATAL_FAILURE(PressKey(30), "from a key");
}

TEST_F(HarnessTest, AnAnswerWithoutItsButtonFailsAndClosesTheBox) {
    AnswerNextBox(IDYES);
    int result = 0;
    EXPECT_NONFATAL_FAILURE(result = MessageBox(Host(), "ok only", "Attention", MB_OK), "has no button 6");
    EXPECT_EQ(result, IDOK);
}

LRESULT ModalProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_INITDIALOG) {
        SetRecordSearchWindow(hwnd);
        CreateWindowEx("button", "ok", STYLE_VISIBLE | BS_PUSHBUTTON, 0, IDOK, 20, 20, 80, 30, hwnd, 0);
        return 0;
    }
    if (message == MSG_COMMAND && wParam == IDOK) {
        MessageBox(hwnd, "saved", "Attention", MB_OK);
        EndDialog(hwnd, 5);
        return 0;
    }
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

TEST_F(HarnessTest, AModalScreenRunsItsStepsInsideItsLoop) {
    HWND seen = HWND_INVALID;
    const int result = RunModal([&] { return OpenDialog(ModalProc, {200, 200, 500, 400}); }, [&](HWND dialog) {
        seen = dialog;
        EXPECT_EQ(GetRecordSearchWindow(), dialog);
        AnswerNextBox(IDOK);
        ClickControl(dialog, IDOK);  // its box is answered on the way
    });
    EXPECT_EQ(result, 5);
    EXPECT_NE(seen, HWND_INVALID);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "saved");
    // Steps that leave the dialog open: the harness closes it.
    EXPECT_EQ(RunModal([&] { return OpenDialog(ModalProc, {200, 200, 500, 400}); }, [](HWND) {}), IDCANCEL);
    EXPECT_EQ(GetRecordSearchWindow(), HWND_INVALID);
}

// ---- Steps that outlast the wait for the input that opened their screen ----

constexpr int kMarkerKey = 86;  // the harness's own (screen_harness.h)
// The GUI thread has the input (its first message) in hand.
std::atomic<bool> g_inputArrived{false};
// Marker key-downs let through before one is held; below 0 none is held.
std::atomic<int> g_markersToPass{-1};
MSGHOOK g_harnessHook = nullptr;
std::atomic<bool> g_markerHeldToItsEnd{false};  // the input never came: the hold gave up

// Stands before the harness's hook on the desktop thread and holds one
// marker until the GUI thread has the input ahead of it, as a loaded
// desktop thread routes a marker late: the input's handling, and the steps
// of the screen it opens, then run inside the wait for that marker.
int HoldingHook(HWND hookWindow, HWND target, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_KEYDOWN && static_cast<int>(wParam) == kMarkerKey && g_markersToPass.fetch_sub(1) == 0) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!g_inputArrived.load() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!g_inputArrived.load()) g_markerHeldToItsEnd = true;
    }
    return g_harnessHook(hookWindow, target, message, wParam, lParam);
}

class HoldingHookScope {
public:
    HoldingHookScope() { g_harnessHook = RegisterKeyMsgHook(__gui_hwnd_desktop, HoldingHook); }
    ~HoldingHookScope() { RegisterKeyMsgHook(__gui_hwnd_desktop, g_harnessHook); }
    HoldingHookScope(const HoldingHookScope&) = delete;
    HoldingHookScope& operator=(const HoldingHookScope&) = delete;
};

// Enter and the button 77 open a modal box.
LRESULT BoxOpeningProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    const bool enter = message == MSG_KEYDOWN && wParam == 28;
    if (enter) g_inputArrived = true;
    if (!enter && !(message == MSG_COMMAND && (wParam & 0xFFFF) == 77))
        return DefaultMainWinProc(hwnd, message, wParam, lParam);
    MessageBox(hwnd, "slow steps", "Attention", MB_OK);
    return 0;
}

// The button's release is the click's input (the marker may not wait for
// its command: the button gives the capture back to the desktop first).
WNDPROC g_goButtonProc = nullptr;
LRESULT ReleaseNotingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_LBUTTONUP) g_inputArrived = true;
    return g_goButtonProc(hwnd, message, wParam, lParam);
}

// The steps of a screen that input opens run inside the wait for that input
// (the wizard's pages run, each inside the click on Next of the page before).
// On a loaded machine they can take longer than the whole time a wait
// allows: that time is the test's own, not input lost on its way.
TEST_F(HarnessTest, StepsOfAScreenTheInputOpenedMayOutlastTheWaitForIt) {
    HWND w = Window({100, 100, 400, 300});
    HWND button = CreateWindowEx("button", "go", STYLE_VISIBLE | BS_PUSHBUTTON, 0, 77, 20, 20, 80, 30, w, 0);
    ASSERT_NE(button, HWND_INVALID);
    SetWindowCallbackProc(w, BoxOpeningProc);
    g_goButtonProc = SetWindowCallbackProc(button, ReleaseNotingProc);
    Pump();
    const Point go = CentreOf(button);
    constexpr auto kWait = std::chrono::seconds(2);
    struct Case {
        const char* input;
        int markersBefore;  // markers the input sends before the one held
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a key", 0, [&] { PressKey(28); }},
        {"a click", 1, [&] { ClickControl(w, 77); }},
        {"a click seen through by what it does", -1,
         [&] { ClickUntil(go.x, go.y, [&] { return g_inputArrived.load() && OpenBoxes().empty(); }); }},
    };
    {
        HoldingHookScope holding;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.input);
            g_inputArrived = false;
            g_markersToPass = c.markersBefore;
            const size_t boxes = Boxes().size();
            InputWaitScope shortWait(kWait);
            AnswerNextBox(IDOK, [&](HWND) { std::this_thread::sleep_for(kWait + std::chrono::milliseconds(500)); });
            g_markerHeldToItsEnd = false;
            c.act();
            EXPECT_FALSE(g_markerHeldToItsEnd.load()) << "the marker was held for an input that never came";
            EXPECT_EQ(Boxes().size(), boxes + 1);
            EXPECT_TRUE(OpenBoxes().empty());
        }
        g_markersToPass = -1;
    }
    // The markers are still counted in step: the next key comes once, and
    // only once it has come.
    SetWindowCallbackProc(w, RecordingProc);
    g_seen.clear();
    PressKey(30);
    EXPECT_EQ(Count(MSG_KEYDOWN), 1);
    EXPECT_EQ(Count(MSG_KEYUP), 1);
}

TEST_F(HarnessTest, AScreenOpenedWhereNoneShouldFailsAndIsClosed) {
    int result = 0;
    EXPECT_NONFATAL_FAILURE(ExpectNoScreen([&] { result = OpenDialog(ModalProc, {200, 200, 500, 400}); }),
                            "A screen opened: \"dialog\"");
    EXPECT_EQ(result, IDCANCEL) << "the modal dialog did not hold the test";
    EXPECT_EQ(GetRecordSearchWindow(), HWND_INVALID);
    // A window that stays open without a loop of its own.
    HWND panel = HWND_INVALID;
    EXPECT_NONFATAL_FAILURE(
        ExpectNoScreen([&] { panel = OpenWindow({10, 10, 200, 100}, DefaultMainWinProc, "panel"); }),
        "A screen opened: \"panel\"");
    EXPECT_FALSE(IsWindow(panel));
    // What was open before, boxes answered on the way, a scripted dialog and
    // input that opens nothing pass.
    HWND w = Window({100, 100, 400, 300});
    ExpectNoScreen([&] {
        AnswerNextBox(IDOK);
        MessageBox(w, "only a box", "Attention", MB_OK);
        PressKey(30);
        RunModal([&] { return OpenDialog(ModalProc, {200, 200, 500, 400}); }, [](HWND) {});
    });
    EXPECT_TRUE(IsWindow(w));
    EXPECT_EQ(Count(MSG_KEYDOWN), 1);
}

// Two tests in a row: the second starts as the first did, whatever the first
// left behind.
TEST_F(HarnessTest, EachTestStartsFromTheProgramsStartState_Dirty) {
    SetScreenMode(SCREEN_MODE_PLAYBACK);
    SetCurUserLogin(3, 9);
    EnableDispSwitch(0);
    Window({0, 0, 100, 100});
    EngineOverride<decltype(EngineOps::HasIpChannels)> ip(&EngineOps::HasIpChannels, [] { return 1; });
    SUCCEED();
}

TEST_F(HarnessTest, EachTestStartsFromTheProgramsStartState_Clean) {
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    EXPECT_EQ(GetCurUserIndex(), 0);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);
    EXPECT_EQ(EngineHasIpChannels(), 0);
    EXPECT_EQ(GetCurDispDev(), DISP_DEV_VGA);
    EXPECT_EQ(GetPreviewWindow(), Host());
    EXPECT_EQ(GetDeviceAbility()->analogChanCount, 16) << "the start-up ran again";
}

}  // namespace
