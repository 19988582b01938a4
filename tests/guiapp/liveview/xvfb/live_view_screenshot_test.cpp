// The program on a real X server (run under xvfb-run with SDL_VIDEODRIVER=x11)
// as ./run.sh starts it: AppMain brings up the live view, whose screenshot,
// taken by xwd, must show the frame buffer pixel for pixel: the placeholder
// picture over the whole output and the arrow cursor on it. Closing the host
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
#include "preview_window.h"
#include "temp_dir.h"
#include "xwd_image.h"

namespace {

constexpr int kW = 1024, kH = 768;

uint32_t PicturePixel(int x, int y) {
    const Bitmap& b = g_liveViewPicture;
    const uint8_t* row = b.bits + static_cast<size_t>(y) * b.pitch;
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
}

bool LiveViewUp() {
    return GetPreviewWindow() != HWND_INVALID && GetGuiReady() == 1 && GetPreviewStartupRunning() == 0 &&
           GetLiveViewPaintCount() > 0;
}

TEST(LiveViewOnX, TheProgramShowsTheLiveViewAndEndsWithZeroWhenClosed) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(driver && std::string(driver) == "x11") << "run under xvfb-run with SDL_VIDEODRIVER=x11";
    ASSERT_EQ(access(SVT_XWD, X_OK), 0) << SVT_XWD << " (package x11-apps) is needed";
    OutputCapture quiet;
    std::future<int> program = std::async(std::launch::async, AppMain);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!LiveViewUp() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(LiveViewUp()) << "the live view did not come up";
    ASSERT_EQ(g_liveViewPicture.w, static_cast<uint32_t>(kW)) << "no ./video.jpg where the program runs";
    ASSERT_EQ(g_liveViewPicture.bytesPerPixel, 4u);

    // The window shows the frame once the X server has drawn it.
    TempDir dir;
    xwd::XwdImage shot;
    std::vector<uint32_t> frame;
    int bad = -1, x = 0, y = 0;
    for (int attempt = 0; attempt < 40 && bad != 0; ++attempt) {
        if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        HostFlush();
        frame = SurfaceToRgb(g_screenSurface);
        if (!xwd::Screenshot(dir.File("shot.xwd"), &shot) || shot.width < kW || shot.height < kH) continue;
        bad = 0;
        for (int row = 0; row < kH; ++row)
            for (int col = 0; col < kW; ++col)
                if (shot.rgb[static_cast<size_t>(row) * shot.width + col] != frame[static_cast<size_t>(row) * kW + col] &&
                    bad++ == 0) {
                    x = col;
                    y = row;
                }
    }
    ASSERT_GE(shot.width, kW) << "no screenshot of the window";
    EXPECT_EQ(bad, 0) << "first difference at " << x << "," << y;
    if (const char* out = std::getenv("SVT_SHOTS_DIR")) {
        WriteRgbImage(shot.rgb, shot.width, shot.height, std::string(out) + "/live_view.png");
        WriteRgbImage(frame, kW, kH, std::string(out) + "/live_view_frame.png");
    }
    // The frame is the picture everywhere but under the cursor, which is
    // drawn on it: a small patch of other pixels.
    int cursorPixels = 0;
    for (int row = 0; row < kH; ++row)
        for (int col = 0; col < kW; ++col) cursorPixels += frame[static_cast<size_t>(row) * kW + col] != PicturePixel(col, row);
    EXPECT_GT(cursorPixels, 20);
    EXPECT_LT(cursorPixels, 32 * 32);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    ASSERT_EQ(program.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(program.get(), 0);
    quiet.Take();
    EXPECT_FALSE(HostWindowRunning());
}

}  // namespace
