// The output-switch key pressed again before the screen has answered the
// first press: the desktop passes each press on to the screen, and the
// screen's answer is a modal box whose loop serves the screen's thread, so
// the second press is handled while the first box is up. Whether the
// switch is allowed (the question, or the refusal over a screen) or
// forbidden by the screen (the refusal over a format, a backup, an editor),
// one box answers both: none is stacked over another.
//
// The window system runs whole (the session fixture); the test thread plays
// the screen's GUI thread, so the presses reach the desktop and wait there
// until that thread looks, as on a busy machine.
//
// Not in a *_threads_test program, for the reasons user_session_test.cpp
// gives.
#include <atomic>
#include <string>
#include <thread>

#include "screen_services.h"
#include "session_fixture.h"

namespace {

constexpr int kSwitchKey = 157;
constexpr int kMarkKey = 42;  // left Shift: nothing where it lands

// The screen's answer to the key: a modal box over it, as the application's.
int AnswerInABox(HWND hwnd) {
    MessageBox(hwnd, "Close the open screens first", "Refusal", MB_OK);
    return 0;
}
int Forbidden() { return 0; }

// Seen by the desktop's key hook once every key before it is dealt with.
std::atomic<int> g_marksSeen{0};
int SeeMark(HWND, HWND, int message, WPARAM wParam, LPARAM) {
    if (message == MSG_KEYDOWN && wParam == static_cast<WPARAM>(kMarkKey)) ++g_marksSeen;
    return 0;
}

struct Case {
    const char* name;
    bool forbidden;  // the screen forbids the switch (GetDispSwitchEnabled 0)
};

class SwitchKeySession : public SessionTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        ScreenServices services = g_screenServices;
        services.AskOutputSwitch = AnswerInABox;
        if (GetParam().forbidden) services.GetDispSwitchEnabled = Forbidden;
        InstallScreenServices(&services);
    }
    void TearDown() override {
        SessionTest::TearDown();
        InstallScreenServices(nullptr);
        SetGuiReady(0);
    }
};

TEST_P(SwitchKeySession, PressesBeforeTheAnswerIsUpGetOneBox) {
    StartSession(1);
    SetGuiReady(1);
    const HWND screen = OpenDialog({200, 150, 800, 550}, {}, nullptr, nullptr, "Screen");
    ASSERT_NE(screen, HWND_INVALID);
    const MSGHOOK kept = RegisterKeyMsgHook(__gui_hwnd_desktop, SeeMark);
    // Three presses, then the mark, all typed before this thread, the
    // screen's, looks at any: the desktop routes each in its turn, once the
    // screen has handled the one before (the answer's loop is up), so the
    // mark is routed once the last press has been answered.
    const int marks = g_marksSeen.load();
    for (int i = 0; i < 3; ++i) Key(kSwitchKey);
    Key(kMarkKey);
    // The user looks while the screen's thread is in the answer's loop: once
    // that loop has taken every press, the boxes open are counted and closed.
    std::atomic<int> boxes{-1};
    std::thread user([&boxes, marks] {
        const bool answered = WaitFor([marks] {
            const std::vector<HWND> open = OpenMessageBoxes();
            return g_marksSeen.load() > marks && !open.empty() && !HavePendingMessage(open.back());
        });
        boxes = answered ? CountOpenMessageBoxes(false) : 0;
        for (int i = 0; i < 20 && CountOpenMessageBoxes(false) > 0; ++i) {
            for (HWND box : OpenMessageBoxes()) PostMessage(box, MSG_CLOSE, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    Settle();
    user.join();
    RegisterKeyMsgHook(__gui_hwnd_desktop, kept);
    Settle();
    EXPECT_EQ(boxes.load(), 1) << "boxes stacked over the screen for three presses";
    EXPECT_EQ(CountOpenMessageBoxes(false), 0);
    EXPECT_EQ(GetActiveWindow(), screen) << "the screen did not get the keys back";
}

// ---- A box left under a screen ----

// The window whose answer the key got, and the keys the screen got.
std::atomic<HWND> g_answeredBy{nullptr};
int NoteTheAnswer(HWND hwnd) {
    g_answeredBy = hwnd;
    return 0;
}
std::atomic<int> g_screenKeys{0};
LRESULT KeyCountingProc(HWND hwnd, int message, WPARAM wParam, LPARAM lParam) {
    if (message == MSG_KEYDOWN && wParam == static_cast<WPARAM>(kMarkKey)) ++g_screenKeys;
    return DefaultDialogProc(hwnd, message, wParam, lParam);
}

// The services of the tests after it are put back (this program's others
// install their own).
class BoxUnderAScreen : public SessionTest {
protected:
    void SetUp() override {
        kept_ = g_screenServices;
        ScreenServices services = kept_;
        services.AskOutputSwitch = NoteTheAnswer;
        InstallScreenServices(&services);
    }
    void TearDown() override {
        SessionTest::TearDown();
        InstallScreenServices(&kept_);
        SetGuiReady(0);
    }

private:
    ScreenServices kept_{};
};

// A non-blocking box over the live view, left there when a screen opened
// over both (the live view disabled under it, as a modal screen leaves its
// host): F9 closes the box, and the activation stays with the screen on
// top, which answers the key and gets the keys after it. Given to the box's
// host under the screen, the activation took the answer there, out of
// sight, and every key after it went to a window that takes none.
TEST_F(BoxUnderAScreen, ClosedByTheSwitchKeyItLeavesTheKeysWithTheScreenOnTop) {
    StartSession(1);
    SetGuiReady(1);
    const HWND live = OpenDialog({0, 0, 1024, 768}, {}, nullptr, nullptr, "Live view");
    ASSERT_NE(live, HWND_INVALID);
    const HWND box = MyMessageBox(live, "Playback failed", "Attention", MB_OK);
    ASSERT_NE(box, HWND_INVALID);
    Settle();
    // As a modal screen opens: its host disabled, then the screen made.
    EnableWindow(live, FALSE);
    const HWND screen = OpenDialog({200, 150, 800, 550}, {}, KeyCountingProc, live, "Screen");
    ASSERT_NE(screen, HWND_INVALID);
    ASSERT_EQ(GetActiveWindow(), screen);
    Key(kSwitchKey);
    Settle();
    EXPECT_FALSE(IsWindow(box)) << "the box stayed";
    EXPECT_EQ(GetActiveWindow(), screen) << "the activation went under the screen";
    EXPECT_EQ(g_answeredBy.load(), screen) << "the key was answered under the screen";
    Key(kMarkKey);
    Settle();
    EXPECT_EQ(g_screenKeys.load(), 1) << "the screen on top did not get the next key";
    EnableWindow(live, TRUE);
}

const Case kCases[] = {{"SwitchAllowed", false}, {"ForbiddenByTheScreen", true}};

INSTANTIATE_TEST_SUITE_P(Screens, SwitchKeySession, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
