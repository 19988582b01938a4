// The application's start-up records: what AppStartup asks of the engine, in
// which order, and what the state holds after it; the records it hands to the
// engine arrive cleared, and a refused login or capability read is never
// taken for data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app_startup.h"
#include "capture.h"
#include "config.h"
#include "engine_fixture.h"
#include "gui_engine.h"
#include "gui_state.h"
#include "live_layouts.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

namespace {

class AppStartupTest : public ScreenTest {
protected:
    // The login id and user index of one output.
    static std::pair<int, int> LoginOf(int output) {
        const int current = GetCurDispDev();
        SetCurDispDev(output);
        const std::pair<int, int> login{GetCurUserIndex(), GetCurLoginId()};
        SetCurDispDev(current);
        return login;
    }
    static std::vector<std::string> Ops(const std::vector<EngineCallRecord>& calls) {
        std::vector<std::string> ops;
        for (const EngineCallRecord& c : calls) ops.push_back(c.op + (c.op == "EngineGetPreviewConfig" ? "(" + c.args[0] + ")" : ""));
        return ops;
    }
    template <class T>
    static bool AllZero(const T* record) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(record);
        return std::all_of(bytes, bytes + sizeof *record, [](unsigned char b) { return b == 0; });
    }
};

// Layout codes the engine stores per output in these tests.
int StoredCode(int output) { return output == 3 ? PREVIEW_LAYOUT_16 : output == 1 ? PREVIEW_LAYOUT_4 : 0; }

TEST_F(AppStartupTest, TheEngineIsAskedInOrderAndTheStateHoldsTheAnswers) {
    static decltype(EngineOps::GetDeviceConfig) deviceConfig;
    deviceConfig = g_engineOps.GetDeviceConfig;
    EngineOverride config(&EngineOps::GetDeviceConfig, +[](DeviceConfig* c) {
        const int result = deviceConfig(c);
        c->dateFormat = 2;
        c->mouseScale = 4;
        c->mouseThreshold = 7;
        return result;
    });
    EngineOverride layouts(&EngineOps::GetPreviewConfig, +[](int output, PreviewConfig* c) {
        c->layout = static_cast<uint8_t>(StoredCode(output));
        return 0;
    });
    EngineOverride clock(&EngineOps::GetSystemTime, +[](SystemTimeRecord* t) {
        t->year = 2026;
        t->zoneHours = 5;
        t->zoneMinutes = 45;
        return 0;
    });
    SetUserLoginEx(3, 5, -7);
    SetUserLoginEx(1, 5, -7);
    SetPreviewLayoutEx(3, 0);
    SetPreviewLayoutEx(1, 0);
    SetTimeZoneIndex(27);

    EngineCallLog log;
    ASSERT_EQ(AppStartup(), 1);
    const auto calls = log.Take();
    EXPECT_EQ(Ops(calls), (std::vector<std::string>{"EngineGetAbility", "EngineGetUserConfig", "EngineLogin",
                                                    "EngineGetDeviceConfig", "EngineGetPreviewConfig(3)",
                                                    "EngineGetPreviewConfig(1)", "EngineGetSystemTime"}));
    // The administrator (row 0) logs in with its own name; the password is
    // never written to the log.
    const auto login = std::find_if(calls.begin(), calls.end(), [](auto& c) { return c.op == "EngineLogin"; });
    ASSERT_NE(login, calls.end());
    const UserRow& admin = GetUserConfig()->rows[0];
    const std::string name(admin.name, strnlen(admin.name, USER_NAME_LEN));
    const std::string password(admin.password, strnlen(admin.password, USER_PASSWORD_LEN));
    ASSERT_FALSE(password.empty());
    EXPECT_NE(login->args[0].find(name), std::string::npos) << login->args[0];
    EXPECT_EQ(login->args[1].find(password), std::string::npos) << login->args[1];

    const auto main = LoginOf(3), second = LoginOf(1);
    EXPECT_EQ(main.first, 0);
    EXPECT_EQ(second.first, 0);
    EXPECT_GT(main.second, 0);
    EXPECT_EQ(second.second, main.second);  // one login serves both outputs
    EXPECT_EQ(GetDateFormat(), 2);
    int scale = 0, threshold = 0;
    GetMouseParams(&scale, &threshold);
    EXPECT_EQ(scale, 4);
    EXPECT_EQ(threshold, 7);
    EXPECT_EQ(GetPreviewLayoutEx(3), LIVE_LAYOUT_16);
    EXPECT_EQ(GetPreviewLayoutEx(1), LIVE_LAYOUT_4);
    EXPECT_EQ(GetTimeZoneIndex(), 23);  // +5:45
}

