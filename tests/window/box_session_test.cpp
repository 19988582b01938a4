// Message boxes as a user answers them, end to end: the whole window system
// started from our configuration, the screens and boxes of the test thread,
// and keys and clicks that the desktop routes as it routes the user's.
//
// The output-switch question asked over playback is a non-blocking box: the
// switch key leaves the question pending until the box is answered, and an
// answer other than Yes ends it, so that a later Yes to another box of the
// screen is no switch.
#include "screen_services.h"
#include "session_fixture.h"

namespace {

constexpr int kSwitchOutputKey = 157;

// The application's playback services as far as a box needs them: whether a
// non-blocking box is open, and the box itself.
int g_boxIdle = 1;
HWND g_openBox = HWND_INVALID;

class BoxSession : public SessionTest {
protected:
    void SetUp() override {
        saved_ = g_screenServices;
        g_boxIdle = 1;
        g_openBox = HWND_INVALID;
        g_screenServices.SetPlaybackBoxIdle = [](int idle, HWND) { g_boxIdle = idle; };
        g_screenServices.GetPlaybackBoxIdleEx = [](int) { return g_boxIdle; };
        g_screenServices.SetMsgBoxWindow = [](HWND box) { g_openBox = box; };
        g_screenServices.GetMsgBoxWindow = [] { return g_openBox; };
    }
    void TearDown() override {
        SessionTest::TearDown();
        g_screenServices = saved_;
        SetGuiReady(0);
        g_switchDispEnabled = 0;
        g_switchKeyClose = 0;
        g_refreshSwitchRequest = 0;
        g_refreshSwitchPending = 0;
    }

    // A non-blocking Yes/No box of the screen, as the playback screens ask.
    static HWND AskOverPlayback(HWND owner, const char* text) {
        g_boxIdle = 0;
        return MyMessageBox(owner, text, "Question", MB_YESNO);
    }

    void ExpectNoSwitch(const char* what) {
        EXPECT_EQ(g_refreshSwitchRequest.load(), 0) << what;
        EXPECT_EQ(g_refreshSwitchPending.load(), 0) << what;
        EXPECT_EQ(GetCurDispDev(), DISP_DEV_VGA) << what;
    }

    ScreenServices saved_{};
};

TEST_F(BoxSession, TheSwitchQuestionAnsweredOtherThanYesLeavesNoSwitchForTheNextBox) {
    StartSession(1);
    SetGuiReady(1);
    g_switchDispEnabled = 1;
    const HWND screen = OpenDialog({100, 100, 700, 500}, {}, nullptr, nullptr, "Playback");
    ASSERT_NE(screen, HWND_INVALID);
    g_screenServices.AskOutputSwitch = [](HWND hwnd) {
        AskOverPlayback(hwnd, "Switch the output?");
        return 0;  // answered later, by the box
    };
    struct Answer {
        const char* name;
        std::vector<int> keys;
    } answers[] = {
        {"Esc", {KEY_ESC}},
        {"Tab to No, Enter", {KEY_TAB, KEY_ENTER}},
        {"the letter n", {ScancodeOf('n')}},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.name);
        Key(kSwitchOutputKey);
        Settle();
        const HWND question = GetTopMessageBox();
        ASSERT_NE(question, nullptr) << "the switch key asked no question";
        EXPECT_EQ(GetSwitchKeyCloseFlag(), 1);
        for (int key : a.keys) {
            Key(key);
            Settle();
        }
        EXPECT_EQ(GetWindowHandleState(question), WINDOW_HANDLE_UNKNOWN) << "the question is still open";
        EXPECT_EQ(GetSwitchKeyCloseFlag(), 0);

        // The screen's own question, answered Yes with Enter on its focused
        // Yes, closes its box and nothing else.
        const HWND box = AskOverPlayback(screen, "Delete the file?");
        ASSERT_NE(box, HWND_INVALID);
        Settle();
        Key(KEY_ENTER);
        Settle();
        EXPECT_EQ(GetWindowHandleState(box), WINDOW_HANDLE_UNKNOWN);
        ExpectNoSwitch(a.name);
    }
}

// A box open on each output at once, each closed by a key on its own output,
// in both orders: while one is open the other's close leaves it counted
// (the desktop still finds it on top of its output, the application still
// reads a box as shown); after both, none is.
TEST_F(BoxSession, BoxesOpenOnBothOutputsAreCountedEachUntilItCloses) {
    StartSession(1);
    struct Order {
        const char* name;
        int first, second;  // the output whose box closes first, then the other
        int key;            // what closes each
    } orders[] = {
        {"second output first, by Esc", DISP_DEV_CVBS, DISP_DEV_VGA, KEY_ESC},
        {"main output first, by Enter on Yes", DISP_DEV_VGA, DISP_DEV_CVBS, KEY_ENTER},
    };
    for (const Order& o : orders) {
        SCOPED_TRACE(o.name);
        HWND boxOf[4] = {};
        for (int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
            SetCurDispDev(output);
            const HWND screen = OpenDialog({100, 100, 500, 400}, {}, nullptr, nullptr, "Screen");
            ASSERT_NE(screen, HWND_INVALID);
            boxOf[output] = AskOverPlayback(screen, "Delete the file?");
            ASSERT_NE(boxOf[output], HWND_INVALID);
            Settle();
            EXPECT_EQ(GetTopMessageBox(), boxOf[output]);
        }
        EXPECT_EQ(GetMsgBoxShowFlag(), 1);

        SetCurDispDev(o.first);
        Key(o.key);
        Settle();
        EXPECT_EQ(GetWindowHandleState(boxOf[o.first]), WINDOW_HANDLE_UNKNOWN) << "the key did not close it";
        EXPECT_EQ(GetTopMessageBox(), nullptr) << "its output has no box left";
        EXPECT_EQ(GetMsgBoxShowFlag(), 1) << "the other output's box is still open";
        SetCurDispDev(o.second);
        EXPECT_EQ(GetTopMessageBox(), boxOf[o.second]);

        Key(o.key);
        Settle();
        EXPECT_EQ(GetWindowHandleState(boxOf[o.second]), WINDOW_HANDLE_UNKNOWN);
        EXPECT_EQ(GetTopMessageBox(), nullptr);
        EXPECT_EQ(GetMsgBoxShowFlag(), 0);
        SetCurDispDev(DISP_DEV_VGA);
        ExpectNoSwitch(o.name);
    }
}

}  // namespace
