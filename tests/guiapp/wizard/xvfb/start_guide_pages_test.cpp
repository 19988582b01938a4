// Every page of the start-up wizard on a real X server (run under xvfb-run
// with SDL_VIDEODRIVER=x11), walked forward as a user does: a screenshot of
// the host window taken by xwd must show the frame buffer pixel for pixel.
// With SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app_startup.h"
#include "control.h"
#include "engine_fixture.h"
#include "gui_state.h"
#include "screen_harness.h"
#include "start_guide.h"
#include "window_shot.h"

namespace {

class StartGuideOnX : public ScreenTest {
protected:
    void TearDown() override {
        ResetPreviewStartupOps();
        SetScreenMode(SCREEN_MODE_LIVE);
        ScreenTest::TearDown();
    }
    // Shows the page, then goes on to the next one with steps.
    void ShotThenNext(HWND page, const char* name, std::function<void(HWND)> next) {
        Pump();
        ExpectWindowShowsFrame(name);
        OnNextDialog(std::move(next));
        ClickControl(page, IDC_GUIDE_NEXT);
    }
};

TEST_F(StartGuideOnX, EveryWizardPageShowsTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    g_previewStartupOps.startIme = [](HWND) { return HWND_INVALID; };
    g_previewStartupOps.startSkb = [](HWND) { return HWND_INVALID; };
    EngineOverride time(&EngineOps::GetSystemTime, +[](SystemTimeRecord* t) {
        *t = SystemTimeRecord{2026, 12, 15, 13, 5, 42, 8, 0, 0};
        return 0;
    });
    UserConfig users{};
    EngineGetUserConfig(&users);
    std::memset(users.rows[0].password, 0, sizeof users.rows[0].password);
    std::memcpy(users.rows[0].password, "1234", 4);
    EngineSetUserConfig(GetCurLoginId(), &users);
    RunModal([&] { return OpenStartGuideDialog(Host()); }, [&](HWND welcome) {
        ShotThenNext(welcome, "wizard_welcome", [&](HWND passwd) {
            SendDlgItemMessage(passwd, IDC_GUIDE_OLD_PASSWORD, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("1234"));
            ClickControl(passwd, IDC_GUIDE_NEW_CHECK);
            SendDlgItemMessage(passwd, IDC_GUIDE_NEW_PASSWORD, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("12"));
            SendDlgItemMessage(passwd, IDC_GUIDE_CONFIRM_PASSWORD, MSG_SETTEXT, 0, reinterpret_cast<LPARAM>("12"));
            ShotThenNext(passwd, "wizard_password", [&](HWND time) {
                ShotThenNext(time, "wizard_time", [&](HWND disk) {
                    ShotThenNext(disk, "wizard_disk", [&](HWND record) {
                        ShotThenNext(record, "wizard_record", [&](HWND net) {
                            ShotThenNext(net, "wizard_network", [&](HWND ipc) {
                                Pump();
                                ExpectWindowShowsFrame("wizard_ipcamera");
                                ClickControl(ipc, IDC_GUIDE_FINISH);
                            });
                        });
                    });
                });
            });
        });
    });
}

}  // namespace
