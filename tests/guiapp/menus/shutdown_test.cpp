// The shutdown dialog and the shutdown notice in the running window system:
// the shutdown right, the questions and the power-key flag, the notice's
// text per kind and size per output, its one-second close and the keys it
// swallows, and locking, after which the next menu asks for a login.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app_messages.h"
#include "config.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "live_restart.h"
#include "login_dialog.h"
#include "main_menu.h"
#include "screen_harness.h"
#include "shutdown_dialog.h"
#include "shutdown_notice.h"
#include "user_rights.h"

namespace {

// The table that ServeShutdownUsers hands out. It is at namespace scope because the override takes
// a plain function, which can capture nothing; SetUp refills it, so no test sees another's rows.
UserConfig g_shutdownUsers;

int ServeShutdownUsers(UserConfig* users) {
    *users = g_shutdownUsers;
    return 0;
}

// A window section's caption, as a screen's title shows it.
std::string WindowCaption(const char* section) {
    // Starts zeroed, and a section that GetWinInfo does not report with 1 gives an empty string
    // instead of a leftover caption.
    WinInfo info{};
    return GetWinInfo(section, &info) == 1 ? std::string(info.caption) : std::string();
}

// Runs each test as the user of row 0, with the power-key flag down, and gives the tests helpers
// that drive a dialog from inside its own modal loop.
class ShutdownTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_shutdownUsers = UserConfig{};
        std::strcpy(g_shutdownUsers.rows[0].name, "admin");
        std::strcpy(g_shutdownUsers.rows[1].name, "guest");  // no rights
        // Installed after the base SetUp and once the rows are filled, so a lookup through the
        // override finds both users.
        users_.emplace(&EngineOps::GetUserConfig, ServeShutdownUsers);
        SetCurUserLogin(0, 1);
        SetPowerKeyDownFlag(0);
    }
    void TearDown() override {
        // The override ends before the base class tears down, the reverse of the order in SetUp.
        users_.reset();
        SetPowerKeyDownFlag(0);
        ScreenTest::TearDown();
    }
    // Optional, because the override has to begin in SetUp and end in TearDown, not live as long
    // as the fixture object.
    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;

    static std::string StaticText(HWND notice) {
        char text[128] = {};
        // The notice's text is its control 0. The buffer is zeroed, so a control that writes
        // nothing reads as an empty string.
        SendDlgItemMessage(notice, 0, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The next notice: what it says, then closed by its own timer tick.
    void ExpectNotice(const char* key) {
        // Only registers the handler, so it must come before the action that opens the notice. The
        // key is captured by value because the handler runs after this function has returned.
        OnNextDialog([this, key](HWND notice) {
            EXPECT_EQ(StaticText(notice), Caption("shutdown", key));
            // The tick is fired by hand, so no test waits out the real second.
            FireTimer(notice, TIMER_NOTICE_CLOSE);
            EXPECT_FALSE(IsWindow(notice));
        });
    }
    // Clicks one of the dialog's buttons (expecting the notice of noticeKey
    // from it), then cancels the dialog (a restart has closed it).
    void InShutdownDialog(int id, const char* noticeKey = nullptr) {
        RunModal([&] { return OpenShutdownDialog(Host()); }, [&](HWND dialog) {
            // Registered from inside the open dialog: done before RunModal, the handler would be
            // spent on the shutdown dialog itself, which is a dialog too.
            if (noticeKey) ExpectNotice(noticeKey);
            ClickControl(dialog, id);
            Pump();
            // After No, a refusal or a power-off the dialog is still open and would keep RunModal
            // from returning.
            if (IsWindow(dialog)) ClickControl(dialog, IDCANCEL);
        });
    }
};

TEST_F(ShutdownTest, WithoutTheShutdownRightNothingHappensButTheHint) {
    SetCurUserLogin(1, 2);
    for (int id : {int{IDC_SHUTDOWN_POWER_OFF}, int{IDC_SHUTDOWN_REBOOT}}) {
        // The boxes add up over both buttons, so each pass counts from what was there before it.
        const size_t before = Boxes().size();
        AnswerNextBox(IDOK);
        InShutdownDialog(id);
        ASSERT_EQ(Boxes().size(), before + 1) << id;
        EXPECT_EQ(Boxes().back().text, Caption("userset", "permission"));
        EXPECT_EQ(g_shutdownNoticeKind, -1);
        EXPECT_EQ(GetPowerKeyDownFlag(), 0);
    }
}

// The simulated recorder powers nothing off: after Yes the notice shows and
// the interface goes on, the power key free to ask again; a restart starts
// the interface again (its screens close, the start runs once the menus
// have).
TEST_F(ShutdownTest, YesShowsTheNoticeThenTheInterfaceGoesOnOrRestarts) {
    struct Case {
        const char* name;
        int button;
        const char* question;
        int answer;
        const char* notice;  // nullptr: none
        bool restart;
    } cases[] = {
        {"shut down, yes", IDC_SHUTDOWN_POWER_OFF, "shutdownhint", IDYES, "shutdowning", false},
        {"shut down, no", IDC_SHUTDOWN_POWER_OFF, "shutdownhint", IDNO, nullptr, false},
        {"restart, yes", IDC_SHUTDOWN_REBOOT, "reboothint", IDYES, "rebooting", true},
        {"restart, no", IDC_SHUTDOWN_REBOOT, "reboothint", IDNO, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state; otherwise the notice kind or the pending restart
        // of the case before would still be there to satisfy the checks.
        SetPowerKeyDownFlag(0);
        ResetLiveRestartState();
        g_shutdownNoticeKind = -1;
        // The flag can only be seen raised while the question is open, hence the check in the
        // box's handler; after the answer it must be 0 again.
        AnswerNextBox(c.answer, [](HWND) { EXPECT_EQ(GetPowerKeyDownFlag(), 1) << "raised while asked"; });
        InShutdownDialog(c.button, c.notice);
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, Caption("shutdown", c.question));
        EXPECT_EQ(GetPowerKeyDownFlag(), 0);
        // With a notice the button decides the kind: "restart, yes" expects 1 and "shut down, yes"
        // 0. Both No cases expect the -1 set above.
        EXPECT_EQ(g_shutdownNoticeKind, c.notice ? (c.button == IDC_SHUTDOWN_REBOOT ? 1 : 0) : -1);
        EXPECT_EQ(GetInterfaceRestartPending(), c.restart ? 1 : 0);
        SetLangSwitching(0);
        SetLangSwitchState(0);
    }
    ResetLiveRestartState();
}

// Each kind says what happens, under its own title: a power-off under the
// shutdown dialog's, a restart under "Restart".
TEST_F(ShutdownTest, TheNoticeSaysWhatItsKindIsAboutUnderItsOwnTitle) {
    const struct {
        int kind;
        const char* key;
        // Only kinds 1 and 2 restart the interface. Kind 3 and the out-of-range -1 expect the
        // power-off text and title.
        bool restart;
    } kinds[] = {{0, "shutdowning", false}, {1, "rebooting", true}, {2, "upgraderebooting", true},
                 {3, "shutdowning", false}, {-1, "shutdowning", false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        ResetLiveRestartState();
        // Kept outside the handler, because the notice is gone by the time ShowShutdownNotice
        // returns.
        std::string title;
        OnNextDialog([&](HWND notice) {
            EXPECT_EQ(StaticText(notice), Caption("shutdown", k.key));
            const char* caption = GetWindowCaption(notice);
            title = caption ? caption : "";
            FireTimer(notice, TIMER_NOTICE_CLOSE);
        });
        ShowShutdownNotice(Host(), k.kind);
        EXPECT_EQ(g_shutdownNoticeKind, k.kind);
        EXPECT_EQ(title, k.restart ? Caption("shutdown", "reboottitle") : WindowCaption("shutdown"));
        // Without this the check above would also pass if both titles held the same text.
        EXPECT_NE(title, k.restart ? WindowCaption("shutdown") : Caption("shutdown", "reboottitle"));
        EXPECT_EQ(GetInterfaceRestartPending(), k.restart ? 1 : 0);
        SetLangSwitching(0);
        SetLangSwitchState(0);
    }
    ResetLiveRestartState();
}

TEST_F(ShutdownTest, TheNoticeIsSizedForItsOutputAndCentredInThePendingResolution) {
    // For the second output the notice is 704 / 2 = 352 by 576 * 3 / 8 = 216, so its corner is
    // expected at (704 - 352) / 2 = 176 and (576 - 216) / 2 = 180. A pending resolution changes
    // only the screen it is centred in, not its size.
    struct Case {
        const char* name;
        int output;
        int pendingMode;  // 0: no resolution change waits
        int w, h, screenW, screenH;
    } cases[] = {
        {"main output", DISP_DEV_VGA, 0, SystemInfo.win_width * 3 / 4, SystemInfo.win_height / 2, 1024, 768},
        {"second output", DISP_DEV_CVBS, 0, 704 / 2, 576 * 3 / 8, 704, 576},
        {"main output, 1280 x 1024 pending", DISP_DEV_VGA, 5, SystemInfo.win_width * 3 / 4,
         SystemInfo.win_height / 2, 1280, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseOutput(c.output);
        PendingDeviceConfig* pending = GetPendingDeviceConfig();
        pending->valid = c.pendingMode != 0;
        // Outputs count from 1, the configuration's array from 0.
        if (c.pendingMode) pending->config.output[DISP_DEV_VGA - 1].mode = static_cast<uint8_t>(c.pendingMode);
        OnNextDialog([&](HWND notice) {
            Rect rc{};
            GetWindowRect(notice, &rc);
            // One pixel of slack allows for integer division rounding differently.
            EXPECT_NEAR(rc.right - rc.left, c.w, 1);
            EXPECT_NEAR(rc.bottom - rc.top, c.h, 1);
            EXPECT_NEAR(rc.left, (c.screenW - c.w) / 2, 1);
            EXPECT_NEAR(rc.top, (c.screenH - c.h) / 2, 1);
            SendMessage(notice, MSG_CLOSE, 0, 0);
        });
        ShowShutdownNotice(Host(), 1);
        // The pending configuration outlives the case, so it is marked invalid again before the
        // next one.
        pending->valid = 0;
    }
}

TEST_F(ShutdownTest, TheNoticeSwallowsKeysAndClosesOnItsOneSecondTick) {
    OnNextDialog([&](HWND notice) {
        EXPECT_TRUE(IsTimerInstalled(notice, TIMER_NOTICE_CLOSE));
        for (int key : {KEY_ESC, KEY_ENTER, KEY_UP}) {
            PressKey(key);
            EXPECT_TRUE(IsWindow(notice)) << "key " << key;
        }
        // A double click on the title bar must not close the notice either.
        SendMessage(notice, MSG_NCLBUTTONDBLCLK, 0, 0);
        Pump();
        EXPECT_TRUE(IsWindow(notice)) << "not before its tick";
        FireTimer(notice, TIMER_NOTICE_CLOSE);
        EXPECT_FALSE(IsWindow(notice));
    });
    EXPECT_EQ(ShowShutdownNotice(Host(), 0), 0);
}

TEST_F(ShutdownTest, LockingLogsTheUserOutAndTheNextMenuAsksForALogin) {
    // Both start at the opposite of what locking must leave, so the checks below prove a change:
    // login required goes from 0 to 1, logged in from 1 to 0.
    SetLoginRequired(0);
    SetLoginState(1);
    RunModal([&] { return OpenMainMenu(Host()); }, [&](HWND menu) {
        // Registered before the click on the menu's shutdown button, which opens the dialog this
        // handler answers.
        OnNextDialog([&](HWND dialog) {
            EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDC_SHUTDOWN_LOCK)) << "lock has the focus first";
            ClickControl(dialog, IDC_SHUTDOWN_LOCK);
            EXPECT_FALSE(IsWindow(dialog));
        });
        ClickControl(menu, IDC_MAIN_SHUTDOWN);
        Pump();
        EXPECT_FALSE(IsWindow(menu)) << "back to the live view";
    });
    EXPECT_EQ(GetMainMenuWindow(), HWND_INVALID);
    EXPECT_EQ(GetLoginRequired(), 1);
    EXPECT_EQ(GetLoginState(), 0);
    // If no login dialog opened, the handler and its checks would never run; this flag makes that
    // a failure.
    bool asked = false;
    OnNextDialog([&](HWND login) {
        asked = GetLoginWindow() == login;
        ClickControl(login, IDCANCEL);
    });
    EXPECT_EQ(RequireLogin(Host()), 0);
    EXPECT_TRUE(asked);
}

TEST(ShutdownLayout, EveryRecordTheDialogAndTheNoticeLookUpIsThere) {
    // The list is kept by hand: a caption newly looked up by the dialog or the notice needs its
    // pair here to be covered.
    ExpectLayoutLookups({{"shutdown", "lock"},
                         {"shutdown", "shutdown"},
                         {"shutdown", "reboot"},
                         {"shutdown", "cancel"},
                         {"shutdown", "reboothint"},
                         {"shutdown", "shutdownhint"},
                         {"shutdown", "shutdowning"},
                         {"shutdown", "rebooting"},
                         {"shutdown", "upgraderebooting"},
                         {"shutdown", "reboottitle"},
                         {"setpasswd", "setpasswd_hint"}});
}

}  // namespace
