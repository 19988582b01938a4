// The program on a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11)
// as ./run.sh starts it: AppMain brings up the live view (past the language
// page a device shows until it is set up), whose screenshot,
// taken by xwd, must show the frame buffer pixel for pixel: the live view's
// tiles over the whole output and the arrow cursor on it, then, after F9,
// the second output's live view. Closing the host
// window then ends the program with 0. With SVT_SHOTS_DIR set, the
// screenshot is kept there as a PNG file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>

#include "app_startup.h"
#include "capture.h"
#include "frame_dump.h"
#include "graphics.h"
#include "graphics/host_window.h"
#include "gui_app.h"
#include "gui_state.h"
#include "live_picture.h"
#include "output_state.h"
#include "preview_window.h"
#include "program_run.h"
#include "window_shot.h"
#include "shared_screen_state.h"

namespace {

constexpr int kW = 1024;


TEST(LiveViewOnX, TheProgramShowsTheLiveViewAndEndsWithZeroWhenClosed) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    OutputCapture quiet;
    std::future<int> program = std::async(std::launch::async, AppMain);
    // A check that stops the test early still ends the program (the future
    // waits for it).
    struct CloseAtEnd {
        ~CloseAtEnd() {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    } closeAtEnd;
    // A device that was never set up starts with the language page over the
    // live view and the wizard after it (the simulated engine always asks
    // for it): the user leaves both.
    LeaveStartScreens(ProgramLiveViewUp, std::chrono::seconds(60));
    ASSERT_TRUE(ProgramLiveViewUp()) << "the live view did not come up";
    ASSERT_EQ(g_liveViewPicture.w, static_cast<uint32_t>(kW)) << "no ./video.jpg where the program runs";
    ASSERT_EQ(g_liveViewPicture.bytesPerPixel, 4u);

    ExpectWindowShowsFrame("live_view");
    const std::vector<uint32_t> frame = SurfaceToRgb(g_screenSurface);
    // The frame shows the live view's tiles (the stored layout's 16), each
    // bordered all round.
    LivePictureTile tiles[16];
    ASSERT_EQ(GetLivePictureTiles(tiles, 16), 16);
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    for (const LivePictureTile& t : tiles) {
        const int mx = (t.rc.left + t.rc.right) / 2, my = (t.rc.top + t.rc.bottom) / 2;
        EXPECT_EQ(at(t.rc.left, my), LIVE_TILE_BORDER_RGB);
        EXPECT_EQ(at(mx, t.rc.bottom - 1), LIVE_TILE_BORDER_RGB);
        EXPECT_NE(at(mx, my + 40), LIVE_TILE_BORDER_RGB);
    }

    // F9 and Enter on the question: the second output's live view, its
    // tiles' picture shrunk to 704 x 576 with the words in it whole.
    PushHostKey(SDL_SCANCODE_F9);
    ASSERT_TRUE(WaitFor([] { return GetActiveWindow() != GetPreviewWindow(); }));
    PushHostKey(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(WaitFor([] { return GetCurDispDev() == GetCvbsDispDev(); }));
    ASSERT_TRUE(WaitFor([] {
        LivePictureTile shown[16];
        if (GetLivePictureTiles(shown, 16) != 16 || shown[15].rc.right != 704) return false;
        const std::vector<uint32_t> shownFrame = ShownFrameToRgb();
        const Rect& rc = shown[15].rc;
        return shownFrame.size() >= static_cast<size_t>(kW) * 576 &&
               shownFrame[static_cast<size_t>(rc.top + 40) * kW + rc.left] == LIVE_TILE_BORDER_RGB;
    }));
    ExpectWindowShowsFrame("live_view_second_output");

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);  // the host window closed
    ASSERT_EQ(program.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(program.get(), 0);
    quiet.Take();
    EXPECT_FALSE(HostWindowRunning());
}

}  // namespace
