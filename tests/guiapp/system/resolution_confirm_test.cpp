// The resolution confirmation in the running window system: the countdown
// the live-view window's timer shows in it, the restore on the sixteenth
// tick, keeping and restoring at any second, the output switch forbidden
// while it is open, and its registration after every way of closing.
#include <cstdio>
#include <string>
#include <vector>

#include "app_messages.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "live_view_fixture.h"
#include "preview_window.h"
#include "resolution_confirm_dialog.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

constexpr int kNewMode = 5;    // 1280*1024/60HZ
constexpr int kSavedMode = 3;  // 1024*768/60HZ

class ResolutionConfirmTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ResetResolutionCountdown();
        SetSavedResolution(kSavedMode);
        StoreVgaMode(kNewMode);
    }
    void TearDown() override {
        SetSavedResolution(0);
        ScreenTest::TearDown();
    }
    static void StoreVgaMode(int mode) {
        DeviceConfig* config = GetDeviceConfig();
        DeviceConfigOutputRow(config, 3)->mode = static_cast<uint8_t>(mode);
        EngineSetDeviceConfig(GetCurLoginId(), config);
    }
    // The VGA mode the engine keeps now.
    static int StoredVgaMode() {
        DeviceConfig config{};
        EngineGetDeviceConfig(&config);
        return DeviceConfigOutputRow(&config, 3)->mode;
    }
    static std::string CountdownText(HWND dialog) {
        char text[128] = {};
        GetWindowText(GetDlgItem(dialog, IDC_RESOLUTION_COUNTDOWN), text, sizeof text);
        return text;
    }
    static std::string Expected(int seconds) {
        char text[128];
        std::snprintf(text, sizeof text, GetCtrlFormat("displayset", "resolution_restore"), seconds);
        return text;
    }
    void Tick(int n = 1) {
        // The harness's host stands in for the live-view window: its timer
        // handler is called as the window's procedure calls it.
        for (int i = 0; i < n; ++i) {
            OnPreviewTimer(Host(), TIMER_RESOLUTION_RESTORE);
            Pump();
        }
    }
    // The restore's calls: the stored record, the save and the restarted
    // live view (with its output, window count and PTZ channel).
    static std::vector<std::string> Restores(EngineCallLog& log) {
        std::vector<std::string> ops;
        for (const EngineCallRecord& r :
             CallsOf(log.Take(), {"EngineSetDeviceConfig", "EngineSaveParams", "EngineStartPreview"}))
            ops.push_back(r.op == "EngineStartPreview" ? CallText(r) : r.op);
        return ops;
    }
};

TEST_F(ResolutionConfirmTest, OpeningRegistersForbidsTheSwitchAndHidesTheCountdown) {
    RunModal([&] { return OpenResolutionConfirmDialog(Host()); }, [&](HWND dialog) {
        EXPECT_EQ(GetResolutionConfirmWindow(), dialog);
        EXPECT_EQ(GetDispSwitchEnabled(), 0);
        EXPECT_EQ(GetScreenMode(), SCREEN_MODE_GUIDE);
        EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IDCANCEL));
        // Titled as the range check's error box is, not by its own text.
        EXPECT_EQ(GetWindowCaption(dialog), Caption("preview", "error"));
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, IDC_RESOLUTION_COUNTDOWN)));
        char hint[128] = {};
        SendDlgItemMessage(dialog, 0, MSG_GETTEXT, sizeof hint, reinterpret_cast<LPARAM>(hint));
        EXPECT_EQ(std::string(hint), Caption("displayset", "resolution_hint"));
        ClickControl(dialog, IDOK);
    });
    EXPECT_EQ(GetResolutionConfirmWindow(), HWND_INVALID);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);
    EXPECT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);
}

