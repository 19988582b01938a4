// The PTZ screens on a real X server (xvfb-run with SDL_VIDEODRIVER=x11):
// the control panel over the live view on both outputs, each page of the
// PTZ menu, the key point dialog and the PTZ settings, with a full channel
// profile given through the engine seam. A screenshot of the host window
// taken by xwd must show the frame buffer pixel for pixel. With
// SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "control.h"
#include "control_propsheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "output_state.h"
#include "ptz_control.h"
#include "ptz_menu.h"
#include "ptz_pages.h"
#include "ptz_set_dialog.h"
#include "ptz_tables.h"
#include "screen_harness.h"
#include "system_menu.h"
#include "window_shot.h"

namespace {

int Presets(int) { return 16; }
int Routes(int) { return 4; }
int Tracks(int) { return 5; }
int KeyPoints(int) { return 16; }
int No(int) { return 0; }
int Yes(int) { return 1; }

class PtzOnX : public ScreenTest {
protected:
    void TearDown() override {
        const HWND menu = GetPtzMenuWindow();
        if (menu != HWND_INVALID && menu != nullptr) SendMessage(menu, MSG_CLOSE, 0, 0);
        const HWND panel = GetPtzCtrlWindow();
        if (panel != HWND_INVALID && panel != nullptr) SendMessage(panel, MSG_CLOSE, 0, 0);
        Pump();
        ClearPtzChannelTables(0);
        ResetPtzControl();
        ScreenTest::TearDown();
    }
    void Shoot(const char* name) {
        Pump();
        ExpectWindowShowsFrame(name);
    }
    static void ShowPage(int index) {
        SendMessage(GetDlgItem(GetPtzMenuWindow(), IDC_PTZ_MENU_SHEET), PSM_SETACTIVEINDEX, index, 0);
    }
};

TEST_F(PtzOnX, ThePtzScreensShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    EngineOverride presets(&EngineOps::GetPtzPresetCount, Presets);
    EngineOverride routes(&EngineOps::GetPtzCruiseCount, Routes);
    EngineOverride tracks(&EngineOps::GetPtzTrackCount, Tracks);
    EngineOverride keyPoints(&EngineOps::GetPtzKeyPointCount, KeyPoints);
    EngineOverride holdsTime(&EngineOps::PtzPresetHoldsTime, No);
    EngineOverride holdsSpeed(&EngineOps::PtzPresetHoldsSpeed, No);
    EngineOverride runCruise(&EngineOps::PtzCanRunCruise, Yes);
    EngineOverride recordTrack(&EngineOps::PtzCanRecordTrack, Yes);
    StoreCruisePoint(3, 0, 1, 2, 20, 5, 1);
    StoreCruisePoint(3, 0, 2, 5, 30, 8, 1);
    SetPtzTrackRecorded(3, 2, 1);

    SetCurPtzChannel(3);
    ASSERT_NE(CreatePtzControlWindow(Host()), HWND_INVALID);
    Shoot("ptz_panel");
    CreatePtzMenuWindow(Host());
    Shoot("ptz_menu_presets");
    ShowPage(1);
    Shoot("ptz_menu_cruise");
    ShowPage(2);
    Shoot("ptz_menu_tracks");
    ShowPage(1);
    RunModal([&] { return OpenKeyPointDialog(GetPtzMenuWindow(), 1, 5); }, [&](HWND) { Shoot("ptz_key_point_dialog"); });
    SendMessage(GetPtzCtrlWindow(), MSG_CLOSE, 0, 0);
    Pump();

    RunModal([&] { return OpenPtzSetDialog(Host()); }, [&](HWND) { Shoot("ptz_settings"); });

    UseOutput(DISP_DEV_CVBS);
    SetCurPtzChannel(3);
    ASSERT_NE(CreatePtzControlWindow(Host()), HWND_INVALID);
    Shoot("ptz_panel_second_output");
    CreatePtzMenuWindow(Host());
    ShowPage(1);
    Shoot("ptz_menu_cruise_second_output");
    SendMessage(GetPtzCtrlWindow(), MSG_CLOSE, 0, 0);
    RunModal([&] { return OpenPtzSetDialog(Host()); }, [&](HWND) { Shoot("ptz_settings_second_output"); });
}

}  // namespace
