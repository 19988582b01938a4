// The one-shot start-up thread against a GUI thread: in the wizard case it
// waits in its send until the GUI thread has answered; otherwise it starts
// the two input helpers (a failure is a line and start-up goes on) and only
// then lets keys reach the live view. The window system's calls are the
// thread's ops slots, so this runs without a window system.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "app_messages.h"
#include "app_startup.h"
#include "capture.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "wait_until.h"
#include "window.h"

namespace {

// What the fake window system saw, in order, with the GUI-ready flag at the
// time of each call.
struct Seen {
    std::mutex lock;
    std::vector<std::string> calls;
    std::vector<int> readyAt;
    std::promise<void> sendArrived;
    std::shared_future<void> answerSend;
    bool imeFails = false;
};
Seen* g_seen = nullptr;

void Note(const std::string& call) {
    std::lock_guard lock(g_seen->lock);
    g_seen->calls.push_back(call);
    g_seen->readyAt.push_back(GetGuiReady());
}

// "Runs already": a start that is no failure and leaves nothing to stop.
const HWND g_fakeHelper = nullptr;

HWND FakeIme(HWND) {
    Note("GBIMEWindow");
    return g_seen->imeFails ? HWND_INVALID : g_fakeHelper;
}
HWND FakeSkb(HWND) {
    Note("SKBWindow");
    return g_fakeHelper;
}
LRESULT FakeSend(HWND, int message, WPARAM, LPARAM) {
    Note(message == MSG_START_GUIDE ? "MSG_START_GUIDE" : "other");
    g_seen->sendArrived.set_value();
    g_seen->answerSend.wait();  // the GUI thread runs the wizard meanwhile
    return 0;
}

class StartupThread : public EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        g_seen = &seen_;
        seen_.answerSend = answer_.get_future().share();
        g_previewStartupOps = {FakeIme, FakeSkb, FakeSend};
        SetGuiReady(0);
    }
    void TearDown() override {
        // A failed check must not leave the thread waiting in its send.
        try {
            answer_.set_value();
        } catch (const std::future_error&) {
        }
        EXPECT_TRUE(WaitPreviewStartupEnd(10000));
        ResetPreviewStartupOps();
        g_seen = nullptr;
        EngineStateTest::TearDown();
    }
    static void AskForWizard(int on) {
        static int wizard;
        wizard = on;
        g_engineOps.GetWizardConfig = +[](WizardConfig* c) {
            c->startWizard = wizard;
            return 0;
        };
    }

    Seen seen_;
    std::promise<void> answer_;
};

TEST_F(StartupThread, WithoutTheWizardTheHelpersStartBeforeKeysAreTaken) {
    struct Case {
        bool imeFails;
        int powerKey;
    } cases[] = {{false, 0}, {true, 0}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ime fails " << c.imeFails << ", power key " << c.powerKey);
        Seen fresh;
        fresh.answerSend = seen_.answerSend;
        fresh.imeFails = c.imeFails;
        g_seen = &fresh;
        SetGuiReady(0);
        SetPowerKeyDownFlag(c.powerKey);
        AskForWizard(0);
        OutputCapture out;
        StartPreviewStartupThread();
        ASSERT_TRUE(WaitPreviewStartupEnd(10000));
        out.Take();
        SetPowerKeyDownFlag(0);
        EXPECT_EQ(fresh.calls, (std::vector<std::string>{"GBIMEWindow", "SKBWindow"}));
        EXPECT_EQ(fresh.readyAt, (std::vector<int>{0, 0}));
        EXPECT_EQ(GetGuiReady(), 1);
        EXPECT_EQ(out.Out(), c.imeFails ? "initMenuMain::GBIMEWindow error\n" : "");
    }
    g_seen = &seen_;
}

TEST_F(StartupThread, WithTheWizardItWaitsForTheGuiThreadAndStartsNothingItself) {
    AskForWizard(1);
    std::future<void> arrived = seen_.sendArrived.get_future();
    StartPreviewStartupThread();
    ASSERT_EQ(arrived.wait_for(kStateWait), std::future_status::ready);
    // Still waiting in the send: the wizard has not ended yet.
    EXPECT_EQ(GetPreviewStartupRunning(), 1);
    EXPECT_FALSE(WaitPreviewStartupEnd(20));
    answer_.set_value();
    ASSERT_TRUE(WaitPreviewStartupEnd(10000));
    EXPECT_EQ(seen_.calls, (std::vector<std::string>{"MSG_START_GUIDE"}));
    EXPECT_EQ(GetGuiReady(), 0);  // the wizard's pages raise it, not the thread
}

}  // namespace
