// Device-model, channel, disk, output and playback checks, with the engine's
// answers given through its override seam.
#include <array>

#include "capture.h"
#include "engine_fixture.h"
#include "model_checks.h"
#include "playback_state.h"
#include "record_search_state.h"

namespace {

// Checks the model, channel, disk, output and playback questions by choosing what the engine
// answers and comparing the results with tables of cases. The engine overrides are lambdas without
// captures, so they cannot see a test's locals; each reads a static that the test sets before the
// call. One override can therefore serve a whole table. Statics outlive a test, so SetUp clears
// the shared ones along with the search and panel state.
class ModelChecks : public EngineStateTest {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        // Comes after the base SetUp; the playback test leaves a channel count behind, and the
        // panel test expects all flags clear at its start.
        ResetRecordSearchState();
        ResetPanelFlags();
        g_deviceType = 0;
        g_ipMask = 0;
        g_online = 0;
        g_hasIp = 0;
    }
    void TearDown() override {
        ResetRecordSearchState();
        EngineStateTest::TearDown();
    }
    static inline int g_deviceType = 0;
    static inline uint32_t g_ipMask = 0;
    static inline uint32_t g_online = 0;  // bit n - 1: IP channel n online
    static inline int g_hasIp = 0;
};

// The codes sit on the edges of the accepted ranges: 0x40A0 and 0x40AF pass while 0x409F and
// 0x40B0 fail, and 0x40E0 to 0x412F pass while 0x40DF and 0x4130 fail.
TEST_F(ModelChecks, UrlCameraModelsByDeviceType) {
    EngineOverride type(&EngineOps::GetDeviceType, +[] { return g_deviceType; });
    struct Case {
        int code;
        int url;
    } cases[] = {
        {0x40A0, 1}, {0x40AF, 1}, {0x40C5, 1}, {0x40E0, 1}, {0x412F, 1}, {0x4100, 1},
        {0x409F, 0}, {0x40B0, 0}, {0x40D0, 0}, {0x40DF, 0}, {0x4130, 0}, {0, 0},
    };
    for (const Case& c : cases) {
        g_deviceType = c.code;
        EXPECT_EQ(IsUrlCameraModel(), c.url) << std::hex << c.code;
    }
}

TEST_F(ModelChecks, ThePanelTypeDecidesTheKeyFlags) {
    EXPECT_EQ(GetPanelShuttle() + GetPanelDoubledDigit() + GetPanelF1F2(), 0) << "nothing decodes at start";
    static int code = 0;
    EngineOverride panel(&EngineOps::GetPanelType, +[] { return code; });
    struct Case {
        int code;
        // An unlisted type such as 0x123456 turns all three keys on, the same result as 0x301C02.
        int shuttle, doubled, f1f2;
    } cases[] = {
        {0x301C01, 0, 0, 1}, {0x301C02, 1, 1, 1}, {0x301C03, 1, 0, 1},
        {0x301C04, 0, 0, 0}, {0x301C05, 1, 0, 0}, {0x123456, 1, 1, 1},
    };
    for (const Case& c : cases) {
        code = c.code;
        OutputCapture capture;
        EXPECT_EQ(DecodePanelType(), 1);
        capture.Take();
        EXPECT_EQ(GetPanelShuttle(), c.shuttle) << std::hex << c.code;
        EXPECT_EQ(GetPanelDoubledDigit(), c.doubled) << std::hex << c.code;
        EXPECT_EQ(GetPanelF1F2(), c.f1f2) << std::hex << c.code;
        char expected[160];
        // The type prints in lower-case hex, so 0x301C01 must appear as "0x301c01", followed by 0,
        // 0 and 1 for its flags.
        std::snprintf(expected, sizeof expected,
                      "Panel Version:0x0\nPanel Type:0x%x\nShuttle:%d\nDoubledDigit:%d\nF1/F2:%d\n", c.code,
                      c.shuttle, c.doubled, c.f1f2);
        EXPECT_EQ(capture.Out(), expected);
    }
}

