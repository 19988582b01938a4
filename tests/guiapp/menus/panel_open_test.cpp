// The start-up attention notice in the running window system: its check box
// stored into the wizard record and saved by every close that goes through
// ClosePanelOpenDialog, the live view's countdown (one tick a second on the
// live-view window), an engine that refuses the record, and handles that are
// no open notice.
#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app_messages.h"
#include "config.h"
#include "control.h"
#include "engine_fixture.h"
#include "gui_services.h"
#include "gui_state.h"
#include "panel_open_dialog.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

// An engine that keeps the wizard record it is given.
struct KeptWizard {
    WizardConfig config{};
    int sets = 0;
    int refuse = 0;  // EngineSetWizardConfig's answer
};
KeptWizard g_wizard;

int KeepGet(WizardConfig* config) {
    *config = g_wizard.config;
    return 0;
}
int KeepSet(const WizardConfig* config) {
    ++g_wizard.sets;
    if (g_wizard.refuse) return g_wizard.refuse;
    g_wizard.config = *config;
    return 0;
}

// The live view's countdown rule: one tick a second while the notice is
// open; at 15 the notice is closed.
void LiveViewTick() {
    const int output = GetCurDispDev();
    const int count = GetPanelOpenCountEx(output);
    if (count < 15) SetPanelOpenCountEx(output, count + 1);
    else ClosePanelOpenDialog(GetPanelOpenWindowEx(output));
}

class PanelOpenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_wizard = KeptWizard{};
        get_.emplace(&EngineOps::GetWizardConfig, KeepGet);
        set_.emplace(&EngineOps::SetWizardConfig, KeepSet);
        for (int output : {DISP_DEV_VGA, DISP_DEV_CVBS}) SetPanelOpenCountEx(output, -1);  // as the live view starts
    }
    void TearDown() override {
        set_.reset();
        get_.reset();
        ScreenTest::TearDown();
    }
    std::optional<EngineOverride<decltype(EngineOps::GetWizardConfig)>> get_;
    std::optional<EngineOverride<decltype(EngineOps::SetWizardConfig)>> set_;

    int Open() { return OpenPanelOpenDialog(Host()); }
    static int Ticked(HWND notice) {
        return static_cast<int>(SendDlgItemMessage(notice, IDC_PANELOPEN_OFF, BM_GETCHECK, 0, 0));
    }
    static int Saves(const std::vector<EngineCallRecord>& calls) {
        int n = 0;
        for (const EngineCallRecord& r : calls) n += r.op == "EngineSaveParams";
        return n;
    }
};

TEST_F(PanelOpenTest, ATickedBoxAndTheButtonSwitchTheNoticeOffAndSave) {
    EngineCallLog log;
    RunModal([&] { return Open(); }, [&](HWND notice) {
        EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), notice);
        EXPECT_TRUE(IsTimerInstalled(Host(), TIMER_PANELOPEN)) << "the countdown runs on the live view";
        EXPECT_EQ(Ticked(notice), 0);
        ClickControl(notice, IDC_PANELOPEN_OFF);
        EXPECT_EQ(Ticked(notice), 1);
        ClickControl(notice, IDCANCEL);
        EXPECT_FALSE(IsWindow(notice));
    });
    EXPECT_EQ(g_wizard.config.panelNoticeOff, 1);
    EXPECT_EQ(Saves(log.Take()), 1);
    EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), HWND_INVALID);
    EXPECT_EQ(GetPanelOpenCountEx(DISP_DEV_VGA), -1);
    EXPECT_FALSE(IsTimerInstalled(Host(), TIMER_PANELOPEN));
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
    // The record kept: the next notice starts with its box ticked, and an
    // untouched box switches the notice on again.
    RunModal([&] { return Open(); }, [&](HWND notice) {
        EXPECT_EQ(Ticked(notice), 1);
        ClickControl(notice, IDC_PANELOPEN_OFF);
        ClickControl(notice, IDCANCEL);
    });
    EXPECT_EQ(g_wizard.config.panelNoticeOff, 0);
}

TEST_F(PanelOpenTest, LeftAloneItClosesOnTheSeventeenthTickAndAClickRestartsTheCount) {
    EngineCallLog log;
    RunModal([&] { return Open(); }, [&](HWND notice) {
        for (int tick = 1; tick <= 16; ++tick) LiveViewTick();
        EXPECT_TRUE(IsWindow(notice)) << "open after sixteen ticks";
        LiveViewTick();
        EXPECT_FALSE(IsWindow(notice)) << "closed on the seventeenth";
    });
    EXPECT_EQ(g_wizard.config.panelNoticeOff, 0);
    EXPECT_EQ(Saves(log.Take()), 1);
    // Each click on the box starts the count again: tick and untick.
    RunModal([&] { return Open(); }, [&](HWND notice) {
        for (int tick = 0; tick < 10; ++tick) LiveViewTick();
        ClickControl(notice, IDC_PANELOPEN_OFF);
        EXPECT_EQ(GetPanelOpenCountEx(DISP_DEV_VGA), 0);
        for (int tick = 0; tick < 10; ++tick) LiveViewTick();
        ClickControl(notice, IDC_PANELOPEN_OFF);
        EXPECT_EQ(GetPanelOpenCountEx(DISP_DEV_VGA), 0);
        for (int tick = 0; tick < 15; ++tick) LiveViewTick();
        EXPECT_TRUE(IsWindow(notice));
        LiveViewTick();
        EXPECT_FALSE(IsWindow(notice)) << "the sixteenth tick after the click";
    });
}