TEST_F(ResolutionConfirmTest, WithoutAnAnswerItCountsDownAndRestoresOnTheSixteenthTick) {
    EngineCallLog log;
    RunModal([&] { return OpenResolutionConfirmDialog(Host()); }, [&](HWND dialog) {
        log.Take();
        for (int tick = 1; tick <= 15; ++tick) {
            Tick();
            ASSERT_TRUE(IsWindow(dialog)) << tick;
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_RESOLUTION_COUNTDOWN)));
            EXPECT_EQ(CountdownText(dialog), Expected(16 - tick)) << tick;
        }
        EXPECT_TRUE(Restores(log).empty());
        Tick();
        EXPECT_FALSE(IsWindow(dialog)) << "the restore closes the dialog";
    });
    char preview[64];
    std::snprintf(preview, sizeof preview, "EngineStartPreview(%d, %d, %d)", GetCurDispDev(), GetCurLayoutWindowCount(),
                  GetCurPtzChannel());
    EXPECT_EQ(Restores(log), (std::vector<std::string>{"EngineSetDeviceConfig", "EngineSaveParams", preview}));
    EXPECT_EQ(StoredVgaMode(), kSavedMode);
    EXPECT_EQ(g_resolutionCountdown, 0);
    EXPECT_EQ(GetResolutionConfirmWindow(), HWND_INVALID);
    EXPECT_EQ(GetDispSwitchEnabled(), 1);
}

// OK keeps the new mode and stops the countdown; cancel restores at once.
TEST_F(ResolutionConfirmTest, OkAndCancelAtAnySecond) {
    struct Case {
        int ticks;
        int button;
        int storedAfter;
    };
    for (const Case c : {Case{0, IDOK, kNewMode}, Case{7, IDOK, kNewMode}, Case{15, IDOK, kNewMode},
                         Case{0, IDCANCEL, kSavedMode}, Case{9, IDCANCEL, kSavedMode},
                         Case{15, IDCANCEL, kSavedMode}}) {
        StoreVgaMode(kNewMode);
        ResetResolutionCountdown();
        RunModal([&] { return OpenResolutionConfirmDialog(Host()); }, [&](HWND dialog) {
            Tick(c.ticks);
            ClickControl(dialog, c.button);
            EXPECT_FALSE(IsWindow(dialog)) << c.ticks << " " << c.button;
        });
        EXPECT_EQ(g_resolutionCountdown, 0);
        EXPECT_EQ(StoredVgaMode(), c.storedAfter) << c.ticks << " " << c.button;
        EXPECT_EQ(GetResolutionConfirmWindow(), HWND_INVALID);
        EXPECT_EQ(GetDispSwitchEnabled(), 1);
        ResetResolutionCountdown();
    }
}

TEST_F(ResolutionConfirmTest, EscapeAndCloseLeaveNoRegistration) {
    for (int way = 0; way < 2; ++way) {
        RunModal([&] { return OpenResolutionConfirmDialog(Host()); }, [&](HWND dialog) {
            if (way == 0) SendMessage(dialog, MSG_CLOSE, 0, 0);
            else PressKey(1);  // Escape
        });
        EXPECT_EQ(GetResolutionConfirmWindow(), HWND_INVALID) << way;
        EXPECT_EQ(GetDispSwitchEnabled(), 1) << way;
    }
}

// Without its caption the countdown shows nothing, yet the old mode still
// returns on the sixteenth tick.
TEST_F(ResolutionConfirmTest, WithoutTheCountdownCaptionTheRestoreStillComes) {
    CaptionOverride plain("displayset", "resolution_restore", "no number");
    RunModal([&] { return OpenResolutionConfirmDialog(Host()); }, [&](HWND dialog) {
        Tick(15);
        EXPECT_EQ(CountdownText(dialog), "no number") << "the caption as it stands, no count";
        EXPECT_TRUE(IsWindow(dialog));
        Tick();
        EXPECT_FALSE(IsWindow(dialog));
    });
    EXPECT_EQ(StoredVgaMode(), kSavedMode);
}

TEST(ResolutionConfirmLayout, EveryLookedUpRecordExists) {
    ExpectLayoutLookups({{"displayset", "resolution"},
                         {"displayset", "resolution_ok"},
                         {"displayset", "resolution_cancel"},
                         {"displayset", "resolution_hint"},
                         {"displayset", "resolution_restore"},
                         {"preview", "error"},
                         {"manualrecord", "hint"}});
}

}  // namespace
