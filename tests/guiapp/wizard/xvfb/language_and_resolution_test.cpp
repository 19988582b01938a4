// The language page, the resolution confirmation (its countdown running) and
// the display settings' pages on a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11): a
// screenshot of the host window taken by xwd must show the frame buffer
// pixel for pixel. With SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app_messages.h"
#include "control.h"
#include "display_set_sheet.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "lang_select_dialog.h"
#include "preview_window.h"
#include "resolution_confirm_dialog.h"
#include "screen_harness.h"
#include "window_shot.h"

namespace {

class WizardOnX : public ScreenTest {
protected:
    void Shot(const std::function<int()>& open, const char* name, const std::function<void(HWND)>& before = {}) {
        RunModal(open, [&](HWND dialog) {
            if (before) before(dialog);
            Pump();
            ExpectWindowShowsFrame(name);
            SendMessage(dialog, MSG_COMMAND, IDOK, 0);
        });
    }
};

TEST_F(WizardOnX, TheLanguagePageAndTheResolutionConfirmationShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    Shot([&] { return OpenLangSelectDialog(Host()); }, "language_page");
    ResetResolutionCountdown();
    Shot([&] { return OpenResolutionConfirmDialog(Host()); }, "resolution_confirm", [&](HWND) {
        for (int tick = 0; tick < 4; ++tick) OnPreviewTimer(Host(), TIMER_RESOLUTION_RESTORE);
    });
    ResetResolutionCountdown();
    // A stored record and a device time, as the engine would give them.
    DeviceConfig* config = GetDeviceConfig();
    config->display[1].videoStandard = 2;
    DeviceConfigOutputRow(config, 3)->mode = 3;
    config->mouseScale = 4;
    config->mouseThreshold = 7;
    EngineSetDeviceConfig(GetCurLoginId(), config);
    EngineOverride time(&EngineOps::GetSystemTime, +[](SystemTimeRecord* t) {
        *t = SystemTimeRecord{2026, 12, 15, 13, 5, 42, 8, 0, 0};
        return 0;
    });
    config->dstEnabled = 1;
    config->dstStart = DstPoint{3, 5, 7, 2};
    config->dstEnd = DstPoint{10, 5, 7, 3};
    config->dstBias = 60;
    std::memcpy(config->deviceName, "Front door", 11);
    config->deviceNo = 12;
    EngineSetDeviceConfig(GetCurLoginId(), config);
    RunModal([&] { return OpenDisplaySetDialog(Host()); }, [&](HWND sheet) {
        Pump();
        ExpectWindowShowsFrame("display_general");
        HWND tabs = GetDlgItem(sheet, IDC_DISPLAY_SHEET);
        for (int page : {1, 2}) {
            SendMessage(tabs, PSM_SETACTIVEINDEX, page, 0);
            Pump();
            ExpectWindowShowsFrame(page == 1 ? "display_daylight_saving" : "display_advanced");
        }
        SendMessage(sheet, MSG_CLOSE, 0, 0);
    });
}

}  // namespace
