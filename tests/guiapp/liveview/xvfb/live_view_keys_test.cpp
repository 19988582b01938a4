// The live view's keys and commands on a real X server (run under xvfb-run
// with SDL_VIDEODRIVER=x11): the zoom locator that "zoom in" starts, and the
// hints the keys show (a sequence without a dwell time, a disabled
// channel). A screenshot of the host window taken by xwd must show the frame
// buffer pixel for pixel. With SVT_SHOTS_DIR set, the screenshots are kept
// there.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "area_edit_state.h"
#include "gui_state.h"
#include "live_view_fixture.h"
#include "model_checks.h"
#include "preview_keys.h"
#include "window_dialogs.h"
#include "window_shot.h"

namespace {

int ChannelTwoOff(int channel) { return channel >= 1 && channel <= 16 && channel != 2 ? 1 : 0; }
int DoubledDigitPanel() { return 0x301C02; }

class LiveViewKeysOnX : public LiveViewTest {};

TEST_F(LiveViewKeysOnX, TheZoomLocatorAndTheKeysHintsShowTheFrameBuffer) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";

    SendMessage(View(), MSG_COMMAND, 4357, 0);  // zoom in
    Pump();
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_ZOOM);
    Repaint();
    ExpectWindowShowsFrame("live_view_zoom_locator");
    // The locator's frame is drawn over the picture.
    EXPECT_NE(Pixel(g_zoomWindow.left, g_zoomWindow.top + 20), PicturePixel(g_zoomWindow.left, g_zoomWindow.top + 20));
    PressKey(KEY_ESC);
    ASSERT_EQ(GetScreenMode(), SCREEN_MODE_LIVE);

    SetSequenceStateEx(0, GetCurDispDev());
    AnswerNextBox(IDOK, [](HWND) { ExpectWindowShowsFrame("live_view_sequence_hint"); });
    PressKey(KEY_ENTER);  // no dwell time
    ASSERT_EQ(Boxes().size(), 1u);

    EngineOverride panel(&EngineOps::GetPanelType, DoubledDigitPanel);
    DecodePanelType();
    EngineOverride enabled(&EngineOps::IsAnalogChannelEnabled, ChannelTwoOff);
    AnswerNextBox(IDOK, [](HWND) { ExpectWindowShowsFrame("live_view_channel_hint"); });
    PressKey(132);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "Channel A2 is disabled");
    ResetPanelFlags();
}

}  // namespace
