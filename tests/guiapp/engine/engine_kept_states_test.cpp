// What the simulated engine keeps of what it is told, for the run: the
// alarm outputs switched by hand and each output's playback speed. Each step
// of a table acts and then reads the state back as the screens read it.
#include <functional>
#include <string>

#include "engine_fixture.h"
#include "gui_engine.h"

namespace {

class EngineKeptStates : public EngineStateTest {};

TEST_F(EngineKeptStates, AlarmOutputsStayAsTheyWereSwitched) {
    const struct {
        const char* step;
        std::function<int()> act;  // its result, 0 for operations without one
        int result;
        int local;   // EngineGetAlarmOutState
        int camera;  // EngineGetIpAlarmOutState (3)
    } steps[] = {
        {"trigger A->2", [] { return EngineTriggerAlarmOut(1, 1, 1), 0; }, 0, 0x2, 0},
        {"trigger A->2 again", [] { return EngineTriggerAlarmOut(1, 1, 1), 0; }, 0, 0x2, 0},
        {"an output the recorder lacks", [] { return EngineTriggerAlarmOut(1, 4, 1), 0; }, 0, 0x2, 0},
        {"a negative output", [] { return EngineTriggerAlarmOut(1, -1, 1), 0; }, 0, 0x2, 0},
        {"clear A->2", [] { return EngineClearAlarmOut(1, 1, 1), 0; }, 0, 0, 0},
        {"trigger all", [] { return EngineTriggerAllAlarmOut(1); }, 0, 0xF, 0},
        {"clear A->1", [] { return EngineClearAlarmOut(1, 0, 1), 0; }, 0, 0xE, 0},
        {"camera 3 output 2 on", [] { return EngineSetIpAlarmOutState(1, 3, 1, 1, 1); }, 0, 0xE, 0x2},
        {"camera 3 output 9", [] { return EngineSetIpAlarmOutState(1, 3, 8, 1, 1); }, -1, 0xE, 0x2},
        {"camera 33", [] { return EngineSetIpAlarmOutState(1, 33, 0, 1, 1); }, -1, 0xE, 0x2},
        {"camera 3 output 2 off", [] { return EngineSetIpAlarmOutState(1, 3, 1, 0, 1); }, 0, 0xE, 0},
        {"camera 3 output 1 on", [] { return EngineSetIpAlarmOutState(1, 3, 0, 1, 1); }, 0, 0xE, 0x1},
        {"clear all", [] { return EngineClearAllAlarmOut(1); }, 0, 0, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(EngineGetAlarmOutState(), s.local);
        EXPECT_EQ(EngineGetIpAlarmOutState(3), s.camera);
    }
    EXPECT_EQ(EngineGetIpAlarmOutState(0), 0);
    EXPECT_EQ(EngineGetIpAlarmOutState(33), 0);
    EngineTriggerAllAlarmOut(1);
    ResetEngineStore();
    EXPECT_EQ(EngineGetAlarmOutState(), 0) << "a new start begins with every output off";
}

// Speed codes: 0 "XMAX" .. 3 x2, 4 normal, 5 x1/2 .. 7 x1/8, 8 single frame.
TEST_F(EngineKeptStates, EachOutputKeepsTheSpeedItWasTold) {
    const struct {
        const char* step;
        std::function<int()> act;
        int result;
        int main, second;  // EnginePlaybackGetSpeed of outputs 3 and 1
    } steps[] = {
        {"as started", [] { return 0; }, 0, 4, 4},
        {"faster", [] { return EnginePlaybackFaster(3); }, 0, 3, 4},
        {"faster to the top", [] { return EnginePlaybackFaster(3) | EnginePlaybackFaster(3) | EnginePlaybackFaster(3); },
         0, 0, 4},
        {"past the top", [] { return EnginePlaybackFaster(3); }, -1, 0, 4},
        {"slower on the other output", [] { return EnginePlaybackSlower(1); }, 0, 0, 5},
        {"x1/8", [] { return EnginePlaybackSetSpeed(7, 3); }, 0, 7, 5},
        {"past the bottom", [] { return EnginePlaybackSlower(3); }, -1, 7, 5},
        {"single frame", [] { return EnginePlaybackSetSpeed(8, 3); }, 0, 8, 5},
        {"faster from single frames", [] { return EnginePlaybackFaster(3); }, 0, 3, 5},
        {"a code the engine lacks", [] { return EnginePlaybackSetSpeed(9, 3); }, -1, 3, 5},
        {"an output the engine lacks", [] { return EnginePlaybackFaster(7); }, -1, 3, 5},
        {"stopped", [] { return EnginePlaybackStop(3); }, 0, 4, 5},
        {"started again", [] { return EnginePlaybackInit(1); }, 0, 4, 4},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        EXPECT_EQ(s.act(), s.result);
        EXPECT_EQ(EnginePlaybackGetSpeed(3), s.main);
        EXPECT_EQ(EnginePlaybackGetSpeed(1), s.second);
    }
}

}  // namespace