// Channels count from 1 and the analog ones come first: with 16 analog channels 17 is the first IP
// channel, and with the overridden count of 4 it is 5.
TEST_F(ModelChecks, AnalogAndIpChannelsByTheEnginesAnalogCount) {
    EXPECT_EQ(IsAnalogChan(16), 1);
    EXPECT_EQ(IsAnalogChan(17), 0);
    EXPECT_EQ(IsIpChan(16), 0);
    EXPECT_EQ(IsIpChan(17), 1);
    EngineOverride ability(&EngineOps::GetAbility, +[](DeviceAbility* a) {
        a->analogChanCount = 4;
        return 0;
    });
    EXPECT_EQ(IsAnalogChan(4), 1);
    EXPECT_EQ(IsIpChan(5), 1);
}

TEST_F(ModelChecks, VideoStandardOfTheDeviceConfiguration) {
    GetDeviceConfig()->display[1].videoStandard = VIDEO_STANDARD_NTSC;
    EXPECT_EQ(IsVideoStandard(VIDEO_STANDARD_NTSC), 1);
    EXPECT_EQ(IsVideoStandard(VIDEO_STANDARD_PAL), 0);
}

// Kind 0 asks for a channel in use, kind 1 also wants an IP channel to be online. Enabled analog
// channels count only while the engine reports no IP channels: the second row gives 0 with the
// same analog state that gives 1 in the first.
TEST_F(ModelChecks, UsableChannels) {
    EngineOverride hasIp(&EngineOps::HasIpChannels, +[] { return g_hasIp; });
    EngineOverride mask(&EngineOps::GetIpChannelMask, +[](uint32_t* m) {
        *m = g_ipMask;
        return 0;
    });
    EngineOverride online(&EngineOps::IsIpChannelOnline, +[](int n) {
        // The range test comes first because a shift by a negative count, or by 32 or more, is
        // undefined. For channel 3 and 0x4 the shift by 2 leaves 1, online.
        return n >= 1 && n <= 32 ? static_cast<int>(g_online >> (n - 1) & 1) : 0;
    });
    struct Case {
        const char* name;
        int hasIp;
        uint32_t mask, online;
        // The same channel must be both in use and online. Mask 0x5 means channels 1 and 3, and
        // online 0x4 is channel 3, so kind 1 holds; mask 0x1 with online 0x2 names two different
        // channels, so it fails.
        int kind0, kind1;
    } cases[] = {
        {"analog only, enabled", 0, 0, 0, 1, 1},
        {"IP channels reported, none in use", 1, 0, 0, 0, 0},
        {"IP channels in use, none online", 1, 0x5, 0, 1, 0},
        {"one online", 1, 0x5, 0x4, 1, 1},
        {"online but not in use", 1, 0x1, 0x2, 1, 0},
        {"channel 32", 1, 0x80000000u, 0x80000000u, 1, 1},
    };
    for (const Case& c : cases) {
        g_hasIp = c.hasIp;
        g_ipMask = c.mask;
        g_online = c.online;
        EXPECT_EQ(HasUsableChannel(0), c.kind0) << c.name;
        EXPECT_EQ(HasUsableChannel(1), c.kind1) << c.name;
    }
    // Installed only after the table, whose first row needs analog channels enabled.
    EngineOverride noAnalog(&EngineOps::IsAnalogChannelEnabled, +[](int) { return 0; });
    g_hasIp = 0;
    g_ipMask = 0;
    EXPECT_EQ(HasUsableChannel(0), 0) << "no analog channel enabled and no IP channel";
}

TEST_F(ModelChecks, UsableDisk) {
    static int disks = 8;
    static std::array<int16_t, 8> readOnly{};
    EngineOverride list(&EngineOps::GetHddList, +[](HddInfo* rows) {
        // Fills at most eight rows but returns the count unclamped, so a test can claim 1000 disks
        // or a failed read of -1.
        for (int i = 0; i < disks && i < 8; ++i) rows[i].readOnly = readOnly[static_cast<size_t>(i)];
        return disks;
    });
    readOnly.fill(1);
    EXPECT_EQ(FindUsableDisk(), -1) << "eight read-only disks";
    // One writable disk is enough, even in the last row; the result is 0 for success, not the
    // disk's index.
    readOnly[7] = 0;
    EXPECT_EQ(FindUsableDisk(), 0);
    disks = 0;
    EXPECT_EQ(FindUsableDisk(), -2);
    disks = -1;
    EXPECT_EQ(FindUsableDisk(), -2) << "a failed read is no disk";
    // A count beyond any disk list is read no further than the list (the
    // rows the engine left alone read as cleared, writable).
    disks = 1000;
    // All eight filled rows must be read-only here, or one of them would give the 0 without any
    // later row being looked at.
    readOnly.fill(1);
    EXPECT_EQ(FindUsableDisk(), 0);
    // The static keeps its value after the test, so the count goes back to what the first check
    // expects if the test runs again in this process.
    disks = 8;
}

