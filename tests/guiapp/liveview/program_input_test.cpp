// The live view of the program as a user runs it (AppMain, keys and clicks
// entering at the host window): the PTZ key opens its panel on a fresh
// start, and the output switch goes to the second output and back, by the
// key and by the menu's "Other Output", with the host window showing the
// current output's frame and the keys and clicks reaching its live view
// after each switch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "live_layout_state.h"
#include "preview_window.h"
#include "program_fixture.h"
#include "ptz_control.h"

namespace {

TEST_F(LiveViewProgramTest, ThePtzKeyOpensThePanelAtTheBottomLeftOfTheOutput) {
    PushHostKey(SDL_SCANCODE_F4);
    ASSERT_TRUE(WaitFor([] { return GetScreenMode() == SCREEN_MODE_PTZ && GetPtzCtrlWindow() != HWND_INVALID; }));
    const HWND panel = GetPtzCtrlWindow();
    EXPECT_TRUE(IsWindowVisible(panel));
    Rect rc{};
    GetWindowRect(panel, &rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_GE(rc.bottom, kHostH - 2);  // at the bottom, place and size rounded down to even
    EXPECT_LE(rc.bottom, kHostH);
    // The panel is drawn over the picture, and the window shows it.
    const auto coveredShare = [&] {
        const std::vector<uint32_t> window = WindowPixels();
        if (window.empty() || window != ShownFrameToRgb()) return 0.0;
        int covered = 0, all = 0;
        for (int y = rc.top; y < rc.bottom; y += 2)
            for (int x = rc.left; x < rc.right; x += 2, ++all) covered += At(window, x, y) != PicturePixel(x, y);
        return all ? static_cast<double>(covered) / all : 0.0;
    };
    EXPECT_TRUE(WaitFor([&] { return coveredShare() > 0.95; }))
        << "the panel's pixels are not in the frame: " << coveredShare() << " of the panel differs from the picture";

    PushHostKey(SDL_SCANCODE_ESCAPE);  // leaves PTZ mode
    EXPECT_TRUE(WaitFor([] { return GetScreenMode() == SCREEN_MODE_LIVE && GetPtzCtrlWindow() == HWND_INVALID; }));
}

TEST_F(LiveViewProgramTest, TheOutputSwitchGoesToTheSecondOutputAndBackByKeyAndMenu) {
    ExpectWindowShowsCurrentOutput("at the start");

    PushHostKey(SDL_SCANCODE_F9);
    ASSERT_TRUE(AnswerSwitchQuestion()) << "the key did not switch to the second output";
    ASSERT_EQ(GetCurDispDev(), GetCvbsDispDev());
    ExpectWindowShowsCurrentOutput("on the second output after the key");

    // The second output's live view takes a click: its menu goes back.
    ASSERT_TRUE(SwitchByMenu()) << "the menu did not switch back";
    ASSERT_EQ(GetCurDispDev(), GetMainDispDev());
    ExpectWindowShowsCurrentOutput("on the main output after the menu");

    ASSERT_TRUE(SwitchByMenu()) << "the menu did not switch to the second output";
    ASSERT_EQ(GetCurDispDev(), GetCvbsDispDev());
    ExpectWindowShowsCurrentOutput("on the second output after the menu");

    // A layout key reaches the second output's live view.
    const int layout = GetPreviewLayout();
    PushHostKey(SDL_SCANCODE_F5);
    EXPECT_TRUE(WaitFor([layout] { return GetPreviewLayout() != layout; }));

    PushHostKey(SDL_SCANCODE_F9);
    ASSERT_TRUE(AnswerSwitchQuestion()) << "the key did not switch back";
    ASSERT_EQ(GetCurDispDev(), GetMainDispDev());
    ExpectWindowShowsCurrentOutput("on the main output after the key");
}

}  // namespace
