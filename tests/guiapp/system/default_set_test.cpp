// The restore-defaults dialog in the running window system: the focus, the
// pending resolution it clears, the restart notice on every OK, no engine
// call, and the administrator check.
#include <cstring>
#include <optional>
#include <string>

#include "app_messages.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "default_set_dialog.h"
#include "screen_harness.h"
#include "shutdown_notice.h"

namespace {

UserConfig g_users;
int ServeUsers(UserConfig* users) {
    *users = g_users;
    return 0;
}

class DefaultSetTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_users = UserConfig{};
        std::strcpy(g_users.rows[0].name, "admin");
        std::strcpy(g_users.rows[1].name, "operator");
        g_users.rows[1].rights = ~0u;  // every right, but not the administrator
        users_.emplace(&EngineOps::GetUserConfig, ServeUsers);
        SetCurUserLogin(0, 1);
    }
    void TearDown() override {
        users_.reset();
        ScreenTest::TearDown();
    }
    std::optional<EngineOverride<decltype(EngineOps::GetUserConfig)>> users_;

    // OK, expecting the restart notice, which its own timer closes.
    void ConfirmExpectingNotice(HWND dialog, Rect* noticeRect = nullptr) {
        OnNextDialog([this, noticeRect](HWND notice) {
            char text[128] = {};
            SendDlgItemMessage(notice, 0, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
            EXPECT_EQ(std::string(text), Caption("shutdown", "rebooting"));
            if (noticeRect) GetWindowRect(notice, noticeRect);
            FireTimer(notice, TIMER_NOTICE_CLOSE);
        });
        ClickControl(dialog, IDOK);
    }
};

TEST_F(DefaultSetTest, OkShowsTheRestartNoticeEachTimeAndCallsNoEngineOperation) {
    EngineCallLog log;
    RunModal([&] { return OpenDefaultSetDialog(Host()); }, [&](HWND dialog) {
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        EXPECT_EQ(GetFocusChild(dialog), cancel);
        char text[160] = {};
        SendDlgItemMessage(dialog, 0, MSG_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(std::string(text), Caption("defaultset", "continue"));
        for (int i = 0; i < 2; ++i) {
            g_shutdownNoticeKind = -1;
            ConfirmExpectingNotice(dialog);
            EXPECT_EQ(g_shutdownNoticeKind, SHUTDOWN_NOTICE_REBOOT);
            EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays open";
        }
        ClickControl(dialog, IDCANCEL);
        EXPECT_FALSE(IsWindow(dialog));
    });
    // Only what drawing reads: nothing is stored, restored or restarted.
    for (const EngineCallRecord& r : log.Take())
        EXPECT_TRUE(r.op.rfind("EngineGet", 0) == 0 || r.op == "EngineRefreshDisplayRect") << r.op;
    SetPowerKeyDownFlag(0);
}

TEST_F(DefaultSetTest, APreparedResolutionChangeIsForgottenSoTheNoticeFitsTheCurrentOutput) {
    PendingDeviceConfig* pending = GetPendingDeviceConfig();
    std::memset(pending, 0x5A, sizeof *pending);
    pending->valid = 1;
    Rect rc{};
    RunModal([&] { return OpenDefaultSetDialog(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(pending->valid, 0);
        const auto* bytes = reinterpret_cast<const unsigned char*>(pending);
        for (size_t i = 0; i < sizeof *pending; ++i) ASSERT_EQ(bytes[i], 0) << i;
        ConfirmExpectingNotice(dialog, &rc);
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });
    // The notice is centred on the screen the output shows now.
    EXPECT_EQ((rc.left + rc.right) / 2, GetCurScreenWidth() / 2);
    EXPECT_EQ((rc.top + rc.bottom) / 2, GetCurScreenHeight() / 2);
}

TEST_F(DefaultSetTest, OnlyTheAdministratorMayConfirm) {
    SetCurUserLogin(1, 2);
    g_shutdownNoticeKind = -1;
    AnswerNextBox(IDOK);
    RunModal([&] { return OpenDefaultSetDialog(Host()); }, [&](HWND dialog) {
        ClickControl(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog));
        PressKey(KEY_ESC);  // Escape closes it as cancel does
    });
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, Caption("userset", "permission"));
    EXPECT_EQ(g_shutdownNoticeKind, -1);
}

TEST(DefaultSetLayout, EveryLookupIsAnswered) {
    ExpectLayoutLookups({{"defaultset", "continue"}, {"commons", "ok"}, {"commons", "cancel"}, {"netset", "hint"}});
}

}  // namespace