// The simulated engine leaves parts of its records unwritten: each record
// reaches it cleared, so nothing of an earlier value is read as its answer.
TEST_F(AppStartupTest, RecordsReachTheEngineClearedAndAnUnwrittenClockIsZoneZero) {
    static int dirty;
    dirty = 0;
    EngineOverride ability(&EngineOps::GetAbility, +[](DeviceAbility* a) {
        dirty += !AllZero(a);
        a->analogChanCount = 8;
        return 0;
    });
    EngineOverride users(&EngineOps::GetUserConfig, +[](UserConfig* u) {
        dirty += !AllZero(u);
        std::strcpy(u->rows[0].name, "admin");
        std::strcpy(u->rows[0].password, "123456");
        return 0;
    });
    EngineOverride device(&EngineOps::GetDeviceConfig, +[](DeviceConfig* c) {
        dirty += !AllZero(c);
        return 0;
    });
    EngineOverride clock(&EngineOps::GetSystemTime, +[](SystemTimeRecord* t) {
        dirty += !AllZero(t);
        return 0;
    });
    EngineOverride login(&EngineOps::Login, +[](const char*, const char*, int, int, int, int* id, int) {
        *id = 41;
        return 0;
    });
    std::memset(GetDeviceAbility(), 0x5A, sizeof(DeviceAbility));
    std::memset(GetUserConfig(), 0x5A, sizeof(UserConfig));
    std::memset(GetDeviceConfig(), 0x5A, sizeof(DeviceConfig));
    SetDateFormat(1);
    ASSERT_EQ(AppStartup(), 1);
    EXPECT_EQ(dirty, 0);
    EXPECT_EQ(GetDeviceAbility()->analogChanCount, 8);
    EXPECT_EQ(GetDateFormat(), 0);      // from the cleared record
    EXPECT_EQ(GetTimeZoneIndex(), 14);  // a clock record left as it came: +0:00
    EXPECT_EQ(LoginOf(3).second, 41);
}

TEST_F(AppStartupTest, ARefusedCapabilityReadLeavesTheCachedCopyCleared) {
    EngineOverride ability(&EngineOps::GetAbility, +[](DeviceAbility* a) {
        std::memset(a, 0x33, sizeof *a);  // half written, then refused
        return -1;
    });
    ASSERT_EQ(AppStartup(), 1);
    const auto* bytes = reinterpret_cast<const unsigned char*>(GetDeviceAbility());
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof(DeviceAbility), [](unsigned char b) { return b == 0; }));
}

// Without a login id nothing the screens store could reach the engine: a
// refused login is a failed start (the entry exits with 3), and the outputs'
// logins stay as they were.
TEST_F(AppStartupTest, ARefusedLoginFailsTheStartBeforeTheDeviceRecord) {
    EngineOverride login(&EngineOps::Login, +[](const char*, const char*, int, int, int, int* id, int) {
        *id = 99;
        return static_cast<int>(ENGINE_LOGIN_BAD_PASSWORD);
    });
    SetUserLoginEx(3, 5, -7);
    SetUserLoginEx(1, 5, -7);
    EngineCallLog log;
    OutputCapture quiet;
    EXPECT_EQ(AppStartup(), 0);
    quiet.Take();
    EXPECT_NE(quiet.Err().find("Login of the administrator failed"), std::string::npos) << quiet.Err();
    const auto ops = Ops(log.Take());
    EXPECT_EQ(ops.back(), "EngineLogin");
    EXPECT_EQ(LoginOf(3), (std::pair<int, int>{5, -7}));
    EXPECT_EQ(LoginOf(1), (std::pair<int, int>{5, -7}));
}

TEST_F(AppStartupTest, AConfigurationValueIsReadWithinItsBuffer) {
    char value[8];
    std::memset(value, 'x', sizeof value);
    const int found = GetAppEtcValue("rawbitmapfonts", "name0", value, 4);
    if (found == 0) EXPECT_LT(std::strlen(value), 4u);
    EXPECT_EQ(value[4], 'x');
    EXPECT_LT(GetAppEtcValue("rawbitmapfonts", "name0", value, 0), 0);
    EXPECT_LT(GetAppEtcValue("rawbitmapfonts", "name0", nullptr, 8), 0);
    EXPECT_LT(GetAppEtcValue("nosuchsection", "nosuchkey", value, sizeof value), 0);
}

}  // namespace
