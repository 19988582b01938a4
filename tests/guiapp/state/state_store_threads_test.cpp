// The state store under concurrent use: the current output switches while
// drawing threads read the display ids and the per-output values.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "gui_state.h"

namespace {

class StateStoreThreads : public EngineStateTest {};

TEST_F(StateStoreThreads, OutputSwitchWhileOtherThreadsRead) {
    SetScreenModeEx(SCREEN_MODE_PLAYBACK, DISP_DEV_VGA);
    SetScreenModeEx(SCREEN_MODE_ZOOM, DISP_DEV_CVBS);
    std::atomic<bool> stop{false};
    std::atomic<int> badReads{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                int id = GetCurDispDev();
                if (id != DISP_DEV_VGA && id != DISP_DEV_CVBS) badReads++;
                int mode = GetScreenMode();
                if (mode != SCREEN_MODE_PLAYBACK && mode != SCREEN_MODE_ZOOM) badReads++;
                (void)GetPlaybackBarWindowEx(id);
                (void)GetLoginWindow();
                (void)GetLoginState();
            }
        });
    }
    for (int i = 0; i < 20000; ++i) {
        SetCurDispDev(i % 2 ? DISP_DEV_CVBS : DISP_DEV_VGA);
        SetLoginState(i & 1);
    }
    stop.store(true);
    for (auto& t : readers) t.join();
    EXPECT_EQ(badReads.load(), 0);
}

// The GUI thread writes pairs of per-output fields while the timer thread
// switches outputs: each pair lands whole on one output.
TEST_F(StateStoreThreads, PairsOfFieldsLandOnOneOutputAcrossSwitches) {
    GetDeviceConfig()->opPassword = 1;  // a login for each output
    for (int id : {DISP_DEV_VGA, DISP_DEV_CVBS}) {  // whole pairs on both to start with
        SetCurDispDev(id);
        SetCurUserLogin(-5, -5);
        SetPlaybackTimeRange(-5, -4);
    }
    std::atomic<bool> stop{false};
    std::thread switcher([&] {
        for (int i = 0; !stop.load(); ++i) SetCurDispDev(i % 2 ? DISP_DEV_CVBS : DISP_DEV_VGA);
    });
    for (int i = 0; i < 20000; ++i) {
        SetCurUserLogin(i, i);
        SetPlaybackTimeRange(i, i + 1);
    }
    stop.store(true);
    switcher.join();
    for (int id : {DISP_DEV_VGA, DISP_DEV_CVBS}) {
        SetCurDispDev(id);
        EXPECT_EQ(GetCurUserIndex(), GetCurLoginId()) << "output " << id;
        int start = 0, end = 0;
        GetPlaybackTimeRange(&start, &end);
        EXPECT_EQ(end, start + 1) << "output " << id;
    }
}

}  // namespace