TEST_F(PanelOpenTest, AnEngineRefusalKeepsTheNoticeOpenWithItsCountdownStopped) {
    g_wizard.refuse = -1;
    EngineCallLog log;
    RunModal([&] { return Open(); }, [&](HWND notice) {
        ClickControl(notice, IDCANCEL);
        EXPECT_TRUE(IsWindow(notice));
        EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), notice);
        EXPECT_FALSE(IsTimerInstalled(Host(), TIMER_PANELOPEN));
        EXPECT_EQ(GetPanelOpenCountEx(DISP_DEV_VGA), -1);
        EXPECT_EQ(Saves(log.Take()), 0);
        g_wizard.refuse = 0;
        ClickControl(notice, IDCANCEL);  // pressed again once the engine takes it
        EXPECT_FALSE(IsWindow(notice));
    });
    EXPECT_EQ(g_wizard.sets, 2);
}

TEST_F(PanelOpenTest, EachOutputHasItsNoticeAndItsTimer) {
    UseOutput(DISP_DEV_CVBS);
    RunModal([&] { return Open(); }, [&](HWND notice) {
        EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_CVBS), notice);
        EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), HWND_INVALID);
        EXPECT_TRUE(IsTimerInstalled(GetPreviewWindow(), TIMER_PANELOPEN + 1));
        Rect rc{};
        GetWindowRect(notice, &rc);
        CtrlInfo* size = nullptr;
        ASSERT_EQ(GetCvbsCtrlInfo("panelopen", "windowsize", &size), 1);
        EXPECT_NEAR(rc.right - rc.left, size->w, 1);
        PressKey(KEY_ESC);  // the button's way out
        EXPECT_FALSE(IsWindow(notice));
    });
    EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_CVBS), HWND_INVALID);
    EXPECT_EQ(GetPanelOpenCountEx(DISP_DEV_CVBS), -1);
}

TEST_F(PanelOpenTest, AHandleThatIsNoOpenNoticeIsRefused) {
    HWND plain = OpenWindow({0, 0, 100, 100});
    EngineCallLog log;
    EXPECT_EQ(ClosePanelOpenDialog(HWND_INVALID), -1);
    EXPECT_EQ(ClosePanelOpenDialog(nullptr), -1);
    EXPECT_EQ(ClosePanelOpenDialog(plain), -1);
    EXPECT_TRUE(log.TakeWithoutRefreshCalls().empty());
    EXPECT_TRUE(IsWindow(plain));
    // A close from outside by MSG_CLOSE stores nothing but empties the entry.
    RunModal([&] { return Open(); }, [&](HWND notice) { SendMessage(notice, MSG_CLOSE, 0, 0); });
    EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), HWND_INVALID);
    EXPECT_EQ(g_wizard.sets, 0);
}

// The desktop closes the notice from its own thread before an output
// switch: the close is handed to the notice's thread, which stores the box.
TEST_F(PanelOpenTest, ACloseFromAnotherThreadRunsOnTheNoticesOwnThread) {
    std::atomic<int> result{1};
    RunModal([&] { return Open(); }, [&](HWND notice) {
        ClickControl(notice, IDC_PANELOPEN_OFF);
        std::thread desktop([&] { result = ClosePanelOpenDialog(GetPanelOpenWindowEx(DISP_DEV_VGA)); });
        desktop.join();
        EXPECT_EQ(result.load(), 0);
        Pump();
        EXPECT_FALSE(IsWindow(notice));
    });
    EXPECT_EQ(g_wizard.config.panelNoticeOff, 1);
    EXPECT_EQ(GetPanelOpenWindowEx(DISP_DEV_VGA), HWND_INVALID);
}

// The simulated engine keeps no wizard record and writes only its first
// field: the notice reads a zeroed record, so the box starts unticked and
// the close stores what the engine gave and the box.
TEST_F(PanelOpenTest, AnEngineThatWritesNothingGivesAnUntickedBox) {
    get_.reset();
    g_wizard.config = {7, 7};
    RunModal([&] { return Open(); }, [&](HWND notice) {
        EXPECT_EQ(Ticked(notice), 0);
        ClickControl(notice, IDCANCEL);
    });
    EXPECT_EQ(g_wizard.config.startWizard, 1);
    EXPECT_EQ(g_wizard.config.panelNoticeOff, 0);
}

TEST_F(PanelOpenTest, EachOutputHasItsAttentionPicture) {
    Bitmap main{}, second{};
    ASSERT_EQ(GetBmpInfo("setpasswd", "setpasswd_clue_bmp", &main), 1);
    ASSERT_EQ(GetCvbsBmpInfo("setpasswd", "setpasswd_clue_bmp", &second), 1);
    EXPECT_EQ(main.w, 40u);
    EXPECT_EQ(second.w, 32u);
}

TEST(PanelOpenLayout, EveryRecordTheNoticeLooksUpIsThere) {
    ExpectLayoutLookups({{"panelopen", "windowsize"},
                         {"panelopen", "cancel_ok"},
                         {"panelopen", "panelopen_hint"},
                         {"panelopen", "panelopen_enableattention"},
                         {"commons", "attention"},
                         {"commons", "hint"}});
}

}  // namespace