TEST_F(ModelChecks, EditModesOfAnOutput) {
    struct Case {
        int mode;
        int editing;
    } cases[] = {
        {SCREEN_MODE_LIVE, 0},        {SCREEN_MODE_GUIDE, 0},     {SCREEN_MODE_PTZ, 1},
        {SCREEN_MODE_IMAGE_ADJUST, 0}, {SCREEN_MODE_OSD_EDIT, 1}, {SCREEN_MODE_MASK_EDIT, 1},
        {SCREEN_MODE_TAMPER_EDIT, 1}, {SCREEN_MODE_MOTION_EDIT, 1}, {SCREEN_MODE_PLAYBACK, 1},
        {SCREEN_MODE_ZOOM, 1},         {SCREEN_MODE_IDLE_RETURN, 0},
    };
    for (const Case& c : cases) {
        // Only the second output's mode changes, so a check that ignored its argument would fail
        // on the first editing row.
        SetScreenModeEx(c.mode, DISP_DEV_CVBS);
        EXPECT_EQ(IsDispInEditMode(DISP_DEV_CVBS), c.editing) << c.mode;
        EXPECT_EQ(IsDispInEditMode(DISP_DEV_VGA), 0) << "the other output is not touched";
    }
}

TEST_F(ModelChecks, PlaybackChannelSwitchAndSelection) {
    struct Case {
        const char* name;
        int state, origin, searchChannels;
        // State decides first, then origin: device files and logs refuse even with 4 channels. The
        // channel count matters for a search result, where 1 refuses and 2 allows, but a single
        // channel does not stop a record search or an event.
        int allows;
    } cases[] = {
        {"stopped", PLAYBACK_STOPPED, PLAYBACK_FROM_LIVE, 0, 0},
        {"at the end", PLAYBACK_AT_END, PLAYBACK_FROM_LIVE, 0, 0},
        {"playing from live", PLAYBACK_PLAYING, PLAYBACK_FROM_LIVE, 0, 1},
        {"paused", PLAYBACK_PAUSED, PLAYBACK_FROM_RECORD_SEARCH, 1, 1},
        {"device file", PLAYBACK_PLAYING, PLAYBACK_FROM_DEVICE_FILE, 4, 0},
        {"log", PLAYBACK_PLAYING, PLAYBACK_FROM_LOG, 4, 0},
        {"result of a one-channel search", PLAYBACK_PLAYING, PLAYBACK_FROM_SEARCH_RESULT, 1, 0},
        {"result of a wider search", PLAYBACK_PLAYING, PLAYBACK_FROM_SEARCH_RESULT, 2, 1},
        {"event", PLAYBACK_PLAYING, PLAYBACK_FROM_EVENT, 1, 1},
    };
    for (const Case& c : cases) {
        SetPlaybackState(c.state);
        SetPlaybackOrigin(c.origin, nullptr, nullptr);
        SetRecordSearchChannelCount(c.searchChannels);
        EXPECT_EQ(PlaybackAllowsChanSwitch(), c.allows) << c.name;
    }
    SetPlaybackState(PLAYBACK_PLAYING);
    // Selectable channels run from 1 to 254 while playing; 0 and 255 are the first values outside.
    for (int channel : {1, 48, 254}) EXPECT_EQ(IsPlaybackChanSelectable(channel), 1) << channel;
    for (int channel : {0, -1, 255, 300}) EXPECT_EQ(IsPlaybackChanSelectable(channel), 0) << channel;
    for (int state : {PLAYBACK_STOPPED, PLAYBACK_AT_END}) {
        SetPlaybackState(state);
        // Channel 3 was in range while playing, so the refusal comes from the state alone.
        EXPECT_EQ(IsPlaybackChanSelectable(3), 0) << state;
    }
}

}  // namespace
