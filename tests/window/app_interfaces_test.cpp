// The window system's two interfaces to the application, the engine port and
// the screen services: what answers before the application installs its
// own, and what an installed table with empty slots does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_port.h"
#include "gui_hooks.h"
#include "screen_services.h"

namespace {

// Every test leaves the application's tables installed, as the test program
// starts with them.
class AppInterfaces : public ::testing::Test {
protected:
    // The installed tables are global to the process, so a test that left its own in place would
    // change what later tests call.
    void TearDown() override { InstallAppHooks(); }
};

// Outlives a single test, so a test that counts calls clears it first.
std::vector<int> g_refreshedOutputs;

int RecordRefresh(int output, const RefreshRect*) {
    g_refreshedOutputs.push_back(output);
    return 7;
}

TEST_F(AppInterfaces, TheEngineStandInsSucceedAndFillNothing) {
    InstallEnginePort(nullptr);
    DeviceConfig config;
    std::memset(&config, 0xA5, sizeof config);
    EXPECT_EQ(g_enginePort.GetDeviceConfig(&config), 0);
    EXPECT_EQ(config.language, 0xA5A5A5A5u);
    PreviewConfig preview{};
    preview.layout = 3;
    EXPECT_EQ(g_enginePort.GetPreviewConfig(3, &preview), 0);
    EXPECT_EQ(preview.layout, 3);
    // Starts at a known address, so the check after the call shows that the out pointer was not
    // replaced, not even by null.
    const void* list = &preview;
    EXPECT_EQ(g_enginePort.GetAlarmStatusList(3, &list), 0);
    EXPECT_EQ(list, &preview);
    RefreshRect rect{0, 0, 0, 8, 8};
    EXPECT_EQ(g_enginePort.RefreshDisplayRect(3, &rect), 0);
    EngineEvent event{};
    EXPECT_EQ(g_enginePort.FetchEvent(&event), 0);
    for (auto question : {g_enginePort.IsUpgrading, g_enginePort.IsFormatting, g_enginePort.IsWarmStart})
        EXPECT_EQ(question(), 0);
    g_enginePort.DelayUs(1000000000);  // returns at once
}

TEST_F(AppInterfaces, AnEmptyEngineSlotKeepsItsStandIn) {
    // Value-initialised, so every slot is null except the one set next.
    EnginePort port{};
    port.RefreshDisplayRect = RecordRefresh;
    g_refreshedOutputs.clear();
    InstallEnginePort(&port);
    RefreshRect rect{0, 0, 0, 8, 8};
    EXPECT_EQ(g_enginePort.RefreshDisplayRect(1, &rect), 7);
    EXPECT_EQ(g_refreshedOutputs, std::vector<int>{1});
    // An assertion, not an expectation: calling through a null slot would crash the program
    // instead of failing this test.
    ASSERT_NE(g_enginePort.ShowMouseCursor, nullptr);
    EXPECT_EQ(g_enginePort.ShowMouseCursor(3, 1), 0);
    DeviceConfig config{};
    EXPECT_EQ(g_enginePort.GetDeviceConfig(&config), 0);
    // A later install starts from the stand-ins again.
    InstallEnginePort(nullptr);
    EXPECT_EQ(g_enginePort.RefreshDisplayRect(1, &rect), 0);
    EXPECT_EQ(g_refreshedOutputs.size(), 1u);
}

// The stand-ins answer as an interface without screens.
TEST_F(AppInterfaces, TheScreenStandInsAnswerNoAndNothingBusy) {
    InstallScreenServices(nullptr);
    // A reference, so the calls below go through the installed table itself and not a copy.
    const ScreenServices& s = g_screenServices;
    EXPECT_NE(s.AskShutdown(HWND_INVALID), 6);
    EXPECT_EQ(s.AskOutputSwitch(HWND_INVALID), 0);
    EXPECT_EQ(s.GetPanelOpenWindowEx(3), HWND_INVALID);
    // The setter gets a handle other than HWND_INVALID, so the getter's answer shows that nothing
    // was stored. The idle flag is tried the same way below: set to 0, it still reads 1.
    s.SetMsgBoxWindow(reinterpret_cast<HWND>(0x10));
    EXPECT_EQ(s.GetMsgBoxWindow(), HWND_INVALID);
    s.SetPlaybackBoxIdle(0, HWND_INVALID);
    EXPECT_EQ(s.GetPlaybackBoxIdleEx(3), 1);
    EXPECT_EQ(s.GetDispSwitchEnabled(), 1);
    // The slots without parameters share one signature and can be checked in a loop; the name
    // tells in a failure message which one answered wrongly.
    struct {
        const char* name;
        int (*answer)();
        int expected;
    } const flags[] = {
        {"resolution pending", s.GetResolutionPending, 0},
        {"zoom tile", s.GetPlaybackZoomTile, 0},
        {"panel shown", s.IsPlaybackPanelShown, 0},
        {"zoomed", s.IsPlaybackZoomed, 0},
        {"backup busy", s.GetBackupBusyFlag, 0},
        {"format state", s.GetFormatState, FORMAT_STATE_IDLE},
        {"upgrade busy", s.GetUpgradeBusyFlag, 0},
        {"saved channel", s.GetAreaSetupSavedChannel, 0},
        {"saved view", s.GetAreaSetupSavedView, 0},
    };
    for (const auto& flag : flags) EXPECT_EQ(flag.answer(), flag.expected) << flag.name;
    for (int disp : {1, 3}) EXPECT_EQ(s.IsDispInEditMode(disp), 0);
}

// Counts the calls of AskYes, to show that the installed function ran exactly once.
int g_asked = 0;
int AskYes(HWND) {
    ++g_asked;
    return 6;
}

TEST_F(AppInterfaces, AnEmptyScreenSlotKeepsItsStandIn) {
    ScreenServices services{};
    services.AskShutdown = AskYes;
    g_asked = 0;
    InstallScreenServices(&services);
    EXPECT_EQ(g_screenServices.AskShutdown(HWND_INVALID), 6);
    EXPECT_EQ(g_asked, 1);
    ASSERT_NE(g_screenServices.GetBackupBusyFlag, nullptr);
    EXPECT_EQ(g_screenServices.GetBackupBusyFlag(), 0);
    ASSERT_NE(g_screenServices.StopPlayback, nullptr);
    // There is no result to compare here; the check is that the call through the unfilled slot
    // returns.
    g_screenServices.StopPlayback(HWND_INVALID);
}

}  // namespace
