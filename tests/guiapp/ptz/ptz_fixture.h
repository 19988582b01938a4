// What the PTZ screens' tests share: a clean panel, tables and run flags per
// test, the current output's PTZ channel chosen by the test, the engine's
// PTZ calls read back as short lines ("EnginePtzUp 5 3 1"), and a channel
// profile that the engine override seam gives in place of the simulated
// engine's answers.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "gui_engine.h"
#include "output_state.h"
#include "ptz_control.h"
#include "ptz_tables.h"
#include "screen_harness.h"
#include "shared_screen_state.h"

// A channel's PTZ answers that a test sets before it opens a screen.
struct PtzProfile {
    int presets = 128;
    int routes = 1;
    int tracks = 1;
    int keyPoints = 0;
    int timeMin = 0, timeMax = 255;
    int speedMin = 0, speedMax = 255;
    int holdsTime = 1, holdsSpeed = 1;
    int needsEdit = 1;
    int canClearCruise = 0, canDeleteKeyPoint = 0, canRunCruise = 0, canClearPreset = 0, canRecordTrack = 0;
    int hasKeyPointSpeed = 0, hasKeyPointTime = 0;
};
inline PtzProfile g_ptzProfile;

namespace ptz_profile {
inline int Presets(int) { return g_ptzProfile.presets; }
inline int Routes(int) { return g_ptzProfile.routes; }
inline int Tracks(int) { return g_ptzProfile.tracks; }
inline int KeyPoints(int) { return g_ptzProfile.keyPoints; }
inline int TimeMin(int) { return g_ptzProfile.timeMin; }
inline int TimeMax(int) { return g_ptzProfile.timeMax; }
inline int SpeedMin(int) { return g_ptzProfile.speedMin; }
inline int SpeedMax(int) { return g_ptzProfile.speedMax; }
inline int HoldsTime(int) { return g_ptzProfile.holdsTime; }
inline int HoldsSpeed(int) { return g_ptzProfile.holdsSpeed; }
inline int NeedsEdit(int) { return g_ptzProfile.needsEdit; }
inline int CanClearCruise(int) { return g_ptzProfile.canClearCruise; }
inline int CanDeleteKeyPoint(int) { return g_ptzProfile.canDeleteKeyPoint; }
inline int CanRunCruise(int) { return g_ptzProfile.canRunCruise; }
inline int CanClearPreset(int) { return g_ptzProfile.canClearPreset; }
inline int CanRecordTrack(int) { return g_ptzProfile.canRecordTrack; }
inline int HasKeyPointSpeed(int) { return g_ptzProfile.hasKeyPointSpeed; }
inline int HasKeyPointTime(int) { return g_ptzProfile.hasKeyPointTime; }
}  // namespace ptz_profile

// Puts the profile in place of the engine's answers for its life.
class PtzProfileScope {
public:
    PtzProfileScope()
        : presets_(&EngineOps::GetPtzPresetCount, ptz_profile::Presets),
          routes_(&EngineOps::GetPtzCruiseCount, ptz_profile::Routes),
          tracks_(&EngineOps::GetPtzTrackCount, ptz_profile::Tracks),
          keyPoints_(&EngineOps::GetPtzKeyPointCount, ptz_profile::KeyPoints),
          timeMin_(&EngineOps::GetPtzCruiseTimeMin, ptz_profile::TimeMin),
          timeMax_(&EngineOps::GetPtzCruiseTimeMax, ptz_profile::TimeMax),
          speedMin_(&EngineOps::GetPtzCruiseSpeedMin, ptz_profile::SpeedMin),
          speedMax_(&EngineOps::GetPtzCruiseSpeedMax, ptz_profile::SpeedMax),
          holdsTime_(&EngineOps::PtzPresetHoldsTime, ptz_profile::HoldsTime),
          holdsSpeed_(&EngineOps::PtzPresetHoldsSpeed, ptz_profile::HoldsSpeed),
          needsEdit_(&EngineOps::PtzNeedsCruiseEdit, ptz_profile::NeedsEdit),
          clearCruise_(&EngineOps::PtzCanClearCruise, ptz_profile::CanClearCruise),
          deleteKeyPoint_(&EngineOps::PtzCanDeleteKeyPoint, ptz_profile::CanDeleteKeyPoint),
          runCruise_(&EngineOps::PtzCanRunCruise, ptz_profile::CanRunCruise),
          clearPreset_(&EngineOps::PtzCanClearPreset, ptz_profile::CanClearPreset),
          recordTrack_(&EngineOps::PtzCanRecordTrack, ptz_profile::CanRecordTrack),
          keyPointSpeed_(&EngineOps::PtzHasKeyPointSpeed, ptz_profile::HasKeyPointSpeed),
          keyPointTime_(&EngineOps::PtzHasKeyPointTime, ptz_profile::HasKeyPointTime) {}

private:
    using Count = decltype(EngineOps::GetPtzPresetCount);
    EngineOverride<Count> presets_, routes_, tracks_, keyPoints_, timeMin_, timeMax_, speedMin_, speedMax_,
        holdsTime_, holdsSpeed_, needsEdit_, clearCruise_, deleteKeyPoint_, runCruise_, clearPreset_, recordTrack_,
        keyPointSpeed_, keyPointTime_;
};

// The PTZ operations of the log as "EnginePtzUp 5 3 1" (name and arguments).
inline std::vector<std::string> PtzLines(const std::vector<EngineCallRecord>& calls, const char* prefix = "EnginePtz") {
    std::vector<std::string> lines;
    for (const EngineCallRecord& call : calls) {
        if (call.op.rfind(prefix, 0) != 0) continue;
        std::string line = call.op;
        for (const std::string& arg : call.args) line += " " + arg;
        lines.push_back(line);
    }
    return lines;
}

class PtzScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_ptzProfile = PtzProfile{};
        ResetPtzControl();
        ClearPtzChannelTables(0);
        SetCurPtzChannel(5);
    }
    void TearDown() override {
        ClosePanel();
        ClearPtzChannelTables(0);
        ResetPtzControl();
        ScreenTest::TearDown();
    }
    // Opens the panel for the channel (the live view's way), pumped.
    HWND OpenPanel(int channel) {
        SetCurPtzChannel(channel);
        const HWND panel = CreatePtzControlWindow(Host());
        Pump();
        return panel;
    }
    void ClosePanel() {
        const HWND panel = GetPtzCtrlWindow();
        if (panel != HWND_INVALID && panel != nullptr) SendMessage(panel, MSG_CLOSE, 0, 0);
        Pump();
    }
    // A key handed to the panel's procedure as the desktop hands it.
    static void PanelKey(int key) { SendMessage(GetPtzCtrlWindow(), MSG_KEYDOWN, key, 0); }
    static void Command(HWND window, int id, int code) {
        SendMessage(window, MSG_COMMAND, static_cast<WPARAM>(id | code << 16), 0);
    }
};
