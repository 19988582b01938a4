// The program as a user runs it, for the live view's program tests: AppMain
// on a thread of its own (ProgramSession), started past the language page
// and the wizard for each test; what the host window shows, and the output
// switch asked and answered by key or by the live view's menu.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "frame_dump.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "gui_state.h"
#include "live_layouts.h"
#include "live_picture.h"
#include "preview_window.h"
#include "program_run.h"
#include "window.h"

namespace {

using std::chrono::milliseconds;

constexpr int kHostW = 1024, kHostH = 768;

// The placeholder picture's pixel: what the live view shows over the whole
// output in playback and for one channel alone (the PTZ channel).
uint32_t PicturePixel(int x, int y) {
    const Bitmap& b = g_liveViewPicture;
    if (x < 0 || y < 0 || x >= static_cast<int>(b.w) || y >= static_cast<int>(b.h)) return 0;
    const uint8_t* row = b.bits + static_cast<size_t>(y) * b.pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

// The host window's pixels, as the user sees them.
std::vector<uint32_t> WindowPixels() {
    HostFlush();
    std::vector<uint32_t> window(static_cast<size_t>(kHostW) * kHostH);
    if (!HostReadWindow(window.data(), kHostW, kHostH)) window.clear();
    return window;
}

uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * kHostW + x]; }


class LiveViewProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        program_.emplace();
        program_->Start();
        ASSERT_TRUE(LeaveStartScreens(ProgramLiveViewUp, std::chrono::seconds(60))) << "the live view did not come up";
        ASSERT_EQ(g_liveViewPicture.w, static_cast<uint32_t>(kHostW)) << "no ./video.jpg where the program runs";
    }
    void TearDown() override { program_.reset(); }

    // The question of the output switch, asked by key or menu, answered with
    // Enter on its focused Yes; true once the other output is current.
    static bool AnswerSwitchQuestion() {
        const int before = GetCurDispDev();
        if (!WaitFor([] { return GetActiveWindow() != GetPreviewWindow(); })) return false;
        PushHostKey(SDL_SCANCODE_RETURN);
        return WaitFor([before] { return GetCurDispDev() != before; });
    }
    // A right click on the live view opens its menu; its last item, "Other
    // Output", asks to switch (Down takes the first item, Up from there the
    // last).
    static bool SwitchByMenu() {
        PushHostClick(200, 150, SDL_BUTTON_RIGHT);
        if (!WaitFor([] { return IsMenuPopup() != 0; })) return false;
        PushHostKey(SDL_SCANCODE_DOWN);
        PushHostKey(SDL_SCANCODE_UP);
        PushHostKey(SDL_SCANCODE_RETURN);
        return AnswerSwitchQuestion();
    }
    // Each tile the current output's live picture shows stands in the
    // window (the output's frame at its top left): its left and top edges
    // in the tiles' border, its middle something else.
    static bool TilesShown(const std::vector<uint32_t>& window) {
        LivePictureTile tiles[LIVE_MAX_TILES];
        const int count = GetLivePictureTiles(tiles, LIVE_MAX_TILES);
        if (count < 1) return false;
        for (int t = 0; t < count; ++t) {
            const Rect& rc = tiles[t].rc;
            const int mx = (rc.left + rc.right) / 2, my = (rc.top + rc.bottom) / 2;
            if (At(window, rc.left, my) != LIVE_TILE_BORDER_RGB || At(window, mx, rc.top) != LIVE_TILE_BORDER_RGB ||
                At(window, mx, my + 40) == LIVE_TILE_BORDER_RGB)
                return false;
        }
        return true;
    }
    // The window shows the frame of the current output and the live view's
    // tiles in it: the main output's over the whole window, the second
    // output's 704 x 576 at the top left on black. Waits for the repaint.
    static void ExpectWindowShowsCurrentOutput(const char* where) {
        SCOPED_TRACE(where);
        const bool second = GetCurDispDev() == GetCvbsDispDev();
        std::vector<uint32_t> window;
        const bool shown = WaitFor(
            [&] {
                window = WindowPixels();
                return !window.empty() && window == ShownFrameToRgb() && TilesShown(window);
            });
        ASSERT_TRUE(shown) << "the window does not show the live view of output " << GetCurDispDev();
        // Beyond the second output's frame the window is black; on the main
        // output the picture goes on there.
        for (SDL_Point p : {SDL_Point{900, 700}, SDL_Point{710, 10}, SDL_Point{10, 600}})
            EXPECT_EQ(At(window, p.x, p.y) == 0u, second) << p.x << "," << p.y;
        // The live view has the keys.
        EXPECT_EQ(GetActiveWindow(), GetPreviewWindow());
    }

    std::optional<ProgramSession> program_;
};

}  // namespace
