// The live view of the program as a user runs it (AppMain, keys and clicks
// entering at the host window): the PTZ key opens its panel on a fresh
// start, and the output switch goes to the second output and back, by the
// key and by the menu's "Other Output", with the host window showing the
// current output's frame and the keys and clicks reaching its live view
// after each switch.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "drawn_texts.h"
#include "live_layout_state.h"
#include "live_picture.h"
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

int Green(uint32_t rgb) { return static_cast<int>(rgb >> 8 & 0xFF); }

// A run of the placeholder's ink on one of its rows: columns [left, right).
struct InkRun {
    int y, left, right;
};

// The runs of ink of the placeholder's words ("LIVE VIDEO", the lowest
// band of ink, under the camera), row by row. Its ground is a vertical
// gradient: a row's ground is its first pixel.
std::vector<InkRun> PlaceholderWordRuns() {
    const int w = static_cast<int>(g_liveViewPicture.w), h = static_cast<int>(g_liveViewPicture.h);
    const auto ink = [](int x, int y) { return Green(PicturePixel(x, y)) > Green(PicturePixel(0, y)) + 50; };
    const auto inked = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) return true;
        return false;
    };
    int bottom = h;
    while (bottom > 0 && !inked(bottom - 1)) --bottom;
    int top = bottom;
    while (top > 0 && inked(top - 1)) --top;
    std::vector<InkRun> runs;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w;) {
            if (!ink(x, y)) {
                ++x;
                continue;
            }
            const int left = x;
            while (x < w && ink(x, y)) ++x;
            runs.push_back({y, left, x});
        }
    return runs;
}

// How many of the word runs a tile (the placeholder scaled to it) shows no
// ink for: every window pixel covering the run is its row's ground (the
// tile's pixel two columns in from its border).
int LostWordRuns(const std::vector<uint32_t>& window, const Rect& rc, const std::vector<InkRun>& runs) {
    const int sw = static_cast<int>(g_liveViewPicture.w), sh = static_cast<int>(g_liveViewPicture.h);
    const int tw = rc.right - rc.left, th = rc.bottom - rc.top;
    int lost = 0;
    for (const InkRun& r : runs) {
        const int y0 = r.y * th / sh, y1 = ((r.y + 1) * th + sh - 1) / sh;
        const int x0 = r.left * tw / sw, x1 = (r.right * tw + sw - 1) / sw;
        bool seen = false;
        for (int y = rc.top + y0; y < rc.top + y1 && !seen; ++y)
            for (int x = rc.left + x0; x < rc.left + x1 && !seen; ++x)
                seen = Green(At(window, x, y)) > Green(At(window, rc.left + 2, y)) + 8;
        lost += seen ? 0 : 1;
    }
    return lost;
}

// The layout key through the host window on each output: the window shows
// every layout's tiles, bordered, each named with its channel, the second
// output's in its own 704 x 576 and in its own layout; every tile shows
// each stroke of the picture's words (the second output's sixteen tiles,
// shrunk by a nearest-pixel scaler, read "L'UE U'DEO").
TEST_F(LiveViewProgramTest, EveryLayoutShowsItsTilesOnBothOutputs) {
    DrawnTexts drawn;
    const std::vector<InkRun> words = PlaceholderWordRuns();
    ASSERT_GT(words.size(), 20u) << "no words found under the placeholder's camera";
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second output" : "main output");
        if (second) {
            PushHostKey(SDL_SCANCODE_F9);
            ASSERT_TRUE(AnswerSwitchQuestion()) << "the key did not switch to the second output";
        }
        ExpectWindowShowsCurrentOutput("at the start");
        for (const int tiles : {1, 4, 6, 8, 9, 16}) {
            SCOPED_TRACE(std::to_string(tiles) + " tiles");
            drawn.Take();
            PushHostKey(SDL_SCANCODE_F5);
            LivePictureTile shown[LIVE_MAX_TILES] = {};
            std::vector<DrawnText> runs;
            const bool named = WaitFor(
                [&] {
                    const std::vector<uint32_t> window = WindowPixels();
                    if (window.empty() || window != ShownFrameToRgb() || !TilesShown(window)) return false;
                    if (GetLivePictureTiles(shown, LIVE_MAX_TILES) != tiles) return false;
                    for (const DrawnText& t : drawn.Take()) runs.push_back(t);
                    // Every tile's channel named inside it (the first page:
                    // channels 1 on).
                    for (int t = 0; t < tiles; ++t) {
                        char name[16];
                        std::snprintf(name, sizeof name, "Camera %02d", t + 1);
                        const Rect& rc = shown[t].rc;
                        const bool found = std::any_of(runs.begin(), runs.end(), [&](const DrawnText& r) {
                            return r.text == name && r.box.left >= rc.left && r.box.right <= rc.right &&
                                   r.box.top >= rc.top && r.box.bottom <= rc.bottom;
                        });
                        if (!found || shown[t].channel != t + 1) return false;
                    }
                    return true;
                });
            // Without them the tiles' rectangles were never filled.
            ASSERT_TRUE(named) << "the window does not show the layout's tiles with their names";
            const std::vector<uint32_t> window = WindowPixels();
            ASSERT_FALSE(window.empty());
            for (int t = 0; t < tiles; ++t)
                EXPECT_EQ(LostWordRuns(window, shown[t].rc, words), 0)
                    << "of " << words.size() << " runs of the words' ink, in tile " << t;
            const int w = second ? 704 : kHostW, h = second ? 576 : kHostH;
            EXPECT_EQ(shown[tiles - 1].rc.right, w);
            EXPECT_EQ(shown[tiles - 1].rc.bottom, h);
        }
    }
    PushHostKey(SDL_SCANCODE_F9);
    ASSERT_TRUE(AnswerSwitchQuestion()) << "the key did not switch back";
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
