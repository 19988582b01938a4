// The picture settings on a real X server (xvfb-run with
// SDL_VIDEODRIVER=x11): the OSD page and the advanced page with records
// given through the engine seam, the image adjust panel over the live view
// and the sensitivity dialog over the motion editor. A screenshot of the
// host window taken by xwd must show the frame buffer pixel for pixel. With
// SVT_SHOTS_DIR set, the screenshots are kept there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app_messages.h"
#include "control.h"
#include "area_edit_state.h"
#include "gui_state.h"
#include "live_view_fixture.h"
#include "picture_advanced_page.h"
#include "picture_set_sheet.h"
#include "picture_set_state.h"
#include "sensitivity_dialog.h"
#include "window_shot.h"

namespace {

int Records(int channel, PictureConfig* r) {
    std::snprintf(r->name, sizeof r->name, "Entrance %d", channel);
    r->nameShown = 1;
    r->dateShown = 1;
    r->weekShown = 1;
    r->dateFormat = 1;
    r->osdAttribute = 2;
    r->masksEnabled = 1;
    r->motionEnabled = 1;
    r->motionSensitivity = 3;
    uint8_t* image = reinterpret_cast<uint8_t*>(r) + 40;
    image[0] = 128;
    image[1] = 100;
    image[2] = 128;
    image[3] = 160;
    for (int row = 4; row < 10; ++row) r->motionGrid[row][0] = 0xFF0u;
    return 0;
}

class PictureOnX : public LiveViewTest {
protected:
    void TearDown() override {
        SetScreenMode(SCREEN_MODE_LIVE);
        SetPicEditTarget(0, nullptr);
        SetPicEditParam(nullptr);
        ResetAreaEditState();
        LiveViewTest::TearDown();
    }
    static HWND Page(HWND dialog, int index) {
        HWND sheet = GetDlgItem(dialog, IDC_PICTURE_SHEET);
        SendMessage(sheet, PSM_SETACTIVEINDEX, index, 0);
        return reinterpret_cast<HWND>(SendMessage(sheet, PSM_GETPAGE, index, 0));
    }
};

TEST_F(PictureOnX, ThePictureScreensShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    EngineOverride records(&EngineOps::GetPictureConfig, &Records);
    SetIpcEditChannel(1, 2);

    RunModal([&] { return OpenPictureSetDialog(View()); }, [&](HWND dialog) {
        Pump();
        ExpectWindowShowsFrame("picture_osd_page");
        HWND page = Page(dialog, 1);
        Pump();
        ExpectWindowShowsFrame("picture_advanced_page");
        OnNextDialog([&](HWND panel) {
            Pump();
            ExpectWindowShowsFrame("image_adjust_panel");
            SendMessage(panel, MSG_COMMAND, IDCANCEL, 0);
        });
        SendMessage(page, MSG_COMMAND, IDC_ADV_IMAGE_ADJUST, 0);
        Pump();
        SendMessage(dialog, MSG_CLOSE, 0, 0);
    });

    // The sensitivity dialog over the motion-grid editor.
    PictureConfig record{};
    Records(1, &record);
    SetScreenMode(SCREEN_MODE_MOTION_EDIT);
    SetPicEditTarget(1, &record);
    SetPicEditParam(&record);
    SetAreaSetupChannel(1);
    SendMessage(View(), MSG_EDIT_MOTION, 0, 0);
    Repaint();
    Pump();
    RunModal([&] { return OpenSensitivityDialog(View()); }, [&](HWND dialog) {
        Pump();
        ExpectWindowShowsFrame("sensitivity_dialog");
        SendMessage(dialog, MSG_COMMAND, IDCANCEL, 0);
    });
}

}  // namespace
